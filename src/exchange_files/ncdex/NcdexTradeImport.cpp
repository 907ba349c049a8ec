#include "exchange_files/ncdex/NcdexTradeImport.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/session/Session.h"
#include "platform/db/BulkLoader.h"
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

// The trade file's 45 fields in order, and whether the loader trims each.
const struct {
    const char* column;
    bool trim;
} kFields[] = {
    {"TRADENO", true},        {"TRADEDATE", false},      {"TEMP1", false},          {"TEMP2", false},
    {"INSTRUMENT_TYPE", false}, {"SYMBOL", false},       {"EXPIRYDATE", true},      {"STRIKEPRICE", false},
    {"OPTIONTYPE", true},     {"TEMP3", false},          {"BUYTMID", true},         {"SELLTMID", true},
    {"TRADEPRICE", false},    {"TRADE_TIME", false},     {"TRADEQTY", false},       {"TEMP4", false},
    {"TEMP5", false},         {"TEMP6", false},          {"TEMP7", false},          {"TEMP8", false},
    {"TEMP9", false},         {"TEMP10", false},         {"TEMP11", false},         {"TEMP12", false},
    {"TEMP13", false},        {"TEMP14", false},         {"TEMP15", false},         {"TEMP16", false},
    {"TEMP17", false},        {"TEMP18", false},         {"BUY_USERID", true},      {"SELL_USERID", true},
    {"TEMP26", false},        {"TEMP27", false},         {"BUY_CLIENTCODE", true},  {"SELL_CLIENTCODE", true},
    {"TEMP19", true},         {"TEMP20", true},          {"TEMP21", true},          {"TEMP22", true},
    {"TEMP23", true},         {"TEMP24", true},          {"TEMP25", true},          {"BUY_ORDERNO", true},
    {"SELL_ORDERNO", true},
};

const char* kStaging = "TR_TR01";

void makeStaging(Db& db)
{
    QStringList cols;
    for (const auto& f : kFields) cols << QStringLiteral("%1 VARCHAR2(200)").arg(QLatin1String(f.column));
    cols << key("LINENO NUMBER(10)");
    ddl::dropTempTable(db, key(kStaging));
    ddl::createTempTable(db, key(kStaging), cols.join(QStringLiteral(", ")));
}

struct Refused {
    QString why;
};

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

double number(const QString& text, const char* what, qint64 line, std::optional<double> ifEmpty = std::nullopt)
{
    const QString t = text.trimmed();
    if (t.isEmpty() && ifEmpty) return *ifEmpty;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) throw Refused{QStringLiteral("line %1: the %2 \"%3\" is not a number").arg(line).arg(QLatin1String(what), text)};
    return v;
}

QString fits(const QString& value, const char* column, qint64 line)
{
    const int width = textWidth(kNcdexTr02Temp, key(column));
    if (width > 0 && value.size() > width)
        throw Refused{QStringLiteral("line %1: %2 \"%3\" is longer than %4 characters").arg(line).arg(QLatin1String(column), value).arg(width)};
    return value;
}

}  // namespace

NcdexFileResult importNcdexFile(Session& session, const QString& path)
{
    NcdexFileResult out;
    out.file = QFileInfo(path).fileName();
    Db& db = session.db();
    try {
        ensureTable(session, kNcdexTr02Temp);
        Transaction tx(db);
        makeStaging(db);
        BulkLoadOptions o;
        o.table = key(kStaging);
        for (const auto& f : kFields) o.fields.emplace_back(key(f.column), LoadField::Type::Text, QString(), f.trim);
        o.separator = ',';
        o.enclosure = '"';
        o.trailingNullCols = true;
        o.encoding = FileText::Windows1252;
        o.recordNumberColumn = key("LINENO");
        o.abortOnReject = true;
        const BulkLoadReport report = BulkLoader(db, o).load(path);
        if (report.lines == 0) throw Refused{QStringLiteral("the file is empty")};
        if (report.rejected > 0) {
            const BulkLoadRejection& r = report.rejections.front();
            throw Refused{QStringLiteral("%1 line(s) rejected, the first at line %2: %3").arg(report.rejected).arg(r.line).arg(r.reason)};
        }

        const QStringList columns{"EXCHANGE", "TRADENO", "TRADE_DATE", "INSTRUMENT_TYPE", "SYMBOL", "EXPIRYDATE",
                                  "STRIKEPRICE", "OPTIONTYPE", "TRADEPRICE", "NETPRICE", "TRADE_TIME", "TRN_QTY",
                                  "USERID", "ORDERNO", "ORGCLIENTID", "SECURITYNAME", "BOOKTYPE", "BOOKTYPENAME",
                                  "MKT_TYPE", "OPENCLOSFLAG", "TRADESTATUS", "TMID", "BUYSELLIND", "TRN_BROK", "UNIT",
                                  "CPCODE", "CTCLID"};
        std::vector<QVariantList> buys, sells;
        for (const Row& r : db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY LINENO").arg(key(kStaging)))) {
            const qint64 line = r.i64(key("LINENO"));
            auto t = [&](const char* c) { return r.text(key(c)); };
            const QDate tradeDate = monthDate(t("TRADEDATE").left(11));
            if (!tradeDate.isValid()) throw Refused{QStringLiteral("line %1: the trade date \"%2\" is not dd Mon yyyy").arg(line).arg(t("TRADEDATE"))};
            const QDate expiry = monthDate(t("EXPIRYDATE"));
            if (!expiry.isValid()) throw Refused{QStringLiteral("line %1: the expiry date \"%2\" is not dd Mon yyyy").arg(line).arg(t("EXPIRYDATE"))};
            const double price = number(t("TRADEPRICE"), "trade price", line);
            const double qty = number(t("TRADEQTY"), "quantity", line);
            const double strike = number(t("STRIKEPRICE"), "strike price", line, 0.0);
            const QString option = t("OPTIONTYPE").isEmpty() ? key("FF") : t("OPTIONTYPE");
            const QString inst = t("INSTRUMENT_TYPE").trimmed(), symbol = t("SYMBOL").trimmed();
            const QString security = inst + symbol + t("EXPIRYDATE").toUpper().remove(QLatin1Char('-'));
            const QString tradeNo = fits(t("TRADENO").mid(8, 50).trimmed(), "TRADENO", line);
            auto side = [&](bool buy) {
                const double q = buy ? qty : -qty;
                return QVariantList{key("NCDEX"), tradeNo, tradeDate, fits(inst, "INSTRUMENT_TYPE", line),
                                    fits(symbol, "SYMBOL", line), expiry, strike, fits(option, "OPTIONTYPE", line),
                                    price, price, fits(t("TRADE_TIME").mid(12), "TRADE_TIME", line), q,
                                    fits(t(buy ? "BUY_USERID" : "SELL_USERID"), "USERID", line),
                                    fits(t(buy ? "TEMP26" : "TEMP27"), "ORDERNO", line),
                                    fits(t(buy ? "BUY_CLIENTCODE" : "SELL_CLIENTCODE").toUpper(), "ORGCLIENTID", line),
                                    fits(security, "SECURITYNAME", line), key("RL"), key("RL"), key("01"), key("OPEN"),
                                    key("11"), fits(t(buy ? "BUYTMID" : "SELLTMID"), "TMID", line), buy ? 1 : 2, 0, q,
                                    fits(t(buy ? "TEMP9" : "TEMP11").trimmed(), "CPCODE", line),
                                    fits(t(buy ? "BUY_ORDERNO" : "SELL_ORDERNO"), "CTCLID", line)};
            };
            if (!t("BUYTMID").trimmed().isEmpty()) buys.push_back(side(true));
            if (!t("SELLTMID").trimmed().isEmpty()) sells.push_back(side(false));
        }
        auto insert = db.bulkInsert(session.table(key(kNcdexTr02Temp.name)), columns);
        for (const QVariantList& v : buys) insert->add(v);
        for (const QVariantList& v : sells) insert->add(v);
        insert->finish();
        ddl::dropTempTable(db, key(kStaging));
        tx.commit();
        out.imported = true;
        out.buyRows = qint64(buys.size());
        out.sellRows = qint64(sells.size());
        out.message = key("Trade Imported Successfully");
    } catch (const Refused& e) {
        out.message = QStringLiteral("import Aborted: %1").arg(e.why);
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
        lines << (r.imported ? QStringLiteral("%1: %2 (%3 buy, %4 sell rows)").arg(r.file, r.message).arg(r.buyRows).arg(r.sellRows)
                             : QStringLiteral("%1: %2").arg(r.file, r.message));
    }
    if (all) lines << key("File imported Successfully");
    return lines.join(QLatin1Char('\n'));
}

}  // namespace tamvex::ncdex
