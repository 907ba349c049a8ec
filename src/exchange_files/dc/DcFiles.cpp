#include "exchange_files/dc/DcFiles.h"

#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/ui/Ui.h"

namespace tamvex::dc {

const OwnTable kDcFundsObg{"DCFUNDSOBG",
                           "SETTNO VARCHAR2(20), TM VARCHAR2(20), CODE VARCHAR2(20), PAYIN NUMBER(18,2),"
                           " PAYOUT NUMBER(18,2), GROSS_PAYIN NUMBER(18,2), GROSS_PAYOUT NUMBER(18,2), STT NUMBER(18,2),"
                           " STAMP NUMBER(18,2), FINAL_PAYIN NUMBER(18,2), FINAL_PAYOUT NUMBER(18,2)",
                           {{"DCFUNDSOBG_IX1", "SETTNO"}},
                           "BG Files (DCFUNDSOBG Import)"};
const OwnTable kDcSecObg{"DCSECOBG",
                         "SETTNO VARCHAR2(20), TM VARCHAR2(20), CODE VARCHAR2(20), S_TYPE VARCHAR2(20), S_NO VARCHAR2(20),"
                         " SYMB VARCHAR2(20), SERIES VARCHAR2(20), DEL_QTY NUMBER(15,3), REC_QTY NUMBER(15,3)",
                         {{"DCSECOBG_IX1", "SETTNO"}},
                         "outside the system"};
const OwnTable kDcDebit{"DCDEBIT",
                        "SETTNO VARCHAR2(20), TM VARCHAR2(20), CODE VARCHAR2(20), MODE VARCHAR2(20), UMN VARCHAR2(20),"
                        " IFSC VARCHAR2(20), ACNO VARCHAR2(20), AMOUNT NUMBER(18,2)",
                        {{"DCDEBIT_IX1", "SETTNO"}},
                        "BG Files (DCDEBIT Import)"};
const OwnTable kDcfShrt{"DCFSHRT",
                        "SETTNO VARCHAR2(20), TM VARCHAR2(20), CODE VARCHAR2(20), PAYIN NUMBER(18,2), AMOUNT NUMBER(18,2),"
                        " AM_SHORT NUMBER(18,2)",
                        {{"DCFSHRT_IX1", "SETTNO"}},
                        "BG Files (DCFSHRT Import)"};
const OwnTable kDcsShrtRd{"DCSSHRT_RD",
                          "SETTNO VARCHAR2(20), TM VARCHAR2(20), CODE VARCHAR2(20), S_T VARCHAR2(20), S_NO VARCHAR2(20),"
                          " SYM VARCHAR2(50), SERIES VARCHAR2(20), ISIN VARCHAR2(20), QTY1 NUMBER(15,3), QTY2 NUMBER(15,3),"
                          " SHORT_QTY NUMBER(15,3)",
                          {{"DCSSHRT_RD_IX1", "SETTNO"}},
                          "BG Files (DCFSHRT_RD Import)"};
const OwnTable kDcasqrRd{"DCASQR_RD",
                         "SETTNO VARCHAR2(20), TM VARCHAR2(20), CODE VARCHAR2(20), S_T VARCHAR2(20), S_NO VARCHAR2(20),"
                         " SYM VARCHAR2(50), SERIES VARCHAR2(20), ISIN VARCHAR2(20), QTY NUMBER(15,3), PRICE NUMBER(15,4),"
                         " AMOUNT NUMBER(18,2)",
                         {{"DCASQR_RD_IX1", "SETTNO"}},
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

// Each file field read by its column as the table declares it: text to its width, a number
// to its precision and scale; the client code is the row's key.
std::vector<kit::FieldSpec> dcFieldRules(Session& session, DcFile type)
{
    const QString table = tableOf(type);
    const std::vector<CatalogColumn> declared = Catalog(session.db()).columns(session.USER, table);
    if (declared.empty()) throw kit::ImportError(QStringLiteral("The table %1 is missing").arg(table));
    std::vector<kit::FieldSpec> rules;
    QStringList names{QStringLiteral("SETTNO")};
    names << fieldsOf(type);
    for (const QString& f : names) {
        const auto c = std::find_if(declared.begin(), declared.end(), [&](const CatalogColumn& d) { return d.name == f; });
        if (c == declared.end()) throw kit::ImportError(QStringLiteral("The table %1 has no column %2").arg(table, f));
        kit::FieldSpec rule = kit::textField(f, c->kind == CatalogColumn::Kind::Text ? c->length : 0);
        if (c->kind == CatalogColumn::Kind::Number)
            rule = c->precision > 0 ? kit::amountField(f, c->precision, qMax(0, c->scale)) : kit::amountField(f, 15, 6);
        if (f == QLatin1String("CODE")) rule = rule.key();
        rules.push_back(rule);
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
    const std::vector<kit::FieldSpec> rules = dcFieldRules(session, request.type);  // SETTNO, then the fields
    kit::checkWidth(QStringLiteral("SETTNO"), settNo, rules[0].width);
    const int count = int(rules.size()) - 1;

    const QString fileType = tableOf(request.type);
    const QString table = session.table(fileType);
    QStringList columns{QStringLiteral("SETTNO")};
    columns << fieldsOf(request.type);
    // Each line is checked and written inside the import's one transaction: a refused line
    // rolls back the replace and every row before it, so the old rows stay.
    return kit::runFileImport(session, request.fileName, fileType, [&]() -> kit::FileCounts {
        replaceRows(session, {QStringLiteral("the %1 import").arg(fileType), settNo}, table, settNo,
                    QStringLiteral("SETTNO = :S"), {{QStringLiteral("S"), settNo}});
        auto out = session.db().bulkInsert(table, columns);
        // Each row goes as typed fields: the texts as UTF-8 (empty is NULL), the numbers as read.
        const QByteArray settNoBytes = settNo.toUtf8();
        std::vector<BulkField> row(size_t(count + 1));
        std::vector<QByteArray> texts(size_t(count + 1));
        row[0] = {BulkField::Text, settNoBytes.constData(), settNoBytes.size()};
        kit::ImportLines lines(session, request.fileName, {request.type == DcFile::Dcfobg, true, request.records});
        kit::FieldPlace place = kit::FieldPlace::ofLine(request.fileName, 0);
        kit::FileCounts counts;
        counts.lines = lines.forEach([&](const QString& line) {
            place.line = lines.lineNumber();
            const kit::FieldLine f(place, line, QLatin1Char(','));
            f.needLayout(count);
            for (int i = 1; i <= count; ++i) {
                const kit::FieldSpec& rule = rules[size_t(i)];
                if (rule.kind == kit::FieldKind::Number) {
                    const std::optional<double> v = f.number(i, rule);
                    row[size_t(i)] = v ? BulkField{BulkField::Real, nullptr, 0, 0, *v} : BulkField{};
                } else {
                    QByteArray& t = texts[size_t(i)];
                    t = f.text(i, rule).toUtf8();
                    row[size_t(i)] = t.isEmpty() ? BulkField{} : BulkField{BulkField::Text, t.constData(), t.size()};
                }
            }
            kit::storing(place, [&] { out->addFields(row.data(), count + 1); });
            return true;
        });
        if (counts.lines == 0) return counts;
        kit::storing(kit::FieldPlace::ofLine(request.fileName, 0), [&] { counts.rows = out->finish(); });
        return counts;
    }, dcImportedText());
}

DcShowQuery dcShowQuery(Session& session, DcFile type, const QString& settNo)
{
    QStringList columns{QStringLiteral("SETTNO")};
    columns << fieldsOf(type);
    return {QStringLiteral("SELECT %1 FROM %2 WHERE SETTNO = :S").arg(columns.join(QStringLiteral(", ")), session.table(tableOf(type))),
            {{QStringLiteral("S"), settNo.trimmed()}}};
}

}  // namespace tamvex::dc
