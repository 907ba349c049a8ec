#include "exchange_files/ncdex/NcdexTradeImport.h"

#include <QDate>
#include <QTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <set>

#include "core/import/ImportFields.h"
#include "core/import/ImportFrame.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"

namespace tamvex::ncdex {

const OwnTable kNcdexTr02Temp{
    "NCDEX_TR02_TEMP",
    "CLIENTCODE VARCHAR2(20), TRADE_DATE DATE, TRADE_TIME VARCHAR2(20), ORDER_TIME VARCHAR2(20),"
    " EXCHANGE VARCHAR2(10), EXCH_NEW VARCHAR2(10), INSTRUMENT_TYPE VARCHAR2(10), SYMBOL VARCHAR2(30),"
    " EXPIRYDATE DATE, STRIKEPRICE NUMBER(15,4), OPTIONTYPE VARCHAR2(2), SECURITYNAME VARCHAR2(100),"
    " TRN_QTY NUMBER(15,3), TRADEPRICE NUMBER(15,4), MULTIPLIER NUMBER(15,4), TRADESTATUS VARCHAR2(5),"
    " TRN_BROK NUMBER(15,4), NSETAX NUMBER(15,4), SEBIFEE NUMBER(15,4), CLEARING_CHARGES NUMBER(15,4),"
    " IPF NUMBER(15,4), STAMP NUMBER(15,4), STT NUMBER(15,4), TMID VARCHAR2(20),"
    " TRADENO VARCHAR2(50), ORDERNO VARCHAR2(50), NETPRICE NUMBER(15,4), ORGCLIENTID VARCHAR2(20), USERID VARCHAR2(20),"
    " BRANCHID VARCHAR2(20), BOOKTYPE VARCHAR2(10), BOOKTYPENAME VARCHAR2(20), MKT_TYPE VARCHAR2(5),"
    " OPENCLOSFLAG VARCHAR2(10), TRN_SLNO NUMBER(10), IMP_FLAG VARCHAR2(1), BROKFLAG VARCHAR2(1),"
    " BUYSELLIND NUMBER(1), UNIT NUMBER(15,3), CPCODE VARCHAR2(20), CTCLID VARCHAR2(50)",
    {{"NCDEX_TR02_TEMP_IDX", "TRADENO, ORDERNO, TRADE_TIME, TRN_QTY"}},
    "TR02 Temp Import"};

namespace {

QString key(const char* name) { return QString::fromLatin1(name); }

constexpr int kFieldCount = 45;   // the trade file's fields; a line may end early,
constexpr int kFieldsNeeded = 36;  // but not before the client codes (fields 35 and 36)
constexpr int kTradeNoAt = 8;     // the trade number follows "NCDEX001"

// The fields read (by number from 1), each to its NCDEX_TR02_TEMP column.
kit::FieldSpec column(const char* name, const char* caption)
{
    return kit::columnField(kNcdexTr02Temp, key(name), key(caption));
}
const kit::FieldSpec kTradeNo = kit::codeField(key("Trade No"), 50).key();
const kit::FieldSpec kStrike = column("STRIKEPRICE", "Strike Price");
const kit::FieldSpec kPrice = column("TRADEPRICE", "Trade Price").needed();
const kit::FieldSpec kQty = column("TRN_QTY", "Quantity").needed();

// "dd Mon yyyy" with blank, "-" or "/" between the parts, the month in any case.
QDate monthDate(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})[ /-]([A-Za-z]{3})[ /-](\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return {};
    static const QStringList months{"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const int month = int(months.indexOf(m.captured(2).toUpper())) + 1;
    if (month == 0) return {};
    return QDate(m.captured(3).toInt(), month, m.captured(1).toInt());
}

// "hh:mm:ss"; invalid for any other text.
QTime clockTime(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{2}):(\\d{2}):(\\d{2})$"));
    const auto m = re.match(text);
    return m.hasMatch() ? QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QTime();
}

// One line's fields: RFC 4180, fields past the layout ignored; a line that ends early after
// the client codes reads empty fields.
class TradeLine {
public:
    TradeLine(const QString& path, qint64 line, const QString& text) : f_(kit::FieldPlace::ofLine(path, line), fields(path, line, text))
    {
        f_.needLayout(kFieldCount);
    }
    // A line cut short: it must reach the client codes.
    void needClients() const
    {
        if (given_ < kFieldsNeeded)
            f_.refuse(QStringLiteral("the line has %1 fields where its layout has %2 (at least %3)").arg(given_).arg(kFieldCount).arg(kFieldsNeeded));
    }
    const kit::FieldLine& f() const { return f_; }
    bool blank() const
    {
        for (int n = 1; n <= f_.count(); ++n)
            if (!trimmed(n).isEmpty()) return false;
        return true;
    }
    QString raw(int n) const { return f_.raw(n); }
    QString trimmed(int n) const { return raw(n).trimmed(); }
    // The field (trimmed or as written) within its column's width.
    QString text(int n, const char* col, const char* caption, bool trim = true) const
    {
        const QString v = trim ? trimmed(n) : raw(n);
        fits(v, col, caption);
        return v;
    }
    void fits(const QString& v, const char* col, const char* caption) const
    {
        const int width = textWidth(kNcdexTr02Temp, key(col));
        if (width > 0 && v.size() > width)
            throw kit::FieldRefusal(f_.place(), key(caption),
                                    QStringLiteral("\"%1\" is longer than %2 characters").arg(kit::quotedValue(v)).arg(width));
    }
    // "dd Mon yyyy", a time "hh:mm:ss" after it or not.
    QDate date(int n, const char* caption) const
    {
        const QString v = trimmed(n);
        const QDate d = monthDate(v.left(11));
        const QString rest = v.mid(11).trimmed();
        if (!d.isValid() || (!rest.isEmpty() && !clockTime(rest).isValid()))
            throw kit::FieldRefusal(f_.place(), key(caption), QStringLiteral("\"%1\" is not a date (dd Mon yyyy)").arg(kit::quotedValue(raw(n))));
        return d;
    }
    // "dd Mon yyyy hh:mm:ss": the time as it stands from the 13th character.
    QString time(int n, const char* caption) const
    {
        const QString v = raw(n);
        if (!monthDate(v.left(11)).isValid() || v.mid(11, 1) != QLatin1String(" ") || !clockTime(v.mid(12)).isValid())
            throw kit::FieldRefusal(f_.place(), key(caption),
                                    QStringLiteral("\"%1\" is not a date and time (dd Mon yyyy hh:mm:ss)").arg(kit::quotedValue(v)));
        return v.mid(12);
    }

private:
    QStringList fields(const QString& path, qint64 line, const QString& text)
    {
        QStringList out = kit::csvFields(kit::FieldPlace::ofLine(path, line), text);
        given_ = int(out.size());
        while (out.size() < kFieldCount) out << QString();
        return out;
    }
    int given_ = 0;  // the fields the line holds
    kit::FieldLine f_;
};

// The columns written, in the order of `side` below.
const QStringList kColumns{"EXCHANGE", "TRADENO", "TRADE_DATE", "INSTRUMENT_TYPE", "SYMBOL", "EXPIRYDATE",
                           "STRIKEPRICE", "OPTIONTYPE", "TRADEPRICE", "NETPRICE", "TRADE_TIME", "TRN_QTY",
                           "USERID", "ORDERNO", "ORGCLIENTID", "SECURITYNAME", "BOOKTYPE", "BOOKTYPENAME",
                           "MKT_TYPE", "OPENCLOSFLAG", "TRADESTATUS", "TMID", "BUYSELLIND", "TRN_BROK", "UNIT",
                           "CPCODE", "CTCLID"};
constexpr int kTradeNoColumn = 1, kTradeDateColumn = 2, kSideColumn = 22;

const char* kKeys = "NCDEX_TR02_KEYS";

// The rows of an earlier import of the same trades (trade date, number and side) go first:
// importing a file again replaces its trades.
qint64 removeEarlier(Session& session, const std::vector<QVariantList>& rows)
{
    Db& db = session.db();
    // The trade dates are locked first: two workstations importing one day's file meet here.
    const QString table = session.table(key(kNcdexTr02Temp.name));
    std::set<QDate> dates;
    for (const QVariantList& r : rows) dates.insert(r[kTradeDateColumn].toDate());
    std::vector<TableKey> locks;
    for (const QDate& d : dates) locks.emplace_back(table, dateKey(d, QStringLiteral("NCDEX")));
    RowReplace(session, {QStringLiteral("the TR02 Temp import"), dates.empty() ? QString() : runDateText(*dates.begin())}).lock(locks);
    ddl::dropTempTable(db, key(kKeys));
    ddl::createTempTable(db, key(kKeys), key("TRADE_DATE DATE, TRADENO VARCHAR2(50), BUYSELLIND NUMBER(1)"));
    auto keys = db.bulkInsert(key(kKeys), {key("TRADE_DATE"), key("TRADENO"), key("BUYSELLIND")});
    for (const QVariantList& r : rows) keys->add({r[kTradeDateColumn], r[kTradeNoColumn], r[kSideColumn]});
    keys->finish();
    const qint64 n = db.exec(QStringLiteral("DELETE FROM %1 AS T WHERE T.EXCHANGE = 'NCDEX' AND EXISTS (SELECT 1 FROM %2 K"
                                            " WHERE K.TRADE_DATE = T.TRADE_DATE AND K.TRADENO = T.TRADENO"
                                            " AND K.BUYSELLIND = T.BUYSELLIND)")
                                 .arg(table, key(kKeys)));
    ddl::dropTempTable(db, key(kKeys));
    return n;
}

}  // namespace

NcdexFileResult importNcdexFile(Session& session, const QString& path)
{
    NcdexFileResult out;
    out.file = QFileInfo(path).fileName();
    Db& db = session.db();
    try {
        ensureTable(session, kNcdexTr02Temp);
        std::vector<QVariantList> buys, sells;
        kit::ImportLines lines(session, path, {});
        lines.forEach([&](const QString& text) {
            const TradeLine t(path, lines.lineNumber(), text);
            if (t.blank()) return true;  // a line of separators alone, as a sheet writes an empty row
            ++out.lines;
            t.needClients();
            const QDate tradeDate = t.date(2, "Trade Date");
            const QDate expiry = t.date(7, "Expiry Date");
            const double price = t.f().amount(13, kPrice);
            const double qty = t.f().amount(15, kQty);
            const double strike = t.f().amount(8, kStrike);
            const QString option = t.trimmed(9).isEmpty() ? key("FF") : t.text(9, "OPTIONTYPE", "Option Type");
            const QString inst = t.text(5, "INSTRUMENT_TYPE", "Instrument Type"), symbol = t.text(6, "SYMBOL", "Symbol");
            const QString security = inst + symbol + t.trimmed(7).toUpper().remove(QLatin1Char('-'));
            t.fits(security, "SECURITYNAME", "Security Name");
            const QString tradeNo = kit::readText(t.f().place(), kTradeNo, t.trimmed(1).mid(kTradeNoAt));
            const QString time = t.time(14, "Trade Time");
            t.fits(time, "TRADE_TIME", "Trade Time");
            auto side = [&](bool buy) {
                const double q = buy ? qty : -qty;
                return QVariantList{key("NCDEX"), tradeNo, tradeDate, inst, symbol, expiry, strike, option, price, price, time, q,
                                    t.text(buy ? 31 : 32, "USERID", buy ? "Buy User Id" : "Sell User Id"),
                                    t.text(buy ? 33 : 34, "ORDERNO", buy ? "Buy Order No" : "Sell Order No", false),
                                    t.text(buy ? 35 : 36, "ORGCLIENTID", buy ? "Buy Client Code" : "Sell Client Code").toUpper(),
                                    security, key("RL"), key("RL"), key("01"), key("OPEN"), key("11"),
                                    t.text(buy ? 11 : 12, "TMID", buy ? "Buy TM Id" : "Sell TM Id"), buy ? 1 : 2, 0, q,
                                    t.text(buy ? 21 : 23, "CPCODE", buy ? "Buy CP Code" : "Sell CP Code"),
                                    t.text(buy ? 44 : 45, "CTCLID", buy ? "Buy CTCL Id" : "Sell CTCL Id")};
            };
            if (!t.trimmed(11).isEmpty()) buys.push_back(side(true));
            if (!t.trimmed(12).isEmpty()) sells.push_back(side(false));
            return true;
        });
        if (out.lines == 0) {
            out.message = QStringLiteral("import Aborted: %1").arg(kit::noDataLinesText(path));
            return out;
        }
        Transaction tx(db);
        std::vector<QVariantList> all = std::move(buys);
        const qint64 buyRows = qint64(all.size());
        all.insert(all.end(), sells.begin(), sells.end());
        try {
            out.replaced = removeEarlier(session, all);
            auto insert = db.bulkInsert(session.table(key(kNcdexTr02Temp.name)), kColumns);
            for (const QVariantList& v : all) insert->add(v);
            insert->finish();
        } catch (const DbError& e) {
            out.message = QStringLiteral("import Aborted: %1").arg(kit::storeFailedText(kit::FieldPlace::ofLine(path, 0), e));
            out.replaced = 0;
            return out;
        }
        tx.commit();
        out.imported = true;
        out.buyRows = buyRows;
        out.sellRows = qint64(all.size()) - buyRows;
        out.message = key("Trade Imported Successfully");
    } catch (const kit::ImportError& e) {
        out.message = QStringLiteral("import Aborted: %1").arg(e.text());
    } catch (const std::exception& e) {
        out.message = QStringLiteral("import Aborted: %1").arg(QString::fromUtf8(e.what()));
    }
    return out;
}

std::vector<NcdexFileResult> importNcdexFolder(Session& session, const NcdexImportOptions& options)
{
    std::vector<NcdexFileResult> results;
    const QDir dir(options.folder);
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files, QDir::Name)) results.push_back(importNcdexFile(session, f.filePath()));
    return results;
}

QString folderSummary(const std::vector<NcdexFileResult>& results)
{
    if (results.empty()) return key("The folder holds no file: nothing was imported.");
    QStringList lines;
    bool all = true;
    for (const NcdexFileResult& r : results) {
        all = all && r.imported;
        if (!r.imported) {
            lines << QStringLiteral("%1: %2").arg(r.file, r.message);
            continue;
        }
        QString counts = QStringLiteral("%1 lines read, %2 buy, %3 sell rows").arg(r.lines).arg(r.buyRows).arg(r.sellRows);
        if (r.replaced > 0) counts += QStringLiteral(", %1 rows of an earlier import replaced").arg(r.replaced);
        lines << QStringLiteral("%1: %2 (%3)").arg(r.file, r.message, counts);
    }
    if (all) lines << key("File imported Successfully");
    return lines.join(QLatin1Char('\n'));
}

}  // namespace tamvex::ncdex
