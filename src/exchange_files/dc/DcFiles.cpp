#include "exchange_files/dc/DcFiles.h"

#include <QFileInfo>
#include <cmath>

#include "core/rules/Decimal8.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/ui/Ui.h"

namespace tamvex::dc {

const OwnTable kDcFundsObg{"DCFUNDSOBG",
                           "SETTNO VARCHAR2(20), TM VARCHAR2(20), CODE VARCHAR2(20), PAYIN NUMBER(18,2),"
                           " PAYOUT NUMBER(18,2), GROSS_PAYIN NUMBER(18,2), GROSS_PAYOUT NUMBER(18,2), STT NUMBER(18,2),"
                           " STAMP NUMBER(18,2), FINAL_PAYIN NUMBER(18,2), FINAL_PAYOUT NUMBER(18,2)",
                           {},
                           "BG Files (DCFUNDSOBG Import)"};
const OwnTable kDcSecObg{"DCSECOBG",
                         "SETTNO VARCHAR2(20), TM VARCHAR2(20), CODE VARCHAR2(20), S_TYPE VARCHAR2(20), S_NO VARCHAR2(20),"
                         " SYMB VARCHAR2(20), SERIES VARCHAR2(20), DEL_QTY NUMBER(15,3), REC_QTY NUMBER(15,3)",
                         {},
                         "outside the system"};
const OwnTable kDcDebit{"DCDEBIT",
                        "SETTNO VARCHAR2(20), TM VARCHAR2(20), CODE VARCHAR2(20), MODE VARCHAR2(20), UMN VARCHAR2(20),"
                        " IFSC VARCHAR2(20), ACNO VARCHAR2(20), AMOUNT NUMBER(18,2)",
                        {},
                        "BG Files (DCDEBIT Import)"};
const OwnTable kDcfShrt{"DCFSHRT",
                        "SETTNO VARCHAR2(20), TM VARCHAR2(20), CODE VARCHAR2(20), PAYIN NUMBER(18,2), AMOUNT NUMBER(18,2),"
                        " AM_SHORT NUMBER(18,2)",
                        {},
                        "BG Files (DCFSHRT Import)"};
const OwnTable kDcsShrtRd{"DCSSHRT_RD",
                          "SETTNO VARCHAR2(20), TM VARCHAR2(20), CODE VARCHAR2(20), S_T VARCHAR2(20), S_NO VARCHAR2(20),"
                          " SYM VARCHAR2(50), SERIES VARCHAR2(20), ISIN VARCHAR2(20), QTY1 NUMBER(15,3), QTY2 NUMBER(15,3),"
                          " SHORT_QTY NUMBER(15,3)",
                          {},
                          "BG Files (DCFSHRT_RD Import)"};
const OwnTable kDcasqrRd{"DCASQR_RD",
                         "SETTNO VARCHAR2(20), TM VARCHAR2(20), CODE VARCHAR2(20), S_T VARCHAR2(20), S_NO VARCHAR2(20),"
                         " SYM VARCHAR2(50), SERIES VARCHAR2(20), ISIN VARCHAR2(20), QTY NUMBER(15,3), PRICE NUMBER(15,4),"
                         " AMOUNT NUMBER(18,2)",
                         {},
                         "BG Files (DCASQR_RD Import)"};

void ensureDcTables(Session& session)
{
    for (const OwnTable* t : {&kDcFundsObg, &kDcSecObg, &kDcDebit, &kDcfShrt, &kDcsShrtRd, &kDcasqrRd})
        ensureTable(session, *t);
}

QString tableOf(DcFile type)
{
    switch (type) {
    case DcFile::Dcfundsobg: return QStringLiteral("DCFUNDSOBG");
    case DcFile::Dcdebit: return QStringLiteral("DCDEBIT");
    case DcFile::Dcfshrt: return QStringLiteral("DCFSHRT");
    case DcFile::DcsshrtRd: return QStringLiteral("DCSSHRT_RD");
    case DcFile::DcasqrRd: return QStringLiteral("DCASQR_RD");
    case DcFile::Dcfobg: break;
    }
    return QStringLiteral("DCFOBG");
}

QStringList fieldsOf(DcFile type)
{
    switch (type) {
    case DcFile::Dcfundsobg:
        return {"TM", "CODE", "PAYIN", "PAYOUT", "GROSS_PAYIN", "GROSS_PAYOUT", "STT", "STAMP", "FINAL_PAYIN", "FINAL_PAYOUT"};
    case DcFile::Dcdebit: return {"TM", "CODE", "MODE", "UMN", "IFSC", "ACNO", "AMOUNT"};
    case DcFile::Dcfshrt: return {"TM", "CODE", "PAYIN", "AMOUNT", "AM_SHORT"};
    case DcFile::DcsshrtRd: return {"TM", "CODE", "S_T", "S_NO", "SYM", "SERIES", "ISIN", "QTY1", "QTY2", "SHORT_QTY"};
    case DcFile::DcasqrRd: return {"TM", "CODE", "S_T", "S_NO", "SYM", "SERIES", "ISIN", "QTY", "PRICE", "AMOUNT"};
    case DcFile::Dcfobg: break;
    }
    return {"S_T", "S_NO", "TM", "CODE", "SYM", "SERIES", "S_CODE", "BUY_VOL", "SELL_VOL", "BUY_AMT", "SELL_AMT"};
}

QString invalidFileText() { return QStringLiteral("Invalid File Name"); }
QString settNoMissingText() { return QStringLiteral("Settno is Missing"); }
QString dcImportedText() { return QStringLiteral("File Successfully Imported"); }

namespace {

// How one file field is stored: text within its width, or a number rounded to its scale.
struct DcColumnRule {
    QString name;
    bool number = false;
    int width = 0;         // text; 0: not checked
    int scale = -1;        // number; -1: stored as read
    double limit = 0;      // number; 0: not checked
};

std::vector<DcColumnRule> dcColumnRules(Session& session, DcFile type)
{
    const QString table = tableOf(type);
    const std::vector<CatalogColumn> declared = Catalog(session.db()).columns(session.USER, table);
    if (declared.empty()) throw kit::ImportError(QStringLiteral("The table %1 is missing").arg(table));
    std::vector<DcColumnRule> rules;
    QStringList names{QStringLiteral("SETTNO")};
    names << fieldsOf(type);
    for (const QString& f : names) {
        DcColumnRule r{f};
        bool found = false;
        for (const CatalogColumn& c : declared) {
            if (c.name != f) continue;
            found = true;
            r.number = c.kind == CatalogColumn::Kind::Number;
            if (c.kind == CatalogColumn::Kind::Text) r.width = c.length;
            if (r.number && c.precision > 0) {
                r.scale = c.scale;
                r.limit = std::pow(10.0, c.precision - c.scale);
            }
        }
        if (!found) throw kit::ImportError(QStringLiteral("The table %1 has no column %2").arg(table, f));
        rules.push_back(r);
    }
    return rules;
}

}  // namespace

kit::ImportStatus importDcFile(Session& session, const DcImportRequest& request)
{
    if (request.fileName.isEmpty() || !QFileInfo(request.fileName).isFile()) {
        session.ui().message(invalidFileText(), QStringLiteral("Validate"), Icon::Warning);
        return kit::ImportStatus::FileMissing;
    }
    const QString settNo = request.settNo.trimmed();
    if (settNo.isEmpty()) {
        session.ui().message(settNoMissingText(), QStringLiteral("Validate"), Icon::Information);
        return kit::ImportStatus::Refused;
    }
    if (request.type != DcFile::Dcfobg) ensureDcTables(session);
    const std::vector<DcColumnRule> rules = dcColumnRules(session, request.type);  // SETTNO, then the fields
    if (rules[0].width > 0) kit::checkWidth(QStringLiteral("SETTNO"), settNo, rules[0].width);
    const int count = int(rules.size()) - 1;

    const QString fileType = tableOf(request.type);
    const QString table = session.table(fileType);
    QStringList columns{QStringLiteral("SETTNO")};
    columns << fieldsOf(request.type);
    // Each line is checked and written inside the import's one transaction: a refused line
    // rolls back the replace and every row before it, so the old rows stay.
    return kit::runImport(
        session, fileType,
        [&]() -> qint64 {
            replaceRows(session, {QStringLiteral("the %1 import").arg(fileType), settNo}, table, settNo,
                        QStringLiteral("SETTNO = :S"), {{QStringLiteral("S"), settNo}});
            auto out = session.db().bulkInsert(table, columns);
            const QByteArray settText = settNo.toUtf8();
            std::vector<BulkField> row(size_t(count) + 1);
            std::vector<QByteArray> texts(size_t(count) + 1);
            row[0].kind = BulkField::Text;
            row[0].data = settText.constData();
            row[0].size = settText.size();
            kit::ImportLines lines(session, request.fileName, {request.type == DcFile::Dcfobg, true, request.records});
            std::vector<QStringView> f;
            lines.forEach([&](const QString& line) {
                kit::splitFields(line, QLatin1Char(','), f);
                kit::needFields(f, count);
                for (size_t i = 1; i <= size_t(count); ++i) {
                    const DcColumnRule& r = rules[i];
                    const QStringView v = f[i - 1];
                    BulkField& field = row[i];
                    field.kind = BulkField::Null;
                    if (!r.number) {
                        if (r.width > 0 && v.size() > r.width) kit::checkWidth(r.name, v.toString(), r.width);
                        if (v.isEmpty()) continue;
                        texts[i] = v.toUtf8();
                        field.kind = BulkField::Text;
                        field.data = texts[i].constData();
                        field.size = texts[i].size();
                        continue;
                    }
                    std::optional<double> a;
                    try {
                        a = kit::parseAmount(v);
                    } catch (const kit::ImportError& e) {
                        throw kit::ImportError(QStringLiteral("%1 %2").arg(r.name, e.text()));
                    }
                    if (!a) continue;
                    // A value with no more decimals than the column keeps is stored as read.
                    const QStringView t = v.trimmed();
                    const qsizetype point = t.indexOf(QLatin1Char('.'));
                    const bool rounds = r.scale >= 0 && point >= 0 && t.size() - point - 1 > r.scale;
                    const double value = rounds ? Decimal8::fromDouble(*a, r.scale).toDouble() : *a;
                    if (r.limit > 0 && std::fabs(value) >= r.limit)
                        throw kit::ImportError(QStringLiteral("%1 %2 is too large").arg(r.name, v.trimmed().toString()));
                    field.kind = BulkField::Real;
                    field.real = value;
                }
                out->addFields(row.data(), count + 1);
                return true;
            });
            return out->finish();
        },
        dcImportedText());
}

DcShowQuery dcShowQuery(Session& session, DcFile type, const QString& settNo)
{
    QStringList columns{QStringLiteral("SETTNO")};
    columns << fieldsOf(type);
    return {QStringLiteral("SELECT %1 FROM %2 WHERE SETTNO = :S").arg(columns.join(QStringLiteral(", ")), session.table(tableOf(type))),
            {{QStringLiteral("S"), settNo.trimmed()}}};
}

}  // namespace tamvex::dc
