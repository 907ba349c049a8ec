#include "margin/import/MarginFileImport.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <cmath>
#include <vector>

#include "core/lookups/MasterLookups.h"
#include "core/rules/DateRoutines.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/MarginFileTables.h"
#include "core/session/Session.h"
#include "margin/MarginMessages.h"
#include "platform/db/Db.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Ui.h"

namespace tamvex::margin {

namespace {

const OwnTable& ownTable(MarginExchange e)
{
    switch (e) {
    case MarginExchange::Bse: return kMarginBse;
    case MarginExchange::Mcx: return kMarginMg02Mcx;
    case MarginExchange::Nse: break;
    }
    return kMarginMg02;
}


// The columns of a table's layout, with what a value must fit before it is stored.
class RowShape {
public:
    explicit RowShape(const OwnTable& table)
    {
        for (const OwnColumn& c : layoutColumns(table.layout)) {
            names_ << c.name;
            columns_.push_back(c);
        }
    }
    const QStringList& names() const { return names_; }
    int size() const { return int(columns_.size()); }
    int index(const char* name) const { return int(names_.indexOf(QLatin1String(name))); }

    // A trimmed text; empty is null; longer than the column is refused.
    QVariant text(int column, QStringView value) const
    {
        const QStringView t = value.trimmed();
        if (t.isEmpty()) return {};
        const QString s = t.toString();
        kit::checkWidth(columns_[size_t(column)].name, s, columns_[size_t(column)].length);
        return s;
    }
    // A number rounded to the column's scale; one the column cannot hold is refused.
    QVariant number(int column, double value) const
    {
        const OwnColumn& c = columns_[size_t(column)];
        const double v = roundHalfAway(value, c.scale);
        if (!std::isfinite(v) || std::fabs(v) >= std::pow(10.0, c.precision - c.scale))
            throw kit::ImportError(QStringLiteral("%1 %2 is too large for the column").arg(c.name).arg(value, 0, 'f', 2));
        return v;
    }
    QVariant number(int column, const std::optional<double>& value) const
    {
        return value ? number(column, *value) : QVariant();
    }

private:
    QStringList names_;
    std::vector<OwnColumn> columns_;
};

// A field read by its leading number (empty or not a number: 0).
double leading(QStringView field) { return leadingNumber(field.toString()); }

// Client codes of the file as the back office's codes.
class ClientCodes {
public:
    ClientCodes(Session& session, const QString& basis) : actual_(basis == QLatin1String("Actual"))
    {
        if (actual_) return;
        Result r = session.db().query(
            QStringLiteral("SELECT SHORTNM, MIN(PAR_CODE) FROM %1 WHERE SHORTNM IS NOT NULL GROUP BY SHORTNM")
                .arg(session.table(QStringLiteral("PARTYMST"))));
        while (r.next()) shortNames_.insert(r.row().text(0), r.row().text(1));
    }
    QVariant of(const QVariant& fileCode) const
    {
        if (actual_ || fileCode.isNull()) return fileCode;
        const auto it = shortNames_.constFind(fileCode.toString());
        return it == shortNames_.constEnd() ? QVariant() : QVariant(*it);
    }

private:
    bool actual_;
    QHash<QString, QString> shortNames_;
};

// The back office's scrip of each BSE scrip code (NODFILE of station "B").
QHash<QString, QString> bseScrips(Session& session)
{
    QHash<QString, QString> out;
    Result r = session.db().query(
        QStringLiteral("SELECT SYMBOL, MIN(SCRIPCD) FROM %1 WHERE STNCODE = :S AND SYMBOL IS NOT NULL GROUP BY SYMBOL")
            .arg(session.table(QStringLiteral("NODFILE"))),
        {{QStringLiteral("S"), QStringLiteral("B")}});
    while (r.next()) out.insert(r.row().text(0), r.row().text(1));
    return out;
}

// One line of a file as a row of its table; false for a line that gives none.
class LineRows {
public:
    LineRows(MarginExchange exchange, const QDate& date) : exchange_(exchange), shape_(ownTable(exchange)), date_(date)
    {
        row_.resize(shape_.size());
    }
    const RowShape& shape() const { return shape_; }
    const QVariantList& row() const { return row_; }

    bool read(const QString& line)
    {
        if (exchange_ == MarginExchange::Bse) return bse(line);
        return mg02(line);
    }

private:
    bool mg02(const QString& line)
    {
        kit::splitFields(line, QLatin1Char(','), f_);
        const QStringView type = f_[0].trimmed();
        const bool mcx = exchange_ == MarginExchange::Mcx;
        int kind = 0;
        if (type == QLatin1String("10")) kind = 10;
        else if (type == QLatin1String("20")) kind = 20;
        else if (type == QLatin1String("30") && !mcx) kind = 30;
        if (kind == 0) return false;
        kit::needFields(f_, kind == 10 ? 15 : kind == 20 && mcx ? 6 : 5);
        for (QVariant& v : row_) v.clear();
        row_[0] = date_;
        row_[1] = type.toString();
        row_[2] = shape_.text(2, f_[1]);
        if (kind == 10) {
            row_[4] = shape_.text(4, f_[2]);
            row_[5] = shape_.text(5, f_[3]);
            row_[6] = shape_.text(6, f_[4]);
            row_[7] = shape_.text(7, f_[5]);
            for (int k = 7; k <= 15; ++k) row_[k + 1] = shape_.number(k + 1, leading(f_[size_t(k - 1)]));
        } else if (kind == 20) {
            row_[6] = shape_.text(6, f_[2]);
            row_[7] = shape_.text(7, f_[3]);
            row_[15] = shape_.number(15, kit::parseAmount(f_[4]));
            if (mcx) row_[17] = shape_.number(17, kit::parseAmount(f_[5]));
        } else {
            row_[16] = shape_.number(16, kit::parseAmount(f_[2]));
            row_[15] = shape_.number(15, kit::parseAmount(f_[3]));
            row_[17] = shape_.number(17, kit::parseAmount(f_[4]));
        }
        return true;
    }

    // MARGIN_DATE, MEM_ID, SETTNO, CFSETTNO, SCRIPCD, ORGCLIENTCODE, NET_QTY, MARGIN_AMT,
    // MTM_PL, CLIENTCD, SCRIPCODE; amounts in paise.
    bool bse(const QString& line)
    {
        kit::splitFields(line, QLatin1Char('|'), f_);
        kit::needFields(f_, 8);
        row_[0] = date_;
        for (int k = 1; k <= 5; ++k) row_[k] = shape_.text(k, f_[size_t(k - 1)]);
        row_[6] = shape_.number(6, kit::parseAmount(f_[5]));
        row_[7] = shape_.number(7, leading(f_[6]) / 100);
        row_[8] = shape_.number(8, leading(f_[7]) / 100);
        row_[9].clear();
        row_[10].clear();
        return true;
    }

    MarginExchange exchange_;
    RowShape shape_;
    QDate date_;
    QVariantList row_;
    std::vector<QStringView> f_;
};

// The file name's date: characters 14-21 as ddmmyyyy (NSE, MCX) or 6-11 as ddmmyy (BSE).
QDate nameDate(MarginExchange exchange, const QString& name)
{
    if (exchange == MarginExchange::Bse) {
        const QString part = name.mid(5, 6);
        if (part.size() != 6) return {};
        const QDate d = QDate::fromString(part.left(4) + QStringLiteral("20") + part.mid(4), QStringLiteral("ddMMyyyy"));
        return d;
    }
    const QString part = name.mid(13, 8);
    return part.size() == 8 ? QDate::fromString(part, QStringLiteral("ddMMyyyy")) : QDate();
}

// Reads every line of the file through `rows`; `take` gets each row a line gives.
qint64 readLines(Session& session, const MarginImportOptions& o, LineRows& rows, const kit::RecordsShown& records,
                 const std::function<void(const QVariantList&)>& take)
{
    kit::ImportLines lines(session, o.path, {false, o.exchange == MarginExchange::Bse, records});
    return lines.forEach([&](const QString& line) {
        if (rows.read(line) && take) take(rows.row());
        return true;
    });
}

}  // namespace

QString marginTable(MarginExchange exchange) { return QString::fromLatin1(ownTable(exchange).name); }

void ensureMarginFileTables(Session& session)
{
    for (const OwnTable* t : {&kMarginMg02, &kMarginMg02Mcx, &kMarginBse}) ensureTable(session, *t);
}

QString defaultMarginFile(Session& session, const QString& dateText)
{
    const QString name = QStringLiteral("C_MG02_%1_%2.Csv").arg(GetMemberId(session, QStringLiteral("N")),
                                                               QString(dateText).remove(QLatin1Char('-')));
    const QString folders = GetFoldersSetting(session);
    return folders.isEmpty() ? name : QDir::toNativeSeparators(QDir(folders).filePath(name));
}

MarginImportOutcome importMarginFile(Session& session, const MarginImportOptions& o)
{
    if (o.dateText.trimmed().isEmpty()) {
        validateMessage(session, QStringLiteral("Trade Date is Missing!"));
        return MarginImportOutcome::DateMissing;
    }
    if (o.basis.isEmpty()) {
        validateMessage(session, QStringLiteral("Import Basis Selection is Mandatory!"));
        return MarginImportOutcome::BasisMissing;
    }
    const QString name = QFileInfo(o.path).fileName();
    const QFileInfo file(o.path);
    if (o.path.isEmpty() || (o.exchange == MarginExchange::Nse && !name.startsWith(QLatin1String("C_MG02"))) ||
        !file.isFile() || !file.isReadable()) {
        validateMessage(session, kit::fileMissingText());
        return MarginImportOutcome::FileInvalid;
    }
    const QDate date = ToServerDate(session, o.dateText);
    if (nameDate(o.exchange, name) != date) {
        validateMessage(session, QStringLiteral("File Does not Belong to Given Date!"));
        return MarginImportOutcome::WrongDate;
    }
    const OwnTable& own = ownTable(o.exchange);
    ensureTable(session, own);

    // Every line is read and checked before the date's rows are touched; a file without a data
    // line leaves them as they are.
    LineRows rows(o.exchange, date);
    qint64 dataLines = 0;
    readLines(session, o, rows, {}, [&dataLines](const QVariantList&) { ++dataLines; });
    if (dataLines == 0) {
        validateMessage(session, QStringLiteral("%1 has no data lines: nothing was imported").arg(name));
        return MarginImportOutcome::NoDataLines;
    }

    const ClientCodes codes(session, o.basis);
    const bool bse = o.exchange == MarginExchange::Bse;
    const QHash<QString, QString> scrips = bse ? bseScrips(session) : QHash<QString, QString>{};
    const int client = rows.shape().index("CLIENTCD"), orgClient = rows.shape().index("ORGCLIENTCODE");
    const int scrip = rows.shape().index("SCRIPCODE"), bseScrip = rows.shape().index("SCRIPCD");
    Db& db = session.db();
    const QString table = session.table(QString::fromLatin1(own.name));
    {
        BusyCursor busy(session.ui());
        Transaction tx(db);
        RowReplace(session, {QStringLiteral("the margin file import"), runDateText(date)})
            .replaceDate(table, QStringLiteral("MARGIN_DATE"), date);
        std::unique_ptr<BulkInsert> insert = db.bulkInsert(table, rows.shape().names());
        QVariantList row;
        readLines(session, o, rows, o.records, [&](const QVariantList& read) {
            row = read;
            row[client] = codes.of(row[orgClient]);
            if (bse && !row[bseScrip].isNull()) {
                const auto it = scrips.constFind(row[bseScrip].toString());
                if (it != scrips.constEnd()) row[scrip] = *it;
            }
            insert->add(row);
        });
        insert->finish();
        tx.commit();
    }
    session.ui().message(kit::importedText(), QStringLiteral("Message"), Icon::Information);
    return MarginImportOutcome::Imported;
}

}  // namespace tamvex::margin
