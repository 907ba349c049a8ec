#include "firms/zarvo/daily/DailyActivity.h"

#include <QDir>
#include <cmath>
#include <optional>
#include <set>
#include <memory>
#include <stdexcept>

#include "core/mail/MailRun.h"
#include "core/mail/MailSetup.h"
#include "core/rules/DateRoutines.h"
#include "core/schema/OwnTable.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "core/valuation/HoldingValuation.h"
#include "firms/zarvo/daily/PositionQuery.h"
#include "platform/db/Catalog.h"
#include "platform/db/Names.h"
#include "platform/db/numbers/NumberText.h"
#include "platform/io/FileBatch.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::zarvo::daily {

namespace {

// Text as the page carries it: markup characters and everything beyond ASCII as entities, so
// any name survives the Windows-1252 file.
QString esc(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '&': out += QStringLiteral("&amp;"); break;
        case '\'': out += QStringLiteral("&#39;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        default:
            if (ch.unicode() > 0x7E || ch.unicode() < 0x20)
                out += QStringLiteral("&#%1;").arg(ch.unicode());
            else
                out += ch;
        }
    }
    return out;
}

QString num(double v)
{
    return plainNumberText(v);
}

// An amount to the paisa: "6197012.50".
QString amount(double v)
{
    return formatNumber(v, QStringLiteral("0.00"));
}

// The value columns of a series, shown as amounts.
bool isAmountColumn(const char* column)
{
    for (const char* c : {"BF_VALUE", "PUR_VALUE", "SALE_VALUE", "NET_VALUE", "MTM"})
        if (qstrcmp(c, column) == 0) return true;
    return false;
}

// A column of a row: nothing for a Null, amounts with two decimals, other numbers as plain
// decimals, dates dd-mm-yyyy.
QString cell(const Row& r, const char* column)
{
    const int i = r.indexOf(QString::fromLatin1(column));
    if (r.isNull(i))
        return {};
    const QVariant& v = r.value(i);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd-MM-yyyy"));
    if (v.typeId() == QMetaType::QString) {
        const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
        if (d.isValid() && QString::fromLatin1(column) == QLatin1String("EXPIRYDATE"))
            return d.toString(QStringLiteral("dd-MM-yyyy"));
        return esc(v.toString());
    }
    return isAmountColumn(column) ? amount(r.num(i)) : num(r.num(i));
}

struct Series {
    QStringList cells;  // the fifteen cell values
    double bfValue = 0, purValue = 0, saleValue = 0, netValue = 0, mtm = 0;
};

// Ledger conditions of the five day figures, on rows T.
const char* const kOpening =
    "T.WDATE < :TDATE AND NVL(T.TRN_TYPE, 'A') <> 'M' AND (T.SCRIPCD IS NULL OR T.SCRIPCD NOT IN ('F&OMAR', 'F&OMT', 'CDSMAR'))";

}  // namespace

// The delivery margin is the program's own column of the margins; added where it is missing.
const OwnColumns kFoMarginDelivery{"FOMARGIN", "DELVMGN NUMBER(15,2)"};

struct StatementRunCache {
    std::map<QDate, QDate> nextWorkingDays;
    std::optional<Row> officer;
    std::map<QString, std::optional<Row>> firms;  // by exchange
    // Position rows by trade date, then client and exchange.
    std::map<QDate, std::map<std::pair<QString, QString>, std::vector<Row>>> positions;
    std::map<QDate, std::map<std::pair<QString, QString>, Figures>> figures;
    // Client master rows of the trade dates read so far, by code.
    std::set<QDate> partiesRead;
    std::map<QString, Row> parties;
};

namespace {

// The next working day after a trade date, remembered for the run.
QDate nextWorkingDay(Session& session, const StatementState& state, const QDate& day)
{
    if (state.run) {
        const auto it = state.run->nextWorkingDays.find(day);
        if (it != state.run->nextWorkingDays.end())
            return it->second;
    }
    const QDate next = ToServerDate(session, NextWorkingDay(session, day, 1));
    if (state.run)
        state.run->nextWorkingDays[day] = next;
    return next;
}

QString orderedPositions(const PositionQuery& pq)
{
    // In series order, so that two runs print alike.
    return QStringLiteral("SELECT * FROM (%1) Q ORDER BY CLIENTCODE, EXCHANGE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE").arg(pq.sql);
}

// The client's position rows of the day.
std::vector<Row> positionRows(Session& session, const StatementState& state, const QString& owner, const QDate& day,
                              const QString& client, const QString& exchange)
{
    Db& db = session.db();
    if (!state.run) {
        const PositionQuery pq = GetQueryRangeNew(owner, day, client, exchange);
        return db.rows(orderedPositions(pq), pq.binds);
    }
    auto it = state.run->positions.find(day);
    if (it == state.run->positions.end()) {
        auto& byClient = state.run->positions[day];
        const PositionQuery pq = GetQueryRangeNew(owner, day, QString(), QStringLiteral("All"));
        for (Result r = db.query(orderedPositions(pq), pq.binds); r.next();)
            byClient[{r.row().text(QStringLiteral("CLIENTCODE")), r.row().text(QStringLiteral("EXCHANGE"))}].push_back(r.row());
        it = state.run->positions.find(day);
    }
    const auto rows = it->second.find({client, exchange});
    return rows == it->second.end() ? std::vector<Row>() : rows->second;
}

// The client's master row (code, name, address, mail, phone). A run reads the rows of all the
// clients traded on a date at once; a client it does not find there is looked up alone.
std::optional<Row> clientRow(Session& session, const StatementState& state, const QString& owner, const QDate& day,
                             const QString& client)
{
    Db& db = session.db();
    const QString columns = QStringLiteral("P.PAR_CODE, P.PAR_NAME, P.PAR_ADD1, P.PAR_ADD2, P.PAR_ADD3, P.PAR_ADD4, P.EMAILNO, P.PHNOS");
    const QString master = qualified(owner, "PARTYMST");
    if (state.run) {
        if (state.run->partiesRead.insert(day).second) {
            const QString sql = QStringLiteral("SELECT %1 FROM %2 P WHERE P.PAR_CODE IN (SELECT CLIENTCODE FROM %3 WHERE TRADE_DATE = :TDATE)")
                                    .arg(columns, master, qualified(owner, "COTRNMAST_SUMM"));
            for (Result r = db.query(sql, {{"TDATE", day}}); r.next();)
                state.run->parties.emplace(r.row().text(0), r.row());
        }
        const auto it = state.run->parties.find(client);
        if (it != state.run->parties.end())
            return it->second;
    }
    return db.first(QStringLiteral("SELECT %1 FROM %2 P WHERE P.PAR_CODE = :CLIENT").arg(columns, master), {{"CLIENT", client}});
}

// Margin stock, valued at the rates of the screen's settlements (only with an NSE database).
void marginStock(Session& session, const StatementState& state, const Binds& key, Figures& f)
{
    Db& db = session.db();
    if (!state.nseLink.isEmpty()) {
        const QString no = Ident(state.nseOwner);
        valuation::ScripRates rates{qualified(no, "RATEFILE"), qualified(no, "CLGRATE"),
                                    valuation::RateKey::ofSettlements(state.nseSettNo, state.bseSettNo)};
        rates.bind = QStringLiteral("RK");
        Binds b = key;
        valuation::addRateBinds(rates, b);
        const QString sql =
            QStringLiteral("SELECT ROUND(SUM(V), 2), ROUND(SUM(V * H / 100.0), 2) FROM (SELECT H.QTY * %1 AS V,"
                           " NVL(%2, S.VARIANCE) AS H FROM (SELECT L.SCRIPCD, SUM(NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0)) AS QTY"
                           " FROM %3 L JOIN %4 P ON P.PAR_CODE = L.CLIENTTO WHERE L.TRXTYPE = 'M' AND L.CLIENTTO = :CLIENT"
                           " AND UPPER(SUBSTR(L.SEGMENT, 1, 2)) = 'CO' AND L.EXCHANGE_NEW = :EXCH AND L.DDATE <= :TDATE"
                           " AND P.GROUPCODE LIKE 'Sundry%' GROUP BY L.SCRIPCD) H JOIN %5 S ON S.SH_CODE = H.SCRIPCD%6) Z"
                           " WHERE V <> 0")
                .arg(valuation::price(rates), valuation::haircutOrNull(rates, valuation::Haircut::RateVar),
                     qualified(no, "DEMATLGR_FO"), qualified(no, "PARTYMST"), qualified(no, "SHAREMST"),
                     valuation::rateJoins(rates, QStringLiteral("H.SCRIPCD")));
        if (const auto r = db.first(sql, b)) {
            f.stockValue = r->num(0);
            f.stockHaircutValue = r->num(1);
        }
    }

}

const char* const kBillPrefixes[] = {"DLYM", "OPTD", "DLYE", "OPTE"};

// The figures of every statement of a trade date in grouped statements, for a run.
std::map<std::pair<QString, QString>, Figures> groupedFigures(Session& session, const StatementState& state, const QDate& day)
{
    Db& db = session.db();
    const QString ow = Ident(state.commodityOwner);
    const auto t = [&](const char* name) { return qualified(ow, QString::fromLatin1(name)); };
    std::map<std::pair<QString, QString>, Figures> out;
    const QDate next = nextWorkingDay(session, state, day);
    const QDate valuationDate = QDate::fromString(state.valuationDate, QStringLiteral("dd-MM-yyyy"));
    Binds b{{"TDATE", day}, {"NEXT", next}};
    if (valuationDate.isValid())
        b.push_back({"VDATE", valuationDate});
    const QString keys = QStringLiteral("WITH K AS (SELECT DISTINCT CLIENTCODE AS C, EXCHANGE AS X FROM %1 WHERE TRADE_DATE = :TDATE) ")
                             .arg(t("COTRNMAST_SUMM"));
    const auto each = [&](const QString& sql, const std::function<void(Figures&, const Row&)>& take) {
        for (Result r = db.query(keys + sql, b); r.next();)
            take(out[{r.row().text(0), r.row().text(1)}], r.row());
    };
    each(QStringLiteral("SELECT K.C, K.X FROM K"), [](Figures&, const Row&) {});
    std::map<std::pair<QString, QString>, std::set<int>> billsSeen;
    each(QStringLiteral("SELECT K.C, K.X, B.BILLNO, B.NETAMT, B.BDATE, B.BILLDATE, B.BILLTYPE FROM K JOIN %1 B ON B.CLIENTID = K.C"
                        " AND B.EXCHANGE = K.X WHERE B.BDATE = :TDATE OR B.BILLDATE = :TDATE ORDER BY K.C, K.X, B.BILLNO")
             .arg(t("COBILL")),
         [&](Figures& f, const Row& r) {
             const QString billNo = r.text(2);
             if (r.date(4) == day) {
                 double* bills[] = {&f.futureBill, &f.optionBill, &f.futExpiryBill, &f.optExpiryBill};
                 for (int i = 0; i < 4; ++i)
                     if (billNo.startsWith(QLatin1String(kBillPrefixes[i])) && billsSeen[{r.text(0), r.text(1)}].insert(i).second)
                         *bills[i] = r.num(3);
             }
             if (r.date(5) == day && (r.isNull(6) ? QStringLiteral("D") : r.text(6)) != QLatin1String("DELV"))
                 f.dayBill += r.num(3);
         });
    each(QStringLiteral("SELECT K.C, K.X, SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)) FROM K JOIN %1 T ON T.PARTY_CD = K.C"
                        " AND T.EXCHANGE = K.X WHERE T.WDATE = :NEXT AND SUBSTR(T.BILLNO, 1, 2) IN ('AD', 'DE', 'JV', 'TX')"
                        " AND T.NARR NOT LIKE 'INTER%' GROUP BY K.C, K.X")
             .arg(t("PARTYTRN")),
         [](Figures& f, const Row& r) { f.nextDayCharges = r.num(2); });
    std::set<std::pair<QString, QString>> marginSeen, peakSeen;
    each(QStringLiteral("SELECT M.CLIENTCD, M.EXCHANGE, M.MARGIN, NVL(M.ADDMGN_LONG, 0) - NVL(M.SPREADBEN, 0), M.MTMVALUE,"
                        " NVL(M.DELVMGN, 0) + NVL(M.TENDERMGN, 0), M.PEAKMGN FROM %1 M JOIN K ON K.C = M.CLIENTCD AND K.X = M.EXCHANGE"
                        " WHERE M.WDATE = :TDATE")
             .arg(t("FOMARGIN")),
         [&](Figures& f, const Row& r) {
             if (!marginSeen.insert({r.text(0), r.text(1)}).second)
                 return;
             f.initialMargin = r.num(2);
             f.otherMargin = r.num(3);
             f.mtmValue = r.num(4);
             f.delvMargin = r.num(5);
             f.peakMargin = r.num(6);
             f.B = f.initialMargin + f.delvMargin + f.otherMargin + f.mtmValue;
         });
    each(QStringLiteral("SELECT M.CODE, M.EXCHANGE, M.PEAKMGN FROM %1 M JOIN K ON K.C = M.CODE AND K.X = M.EXCHANGE"
                        " WHERE M.WDATE = :TDATE AND M.EXCHANGE = 'MCX'")
             .arg(t("FOMARGIN_MC")),
         [&](Figures& f, const Row& r) {
             if (peakSeen.insert({r.text(0), r.text(1)}).second)
                 f.peakMargin = r.num(2);
         });
    const QString amt = QStringLiteral("NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)");
    const auto when = [&](const QString& cond) { return QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END)").arg(cond, amt); };
    const QString dayV = QStringLiteral("T.WDATE = :TDATE AND T.TRN_TYPE = 'V' AND T.BILLNO LIKE ");
    each(QStringLiteral("SELECT K.C, K.X, %1 FROM K JOIN (SELECT T.PARTY_CD AS OWNER, T.EXCHANGE, T.WDATE, T.TRN_TYPE, T.SCRIPCD, T.BILLNO,"
                        " T.CREDIT, T.DEBIT FROM %2 T UNION ALL SELECT F.PARTY_CD, T.EXCHANGE, T.WDATE, T.TRN_TYPE, T.SCRIPCD, T.BILLNO,"
                        " T.CREDIT, T.DEBIT FROM %3 F JOIN %2 T ON T.PARTY_CD = F.CASHMARGINACCOUNTCODE AND T.EXCHANGE = F.EXCHANGE"
                        " WHERE F.CASHMARGINACCOUNTCODE <> F.PARTY_CD) T ON T.OWNER = K.C AND T.EXCHANGE = K.X AND T.WDATE <= :TDATE"
                        " GROUP BY K.C, K.X")
             .arg(when(kOpening) + ", " + when(dayV + "'BRV%'") + ", " + when(dayV + "'BPV%'") + ", " + when(dayV + "'JV%'") + ", " +
                      when(QStringLiteral("T.WDATE = :TDATE AND SUBSTR(T.BILLNO, 1, 4) IN ('ADHO', 'DELV', 'TXN-')")),
                  t("PARTYTRN"), t("PARTYMST_FIXES")),
         [](Figures& f, const Row& r) {
             f.opening = r.num(2);
             f.receipts = r.num(3);
             f.payments = r.num(4);
             f.journals = r.num(5);
             f.charges = r.num(6);
         });
    each(QStringLiteral("SELECT K.C, K.X, SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)) FROM K JOIN SYSADM.PARTYMST P ON P.PAR_CODE = K.C"
                        " JOIN %1 T ON T.PARTY_CD = P.TMMARGINACCOUNTCODE AND T.EXCHANGE = K.X AND T.WDATE <= :TDATE GROUP BY K.C, K.X")
             .arg(t("PARTYTRN")),
         [](Figures& f, const Row& r) { f.E = r.num(2); });
    each(QStringLiteral("SELECT K.C, K.X, SUM(CASE WHEN F.TYPE = 'RELEASE' THEN -F.FDRAMT ELSE F.FDRAMT END) FROM K JOIN %1 F"
                        " ON TRIM(SUBSTR(F.HEAD, 2, 15)) = TRIM(K.C) AND F.SEGMENT = K.X WHERE F.ENTRYDATE <= :TDATE"
                        " AND F.MATUREDATE >= :TDATE GROUP BY K.C, K.X")
             .arg(t("FDR")),
         [](Figures& f, const Row& r) { f.fdr = r.num(2); });
    each(QStringLiteral("SELECT K.C, K.X, SUM(NVL(V.CREDIT, 0) - NVL(V.DEBIT, 0)) FROM K JOIN %1 V ON V.CLIENTCODE = K.C"
                        " AND V.EXCHANGE = K.X JOIN %2 P ON P.PAR_CODE = V.CLIENTCODE WHERE V.VOUDATE = :TDATE AND V.VOUTYPE = 'BPV'"
                        " AND NVL(V.NARR1, 'A') NOT LIKE '%REVERS%' GROUP BY K.C, K.X")
             .arg(t("VOUFILE"), t("PARTYMST")),
         [](Figures& f, const Row& r) { f.bankPayments = std::abs(r.num(2)); });
    if (valuationDate.isValid())
        each(QStringLiteral("SELECT K.C, K.X, SUM(S.QTY * R.RATE * (100 - R.RATE_VAR) / 100.0) FROM K JOIN (SELECT CLIENTCODE, SYMBOL,"
                            " EXCHANGE, SUM(QTY) AS QTY FROM %1 WHERE TRD_DATE <= :TDATE GROUP BY CLIENTCODE, SYMBOL, EXCHANGE) S"
                            " ON S.CLIENTCODE = K.C AND S.EXCHANGE = K.X JOIN %2 R ON R.SYMBOL = S.SYMBOL AND R.EXCHANGE = S.EXCHANGE"
                            " AND R.WDATE = :VDATE GROUP BY K.C, K.X")
                 .arg(t("STOCKPLEDGE"), t("STOCKPLEDGERATE")),
             [](Figures& f, const Row& r) { f.commodityValue = r.num(2); });
    for (auto& [k, f] : out) {
        f.A = f.futureBill + f.optionBill + f.futExpiryBill + f.optExpiryBill + f.nextDayCharges;
        f.C = f.opening + f.receipts + f.payments + f.dayBill + f.journals + f.charges;
    }
    return out;
}

}  // namespace

void startRun(Session& session, StatementState& state)
{
    if (state.commodityOwner.isEmpty())
        state.commodityOwner = commodityOwner(session);
    ensureColumns(session.db(), Ident(state.commodityOwner), kFoMarginDelivery);
    state.run = std::make_shared<StatementRunCache>();
}

QString commodityOwner(Session& session)
{
    Catalog catalog(session.db());
    for (const QString& owner : {session.USER, session.gComDbUser}) {
        if (!owner.isEmpty() && catalog.tableExists(Ident(owner), QStringLiteral("COTRNMAST_SUMM")))
            return Ident(owner);
    }
    return QStringLiteral("COMM");
}

StatementState loadStatementState(Session& session)
{
    LoadSeparateDatabases(session);
    StatementState s;
    s.nseLink = session.gNseLink;
    s.nseOwner = session.gNseDbUser.isEmpty() ? QStringLiteral("SYSADM") : session.gNseDbUser;
    return s;
}

void settleFor(Session& session, StatementState& state, const QDate& fromDate)
{
    if (state.nseLink.isEmpty())
        return;
    Db& db = session.db();
    const QString sett = session.table(QStringLiteral("SETTFILE"), state.nseLink, state.nseOwner);
    const auto latest = [&](const char* prefix) {
        return db.first(QStringLiteral("SELECT SETTNO, PERIODFROM FROM %1 WHERE SETTNO LIKE :P AND PERIODFROM < :D"
                                       " ORDER BY PERIODFROM DESC, SETTNO DESC LIMIT 1")
                            .arg(sett),
                        {{"P", QString::fromLatin1(prefix) + '%'}, {"D", fromDate}});
    };
    if (const auto ng = latest("NG")) {
        state.nseSettNo = ng->text(0);
        state.valuationDate = ng->date(1).toString(QStringLiteral("dd-MM-yyyy"));
    } else {
        state.nseSettNo.clear();
        state.valuationDate = fromDate.toString(QStringLiteral("dd-MM-yyyy"));
    }
    const auto bg = latest("BG");
    state.bseSettNo = bg ? bg->text(0) : QString();
}

Figures statementFigures(Session& session, const StatementState& state, const QDate& tradeDate, const QString& client,
                         const QString& exchange)
{
    Db& db = session.db();
    const QString ow = state.commodityOwner.isEmpty() ? commodityOwner(session) : Ident(state.commodityOwner);
    if (!state.run)
        ensureColumns(db, ow, kFoMarginDelivery);
    const auto t = [&](const char* name) { return qualified(ow, QString::fromLatin1(name)); };
    const Binds key{{"TDATE", tradeDate}, {"CLIENT", client}, {"EXCH", exchange}};
    Figures f;
    if (state.run && !state.commodityOwner.isEmpty()) {
        auto day = state.run->figures.find(tradeDate);
        if (day == state.run->figures.end())
            day = state.run->figures.emplace(tradeDate, groupedFigures(session, state, tradeDate)).first;
        const auto found = day->second.find({client, exchange});
        if (found != day->second.end()) {
            f = found->second;
            marginStock(session, state, key, f);
            f.D = f.stockHaircutValue + f.fdr + f.commodityValue;
            return f;
        }
    }

    // The single figures in one round trip: the bills, next day's charges, the day's bill, the
    // margin row (and the MCX peak row), the deposit with the exchange, FD/BG, the day's bank
    // payments and the pledged commodities.
    const QDate next = nextWorkingDay(session, state, tradeDate);
    const QDate valuationDate = QDate::fromString(state.valuationDate, QStringLiteral("dd-MM-yyyy"));
    const QString bill = QStringLiteral("(SELECT NETAMT FROM %1 WHERE BDATE = :TDATE AND CLIENTID = :CLIENT AND BILLNO LIKE '%2%'"
                                        " AND EXCHANGE = :EXCH ORDER BY BILLNO LIMIT 1)")
                             .arg(t("COBILL"));
    const QString margin = QStringLiteral("(SELECT %2 FROM %1 WHERE WDATE = :TDATE AND CLIENTCD = :CLIENT AND EXCHANGE = :EXCH LIMIT 1)")
                               .arg(t("FOMARGIN"));
    const QString peakMc = QStringLiteral("(SELECT %2 FROM %1 WHERE WDATE = :TDATE AND CODE = :CLIENT AND EXCHANGE = :EXCH LIMIT 1)")
                               .arg(t("FOMARGIN_MC"));
    QStringList cols;
    for (const char* prefix : {"DLYM", "OPTD", "DLYE", "OPTE"})
        cols << bill.arg(QLatin1String(prefix));
    cols << QStringLiteral("(SELECT SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) FROM %1 WHERE WDATE = :NEXT AND PARTY_CD = :CLIENT"
                           " AND SUBSTR(BILLNO, 1, 2) IN ('AD', 'DE', 'JV', 'TX') AND EXCHANGE = :EXCH AND NARR NOT LIKE 'INTER%')")
                .arg(t("PARTYTRN"))
         << QStringLiteral("(SELECT SUM(NETAMT) FROM %1 WHERE NVL(BILLTYPE, 'D') <> 'DELV' AND BILLDATE = :TDATE"
                           " AND CLIENTID = :CLIENT AND EXCHANGE = :EXCH)")
                .arg(t("COBILL"))
         << margin.arg(QStringLiteral("1")) << margin.arg(QStringLiteral("MARGIN"))
         << margin.arg(QStringLiteral("NVL(ADDMGN_LONG, 0) - NVL(SPREADBEN, 0)")) << margin.arg(QStringLiteral("MTMVALUE"))
         << margin.arg(QStringLiteral("NVL(DELVMGN, 0) + NVL(TENDERMGN, 0)")) << margin.arg(QStringLiteral("PEAKMGN"))
         << peakMc.arg(QStringLiteral("1")) << peakMc.arg(QStringLiteral("PEAKMGN"))
         << QStringLiteral("(SELECT SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)) FROM %1 T JOIN SYSADM.PARTYMST P"
                           " ON T.PARTY_CD = P.TMMARGINACCOUNTCODE WHERE P.PAR_CODE = :CLIENT AND T.WDATE <= :TDATE"
                           " AND T.EXCHANGE = :EXCH)")
                .arg(t("PARTYTRN"))
         << QStringLiteral("(SELECT SUM(CASE WHEN TYPE = 'RELEASE' THEN -FDRAMT ELSE FDRAMT END) FROM %1"
                           " WHERE ENTRYDATE <= :TDATE AND MATUREDATE >= :TDATE AND SEGMENT = :EXCH"
                           " AND TRIM(SUBSTR(HEAD, 2, 15)) = TRIM(:CLIENT))")
                .arg(t("FDR"))
         << QStringLiteral("(SELECT SUM(NVL(V.CREDIT, 0) - NVL(V.DEBIT, 0)) FROM %1 V JOIN %2 P ON P.PAR_CODE = V.CLIENTCODE"
                           " WHERE NVL(V.NARR1, 'A') NOT LIKE '%REVERS%' AND V.VOUDATE = :TDATE AND V.VOUTYPE = 'BPV'"
                           " AND P.PAR_CODE = :CLIENT AND V.EXCHANGE = :EXCH)")
                .arg(t("VOUFILE"), t("PARTYMST"))
         << (valuationDate.isValid()
                 ? QStringLiteral("(SELECT SUM(S.QTY * R.RATE * (100 - R.RATE_VAR) / 100.0) FROM (SELECT SYMBOL, EXCHANGE, SUM(QTY) AS QTY"
                                  " FROM %1 WHERE TRD_DATE <= :TDATE AND EXCHANGE = :EXCH AND CLIENTCODE = :CLIENT"
                                  " GROUP BY SYMBOL, EXCHANGE) S JOIN %2 R ON R.SYMBOL = S.SYMBOL AND R.EXCHANGE = S.EXCHANGE"
                                  " AND R.WDATE = :VDATE)")
                       .arg(t("STOCKPLEDGE"), t("STOCKPLEDGERATE"))
                 : QStringLiteral("0"));
    Binds all = key;
    all.push_back({"NEXT", next});
    if (valuationDate.isValid())
        all.push_back({"VDATE", valuationDate});
    const auto one = db.first(QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")), all);
    f.futureBill = one->num(0);
    f.optionBill = one->num(1);
    f.futExpiryBill = one->num(2);
    f.optExpiryBill = one->num(3);
    f.nextDayCharges = one->num(4);
    f.A = f.futureBill + f.optionBill + f.futExpiryBill + f.optExpiryBill + f.nextDayCharges;
    f.dayBill = one->num(5);
    if (!one->isNull(6)) {
        f.initialMargin = one->num(7);
        f.otherMargin = one->num(8);
        f.mtmValue = one->num(9);
        f.delvMargin = one->num(10);
        f.peakMargin = one->num(11);
        f.B = f.initialMargin + f.delvMargin + f.otherMargin + f.mtmValue;
    }
    if (exchange == QLatin1String("MCX") && !one->isNull(12))
        f.peakMargin = one->num(13);
    f.E = one->num(14);
    f.fdr = one->num(15);
    f.bankPayments = std::abs(one->num(16));
    f.commodityValue = one->num(17);

    // Ledger of the day: the client's rows and those of its cash margin accounts.
    const QString amt = QStringLiteral("NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)");
    const auto when = [&](const QString& cond) { return QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END)").arg(cond, amt); };
    const QString day = QStringLiteral("T.WDATE = :TDATE AND T.TRN_TYPE = 'V' AND T.BILLNO LIKE ");
    const QString figures =
        when(kOpening) + ", " + when(day + "'BRV%'") + ", " + when(day + "'BPV%'") + ", " + when(day + "'JV%'") + ", " +
        when(QStringLiteral("T.WDATE = :TDATE AND SUBSTR(T.BILLNO, 1, 4) IN ('ADHO', 'DELV', 'TXN-')"));
    const auto ledger = db.first(
        QStringLiteral("SELECT %1 FROM (SELECT T.WDATE, T.TRN_TYPE, T.SCRIPCD, T.BILLNO, T.CREDIT, T.DEBIT FROM %2 T"
                       " WHERE T.PARTY_CD = :CLIENT AND T.EXCHANGE = :EXCH AND T.WDATE <= :TDATE"
                       " UNION ALL SELECT T.WDATE, T.TRN_TYPE, T.SCRIPCD, T.BILLNO, T.CREDIT, T.DEBIT FROM %3 F JOIN %2 T"
                       " ON T.PARTY_CD = F.CASHMARGINACCOUNTCODE AND T.EXCHANGE = F.EXCHANGE WHERE F.PARTY_CD = :CLIENT"
                       " AND F.CASHMARGINACCOUNTCODE <> F.PARTY_CD AND T.EXCHANGE = :EXCH AND T.WDATE <= :TDATE) T")
            .arg(figures, t("PARTYTRN"), t("PARTYMST_FIXES")),
        key);
    f.opening = ledger->num(0);
    f.receipts = ledger->num(1);
    f.payments = ledger->num(2);
    f.journals = ledger->num(3);
    f.charges = ledger->num(4);
    f.C = f.opening + f.receipts + f.payments + f.dayBill + f.journals + f.charges;

    marginStock(session, state, key, f);
    f.D = f.stockHaircutValue + f.fdr + f.commodityValue;
    return f;
}

QString statementFileName(const QString& client, const QString& exchange, const QDate& tradeDate)
{
    return safeFileName(QStringLiteral("Daily_Activity_%1_%2_%3.html")
                            .arg(client, exchange, tradeDate.toString(QStringLiteral("ddMMyyyy"))));
}

QString generate(Session& session, const StatementState& given, const QDate& tradeDate, const QString& client,
                 const QString& exchange, FileBatch* batch)
{
    if (!tradeDate.isValid())
        throw std::runtime_error("Invalid Date");
    StatementState state = given;
    if (state.commodityOwner.isEmpty())
        state.commodityOwner = commodityOwner(session);
    const Figures f = statementFigures(session, state, tradeDate, client, exchange);
    Db& db = session.db();
    const QString ow = Ident(state.commodityOwner);

    std::vector<Series> series;
    Series total;
    for (const Row& row : positionRows(session, state, ow, tradeDate, client, exchange)) {
        Series s;
        for (const char* c : {"SYMBOL", "EXPIRYDATE", "STRIKEPRICE", "OPTIONTYPE", "BFQTY", "BF_VALUE", "PURQTY", "PUR_VALUE",
                              "SALEQTY", "SALE_VALUE", "NET_QTY", "CFQTY", "NET_VALUE", "MTM", "CLOSE_RATE"})
            s.cells << cell(row, c);
        total.bfValue += row.num("BF_VALUE");
        total.purValue += row.num("PUR_VALUE");
        total.saleValue += row.num("SALE_VALUE");
        total.netValue += row.num("NET_VALUE");
        total.mtm += row.num("MTM");
        series.push_back(std::move(s));
    }

    std::optional<Row> officer, firm;
    const auto readOfficer = [&] {
        return db.first(QStringLiteral("SELECT COMP_OFF_NAME, COMP_OFF_CONT_NO, COMP_OFF_EMAIL FROM %1 LIMIT 1").arg(qualified(ow, "PARAMETERS")));
    };
    // The firm's row of the exchange; a back office with one PARA row for every exchange has its address there.
    const auto readFirm = [&] {
        return db.first(QStringLiteral("SELECT ADD1, ADD2, ADD3, ADD4, FAXNO, PHNOS, EMAIL FROM %1"
                                       " ORDER BY CASE WHEN EXCHANGE = :EXCH THEN 0 ELSE 1 END, EXCHANGE LIMIT 1")
                            .arg(qualified(ow, "PARA")),
                        {{"EXCH", exchange}});
    };
    if (state.run) {
        if (!state.run->officer)
            state.run->officer = readOfficer();
        officer = state.run->officer;
        auto it = state.run->firms.find(exchange);
        if (it == state.run->firms.end())
            it = state.run->firms.emplace(exchange, readFirm()).first;
        firm = it->second;
    } else {
        officer = readOfficer();
        firm = readFirm();
    }
    if (!officer)
        throw std::runtime_error("PARAMETERS has no row: the compliance officer is missing.");
    if (!firm)
        throw std::runtime_error("PARA has no row: the firm's address is missing.");
    const auto party = clientRow(session, state, ow, tradeDate, client);
    if (!party)
        throw std::runtime_error(QStringLiteral("The client %1 is not in the client master.").arg(client).toStdString());
    const auto fx = [&](int i) { return esc(firm->text(i)); };
    const auto px = [&](int i) { return esc(party->text(i)); };

    const QString dateText = tradeDate.toString(QStringLiteral("dd-MM-yyyy"));
    const QString folder = session.programFolder();
    const QString path = QDir(folder).filePath(statementFileName(client, exchange, tradeDate));
    const QString ex = esc(exchange);

    QStringList L;
    const QString boxed = QStringLiteral("<table border='1px'  style='border-collapse:collapse;font-size:12px;width:100%;"
                                         "border-color:#084B6A;' cellpadding='5px'>");
    const auto label = [&](const QString& text, const QString& value, const QString& ending) {
        L << QStringLiteral("<tr><td style='background-color:#CBECFC;font-weight:bold;'>") + text +
                 QStringLiteral("</td><td style='text-align:right'>") + value + ending;
    };
    const auto pair = [&](const QString& text, const QString& value) {
        L << QStringLiteral("<tr><th style='font-weight:bold;text-align:center'>") + text + QStringLiteral("</th>");
        L << QStringLiteral("<td style='font-weight:bold;text-align:center'>") + value + QStringLiteral(" </td></tr>");
    };
    const QString endRow = QStringLiteral("</td></tr>");

    L << "<html doctype!>" << "<head>" << "<title>" << "</title>" << "<style>";
    L << " table ,tr,td,div,body{font-family:verdana;font-size: 11px; background-color:#F2FBFC}th{font-family:verdana;"
         "font-size: 12px;background-color:#0C8DC9;color:#fff;}";
    L << "</style>" << "</head>" << "<body>";
    L << "<div style='width:100%;height:112px;border:1px solid Black;background-color:DFF1FA;'>";
    L << "<div style='width:19%;float:left;position:static;padding-left:10px;background-color:DFF1FA;'><br>";
    L << "Segment : " + ex + "<br>";
    L << "Exchange: " + ex;
    L << "</div>";
    L << "<div style='width:63%;float:left;position:static;text-align:center;background-color:DFF1FA;'>";
    L << "<b><span style='font-size:13px;background-color:#1082BB;color:#fff;padding:1px 8px 1px 8px;'>" +
             esc(session.gCompanyName) + "</span></b><br>";
    L << "<b>Registered Office : </b>" + fx(0) + fx(1) + fx(2) + fx(3) + " Tel : " + fx(5) + " Fax : " + fx(4) + "<br>";
    L << "<b><span style='color:#2686D6'>Email : </span></b>" + fx(6) + "<b><span style='color:#2686D6'> Website : </span></b><br>";
    L << "<b>Compliance Officer : </b>" + esc(officer->text(0)) + " Tel.No. :" + esc(officer->text(1)) + " Email :" +
             esc(officer->text(2)) + "<br>";
    L << "</div>";
    L << "<div style='width:160px;float:right;position:static;background-color:DFF1FA;'> <img src='" +
             esc(QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("reportlogo.bmp")))) +
             "' style='width:150px;height:50px;padding-right:10px;padding-top:10px'></div>";
    L << "</div>";
    L << "<div style='width:100%;height:122px;border:1px solid Black;border-top:0px;background-color:DFF1FA;'>";
    L << "<div style='width:10%;float:left;position:static;padding-left:10px;background-color:DFF1FA;'> <b><br>Account Code :</b></div>";
    L << "<div style='width:70%;float:left;position:static;background-color:DFF1FA;'><b><br>" + px(0) + " -" + px(1) + "</b><br>";
    L << px(2) + "<br>" << px(3) + "<br>" << px(4) + "<br>" << px(5) + "<br>";
    L << "MobileNo :" + px(7) + "<br>" << "Email:" + px(6) << "</div>";
    L << "<div style='width:17%;float:right;position:static;background-color:DFF1FA;'><br> <b></b></div>";
    L << "<div style='width:100%;float:right;position:static;text-align:center;background-color:DFF1FA;'> <b><span "
         "style='font-size:13px;background-color:#1082BB;color:#fff;padding:1px 8px 1px 8px;'>Daily Activity Statement for " +
             dateText + "</span></b></div>";
    L << "</div>" << "<br>"
      << "<div style='width:100%;float:right;position:static;text-align:right;margin:10px;'> <b><span "
         "style='background-color:#1082BB;color:#fff;padding:10px;'>Amt in Rs.</span></b></div>";
    // First band: the day's bill and the margin requirement.
    L << "<table style='width:100%;margin-top:30px;'>" << "<tr>" << "<td style='width:30%;padding-left:80px;'>" << boxed
      << "<tr><th colspan='2' style='font-weight:bold;text-align:center'>Today's Bill (MTM)</th></tr>";
    label("Future", amount(f.futureBill), endRow);
    label("Option", amount(f.optionBill), endRow);
    label("Fut Expiry", amount(f.futExpiryBill), endRow);
    label("Opt Expiry", amount(f.optExpiryBill), endRow);
    label("Adhoc and Delv Charges", amount(f.nextDayCharges), endRow);
    label("Total Bill (A)", amount(f.A), endRow);
    L << "</table>" << "</td>" << "<td style='width:20%'>" << "</td>"
      << "<td style='text-align:right;width:30%;padding-right:80px;;border-color:#084B6A;'>";
    L << "<table border='1px'  style='border-collapse:collapse;font-size:12px;width:100%';border-color:#084B6A; cellpadding='5px'>";
    L << "<tr><th colspan='2' style='font-weight:bold;text-align:center'>Today's Margin Requirement</th></tr>";
    label("IM", amount(f.initialMargin), endRow);
    label("ELM", amount(f.mtmValue), endRow);
    label("Margin on consolidated crystallized obligation", "0", endRow);
    label("Addn Margin", amount(f.otherMargin), endRow);
    label("Delivery Margin", amount(f.delvMargin), endRow);
    label("Total Margin (B) ", amount(f.B), endRow);
    L << "</table>" << "</td>" << "</tr>" << "</table>" << "" << "<br>";
    // Second band: the ledger, the margin available and the collateral.
    L << "<table style='width:100%;margin-top:30px;'>" << "<tr>" << "<td style='width:30%;padding-left:80px;'>" << boxed
      << "<tr><th style='font-weight:bold;text-align:center'>Ledger</th><th style='font-weight:bold;text-align:center'>Party Ledger</th>";
    label("Opening Balance ", amount(f.opening), "</td>");
    label("Rcpt for the Day ", amount(f.receipts), "</td> ");
    label("Pymt for the Day", amount(f.payments), "</td>");
    label("JV for the Day", amount(f.journals), "</td>");
    label("Adhoc and Delv Charges for the Day", amount(f.charges), "</td>");
    label("Bill for the Day", amount(f.dayBill), "</td>");
    label("Closing Bal. (C)  ", amount(f.C), "</td>");
    L << "</table>" << "<br>" << boxed;
    pair("Total Margin Available(C+D) ", amount(f.C + f.D));
    pair("Deposit With Exchange(E) ", amount(f.E));
    pair("Total Margin Requirement(B) ", amount(f.B));
    pair("Excess/ShortFall on T Day(C+D+E-B) ", amount(f.C + f.D + f.E - f.B));
    pair("T Day MTM Obligation(A) ", amount(f.A));
    pair("Net Margin Available(A+C+D+E-B) ", amount(f.A + f.C + f.D + f.E - f.B));
    L << "</table>" << "</td>" << "<td style='width:20%'>" << "</td>" << "<td style='text-align:right;width:30%;padding-right:80px;'>"
      << boxed;
    L << "<tr><th style='font-weight:bold;text-align:center'>Collaterals with Clearing Member</th><th "
         "style='font-weight:bold;text-align:center'>Value after Haircut</th>"
      << "</tr>";
    label("FD/BG", amount(f.fdr), endRow);
    label("Scrips / MF (Non-Cash + Near Cash)", amount(f.stockHaircutValue), " " + endRow);
    label("Value of Commodities", amount(f.commodityValue), " " + endRow);
    label("Total Collateral (D) ", amount(f.D), " " + endRow);
    L << "</table>" << "<br>" << boxed
      << "<tr><th style='font-weight:bold;text-align:center'>Collaterals with Clearing Member</td>"
      << "<th style='font-weight:bold;text-align:center'>Value before Haircut</th></tr>";
    label("Scrips / MF (Non-Cash + Near Cash)", amount(f.stockValue), endRow);
    L << "</table>" << "<br>" << boxed;
    pair("Total Peak Margin Available ", amount(f.C + f.D + f.bankPayments));
    pair("Deposit With Exchange ", amount(f.E));
    pair("Total Peak Margin Requirement ", amount(f.peakMargin));
    pair("Excess/ShortFall on T Day ", amount(f.C + f.D + f.E + f.bankPayments - f.peakMargin));
    pair("T Day MTM Obligation ", amount(f.A));
    pair("Net Peak Margin Available ", amount(f.A + f.C + f.D + f.E + f.bankPayments - f.peakMargin));
    L << "</table>" << "</td>" << "</tr>" << "</table>" << "<br>";
    // Series details.
    L << boxed << "<tr>"
      << "<td style='font-weight:bold;text-align:center;background-color:#CBECFC;' colspan='17'>Series Details for " + dateText +
             "</td>"
      << "</tr>" << "<tr>";
    for (const char* h : {"Symbol", "Expiry Date", "Strike Price", "OT", "BF Qty ", "BF Amt ", "Buy Qty (Long)", "Buy Amount (Dr)",
                          "Sell Qty (Short) ", "Sell Amount(Cr)", "CF Qty ", "NET Lot Qty ", "CF Amount ", "MTM/Premium ",
                          "Closing Price"})
        L << QStringLiteral("<th style='font-weight:bold;text-align:center'>") + QString::fromLatin1(h) + QStringLiteral("</th>");
    L << "</tr>";
    const QString right = QStringLiteral("<td style='text-align:right'>");
    const char* closers[] = {"</td>", " </td>", " </td>", "</td>", " </td>", "</td>", "</td>", " </td>",
                             "</td>", "</td>", "</td>", "</td>", " </td>", "</td>", "</td>"};
    for (const Series& s : series) {
        L << "<tr>";
        for (int i = 0; i < 15; ++i) {
            const QString opener = i == 0 ? QStringLiteral("<td>") : i == 3 ? QStringLiteral("<td >") : right;
            L << opener + s.cells[i] + QString::fromLatin1(closers[i]);
        }
        L << "</tr>";
    }
    const QString tot = QStringLiteral("<td style='text-align:right;background-color:#CBECFC;'>");
    const QString empty = tot.chopped(1) + QStringLiteral("> </td>");
    L << "<tr style='background-color:#CBECFC;'>" << "<td colspan='4' style='background-color:#CBECFC;'><b>Grand Total</b></td>";
    L << empty << tot + "<b>" + amount(total.bfValue) + "</b></td>" << tot + "</td>" << tot + "<b>" + amount(total.purValue) + "</b></td>"
      << empty << tot + "<b> " + amount(total.saleValue) + "</b></td>" << empty << empty
      << tot + "<b>" + amount(total.netValue) + "</b> </td>" << tot + "<b>" + amount(total.mtm) + "</b></td>" << empty << "</tr>";
    L << "</table>" << "<br>" << "<p>This is a computer generated statement and does not require signature.</p>"
      << "<p>All discrepancies, differences or objections should be immediately reported to us. If no report is made to us "
         "within 24 hours, this statement shall be deemed correct.</p>"
      << "</body>" << "</html>";

    if (batch) {
        TextFile file(path, *batch, Encoding::Windows1252, LineEnd::CrLf);
        file.writeLines(L);
        file.commit();
    } else {
        TextFile file(path, Encoding::Windows1252, LineEnd::CrLf);
        file.writeLines(L);
        file.commit();
    }
    return path;
}

std::vector<StatementKey> selectStatements(Session& session, const StatementRange& range, bool forMail)
{
    const QString ow = commodityOwner(session);
    Binds b{{"FROM", range.from}, {"TO", range.to}};
    QString where = QStringLiteral("T.TRADE_DATE >= :FROM AND T.TRADE_DATE <= :TO");
    const QString codeColumn = forMail ? QStringLiteral("P.PAR_CODE") : QStringLiteral("T.CLIENTCODE");
    if (!range.fromCode.isEmpty()) {
        where += QStringLiteral(" AND %1 >= :FCODE AND %1 <= :TCODE").arg(codeColumn);
        b.push_back({"FCODE", range.fromCode});
        b.push_back({"TCODE", range.toCode});
    }
    if (range.exchange != QLatin1String("ALL")) {
        where += QStringLiteral(" AND T.EXCHANGE = :EXCH");
        b.push_back({"EXCH", range.exchange});
    }
    QString sql;
    if (forMail)
        sql = QStringLiteral("SELECT DISTINCT T.CLIENTCODE, T.EXCHANGE, T.TRADE_DATE, P.EMAILNO FROM %1 T JOIN %2 P"
                             " ON P.PAR_CODE = T.CLIENTCODE WHERE %3 AND P.EMAILENABLED = 'Y' AND P.EMAILNO IS NOT NULL"
                             " ORDER BY T.TRADE_DATE, T.CLIENTCODE, T.EXCHANGE")
                  .arg(qualified(ow, "COTRNMAST_SUMM"), qualified(ow, "PARTYMST"), where);
    else
        sql = QStringLiteral("SELECT DISTINCT T.CLIENTCODE, T.EXCHANGE, T.TRADE_DATE, NULL FROM %1 T WHERE %2"
                             " ORDER BY T.TRADE_DATE, T.CLIENTCODE, T.EXCHANGE")
                  .arg(qualified(ow, "COTRNMAST_SUMM"), where);
    std::vector<StatementKey> out;
    for (Result r = session.db().query(sql, b); r.next();)
        out.push_back({r.row().text(0), r.row().text(1), r.row().date(2), r.row().text(3)});
    return out;
}

int exportStatements(Session& session, const StatementState& state, const StatementRange& range,
                     const std::function<void()>& step)
{
    StatementState s = state;
    startRun(session, s);
    int files = 0;
    // The pages of a round are put in place together; a failure keeps the rounds before it.
    auto batch = std::make_unique<FileBatch>();
    for (const StatementKey& k : selectStatements(session, range, false)) {
        generate(session, s, k.tradeDate, k.client, k.exchange, batch.get());
        ++files;
        if (batch->size() >= 500) {
            batch->commit();
            batch = std::make_unique<FileBatch>();
        }
        if (step)
            step();
    }
    batch->commit();
    return files;
}

std::optional<int> mailStatements(Session& session, const StatementState& state, const StatementRange& range)
{
    const std::optional<MailSettings> settings = loadMailSettings(session);
    if (!settings)
        return std::nullopt;
    StatementState s = state;
    startRun(session, s);
    std::vector<OutgoingMail> mails;
    for (const StatementKey& k : selectStatements(session, range, true)) {
        const QString dateText = k.tradeDate.toString(QStringLiteral("dd-MM-yyyy"));
        OutgoingMail m;
        m.outlookRules = true;
        m.message.to = QStringList{k.email};
        m.message.subject = QStringLiteral("Daily_Activity (%1) FOR %2-%3").arg(range.exchange, dateText, k.client);
        m.message.attachments = QStringList{generate(session, s, k.tradeDate, k.client, k.exchange)};
        m.client = k.client;
        mails.push_back(std::move(m));
    }
    const MailRunResult run = sendMails(session.ui(), *settings, std::move(mails));
    reportMailRun(session.ui(), run, QStringLiteral("Daily Report Emailed to Clients Successfully"));
    return run.sent;
}

}  // namespace tamvex::zarvo::daily
