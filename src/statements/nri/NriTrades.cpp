#include "statements/nri/NriTrades.h"

#include <QDir>
#include <cmath>
#include <map>

#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/numbers/Decimal8.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Ui.h"

namespace tamvex::statements::nri {

const char* const kNriMenu = "NRIcl";
const char* const kNriDetailMenu = "NRIDET";
const char* const kBuyAccountKey = "Firms/NRI_BROKER_ACCOUNT_BUY";
const char* const kSellAccountKey = "Firms/NRI_BROKER_ACCOUNT_SELL";
const char* const kJaxmorAccountKey = "Firms/NRI_BROKER_ACCOUNT";

namespace {

QString sys(Session& s, const char* name) { return s.table(QString::fromLatin1(name), {}, QStringLiteral("SYSADM")); }
QString own(Session& s, const char* name) { return s.table(QString::fromLatin1(name)); }
bool nse(const NriOptions& o) { return o.exchange == QLatin1String("NSE"); }
QString sttTable(Session& s, const NriOptions& o) { return own(s, nse(o) ? "STTFILECAP" : "STTFILEBSE"); }
QString letter(const NriOptions& o) { return o.exchange.left(1); }

Binds dayBinds(const NriOptions& o)
{
    Binds b{{QStringLiteral("x"), letter(o)}, {QStringLiteral("d"), o.tradeDate.isValid() ? QVariant(o.tradeDate) : QVariant()}};
    if (!o.client.isEmpty()) b.push_back({QStringLiteral("c"), o.client});
    return b;
}

// yyyyMMdd of a date value; a date held as yyyy-mm-dd text (SQLite) is rewritten as it
// stands, without a date parse per line.
QString ymd(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString();
        if (t.size() >= 10 && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-')) return t.left(4) + t.mid(5, 2) + t.mid(8, 2);
    }
    const std::optional<QDate> d = dateOf(v);
    if (!d) return {};
    return QStringLiteral("%1%2%3").arg(d->year(), 4, 10, QLatin1Char('0')).arg(d->month(), 2, 10, QLatin1Char('0')).arg(d->day(), 2, 10, QLatin1Char('0'));
}

QString field(const Row& r, const char* column)
{
    return r.isNull(QString::fromLatin1(column)) ? QString() : r.text(QString::fromLatin1(column));
}

// Money sums of SCRIPSUM, nulls as 0.
const char* kGst = "NVL(T.CGST,0) + NVL(T.SGST,0) + NVL(T.IGST,0) + NVL(T.UTT,0)";
const char* kOth = "NVL(T.NSETAX,0) + NVL(T.TAX1,0) + NVL(T.TAX2,0) + NVL(T.TAX3,0) + NVL(T.DEMATCHRG,0)";

// The clients' 'DC' debits of the day, summed per client, so that several ledger rows add up
// instead of repeating the client's summary.
QString debitsOfDay(Session& s)
{
    return QStringLiteral("SELECT PARTY_CD, SUM(DEBIT) DEBIT FROM ") + own(s, "PARTYTRN") +
           QStringLiteral(" WHERE BILLNO LIKE 'DC%' AND VALUE_DATE = :d AND NVL(SUBSTR(SETTNO,1,1),'N') = :x GROUP BY PARTY_CD");
}

// The bank files take no quotes: a "|" inside a value is written as a blank, and counted.
QString unbarred(const QString& value, int& replaced)
{
    if (!value.contains(QLatin1Char('|'))) return value;
    ++replaced;
    QString v = value;
    return v.replace(QLatin1Char('|'), QLatin1Char(' '));
}

struct Writer {
    TextFile file;
    int records = 0;
    int replaced = 0;  // values that held a "|"
    explicit Writer(const QString& path) : file(path, Encoding::Utf16LE, LineEnd::CrLf) {}
    void line(const QStringList& fields)
    {
        QStringList clean;
        clean.reserve(fields.size());
        for (const QString& f : fields) clean << unbarred(f, replaced);
        file.writeLine(clean.join(QLatin1Char('|')));
        ++records;
    }
};

void tellNothing(Session& s, const QString& what)
{
    s.ui().message(QStringLiteral("No ") + what + QStringLiteral(" found: no file written."), QStringLiteral("Message"),
                   Icon::Information);
}

BankFile done(Session& s, Writer& w)
{
    w.file.commit();
    QString text = QStringLiteral("Successfully ExPorted %1\n\n%2 record(s) written").arg(QDir::toNativeSeparators(w.file.path())).arg(w.records);
    if (w.replaced > 0)
        text += QStringLiteral("\n%1 value(s) held the separator \"|\": written with a blank in its place").arg(w.replaced);
    s.ui().message(text, QStringLiteral("Message"), Icon::Information);
    return {w.file.path(), w.records};
}

QString bankPath(Session& s, const NriOptions& o, Bank bank) { return safeFilePath(s.programFolder(), bankFileName(o, bank)); }

}  // namespace

QString fixed2(const QVariant& v) { return v.isNull() ? QString() : amountText(v.toDouble()); }

QString plain(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) return QString::number(v.toLongLong());
    const double d = v.toDouble();
    if (d == std::trunc(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
    return Decimal8::fromDouble(d).toText();
}

QString brokRound(const QVariant& v)
{
    if (v.isNull()) return {};
    // Whole ten-thousandths need no rounding (a tie has a fifth decimal).
    const double units = v.toDouble() * 10000, whole = std::nearbyint(units);
    if (std::fabs(units - whole) < 1e-6 && std::fabs(whole) < 1e15) return Decimal8::fromUnits(__int128(qint64(whole)) * 10000).toText();
    return Decimal8::fromDouble(v.toDouble(), 4, Rounding::HalfEven).toText();
}

Query nriTradeList(Session& s, const NriOptions& o)
{
    const QString sttMatch = nse(o) ? QStringLiteral(" AND ST.SYMBOL = T.TRN_SYMBOL") : QStringLiteral(" AND ST.SCRIPCODE = T.TRN_SCRIP");
    const QString l1 =
        QStringLiteral("SELECT T.TRN_CLIENTCD, P.PAR_NAME, P.BANKNAME1, P.BANKADD11, P.DPCODE, P.DPACCOUNTNO, T.TRN_DATE,"
                       " T.TRN_SETTNO, SF.NSESETTNO, S.SH_CODE, S.SH_NAME, S.ISINCODE, T.TRN_QTY Q, T.TRN_MKTRATE M,"
                       " T.TRN_NETRATE N, T.TRN_BROK, D.DELVDATE, PC.CONTNO, NVL(ROUND(ST.TOTALSTT,0),0) TSTT FROM ") +
        own(s, "TRNMAST") + QStringLiteral(" T JOIN ") + own(s, "SHAREMST") + QStringLiteral(" S ON S.SH_CODE = T.TRN_SCRIP JOIN ") +
        own(s, "PARTYMST") + QStringLiteral(" P ON P.PAR_CODE = T.TRN_CLIENTCD JOIN ") + own(s, "SETTFILE") +
        QStringLiteral(" SF ON SF.SETTNO = T.TRN_SETTNO LEFT JOIN ") + own(s, "DELV100") +
        QStringLiteral(" D ON D.SETTNO = T.TRN_SETTNO AND D.CLIENTCD = T.TRN_CLIENTCD LEFT JOIN ") + own(s, "PARTYCONT_NEW") +
        QStringLiteral(" PC ON PC.PARTY_CD = T.TRN_CLIENTCD AND PC.PDATE = T.TRN_DATE JOIN ") + sttTable(s, o) +
        QStringLiteral(" ST ON ST.STTDATE = T.TRN_DATE AND ST.CLIENTCODE = T.TRN_CLIENTCD AND ST.RECORDTYPE = '30'"
                       " AND ST.SCRIPCD = T.TRN_SCRIP") +
        sttMatch +
        QStringLiteral(" WHERE SUBSTR(T.TRN_SETTNO,1,1) = :x AND T.TRN_DATE = :d AND P.UCICATG = 'NRI'") +
        (o.client.isEmpty() ? QString() : QStringLiteral(" AND P.PAR_CODE = :c"));
    const QString charges = QStringLiteral("SELECT CLIENTCD, SCRIPCD, SETTNO, SUM(NVL(STAMP,0) + NVL(NSETAX,0) + NVL(TAX1,0)"
                                           " + NVL(TAX2,0) + NVL(TAX3,0) + NVL(DEMATCHRG,0) + NVL(CGST,0) + NVL(SGST,0) + NVL(IGST,0)"
                                           " + NVL(UTT,0)) CHG FROM ") +
                            own(s, "SCRIPSUM") + QStringLiteral(" WHERE TR_DATE = :d GROUP BY CLIENTCD, SCRIPCD, SETTNO");
    const QString l2 =
        QStringLiteral("SELECT G.*, ROUND(C.CHG,4) OTH FROM (SELECT L.TRN_CLIENTCD, L.PAR_NAME, L.BANKNAME1, L.BANKADD11,"
                       " L.DPCODE, L.DPACCOUNTNO, L.TRN_DATE, L.TRN_SETTNO, L.NSESETTNO, L.SH_CODE, L.SH_NAME, L.ISINCODE,"
                       " L.DELVDATE, CONCAT(SUBSTR(L.TRN_SETTNO,1,1),'SE') EXC, MIN(L.CONTNO) CONTNO,"
                       " CASE WHEN SUM(L.Q) < 0 THEN 'S' ELSE 'B' END BUYSALE, ABS(SUM(L.Q)) QTY,"
                       " ABS(SUM(L.Q * L.M) * 1.0 / SUM(L.Q)) TRADEPRICE, ABS(SUM(L.Q * L.N) * 1.0 / SUM(L.Q)) NETPRICE,"
                       " ABS(SUM(L.Q) * ROUND(SUM(L.Q * L.M) * 1.0 / SUM(L.Q),4)) TOTAL, SUM(L.TRN_BROK) BROK,"
                       " MAX(L.TSTT) TOTALSTT FROM (") +
        l1 +
        QStringLiteral(") L GROUP BY L.TRN_CLIENTCD, L.PAR_NAME, L.BANKNAME1, L.BANKADD11, L.DPCODE, L.DPACCOUNTNO, L.TRN_DATE,"
                       " L.TRN_SETTNO, L.NSESETTNO, L.SH_CODE, L.SH_NAME, L.ISINCODE, L.DELVDATE HAVING SUM(L.Q) <> 0) G"
                       " LEFT JOIN (") +
        charges + QStringLiteral(") C ON C.SETTNO = G.TRN_SETTNO AND C.CLIENTCD = G.TRN_CLIENTCD AND C.SCRIPCD = G.SH_CODE");
    const QString sql =
        QStringLiteral("SELECT TO_CHAR(Z.DELVDATE,'DD/MM/YYYY') DELVDATE, Z.NSESETTNO, Z.BANKNAME1, Z.BANKADD11,"
                       " TO_CHAR(Z.TRN_DATE,'DD/MM/YYYY') TRN_DATE, Z.TRN_CLIENTCD, Z.PAR_NAME, Z.EXC, Z.CONTNO, Z.SH_NAME,"
                       " Z.BUYSALE, Z.QTY, Z.TRADEPRICE, Z.NETPRICE, Z.TOTAL, Z.BROK, Z.DPCODE, Z.DPACCOUNTNO, Z.SH_CODE,"
                       " Z.ISINCODE, Z.OTH, Z.TOTALSTT, U.USERDEFINED39 PISNO, BO.BANKACNO PIS_BANKACNO,"
                       " BS.BANKACNO SAV_BANKACNO FROM (") +
        l2 + QStringLiteral(") Z LEFT JOIN ") + sys(s, "BANKDETAILS") +
        QStringLiteral(" BO ON BO.CLIENTCODE = Z.TRN_CLIENTCD AND BO.AC_TYPE = 'Others' LEFT JOIN ") + sys(s, "BANKDETAILS") +
        QStringLiteral(" BS ON BS.CLIENTCODE = Z.TRN_CLIENTCD AND BS.AC_TYPE = 'Saving' LEFT JOIN ") + sys(s, "PARTYMST_USERDEF") +
        QStringLiteral(" U ON U.PARTY_CD = Z.TRN_CLIENTCD ORDER BY Z.TRN_CLIENTCD, Z.SH_NAME, Z.TRN_SETTNO");
    return {sql, dayBinds(o)};
}

namespace {

Query tradeLines(Session& s, const NriOptions& o, const QString& side, bool indus)
{
    const QString tail =
        indus ? QStringLiteral(", P.DPCODE DPID, P.DPACCOUNTNO CLIENTID, CASE WHEN SUBSTR(T.TRN_SETTNO,1,2) IN ('NU','NG')"
                               " THEN 'T1' ELSE 'T2' END ST_TYPE, SF.NSESETTNO, SF.PAYINDATE")
              : QStringLiteral(", T.TRN_SCRIP");
    const QString sql =
        QStringLiteral("SELECT T.TRN_DATE, T.TRN_CLIENTCD, CONCAT(SUBSTR(T.TRN_SETTNO,1,1),'SE') EXC, T.TRN_CONTNO CONTNO,"
                       " T.TRN_SETTNO SETTNO, S.SH_NAME, CASE WHEN T.TRN_QTY < 0 THEN 'S' ELSE '") +
        (indus ? QStringLiteral("B") : QStringLiteral("P")) +
        QStringLiteral("' END BUYSALE, ABS(T.TRN_QTY) TRN_QTY, T.TRN_MKTRATE, 0 - T.TRN_QTY * T.TRN_NETRATE TOTAL, T.TRN_BROK,"
                       " T.TRN_NETRATE, S.ISINCODE, CASE WHEN D.NSETAX IS NULL THEN NULL ELSE D.NSETAX + NVL(D.TAX1,0)"
                       " + NVL(D.TAX2,0) + NVL(D.TAX3,0) + NVL(D.DEMATCHRG,0) END OTH, NVL(D.CGST,0) + NVL(D.IGST,0)"
                       " + NVL(D.SGST,0) + NVL(D.UTT,0) STAX, D.STAMPDUTY, NVL(ST.TOTALSTT,0) STTAMT,"
                       " CASE WHEN NVL(D.STTAMT,0) = 0 THEN D.BALANCE - NVL(ST.TOTALSTT,0) ELSE D.BALANCE END BALANCE,"
                       " T.BROKROUND") +
        tail + QStringLiteral(" FROM ") + sys(s, "TRNMAST") + QStringLiteral(" T JOIN ") + sys(s, "SHAREMST") +
        QStringLiteral(" S ON S.SH_CODE = T.TRN_SCRIP JOIN ") + sys(s, "PARTYMST") +
        QStringLiteral(" P ON P.PAR_CODE = T.TRN_CLIENTCD") +
        (indus ? QStringLiteral(" JOIN ") + sys(s, "SETTFILE") + QStringLiteral(" SF ON SF.SETTNO = T.TRN_SETTNO") : QString()) +
        QStringLiteral(" LEFT JOIN ") + sys(s, "DELV100") +
        QStringLiteral(" D ON D.SETTNO = T.TRN_SETTNO AND D.CLIENTCD = T.TRN_CLIENTCD JOIN ") + sys(s, "PARTYCONT_NEW") +
        QStringLiteral(" PC ON PC.PARTY_CD = T.TRN_CLIENTCD AND PC.PDATE = T.TRN_DATE LEFT JOIN ") + sttTable(s, o) +
        QStringLiteral(" ST ON ST.STTDATE = T.TRN_DATE AND ST.CLIENTCODE = T.TRN_CLIENTCD AND ST.RECORDTYPE = '20'"
                       " AND ST.TYPE = 'E' AND ST.SETTNO = :x"
                       " WHERE SUBSTR(T.TRN_SETTNO,1,1) = :x AND T.TRN_DATE = :d AND P.UCICATG = 'NRI'") +
        (o.client.isEmpty() ? QString() : QStringLiteral(" AND P.PAR_CODE = :c")) +
        (side == QLatin1String("Buy") ? QStringLiteral(" AND T.TRN_QTY > 0") : QStringLiteral(" AND T.TRN_QTY < 0")) +
        QStringLiteral(" ORDER BY T.TRN_CLIENTCD, T.TRN_SCRIP, T.TRN_TRDNO");
    return {sql, dayBinds(o)};
}

}  // namespace

Query bankTradeLines(Session& s, const NriOptions& o, const QString& side) { return tradeLines(s, o, side, false); }
Query indusTradeLines(Session& s, const NriOptions& o, const QString& side) { return tradeLines(s, o, side, true); }

Query Get_Query(Session& s, const NriOptions& o, const QString& side)
{
    if (o.indus) return indusTradeLines(s, o, side);
    if (o.axis || o.yes) return bankTradeLines(s, o, side);
    return nriTradeList(s, o);
}

QStringList contractNoteHeadings()
{
    return {QStringLiteral("Bank Name"), QStringLiteral("Trade date"), QStringLiteral("Trading Id"), QStringLiteral("DP ID"),
            QStringLiteral("Demat Account Number"), QStringLiteral("Investor Name"), QStringLiteral("Exchange"),
            QStringLiteral("Settlement Number"), QStringLiteral("Contract Number"), QStringLiteral("Scrip Code"),
            QStringLiteral("ISIN Number"), QStringLiteral("Scrip Name"), QStringLiteral("Buy/Sell"), QStringLiteral("Quantity"),
            QStringLiteral("Weighted Average Market Rate"), QStringLiteral("Total Market Value"), QStringLiteral("Net Rate"),
            QStringLiteral("Brokerage Value"), QStringLiteral("Other Charges"), QStringLiteral("Net Purchase/Sell Value"),
            QStringLiteral("STT on Buy & Sell"),
            QStringLiteral("Exact Amount paid By/To the customer (for Purchase/Sell)"), QStringLiteral("RBI Approval Number"),
            QStringLiteral("PIS Account Number"), QStringLiteral("Saving Account Number"), QStringLiteral("Bank's Branch Name"),
            QStringLiteral("Broker Name"), QStringLiteral("Date of Receipt/Payment"), QStringLiteral("Demat Debit/Credit Date"),
            QStringLiteral("Broker's A/C number")};
}

std::optional<std::vector<QStringList>> contractNoteRows(Session& s, const NriOptions& o)
{
    // Broker's account by firm: Vandu by side, Jaxmor one account.
    const bool vandu = s.companyLike(QStringLiteral("VAND")), jaxmor = !vandu && s.companyLike(QStringLiteral("JAXM"));
    QString buyAc, sellAc;
    const auto need = [&s](const char* key, QString& into) {
        into = s.settings().value(QString::fromLatin1(key)).trimmed();
        if (!into.isEmpty()) return true;
        s.ui().message(QStringLiteral("Set the broker's account number (setting ") + QString::fromLatin1(key) + QStringLiteral(")."),
                       QStringLiteral("Validate"), Icon::Information);
        return false;
    };
    if (vandu && (!need(kBuyAccountKey, buyAc) || !need(kSellAccountKey, sellAc))) return std::nullopt;
    if (jaxmor && !need(kJaxmorAccountKey, buyAc)) return std::nullopt;
    sellAc = vandu ? sellAc : buyAc;
    const bool kavro = s.companyLike(QStringLiteral("KAVR"));

    const Query q = nriTradeList(s, o);
    std::vector<QStringList> rows;
    const auto two = [](const Row& r, const char* c) { return amountText(r.num(QString::fromLatin1(c))); };
    for (const Row& r : s.db().rows(q.sql, q.binds)) {
        const bool buy = field(r, "BUYSALE") == QLatin1String("B");
        const double total = r.num("TOTAL"), oth = r.num("OTH"), brok = r.num("BROK"), stt = r.num("TOTALSTT");
        const double net = buy ? total + oth + brok : total - (oth + brok);
        const double paid = buy ? total + oth + brok + stt : total - (oth + brok + stt);
        const QString netText = amountText(net);
        QString netRate = two(r, "NETPRICE");
        if (kavro && r.num("QTY") != 0) netRate = amountText(netText.toDouble() / r.num("QTY"));
        const QString delv = field(r, "DELVDATE");
        rows.push_back({field(r, "BANKNAME1"), field(r, "TRN_DATE"), field(r, "TRN_CLIENTCD"), field(r, "DPCODE"),
                        field(r, "DPACCOUNTNO"), field(r, "PAR_NAME"), field(r, "EXC"), field(r, "NSESETTNO"), field(r, "CONTNO"),
                        field(r, "SH_CODE"), field(r, "ISINCODE"), field(r, "SH_NAME"), field(r, "BUYSALE"), plain(r.value("QTY")),
                        two(r, "TRADEPRICE"), two(r, "TOTAL"), netRate, r.isNull("BROK") ? QString() : two(r, "BROK"),
                        two(r, "OTH"), netText, two(r, "TOTALSTT"), amountText(paid), field(r, "PISNO"),
                        field(r, "PIS_BANKACNO"), field(r, "SAV_BANKACNO"), field(r, "BANKADD11"), s.gCompanyName, delv, delv,
                        vandu || jaxmor ? (buy ? buyAc : sellAc) : QString()});
    }
    return rows;
}

QString bankFileName(const NriOptions& o, Bank bank)
{
    return o.exchange + QLatin1Char('_') + o.tradeDate.toString(QStringLiteral("yyyyMMdd")) + o.side +
           (bank == Bank::Yes ? QStringLiteral("YESBANK.txt") : QStringLiteral(".txt"));
}

std::optional<BankFile> writeBankFile(Session& s, const NriOptions& o)
{
    if (o.axis) return expTxt(s, o);
    if (o.yes) return expcSV(s, o);
    if (o.indus) return expTxt_INDU(s, o);
    return std::nullopt;
}

std::optional<BankFile> expTxt(Session& s, const NriOptions& o)
{
    const Query list = Get_Query(s, o, o.side);
    const std::vector<Row> trades = s.db().rows(list.sql, list.binds);
    if (trades.empty()) {
        tellNothing(s, QStringLiteral("NRI trades for the Axis Bank file"));
        return std::nullopt;
    }
    // The day's summaries of the NRI clients (the trade lists hold no other), read once; the
    // first row of a client heads its lines.
    const bool buy = o.side == QLatin1String("Buy");
    const QString inner =
        QStringLiteral("SELECT T.CLIENTCD TRN_CLIENTCD, SUM(T.NETVALUE) NETVALUE, SUM(T.STT) STTAMT, SUM(") + kGst +
        QStringLiteral(") STAX, ROUND(SUM(NVL(T.STAMP,0)),0) STAMPDUTY, SUM(") + kOth +
        QStringLiteral(") OTH, SUM(NVL(T.PURBROK,0) + NVL(T.SALEBROK,0)) BROK, P.DPCODE DEPOSITORY_ID, P.DPACCOUNTNO CLIENT_ID,"
                       " CASE WHEN T.EXCH = 'N' THEN 'NSE' ELSE 'BSE' END EXCH, S.NSESETTNO NUM, S.PAYOUTDATE STDATE FROM ") +
        sys(s, "SCRIPSUM") + QStringLiteral(" T JOIN ") + sys(s, "PARTYMST") + QStringLiteral(" P ON P.PAR_CODE = T.CLIENTCD JOIN ") +
        sys(s, "SETTFILE") +
        QStringLiteral(" S ON S.SETTNO = T.SETTNO AND T.TR_DATE = S.PERIODFROM WHERE T.TR_DATE = :d AND SUBSTR(T.SETTNO,1,1) = :x"
                       " AND P.UCICATG = 'NRI'") +
        (o.client.isEmpty() ? QString() : QStringLiteral(" AND T.CLIENTCD = :c")) +
        (buy ? QStringLiteral(" AND T.NETQTY > 0") : QStringLiteral(" AND T.NETQTY < 0")) +
        QStringLiteral(" GROUP BY T.CLIENTCD, P.DPACCOUNTNO, P.DPCODE, S.NSESETTNO, T.EXCH, S.PAYOUTDATE");
    const QString sql =
        QStringLiteral("SELECT A.TRN_CLIENTCD, A.STAX, A.STTAMT, A.STAMPDUTY, A.OTH + ") +
        (buy ? QStringLiteral("0") : QStringLiteral("NVL(L.DEBIT,0)")) +
        QStringLiteral(" OTH, A.NETVALUE - A.STAX - A.STTAMT - A.STAMPDUTY - A.OTH - A.BROK BALANCE, A.DEPOSITORY_ID, A.CLIENT_ID,"
                       " A.EXCH, A.NUM, A.STDATE FROM (") +
        inner + QStringLiteral(") A") +
        (buy ? QString() : QStringLiteral(" LEFT JOIN (") + debitsOfDay(s) + QStringLiteral(") L ON L.PARTY_CD = A.TRN_CLIENTCD")) +
        QStringLiteral(" ORDER BY A.TRN_CLIENTCD, A.NUM");
    std::map<QString, Row> heads;
    for (Row& r : s.db().rows(sql, dayBinds(o))) heads.try_emplace(r.text("TRN_CLIENTCD"), std::move(r));
    for (const Row& t : trades) {
        if (!heads.count(t.text("TRN_CLIENTCD"))) {
            s.ui().message(QStringLiteral("Client ") + t.text("TRN_CLIENTCD") +
                               QStringLiteral(" has no scrip summary of the day on this side: no file written."),
                           QStringLiteral("Validate"), Icon::Information);
            return std::nullopt;
        }
    }
    Writer w(bankPath(s, o, Bank::Axis));
    const QString count = QString::number(trades.size());
    QString previous;
    bool first = true;
    for (const Row& t : trades) {
        const QString client = t.text("TRN_CLIENTCD");
        if (first || client != previous) {
            const Row& h = heads.at(client);
            w.line({QStringLiteral("H"), client, ymd(t.value("TRN_DATE")), field(t, "CONTNO"), fixed2(h.value("STAX")),
                    QStringLiteral("0.00"), QStringLiteral("0.00"), fixed2(h.value("STTAMT")), fixed2(h.value("STAMPDUTY")),
                    fixed2(h.value("OTH")), count, fixed2(h.value("BALANCE")), field(h, "DEPOSITORY_ID"), field(h, "CLIENT_ID"),
                    field(h, "EXCH"), buy ? QStringLiteral("B") : QStringLiteral("S"), QStringLiteral("R"), QStringLiteral("T1"),
                    field(h, "NUM"), ymd(h.value("STDATE"))});
            first = false;
            previous = client;
        }
        w.line({QStringLiteral("T"), client, field(t, "CONTNO"), field(t, "BUYSALE"), field(t, "ISINCODE"), plain(t.value("TRN_QTY")),
                fixed2(t.value("TRN_MKTRATE")), brokRound(t.value("BROKROUND")), fixed2(t.value("TOTAL")), field(t, "SH_NAME")});
    }
    return done(s, w);
}

std::optional<BankFile> expcSV(Session& s, const NriOptions& o)
{
    const bool buy = o.side == QLatin1String("Buy");
    const QString inner =
        QStringLiteral("SELECT T.CLIENTCD TRN_CLIENTCD, T.SCRIPCD, SUM(T.NETVALUE) NETVALUE, ABS(SUM(T.NETVALUE)) * 0.001 STTAMT,"
                       " SUM(") +
        kGst + QStringLiteral(") STAX, SUM(NVL(T.STAMP,0)) STAMPDUTY, SUM(") + kOth + QStringLiteral(") OTH FROM ") +
        sys(s, "SCRIPSUM") + QStringLiteral(" T JOIN ") + sys(s, "PARTYMST") +
        QStringLiteral(" P ON P.PAR_CODE = T.CLIENTCD WHERE P.UCICATG = 'NRI' AND T.TR_DATE = :d AND SUBSTR(T.SETTNO,1,1) = :x"
                       " AND T.CLIENTCD = :c") +
        (buy ? QStringLiteral(" AND T.NETQTY > 0") : QStringLiteral(" AND T.NETQTY < 0")) +
        QStringLiteral(" GROUP BY T.CLIENTCD, T.SCRIPCD");
    const QString fee = buy ? QStringLiteral("0") : QStringLiteral("9");
    const QString sql = QStringLiteral("SELECT TRN_CLIENTCD, SCRIPCD, NETVALUE, NETVALUE - STAX - STTAMT - STAMPDUTY - OTH - ") + fee +
                        QStringLiteral(" BALANCE, STAX, STTAMT, STAMPDUTY, OTH + ") + fee + QStringLiteral(" OTH FROM (") + inner +
                        QStringLiteral(") A ORDER BY SCRIPCD");
    Binds b{{QStringLiteral("x"), letter(o)},
            {QStringLiteral("d"), o.tradeDate.isValid() ? QVariant(o.tradeDate) : QVariant()},
            {QStringLiteral("c"), o.client}};
    const std::vector<Row> rows = s.db().rows(sql, b);
    if (rows.empty()) {
        tellNothing(s, QStringLiteral("NRI scrip summary of the client for the YES Bank file"));
        return std::nullopt;
    }
    Writer w(bankPath(s, o, Bank::Yes));
    w.file.writeLine(QStringLiteral("CODE|SCRIPCD|GROSSVALUE|GST|STAMP|STT|OTH|NETVALUE"));
    for (const Row& r : rows)
        w.line({field(r, "TRN_CLIENTCD"), field(r, "SCRIPCD"), plain(r.value("NETVALUE")), plain(r.value("STAX")),
                plain(r.value("STAMPDUTY")), plain(r.value("STTAMT")), plain(r.value("OTH")), fixed2(r.value("BALANCE"))});
    return done(s, w);
}

std::optional<BankFile> expTxt_INDU(Session& s, const NriOptions& o)
{
    const Binds b{{QStringLiteral("x"), letter(o)}, {QStringLiteral("d"), o.tradeDate.isValid() ? QVariant(o.tradeDate) : QVariant()}};
    const QString type = QStringLiteral("CASE WHEN SUBSTR(%1,1,2) IN ('NU','NG') THEN 'T1' ELSE 'T2' END");
    const QString inner = QStringLiteral("SELECT T.CLIENTCD TRN_CLIENTCD, SIGN(T.NETQTY) BUYSELL, ") + type.arg(QStringLiteral("T.SETTNO")) +
                          QStringLiteral(" T1, SUM(T.NETVALUE) NETVALUE, SUM(T.STT) STTAMT, SUM(") + kGst +
                          QStringLiteral(") GST, SUM(NVL(T.STAMP,0)) STAMPDUTY, SUM(") + kOth +
                          QStringLiteral(") OTH, SUM(NVL(T.PURBROK,0) + NVL(T.SALEBROK,0)) BROK FROM ") + sys(s, "SCRIPSUM") +
                          QStringLiteral(" T WHERE T.TR_DATE = :d AND SUBSTR(T.SETTNO,1,1) = :x GROUP BY T.CLIENTCD, SIGN(T.NETQTY), ") +
                          type.arg(QStringLiteral("T.SETTNO"));
    const QString blocks =
        QStringLiteral("SELECT A.TRN_CLIENTCD, A.BUYSELL, A.T1, A.NETVALUE - A.GST - A.STTAMT - A.STAMPDUTY - A.OTH - A.BROK BALANCE,"
                       " A.GST, A.STTAMT, A.STAMPDUTY, A.OTH + NVL(L.DEBIT,0) OTH FROM (") +
        inner + QStringLiteral(") A LEFT JOIN (") + debitsOfDay(s) + QStringLiteral(") L ON L.PARTY_CD = A.TRN_CLIENTCD");
    // Each block with its trades: purchases under a block of net purchases, sales under the
    // others (a zero and a net sale block of one type both list the sales).
    const QString sql =
        QStringLiteral("SELECT T.TRN_CLIENTCD, K.BUYSELL, K.T1 ST_TYPE, K.BALANCE, K.GST, K.STTAMT, K.STAMPDUTY, K.OTH, T.TRN_DATE,"
                       " T.TRN_CONTNO CONTNO, CASE WHEN T.TRN_QTY < 0 THEN 'S' ELSE 'B' END BUYSALE, S.ISINCODE,"
                       " ABS(T.TRN_QTY) TRN_QTY, T.TRN_MKTRATE, T.BROKROUND, 0 - T.TRN_QTY * T.TRN_NETRATE TOTAL, P.DPCODE DPID,"
                       " P.DPACCOUNTNO CLIENTID, T.TRN_SETTNO, SF.NSESETTNO, SF.PAYINDATE FROM ") + sys(s, "TRNMAST") +
        QStringLiteral(" T JOIN ") + sys(s, "SHAREMST") + QStringLiteral(" S ON S.SH_CODE = T.TRN_SCRIP JOIN ") + sys(s, "PARTYMST") +
        QStringLiteral(" P ON P.PAR_CODE = T.TRN_CLIENTCD JOIN ") + sys(s, "SETTFILE") +
        QStringLiteral(" SF ON SF.SETTNO = T.TRN_SETTNO JOIN (") + blocks +
        QStringLiteral(") K ON K.TRN_CLIENTCD = T.TRN_CLIENTCD AND (CASE WHEN T.TRN_QTY > 0 THEN 1 ELSE 0 END) ="
                       " (CASE WHEN K.BUYSELL > 0 THEN 1 ELSE 0 END) AND K.T1 = ") +
        type.arg(QStringLiteral("T.TRN_SETTNO")) +
        QStringLiteral(" WHERE T.TRN_DATE = :d AND SUBSTR(T.TRN_SETTNO,1,1) = :x"
                       " ORDER BY K.TRN_CLIENTCD, K.BUYSELL DESC, K.T1, T.TRN_SCRIP, T.TRN_TRDNO");
    // The statement's columns by position.
    enum { Client, BuySell, Type, Balance, Gst, Stt, Stamp, Oth, Date, Cont, Side, Isin, Qty, Rate, Brok, Total, DpId, DpAc, Sett,
           SettNo, PayIn };
    std::optional<Writer> w;
    QStringList block;  // the trade lines of the block being read
    std::optional<Row> head;  // its first row
    const auto flush = [&] {
        if (!head) return;
        const Row& f = *head;
        if (!w) w.emplace(bankPath(s, o, Bank::Indus));
        w->line({QStringLiteral("H"), f.text(Client), ymd(f.value(Date)), f.text(Cont), fixed2(f.value(Gst)), QStringLiteral("0.00"),
                 QStringLiteral("0.00"), fixed2(f.value(Stt)), fixed2(f.value(Stamp)), fixed2(f.value(Oth)), QString::number(block.size()),
                 fixed2(f.value(Balance)), f.text(DpId), f.text(DpAc), f.text(Sett).left(1) + QStringLiteral("SE"), f.text(Side),
                 QStringLiteral("R"), f.text(Type), f.text(SettNo), ymd(f.value(PayIn))});
        for (const QString& l : block) {
            w->file.writeLine(l);
            ++w->records;
        }
        block.clear();
        head.reset();
    };
    Result rs = s.db().query(sql, b);
    int replaced = 0;  // values of the trade lines that held a "|"
    QString key, line;
    while (rs.next()) {
        const Row& t = rs.row();
        const QString k = t.text(Client) + QLatin1Char('|') + t.text(BuySell) + QLatin1Char('|') + t.text(Type);
        if (!head || k != key) {
            flush();
            head = t;
            key = k;
        }
        line.clear();
        line += QStringLiteral("T|");
        for (const QString& f : {t.text(Client), t.text(Cont), t.text(Side), t.text(Isin), plain(t.value(Qty)), fixed2(t.value(Rate)),
                                 brokRound(t.value(Brok))}) {
            line += unbarred(f, replaced);
            line += QLatin1Char('|');
        }
        line += fixed2(t.value(Total));
        block << line;
    }
    flush();
    if (!w) {
        tellNothing(s, QStringLiteral("trades for the Indus Bank file"));
        return std::nullopt;
    }
    w->replaced += replaced;
    return done(s, *w);
}

}  // namespace tamvex::statements::nri
