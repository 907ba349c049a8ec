#include "firms/zarvo/conc/ConcMargin.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/db/KeyLock.h"
#include "platform/db/Sequences.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::zarvo::conc {

const OwnTable kFomarginConc{
    "FOMARGIN_CONC",
    "WDATE DATE, EXCHANGE VARCHAR2(10), TMID VARCHAR2(20), ACTUALCODE VARCHAR2(20), CLIENTCD VARCHAR2(20),"
    " MARGIN NUMBER(15,2), FILETYPE VARCHAR2(10)",
    {{"FOMARGIN_CONC_IX1", "WDATE, EXCHANGE"}},
    "CONC Imp/Post"};
const OwnTable kFomarginConcDetail{
    "FOMARGIN_CONC_DETAIL",
    "WDATE DATE, EXCHANGE VARCHAR2(10), CMID VARCHAR2(20), TMID VARCHAR2(20), ACTUALCODE VARCHAR2(20),"
    " SYMBOL VARCHAR2(30), LONG_SHORT VARCHAR2(5), NP NUMBER(15,3), UNIT VARCHAR2(20), MARGIN NUMBER(15,2),"
    " CLIENTCD VARCHAR2(20)",
    {{"FOMARGIN_CONC_DETAIL_IX1", "WDATE, EXCHANGE"}},
    "CONC Imp/Post"};
const OwnTable kFomarginConcCalc{
    "FOMARGIN_CONC_CALC",
    "WDATE DATE, EXCHANGE VARCHAR2(10), TMID VARCHAR2(20), ACTUALCODE VARCHAR2(20), SYMBOL VARCHAR2(30),"
    " LONG_SHORT VARCHAR2(5), NP NUMBER(15,3), AVG NUMBER(24,8), CONC NUMBER(18,4)",
    {{"FOMARGIN_CONC_CALC_IX1", "WDATE, EXCHANGE"}},
    "CONC Imp/Post"};

const char* const kOwnTmSetting = "Firms/ZarvoMcxOwnTmId";
const char* const kClientFile = "CONC_CLI";
const char* const kDetailFile = "CONC";

namespace {

const OwnColumns kParaControl{"PARA", "CODLYMARGINCONTROL VARCHAR2(20)"};

const QString kBill = QStringLiteral("F&OMarg");
const QString kFlag = QStringLiteral("CONC");
constexpr double kCrore = 10000000.0;

QString t(Session& s, const OwnTable& table) { return s.table(QString::fromLatin1(table.name)); }

ConcOutcome said(const QString& message, const QString& title, qint64 rows = 0) { return {message, title, rows}; }

// A refused file: the message names the row.
struct Refusal {
    QString message;
};

// The back-office client of a file row: by the code (ACTUAL: a client master code; SHORT: the
// exchange short code), else the client mapped to the row's trading member.
class ClientResolver {
public:
    ClientResolver(Session& s, const QString& exchange, bool actual) : actual_(actual)
    {
        Db& db = *s.con1;
        if (actual) {
            for (const Row& r : db.rows(QStringLiteral("SELECT DISTINCT PAR_CODE FROM %1 WHERE PAR_CODE IS NOT NULL")
                                            .arg(s.table(QStringLiteral("PARTYMST")))))
                codes_.insert(r.text(0));
        } else {
            load(db, QStringLiteral("SELECT SHORTCODE, MIN(PARTY_CD), COUNT(DISTINCT PARTY_CD) FROM %1"
                                    " WHERE EXCHANGE = :E AND SHORTCODE IS NOT NULL AND PARTY_CD IS NOT NULL GROUP BY SHORTCODE")
                         .arg(s.table(QStringLiteral("PARTYMST_FIXES"))),
                 exchange, byCode_);
        }
        load(db, QStringLiteral("SELECT TMID, MIN(CLIENTID), COUNT(DISTINCT CLIENTID) FROM %1"
                                " WHERE EXCHANGE = :E AND TMID IS NOT NULL AND CLIENTID IS NOT NULL GROUP BY TMID")
                     .arg(s.table(QStringLiteral("TMMASTER"))),
             QStringLiteral("MCX"), byTm_);
    }

    // Throws Refusal when the code or the member names more than one client.
    QString client(int row, const QString& tm, const QString& code) const
    {
        if (!code.isEmpty()) {
            if (actual_) {
                if (codes_.contains(code)) return code;
            } else if (const auto it = byCode_.find(code); it != byCode_.end()) {
                if (it->ambiguous)
                    throw Refusal{QStringLiteral("Row %1: the short code %2 belongs to more than one client; nothing was imported.")
                                      .arg(row)
                                      .arg(code)};
                return it->client;
            }
        }
        if (tm.isEmpty()) return {};
        const auto it = byTm_.find(tm);
        if (it == byTm_.end()) return {};
        if (it->ambiguous)
            throw Refusal{QStringLiteral("Row %1: the trading member %2 is mapped to more than one client; nothing was imported.")
                              .arg(row)
                              .arg(tm)};
        return it->client;
    }

private:
    struct Target {
        QString client;
        bool ambiguous = false;
    };
    static void load(Db& db, const QString& sql, const QString& exchange, QHash<QString, Target>& into)
    {
        for (const Row& r : db.rows(sql, {{QStringLiteral("E"), exchange}}))
            into.insert(r.text(0), {r.text(1), r.i64(2) > 1});
    }
    bool actual_;
    QSet<QString> codes_;
    QHash<QString, Target> byCode_, byTm_;
};

QVariant textOrNull(const QString& v) { return v.isEmpty() ? QVariant() : QVariant(v); }

// A margin cell of a row, in crores, as rupees to the paisa. A stored number must be
// finite; a text cell reads as a number shown with separators ("1,234.5"), and in the
// client-level file may carry a unit after it ("0.5 crore"). More than 13 digits of rupees
// do not fit MARGIN. A blank cell is refused, and so is a number the workbook could not
// read ("1e309"), which comes as its text.
double croreCell(const QString& path, const SheetCells& cells, int row, int column, bool unit)
{
    const kit::FieldPlace place = kit::FieldPlace::ofCell(path, cells.name(), row, column);
    const QString caption = QStringLiteral("Margin");
    const kit::FieldSpec crores = kit::amountField(caption, 14, 8).withThousands();
    const QVariant v = cells.value(row, column);
    if (cells.text(row, column).trimmed().isEmpty())
        throw kit::FieldRefusal(place, caption, QStringLiteral("is blank"));
    if (v.typeId() == QMetaType::Double) {
        kit::cellNumber(path, cells, row, column, crores);  // finite and of the column's size
        return toPaisa(v.toDouble() * kCrore);
    }
    QString text = cells.text(row, column).trimmed();
    if (unit) {
        static const QRegularExpression withUnit(QStringLiteral("^([-+]?[0-9.,]*[0-9.])\\s+[^0-9]*$"));
        if (const QRegularExpressionMatch m = withUnit.match(text); m.hasMatch()) text = m.captured(1);
    }
    if (!kit::readNumber(place, crores, text)) return 0;
    const kit::FieldSpec rupees = kit::amountField(caption, 15, 2).withThousands().withExponent();
    return kit::readNumber(place, rupees, text + QStringLiteral("e7")).value_or(0);
}

double rounded(double v, int decimals) { return roundHalfAway(v, decimals); }

struct ClientRow {
    QString tm, code, client;
    double margin = 0;
};

struct DetailRow {
    QString cm, tm, code, symbol, side, unit, client;
    double np = 0, margin = 0;
};

// The rows read and those skipped on purpose (a zero margin, clearing member "0").
struct Read {
    qint64 rows = 0;
    QList<qint64> skipped;
};

// A row holds no value in the columns the layout reads.
bool emptyRow(const SheetCells& cells, int row, int columns)
{
    for (int c = 1; c <= columns; ++c)
        if (!cells.text(row, c).trimmed().isEmpty()) return false;
    return true;
}

std::vector<ClientRow> readClientFile(const QString& path, const SheetCells& cells, const ClientResolver& resolve,
                                      const std::function<void(qint64)>& counted, Read& read)
{
    std::vector<ClientRow> out;
    const kit::FieldSpec tm = kit::columnField(kFomarginConc, QStringLiteral("TMID"), QStringLiteral("Member"));
    const kit::FieldSpec code = kit::columnField(kFomarginConc, QStringLiteral("ACTUALCODE"), QStringLiteral("Client Code"));
    static const QRegularExpression numberLike(QStringLiteral("^\\s*[-+.0-9]"));
    const int last = cells.lastRow(1);
    for (int r = 1; r <= last; ++r) {
        if (emptyRow(cells, r, 13)) continue;
        // The first row is the heading when its margin is a caption.
        if (r == 1 && cells.value(r, 13).typeId() != QMetaType::Double && !cells.text(r, 13).trimmed().isEmpty()
            && !numberLike.match(cells.text(r, 13)).hasMatch())
            continue;
        ++read.rows;
        const double margin = croreCell(path, cells, r, 13, true);
        if (margin == 0) {
            read.skipped << r;
            continue;
        }
        ClientRow row{kit::cellText(path, cells, r, 4, tm), kit::cellText(path, cells, r, 5, code), {}, margin};
        if (row.tm.isEmpty() && row.code.isEmpty())
            throw kit::FieldRefusal(kit::FieldPlace::ofCell(path, cells.name(), r, 5), code.caption,
                                    QStringLiteral("is blank, and so is the member"));
        row.client = resolve.client(r, row.tm, row.code);
        out.push_back(std::move(row));
        if (counted && out.size() % 1000 == 0) counted(qint64(out.size()));
    }
    return out;
}

std::vector<DetailRow> readDetailFile(const QString& path, const SheetCells& cells, const ClientResolver& resolve,
                                      const std::function<void(qint64)>& counted, Read& read)
{
    std::vector<DetailRow> out;
    const auto ofColumn = [](const char* column, const char* caption) {
        return kit::columnField(kFomarginConcDetail, QLatin1String(column), QLatin1String(caption));
    };
    const kit::FieldSpec cm = ofColumn("CMID", "Clearing Member"), tm = ofColumn("TMID", "Member"), code = ofColumn("ACTUALCODE", "Client Code"),
                         symbol = ofColumn("SYMBOL", "Symbol"), side = ofColumn("LONG_SHORT", "Long/Short"), unit = ofColumn("UNIT", "Unit"),
                         np = ofColumn("NP", "Net Position").withThousands().needed();
    const int last = cells.lastRow(1);
    for (int r = 2; r <= last; ++r) {
        if (emptyRow(cells, r, 10)) continue;
        ++read.rows;
        if (cells.text(r, 2) == QLatin1String("0")) {
            read.skipped << r;
            continue;
        }
        DetailRow row;
        row.cm = kit::cellText(path, cells, r, 2, cm);
        row.tm = kit::cellText(path, cells, r, 4, tm);
        row.code = kit::cellText(path, cells, r, 5, code);
        row.symbol = kit::cellText(path, cells, r, 6, symbol);
        row.side = kit::cellText(path, cells, r, 7, side);
        row.unit = kit::cellText(path, cells, r, 9, unit);
        row.np = kit::cellNumber(path, cells, r, 8, np).value_or(0);
        row.margin = croreCell(path, cells, r, 10, false);
        row.client = resolve.client(r, row.tm, row.code);
        out.push_back(std::move(row));
        if (counted && out.size() % 1000 == 0) counted(qint64(out.size()));
    }
    return out;
}

// "\n<n> rows read, <m> stored, <k> skipped (<why>: rows a, b...)."
QString countText(const Read& read, qint64 stored, const char* why)
{
    QString text = QStringLiteral("\n%1 %2 read, %3 stored")
                       .arg(read.rows)
                       .arg(read.rows == 1 ? QStringLiteral("row") : QStringLiteral("rows"))
                       .arg(stored);
    if (!read.skipped.isEmpty()) {
        QStringList first;
        for (qint64 r : read.skipped.mid(0, 5)) first << QString::number(r);
        text += QStringLiteral(", %1 skipped (%2: %3 %4%5)")
                    .arg(read.skipped.size())
                    .arg(QLatin1String(why), read.skipped.size() == 1 ? QStringLiteral("row") : QStringLiteral("rows"),
                         first.join(QStringLiteral(", ")),
                         read.skipped.size() > first.size() ? QStringLiteral("...") : QString());
    }
    return text + QLatin1Char('.');
}

QString noAverageText(const QStringList& symbols)
{
    if (symbols.isEmpty()) return {};
    return QStringLiteral("\nNo average for %1: their net positions add up to 0.").arg(symbols.join(QStringLiteral(", ")));
}

}  // namespace

void ensureConcTables(Session& session)
{
    for (const OwnTable* table : {&kFomarginConc, &kFomarginConcDetail, &kFomarginConcCalc}) ensureTable(session, *table);
}

bool fileCarriesDate(const QString& path, const QDate& date)
{
    const QString name = QFileInfo(path).fileName();
    if (name.size() < 13 || !date.isValid()) return false;
    return name.right(13).left(8) == date.toString(QStringLiteral("ddMMyyyy"));
}

QString concControlAccount(Session& session, const QString& exchange)
{
    ensureColumns(session, kParaControl);
    const QString v = session.con1
                          ->scalar(QStringLiteral("SELECT MAX(CODLYMARGINCONTROL) FROM %1 WHERE EXCHANGE = :E")
                                       .arg(session.table(QStringLiteral("PARA"))),
                                   {{QStringLiteral("E"), exchange}})
                          .toString()
                          .trimmed();
    return v.isEmpty() ? QStringLiteral("CONMARG") : v;
}

ConcOutcome importConc(Session& session, const ConcImportOptions& o, const std::function<void(qint64)>& counted)
{
    const bool detail = o.fileType == QLatin1String(kDetailFile);
    if (o.exchange != QLatin1String("MCX") || (!detail && o.fileType != QLatin1String(kClientFile))) return {};
    ensureConcTables(session);
    Db& db = *session.con1;
    const Binds key{{QStringLiteral("D"), o.date}, {QStringLiteral("E"), o.exchange}};
    const QString client = QStringLiteral("WDATE = :D AND EXCHANGE = :E AND NVL(FILETYPE, 'CONC_CLI') = 'CONC_CLI'");
    const QString computed = QStringLiteral("WDATE = :D AND EXCHANGE = :E AND FILETYPE = 'CONC'");
    const QString ofDate = QStringLiteral("WDATE = :D AND EXCHANGE = :E");
    const QString lockKey = dateKey(o.date, o.exchange);

    // Removes the date's import of the type (the caller's transaction; the keys locked first).
    // Returns the rows removed.
    const auto remove = [&](RowReplace& rr) -> qint64 {
        if (detail) {
            rr.lock({{t(session, kFomarginConcDetail), lockKey}, {t(session, kFomarginConc), lockKey},
                     {t(session, kFomarginConcCalc), lockKey}});
            return rr.replace(t(session, kFomarginConcDetail), lockKey, ofDate, key) +
                   rr.replace(t(session, kFomarginConc), lockKey, computed, key) +
                   rr.replace(t(session, kFomarginConcCalc), lockKey, ofDate, key);
        }
        return rr.replace(t(session, kFomarginConc), lockKey, client, key);
    };
    const RunName run{QStringLiteral("the CONC import"), runDateText(o.date)};

    if (o.deleteImport) {
        Transaction tx(db);
        RowReplace rr(session, run);
        const qint64 removed = remove(rr);
        if (removed == 0)
            return said(QStringLiteral("No %1 import of %2 for %3: nothing was deleted.")
                            .arg(o.fileType, o.date.toString(QStringLiteral("dd-MM-yyyy")), o.exchange),
                        QStringLiteral("Validate"));
        tx.commit();
        return said(QStringLiteral("Import Deleted Successfully\n%1 row(s) deleted.").arg(removed), QStringLiteral("Message"));
    }
    if (!fileCarriesDate(o.path, o.date))
        return said(QStringLiteral("File Does not Belong to Give Date!"), QStringLiteral("Validate"));
    QString ownTm;
    if (detail) {
        ownTm = session.settings().value(QLatin1String(kOwnTmSetting)).trimmed();
        if (ownTm.isEmpty())
            return said(QStringLiteral("The firm's own trading-member id at MCX is not set (setting %1).")
                            .arg(QLatin1String(kOwnTmSetting)),
                        QStringLiteral("Validate"));
    }

    const SheetCells cells = WorkbookReader(o.path).sheet(0);
    const ClientResolver resolve(session, o.exchange, o.basis == QLatin1String("ACTUAL"));
    Read read;
    // A database error while the rows are written: the file's rows are rolled back.
    const kit::FieldPlace file = kit::FieldPlace::ofLine(o.path, 0);
    try {
        if (!detail) {
            const std::vector<ClientRow> rows = readClientFile(o.path, cells, resolve, counted, read);
            if (read.rows == 0) return said(kit::noDataLinesText(o.path), QStringLiteral("Validate"));
            Transaction tx(db);
            RowReplace rr(session, run);
            remove(rr);
            kit::storing(file, [&] {
                auto bulk = db.bulkInsert(t(session, kFomarginConc),
                                          {QStringLiteral("WDATE"), QStringLiteral("EXCHANGE"), QStringLiteral("TMID"),
                                           QStringLiteral("ACTUALCODE"), QStringLiteral("CLIENTCD"), QStringLiteral("MARGIN"),
                                           QStringLiteral("FILETYPE")});
                for (const ClientRow& r : rows)
                    bulk->add({o.date, o.exchange, textOrNull(r.tm), textOrNull(r.code), textOrNull(r.client), r.margin,
                               QString::fromLatin1(kClientFile)});
                bulk->finish();
            });
            tx.commit();
            if (counted) counted(qint64(rows.size()));
            return said(QStringLiteral("Margin File Imported Successfully") + countText(read, qint64(rows.size()), "zero margin"),
                        QStringLiteral("Message"), qint64(rows.size()));
        }

        const std::vector<DetailRow> rows = readDetailFile(o.path, cells, resolve, counted, read);
        if (read.rows == 0) return said(kit::noDataLinesText(o.path), QStringLiteral("Validate"));
        // The average of each symbol over every row; the positions of the clients over the rows
        // of other trading members.
        std::map<QString, std::pair<double, double>> sums;  // symbol: margin, |NP|
        for (const DetailRow& r : rows)
            if (!r.symbol.isEmpty()) {
                sums[r.symbol].first += r.margin;
                sums[r.symbol].second += std::fabs(r.np);
            }
        std::map<QString, double> avg;
        QStringList noAverage;
        for (const auto& [symbol, s] : sums) {
            if (s.second == 0)
                noAverage << symbol;
            else
                avg[symbol] = s.first / s.second;
        }
        std::map<QString, double> margins;  // client (empty: unresolved)
        for (const DetailRow& r : rows) {
            if (r.tm.isEmpty() || r.tm == ownTm) continue;
            const auto a = avg.find(r.symbol);
            if (a == avg.end()) continue;
            margins[r.client] += std::fabs(r.np) * a->second;
        }

        // What is worked out from the rows must fit the columns it goes into.
        const auto fits = [](double v, int wholeDigits) { return std::fabs(v) < std::pow(10.0, wholeDigits); };
        for (const auto& [symbol, a] : avg)
            if (!fits(rounded(a, 8), 16))
                return said(QStringLiteral("The average margin of %1 per unit of net position does not fit its column (AVG);"
                                           " nothing was imported.")
                                .arg(symbol),
                            QStringLiteral("Validate"));
        for (const DetailRow& r : rows)
            if (const auto a = avg.find(r.symbol); a != avg.end() && !fits(rounded(std::fabs(r.np) * a->second, 4), 14))
                return said(QStringLiteral("The concentration margin of %1 for %2 does not fit its column (CONC); nothing was imported.")
                                .arg(r.symbol, r.tm.isEmpty() ? r.code : r.tm),
                            QStringLiteral("Validate"));
        for (const auto& [clientCd, margin] : margins)
            if (!fits(toPaisa(margin), 13))
                return said(QStringLiteral("The margin of client %1 does not fit its column (MARGIN); nothing was imported.")
                                .arg(clientCd.isEmpty() ? QStringLiteral("(none)") : clientCd),
                            QStringLiteral("Validate"));

        Transaction tx(db);
        RowReplace rr(session, run);
        remove(rr);
        kit::storing(file, [&] {
            auto det = db.bulkInsert(t(session, kFomarginConcDetail),
                                     {QStringLiteral("WDATE"), QStringLiteral("EXCHANGE"), QStringLiteral("CMID"), QStringLiteral("TMID"),
                                      QStringLiteral("ACTUALCODE"), QStringLiteral("SYMBOL"), QStringLiteral("LONG_SHORT"),
                                      QStringLiteral("NP"), QStringLiteral("UNIT"), QStringLiteral("MARGIN"), QStringLiteral("CLIENTCD")});
            for (const DetailRow& r : rows)
                det->add({o.date, o.exchange, textOrNull(r.cm), textOrNull(r.tm), textOrNull(r.code), textOrNull(r.symbol),
                          textOrNull(r.side), r.np, textOrNull(r.unit), r.margin, textOrNull(r.client)});
            det->finish();
            auto conc = db.bulkInsert(t(session, kFomarginConc), {QStringLiteral("WDATE"), QStringLiteral("EXCHANGE"),
                                                                  QStringLiteral("CLIENTCD"), QStringLiteral("MARGIN"),
                                                                  QStringLiteral("FILETYPE")});
            for (const auto& [clientCd, margin] : margins)
                conc->add({o.date, o.exchange, textOrNull(clientCd), toPaisa(margin), QString::fromLatin1(kDetailFile)});
            conc->finish();
            auto calc = db.bulkInsert(t(session, kFomarginConcCalc),
                                      {QStringLiteral("WDATE"), QStringLiteral("EXCHANGE"), QStringLiteral("TMID"),
                                       QStringLiteral("ACTUALCODE"), QStringLiteral("SYMBOL"), QStringLiteral("LONG_SHORT"),
                                       QStringLiteral("NP"), QStringLiteral("AVG"), QStringLiteral("CONC")});
            for (const DetailRow& r : rows) {
                if (r.tm.isEmpty()) continue;
                const auto a = avg.find(r.symbol);
                if (a == avg.end()) continue;
                const double np = std::fabs(r.np);
                calc->add({o.date, o.exchange, textOrNull(r.tm), textOrNull(r.code), textOrNull(r.symbol), textOrNull(r.side), np,
                           rounded(a->second, 8), rounded(np * a->second, 4)});
            }
            calc->finish();
        });
        tx.commit();
        if (counted) counted(qint64(rows.size()));
        return said(QStringLiteral("Margin File Imported Successfully") + noAverageText(noAverage)
                        + countText(read, qint64(rows.size()), "clearing member 0"),
                    QStringLiteral("Message"), qint64(rows.size()));
    } catch (const Refusal& no) {
        return said(no.message, QStringLiteral("Validate"));
    } catch (const kit::FieldRefusal& no) {
        return said(no.text() + QStringLiteral("; nothing was imported."), QStringLiteral("Validate"));
    } catch (const kit::ImportError& no) {
        return said(no.text(), QStringLiteral("Validate"));
    }
}

ConcOutcome postConc(Session& session, const ConcPostOptions& o)
{
    ensureConcTables(session);
    Db& db = *session.con1;
    const QString trn = session.table(QStringLiteral("PARTYTRN"));
    const QString conc = t(session, kFomarginConc);
    const Binds run{{QStringLiteral("W"), o.postingDate}, {QStringLiteral("E"), o.exchange},
                    {QStringLiteral("B"), kBill}, {QStringLiteral("F"), kFlag}};
    const QString ofRun = QStringLiteral("WDATE = :W AND BILLNO = :B AND EXCHANGE = :E AND MARGINFLAG = :F");

    Transaction tx(db);
    RowReplace rr(session, {QStringLiteral("the CONC posting"), runDateText(o.postingDate)});
    rr.lock(trn, dateKey(o.postingDate, kBill + QLatin1Char(' ') + o.exchange));
    if (o.deletePosting) {
        const qint64 deleted = db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(trn, ofRun), run);
        if (deleted == 0)
            return said(QStringLiteral("No CONC margin posting of %1 for %2: nothing was cancelled.")
                            .arg(o.postingDate.toString(QStringLiteral("dd-MM-yyyy")), o.exchange),
                        QStringLiteral("Validate"));
        tx.commit();
        return said(QStringLiteral("Margin Posting Cancelled!\n%1 ledger row(s) deleted.").arg(deleted), QStringLiteral("Message"));
    }
    if (db.first(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(trn, ofRun), run))
        return said(QStringLiteral("Margin Already Posted for this Date!"), QStringLiteral("Validate"));
    const Binds day{{QStringLiteral("D"), o.date}, {QStringLiteral("E"), o.exchange}};
    if (db.first(QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = :D AND EXCHANGE = :E AND CLIENTCD IS NULL"
                                " AND NVL(MARGIN, 0) <> 0 LIMIT 1")
                     .arg(conc),
                 day))
        return said(QStringLiteral("Blank Client Codes Exists!"), QStringLiteral("Validate"));

    const QString mst = session.table(QStringLiteral("PARTYMST"));
    const std::vector<Row> clients = db.rows(
        QStringLiteral("SELECT C.CLIENTCD, SUM(C.MARGIN),"
                       " (SELECT MAX(F.DAILYMARGINACCOUNTCODE) FROM %2 F WHERE F.PARTY_CD = C.CLIENTCD AND F.EXCHANGE = :E)"
                       " FROM %1 C WHERE C.WDATE = :D AND C.EXCHANGE = :E AND NVL(C.MARGIN, 0) <> 0"
                       " AND EXISTS (SELECT 1 FROM %3 P WHERE P.PAR_CODE = C.CLIENTCD)"
                       " GROUP BY C.CLIENTCD ORDER BY C.CLIENTCD")
            .arg(conc, session.table(QStringLiteral("PARTYMST_FIXES")), mst),
        day);
    QStringList missing;
    for (const Row& r : db.rows(QStringLiteral("SELECT DISTINCT C.CLIENTCD FROM %1 C WHERE C.WDATE = :D AND C.EXCHANGE = :E"
                                               " AND NVL(C.MARGIN, 0) <> 0 AND C.CLIENTCD IS NOT NULL"
                                               " AND NOT EXISTS (SELECT 1 FROM %2 P WHERE P.PAR_CODE = C.CLIENTCD)"
                                               " ORDER BY C.CLIENTCD")
                                    .arg(conc, mst),
                                day))
        missing << r.text(0);

    const QString reverseWhere =
        QStringLiteral("WDATE = :R AND EXCHANGE = :E AND BILLNO = :B AND MARGINFLAG = :F"
                       " AND NVL(NARR, ' ') NOT LIKE '%Rev Margin%' AND NVL(NARR, ' ') NOT LIKE '%RevDlyMarg%'"
                       " AND NVL(NARR, ' ') NOT LIKE 'CLNT:DM%'");
    const QStringList columns{QStringLiteral("WDATE"),     QStringLiteral("TR_DATE"),  QStringLiteral("VALUE_DATE"),
                              QStringLiteral("PARTY_CD"),  QStringLiteral("EXCHANGE"), QStringLiteral("CONTROLNO"),
                              QStringLiteral("BILLNO"),    QStringLiteral("SCRIPCD"),  QStringLiteral("TRN_TYPE"),
                              QStringLiteral("DEBIT"),     QStringLiteral("CREDIT"),   QStringLiteral("NARR"),
                              QStringLiteral("ETAX_CLIENT"), QStringLiteral("MARGINFLAG"), QStringLiteral("SEGMENT")};
    const QString segment = o.exchange + QStringLiteral("COM");
    const QString scrip = QStringLiteral("F&OMAR");
    const QString dateText = o.date.toString(QStringLiteral("dd-MM-yyyy"));

    std::vector<qint64> numbers = sequences::nextvals(db, session.USER, QStringLiteral("SYSDBSEQUENCE"), qint64(clients.size()) * 2);
    size_t next = 0;
    {
        auto bulk = db.bulkInsert(trn, columns);
        for (const Row& r : clients) {
            const QString code = r.text(0);
            const double amount = toPaisa(r.num(1));
            QString account = r.text(2).trimmed();
            if (account.isEmpty()) account = code;
            bulk->add({o.postingDate, o.date, o.date, account, o.exchange, numbers[next++], kBill, scrip, QStringLiteral("M"),
                       amount, 0.0, o.exchange + QStringLiteral(" CONC Margin ") + dateText, QVariant(), kFlag, segment});
            bulk->add({o.postingDate, o.date, o.date, o.controlAccount, o.exchange, numbers[next++], kBill, scrip,
                       QStringLiteral("M"), 0.0, amount,
                       QStringLiteral("Margin For:%1(%2)(CONC)").arg(code, dateText), code, kFlag, segment});
        }
        bulk->finish();
    }

    // The previous run's legs: client accounts first, then the control account.
    Binds reverse{{QStringLiteral("R"), o.reverseDate}, {QStringLiteral("E"), o.exchange}, {QStringLiteral("B"), kBill},
                  {QStringLiteral("F"), kFlag}, {QStringLiteral("C"), o.controlAccount}};
    std::vector<Row> legs = db.rows(QStringLiteral("SELECT PARTY_CD, EXCHANGE, NVL(DEBIT, 0), NVL(CREDIT, 0), MARGINFLAG FROM %1"
                                                   " WHERE %2 AND NVL(PARTY_CD, ' ') <> :C ORDER BY CONTROLNO")
                                        .arg(trn, reverseWhere),
                                    reverse);
    for (Row& r : db.rows(QStringLiteral("SELECT PARTY_CD, EXCHANGE, NVL(DEBIT, 0), NVL(CREDIT, 0), MARGINFLAG FROM %1"
                                         " WHERE %2 AND PARTY_CD = :C ORDER BY CONTROLNO")
                              .arg(trn, reverseWhere),
                          reverse))
        legs.push_back(std::move(r));
    if (!legs.empty()) {
        numbers = sequences::nextvals(db, session.USER, QStringLiteral("SYSDBSEQUENCE"), qint64(legs.size()));
        const QString narr = o.exchange + QStringLiteral(" Rev Margin For:") + o.reverseDate.toString(QStringLiteral("dd-MM-yyyy"));
        auto bulk = db.bulkInsert(trn, columns);
        for (size_t i = 0; i < legs.size(); ++i) {
            const Row& r = legs[i];
            bulk->add({o.postingDate, o.reverseDate, o.postingDate, r.value(0), r.value(1), numbers[i], kBill, scrip,
                       QStringLiteral("M"), r.num(3), r.num(2),
                       narr + QStringLiteral("(%1)").arg(r.text(4)), QVariant(), kFlag, segment});
        }
        bulk->finish();
    }
    tx.commit();
    QString message = QStringLiteral("Posting successfully completed");
    if (!missing.isEmpty())
        message += QStringLiteral("\nNot in the client master, not posted: ") + missing.join(QStringLiteral(", "));
    return said(message, {}, qint64(clients.size()));
}

}  // namespace tamvex::zarvo::conc
