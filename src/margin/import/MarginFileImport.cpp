#include "margin/import/MarginFileImport.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/lookups/MasterLookups.h"
#include "core/rules/DateRoutines.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/import_tables/MarginFileTables.h"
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

// A field's value as stored: null for a blank field.
QVariant value(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }
QVariant value(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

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
    LineRows(MarginExchange exchange, const QDate& date, const QString& path)
        : exchange_(exchange), own_(ownTable(exchange)), date_(date), path_(path)
    {
        for (const OwnColumn& c : layoutColumns(own_.layout)) names_ << c.name;
        row_.resize(names_.size());
    }
    const QStringList& names() const { return names_; }
    int index(const char* name) const { return int(names_.indexOf(QLatin1String(name))); }
    const QVariantList& row() const { return row_; }

    bool read(qint64 lineNumber, const QString& line)
    {
        if (exchange_ == MarginExchange::Bse) return bse(lineNumber, line);
        return mg02(lineNumber, line);
    }

private:
    // The field of a column, read from the layout once.
    const kit::FieldSpec& field(const char* column, const char* caption)
    {
        const QLatin1String name(column);
        auto it = fields_.find(name);
        if (it == fields_.end()) it = fields_.insert(name, kit::columnField(own_, name, QLatin1String(caption)));
        return *it;
    }
    void put(const char* column, const QVariant& v) { row_[index(column)] = v; }

    bool mg02(qint64 lineNumber, const QString& line)
    {
        const kit::FieldLine f(kit::FieldPlace::ofLine(path_, lineNumber), line, QLatin1Char(','));
        const QString type = f.raw(1).trimmed();
        const bool mcx = exchange_ == MarginExchange::Mcx;
        int kind = 0;
        if (type == QLatin1String("10")) kind = 10;
        else if (type == QLatin1String("20")) kind = 20;
        else if (type == QLatin1String("30") && !mcx) kind = 30;
        if (kind == 0) return false;
        const int count = kind == 10 ? 15 : kind == 20 && mcx ? 6 : 5;
        // Fields past the record's last must be blank: a number written "1,234.50" shifts them.
        f.needLayout(count);
        for (QVariant& v : row_) v.clear();
        put("MARGIN_DATE", date_);
        put("RECORD_TYPE", type);
        put("ORGCLIENTCODE", f.code(2, field("ORGCLIENTCODE", "Client Code").key()));
        if (kind == 10) {
            put("SYMBOL", value(f.code(3, field("SYMBOL", "Symbol"))));
            put("SERIES", value(f.code(4, field("SERIES", "Series"))));
            put("SETT_TYPE", value(f.code(5, field("SETT_TYPE", "Settlement Type"))));
            put("SETTNO", value(f.code(6, field("SETTNO", "Settlement No"))));
            // Blank amounts of a record 10 are stored as 0.
            const struct {
                const char* column;
                const char* caption;
            } amounts[] = {{"BUY_QTY", "Buy Qty"},     {"BUY_VALUE", "Buy Value"}, {"SELL_QTY", "Sell Qty"},
                           {"SELL_VALUE", "Sell Value"}, {"NET_QTY", "Net Qty"},     {"NET_VALUE", "Net Value"},
                           {"MTM_PRICE", "MTM Price"},   {"MTM_PL", "MTM P/L"},      {"MARGIN_AMT", "Margin"}};
            int n = 7;
            for (const auto& a : amounts) put(a.column, f.amount(n++, field(a.column, a.caption)));
        } else if (kind == 20) {
            put("SETT_TYPE", value(f.code(3, field("SETT_TYPE", "Settlement Type"))));
            put("SETTNO", value(f.code(4, field("SETTNO", "Settlement No"))));
            put("MTM_PL", value(f.number(5, field("MTM_PL", "MTM P/L"))));
            if (mcx) put("MARGIN_TOTAL", value(f.number(6, field("MARGIN_TOTAL", "Margin Total"))));
        } else {
            put("MARGIN_AMT", value(f.number(3, field("MARGIN_AMT", "Margin"))));
            put("MTM_PL", value(f.number(4, field("MTM_PL", "MTM P/L"))));
            put("MARGIN_TOTAL", value(f.number(5, field("MARGIN_TOTAL", "Margin Total"))));
        }
        return true;
    }

    // MEM_ID, SETTNO, CFSETTNO, SCRIPCD, ORGCLIENTCODE, NET_QTY, MARGIN_AMT, MTM_PL; the two
    // amounts in paise (blank: 0).
    bool bse(qint64 lineNumber, const QString& line)
    {
        const kit::FieldLine f(kit::FieldPlace::ofLine(path_, lineNumber), line, QLatin1Char('|'));
        f.needAtLeast(8);
        for (QVariant& v : row_) v.clear();
        put("MARGIN_DATE", date_);
        put("MEM_ID", value(f.code(1, field("MEM_ID", "Member Id"))));
        put("SETTNO", value(f.code(2, field("SETTNO", "Settlement No"))));
        put("CFSETTNO", value(f.code(3, field("CFSETTNO", "Carry Forward Settlement No"))));
        put("SCRIPCD", value(f.code(4, field("SCRIPCD", "Scrip Code"))));
        put("ORGCLIENTCODE", f.code(5, field("ORGCLIENTCODE", "Client Code").key()));
        put("NET_QTY", value(f.number(6, field("NET_QTY", "Net Qty"))));
        // Paise: two more digits before the point than the column's rupees.
        put("MARGIN_AMT", roundHalfAway(f.amount(7, kit::amountField(QStringLiteral("Margin"), 16, 2)) / 100, 2));
        put("MTM_PL", roundHalfAway(f.amount(8, kit::amountField(QStringLiteral("MTM P/L"), 16, 2)) / 100, 2));
        return true;
    }

    MarginExchange exchange_;
    const OwnTable& own_;
    QDate date_;
    QString path_;
    QStringList names_;
    QVariantList row_;
    QHash<QString, kit::FieldSpec> fields_;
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

// Reads every line of the file through `rows`; `take` gets each row a line gives, `counts` the
// lines read and those that give none (another record type, a heading).
void readLines(Session& session, const MarginImportOptions& o, LineRows& rows, const kit::RecordsShown& records,
               kit::FileCounts& counts, const std::function<void(qint64 lineNumber, const QVariantList&)>& take)
{
    counts = {};
    try {
        kit::ImportLines lines(session, o.path, {false, o.exchange == MarginExchange::Bse, records});
        counts.lines = lines.forEach([&](const QString& line) {
            if (!rows.read(lines.lineNumber(), line)) {
                counts.skip(lines.lineNumber());
                return true;
            }
            ++counts.rows;
            if (take) take(lines.lineNumber(), rows.row());
            return true;
        });
    } catch (const kit::ImportError& e) {
        throw kit::namingFile(o.path, e);
    }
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
    const QDate date = kit::importDate(session, o.dateText, QStringLiteral("Trade Date"));
    if (nameDate(o.exchange, name) != date) {
        validateMessage(session, QStringLiteral("File Does not Belong to Given Date!"));
        return MarginImportOutcome::WrongDate;
    }
    const OwnTable& own = ownTable(o.exchange);
    ensureTable(session, own);

    // Every line is read and checked before the date's rows are touched; a file without a data
    // line leaves them as they are.
    LineRows rows(o.exchange, date, o.path);
    kit::FileCounts counts;
    readLines(session, o, rows, {}, counts, {});
    if (counts.rows == 0) {
        validateMessage(session, kit::noDataLinesText(o.path));
        return MarginImportOutcome::NoDataLines;
    }

    const ClientCodes codes(session, o.basis);
    const bool bse = o.exchange == MarginExchange::Bse;
    const QHash<QString, QString> scrips = bse ? bseScrips(session) : QHash<QString, QString>{};
    const int client = rows.index("CLIENTCD"), orgClient = rows.index("ORGCLIENTCODE");
    const int scrip = rows.index("SCRIPCODE"), bseScrip = rows.index("SCRIPCD");
    Db& db = session.db();
    const QString table = session.table(QString::fromLatin1(own.name));
    {
        BusyCursor busy(session.ui());
        Transaction tx(db);
        RowReplace(session, {QStringLiteral("the margin file import"), runDateText(date)})
            .replaceDate(table, QStringLiteral("MARGIN_DATE"), date);
        std::unique_ptr<BulkInsert> insert = db.bulkInsert(table, rows.names());
        QVariantList row;
        readLines(session, o, rows, o.records, counts, [&](qint64 lineNumber, const QVariantList& read) {
            row = read;
            row[client] = codes.of(row[orgClient]);
            if (bse && !row[bseScrip].isNull()) {
                const auto it = scrips.constFind(row[bseScrip].toString());
                if (it != scrips.constEnd()) row[scrip] = *it;
            }
            kit::storing(kit::FieldPlace::ofLine(o.path, lineNumber), [&] { insert->add(row); });
        });
        kit::storing(kit::FieldPlace::ofLine(o.path, 0), [&] { insert->finish(); });
        tx.commit();
    }
    session.ui().message(kit::importedText() + kit::storedCountText(counts), QStringLiteral("Message"), Icon::Information);
    return MarginImportOutcome::Imported;
}

}  // namespace tamvex::margin
