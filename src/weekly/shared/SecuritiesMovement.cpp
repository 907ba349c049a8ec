#include "weekly/shared/SecuritiesMovement.h"

#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Dialect.h"
#include "platform/db/Names.h"
#include "platform/db/PlannerSettings.h"
#include "weekly/shared/BoxLists.h"
#include "weekly/shared/ScripSymbols.h"
#include "weekly/shared/SqlText.h"

namespace tamvex::weekly {

namespace movement_sql {

// The ledger rows that any set of the period can take, read in one scan.
const char* const kWorkRows = "ROS_LEDGER";
// The ledger's credit rows of the period's MTF transfers, by their control numbers.
const char* const kMtfCredits = "ROS_MTF";
// The work rows' columns the sets filter and join on.
const char* const kPlannedColumns[] = {"DDATE",    "SETTNO",     "SETTNO_A",   "CLIENTCD", "CLIENTTO", "CLIENTTO_M",
                                       "CLIENTCD_M", "SCRIPCD",  "DEBIT",      "CREDIT",   "TRXTYPE",  "DPCODE",
                                       "SCROLLNO", "SCROLLDATE", "CONTROLNO",  "CC_ANY",   "CC_BOTH",  "EARLY_PAYIN"};

const char* const kCorpActions = "('NNSPLT', 'NNBONS', 'NNBONUS', 'MERGER', 'Merger')";

// The columns every set yields, in table order without BALANCEQTY.
const char* const kShown[] = {"TRANSACTIONDATE", "EXECUTIONDATE", "EXCHANGE", "CM", "UNIQUECLIENTCODE",
                              "BACKOFFICECLIENTCODE", "CLIENTNAME", "CLIENTPAN", "MEMBERDEMATACCOUNTA",
                              "MEMBERDEMATACCOUNTB", "COUNTERPARTYDEMATACCOUNTA", "COUNTERPARTYDEMATACCOUNTB",
                              "SETTLEMENTNO", "ISINCODE", "SCRIPNAME"};
const char* const kShownAfter[] = {"TRFREFNO", "POAFLAG", "TRANSACTIONTYPE", "PURPOSE", "SETN"};

// Exchange words from the first character of the ledger's settlement number.
const QString kE1 = QStringLiteral(
    "CASE WHEN d.SETTNO LIKE 'N%' OR d.SETTNO LIKE 'S%' THEN 'NCL' WHEN d.SETTNO LIKE 'B%' THEN 'ICL' END");
const QString kE2 = QStringLiteral(
    "CASE WHEN d.SETTNO LIKE 'N%' OR d.SETTNO LIKE 'S%' THEN 'NSE' WHEN d.SETTNO LIKE 'B%' THEN 'BSE' END");

// The pool account by the matched settlement and the ledger's depository.
const QString kPool = QStringLiteral(
    "CASE WHEN s.SETTNO LIKE 'N%' THEN CASE WHEN d.DPCODE LIKE '0%' THEN :NCP ELSE :NNP END"
    " WHEN s.SETTNO LIKE 'B%' THEN CASE WHEN d.DPCODE LIKE '0%' THEN :BCP ELSE :BNP END"
    " ELSE CASE WHEN d.DPCODE LIKE '0%' THEN :MCP ELSE :MNP END END");

const QString kPeriod = QStringLiteral("d.DDATE BETWEEN :F AND :T");
// On the work rows: CC_ANY 1 when MKTTO or FLAG is "CC", CC_BOTH when both are.
const QString kNotCc = QStringLiteral("d.CC_ANY = 0");
// An empty amount is not above 0.
const QString kDebit = QStringLiteral("d.DEBIT > 0");
const QString kCredit = QStringLiteral("d.CREDIT > 0");
const QString kClientDp = concatSql(QStringLiteral("d.CLIENTDP"), QStringLiteral("d.ACNO"));
const QString kSubAccount = concatSql(QStringLiteral("sc.DPCODE"), QStringLiteral("sc.DPACNO"));
const QString kClientAccount = concatSql(QStringLiteral("p.DPCODE"), QStringLiteral("p.DPACCOUNTNO"));
// The client columns without "M-", and the settlement number with "A" for none, as the
// work rows (and the F&O source) carry them.
const QString kWithoutM = QStringLiteral("d.CLIENTTO_M");

// A client column with every "M-" removed; the function runs only where there is one.
QString withoutM(const QString& column)
{
    return QStringLiteral("CASE WHEN %1 LIKE '%M-%' THEN REPLACE(%1, 'M-') ELSE %1 END").arg(column);
}

QString notCorp() { return QStringLiteral("d.SETTNO NOT IN ") + QLatin1String(kCorpActions); }

// Purpose rules: the first step that holds gives the word.
const QString kCorp = QStringLiteral("WHEN d.SETTNO LIKE 'CORP%' THEN 'CORPACTION' ");
const QString kNoSett = QStringLiteral(" AND d.SETTNO IS NULL");

// P1 (auction) and P2: unmoved obligations.
QString obligationPurpose(bool auction)
{
    return QStringLiteral("CASE ") + (auction ? QStringLiteral("WHEN d.SETTNO LIKE '_A%' THEN 'AUCTION' ") : QString()) +
           kCorp + QStringLiteral("WHEN ") + kDebit + kNoSett + QStringLiteral(" THEN 'Margin-Receipt' WHEN ") + kDebit +
           QStringLiteral(" THEN 'PAYIN' WHEN ") + kCredit + kNoSett + QStringLiteral(" THEN 'Margin-Release' ELSE 'PAYOUT' END");
}

// P3: pool deliveries and receipts; with the early pay-in step for receipts.
QString poolPurpose(bool earlyPayin)
{
    return QStringLiteral("CASE ") + kCorp + QStringLiteral("WHEN ") + kDebit + kNoSett +
           QStringLiteral(" THEN 'Margin-Release' WHEN ") + kDebit + QStringLiteral(" THEN 'PAYOUT' WHEN ") + kCredit + kNoSett +
           QStringLiteral(" THEN 'Margin-Receipt' ") +
           (earlyPayin ? QStringLiteral("WHEN d.EARLY_PAYIN = 'E' THEN 'EARLY PAYIN' ") : QString()) +
           QStringLiteral("ELSE 'PAYIN' END");
}

// P4 (last word "PAYIN") and P5 ("OFFMARKET"): the member's holding account.
QString holdingPurpose(const char* last)
{
    return QStringLiteral("CASE ") + kCorp + QStringLiteral("WHEN ") + kDebit + kNoSett +
           QStringLiteral(" THEN 'Margin-Receipt' WHEN ") + kDebit + QStringLiteral(" THEN 'PAYOUT' WHEN ") + kCredit + kNoSett +
           QStringLiteral(" THEN 'Margin-Release' ELSE '") + QLatin1String(last) + QStringLiteral("' END");
}

// P6: F&O margin moves.
QString foPurpose()
{
    return QStringLiteral("CASE ") + kCorp + QStringLiteral("WHEN ") + kDebit +
           QStringLiteral(" THEN 'MARGIN-RECEIPT' ELSE 'MARGINRELEASE' END");
}

// One set of rows. The ledger row is d, the settlement s, the client master p, the scrip
// sh and its symbol n; a set joined to the demat accounts calls them sc.
struct MovementSet {
    int number = 0;
    QString source;  // the ledger (with its alias d)
    QString joins;   // after the masters and the settlement
    QString where;
    QString client;       // the client column, joined to the client master's code
    char settlement = 'O';  // 'A' optional (no number as "A"), 'O' optional, 'R' required, 0 none
    QString tradeDate = nvlSql(QStringLiteral("s.PERIODFROM"), QStringLiteral("d.DDATE"));
    QString executionDate = QStringLiteral("d.DDATE");
    QString exchange = kE1;
    QString cm = QStringLiteral("'CM'");
    QString memberA = QStringLiteral("NULL"), memberB = QStringLiteral("NULL");
    QString counterA = QStringLiteral("NULL"), counterB = QStringLiteral("NULL");
    QString settlementNo = QStringLiteral("s.NSESETTNO");
    QString delivered = QStringLiteral("d.DEBIT"), received = QStringLiteral("d.CREDIT");
    QString pledge = QStringLiteral("0");
    QString reference = QStringLiteral("d.SCROLLNO");
    QString transactionType = QStringLiteral("CASE WHEN d.SETTNO IS NULL THEN 'OFF_MKT' ELSE 'MKT' END");
    QString purpose;
    // A grouped set sums the rows that agree on every shown value and on its keys.
    bool grouped = false;
    QString keys = QStringLiteral("d.DEBIT AS K_DEBIT, d.CREDIT AS K_CREDIT, d.SETTNO AS K_SETTNO");
    QString sumDelivered = QStringLiteral("SUM(QUANTITYDELIVERED)");
    QString sumReceived = QStringLiteral("SUM(QUANTITYRECEIVED)");
    QString sumPledge = QStringLiteral("0");
    QString having;
};

struct Context {
    QString owner;
    Engine engine = Engine::Sqlite;
    QString clientScope;  // " AND p.PAR_CODE ..." for the client filters
    QString t(const char* table) const { return qualified(owner, QString::fromLatin1(table)); }
};

QString keyNames(const QString& keys)
{
    QStringList names;
    for (const QString& k : keys.split(QLatin1Char(','), Qt::SkipEmptyParts)) names << k.section(QStringLiteral(" AS "), 1).trimmed();
    return names.join(QStringLiteral(", "));
}

QString setSql(const Context& c, const MovementSet& m)
{
    QString settlement;
    if (m.settlement == 'A')
        settlement = QStringLiteral(" LEFT JOIN %1 s ON s.SETTNO = d.SETTNO_A").arg(c.t("SETTFILE"));
    else if (m.settlement == 'O')
        settlement = QStringLiteral(" LEFT JOIN %1 s ON s.SETTNO = d.SETTNO").arg(c.t("SETTFILE"));
    else if (m.settlement == 'R')
        settlement = QStringLiteral(" JOIN %1 s ON s.SETTNO = d.SETTNO").arg(c.t("SETTFILE"));

    const QString row =
        QStringLiteral(
            "SELECT %1 AS TRANSACTIONDATE, %2 AS EXECUTIONDATE, %3 AS EXCHANGE, %4 AS CM,"
            " %17 AS UNIQUECLIENTCODE, p.PAR_CODE AS BACKOFFICECLIENTCODE,"
            " p.PAR_NAME AS CLIENTNAME, p.ITAXNO AS CLIENTPAN, %5 AS MEMBERDEMATACCOUNTA, %6 AS MEMBERDEMATACCOUNTB,"
            " %7 AS COUNTERPARTYDEMATACCOUNTA, %8 AS COUNTERPARTYDEMATACCOUNTB, %9 AS SETTLEMENTNO,"
            " sh.ISINCODE AS ISINCODE, %18 AS SCRIPNAME, %10 AS QUANTITYDELIVERED,"
            " %11 AS QUANTITYRECEIVED, %12 AS PLEDGEUNPLEDGEQUANTITY, %13 AS TRFREFNO, p.POAFLAG AS POAFLAG,"
            " %14 AS TRANSACTIONTYPE, %15 AS PURPOSE, %16 AS SETN")
            .arg(m.tradeDate, m.executionDate, m.exchange, m.cm, m.memberA, m.memberB, m.counterA, m.counterB,
                 m.settlementNo)
            .arg(m.delivered, m.received, m.pledge, m.reference, m.transactionType, m.purpose, QString::number(m.number),
                 nvlSql(QStringLiteral("p.SHORTNM"), QStringLiteral("p.PAR_CODE")),
                 nvlSql(QStringLiteral("sh.SH_SYMBOL"), QStringLiteral("n.SYMBOL"))) +
        (m.grouped && !m.keys.isEmpty() ? QStringLiteral(", ") + m.keys : QString()) +
        QStringLiteral(" FROM %1 JOIN %2 sh ON sh.SH_CODE = d.SCRIPCD LEFT JOIN %3 n ON n.SCRIPCD = d.SCRIPCD"
                       " JOIN %4 p ON p.PAR_CODE = %5")
            .arg(m.source, c.t("SHAREMST"), oneSymbolPerScrip(c.t("NODFILE")), c.t("PARTYMST"), m.client) +
        settlement + m.joins + QStringLiteral(" WHERE ") + m.where + c.clientScope;
    if (!m.grouped) return row;

    QStringList shown;
    for (const char* col : kShown) shown << QString::fromLatin1(col);
    QStringList after;
    for (const char* col : kShownAfter) after << QString::fromLatin1(col);
    QString groupBy = shown.join(QStringLiteral(", ")) + QStringLiteral(", ") + after.join(QStringLiteral(", "));
    if (!m.keys.isEmpty()) groupBy += QStringLiteral(", ") + keyNames(m.keys);
    // The rows are found first and then grouped: merged into the grouping, SQLite planned the
    // MTF transfers from the scrip master, 7 s against 1 s at a large firm.
    return QStringLiteral("SELECT %1, %2 AS QUANTITYDELIVERED, %3 AS QUANTITYRECEIVED, %4 AS PLEDGEUNPLEDGEQUANTITY, %5"
                          " FROM (%6%9) g GROUP BY %7%8")
        .arg(shown.join(QStringLiteral(", ")), m.sumDelivered, m.sumReceived, m.sumPledge, after.join(QStringLiteral(", ")),
             row, groupBy, m.having.isEmpty() ? QString() : QStringLiteral(" HAVING ") + m.having, dialect::runApart(c.engine));
}

// An opening set: the ledger summed per client and scrip (and day) first, then per shown
// value; only non-zero nets, as a delivery or a receipt.
void makeOpening(MovementSet& m)
{
    m.settlement = 0;
    m.exchange = QStringLiteral("'NCL'");
    m.counterB = kClientAccount;
    m.settlementNo = QStringLiteral("'NNOPEN'");
    m.delivered = QStringLiteral("d.NET");
    m.received = QStringLiteral("0");
    m.reference = QStringLiteral("'OPEN'");
    m.transactionType = QStringLiteral("NULL");
    m.purpose = QStringLiteral("'Opening-Balance'");
    m.grouped = true;
    m.keys.clear();
    m.sumDelivered = QStringLiteral("CASE WHEN SUM(QUANTITYDELIVERED) < 0 THEN -SUM(QUANTITYDELIVERED) ELSE 0 END");
    m.sumReceived = QStringLiteral("CASE WHEN SUM(QUANTITYDELIVERED) > 0 THEN SUM(QUANTITYDELIVERED) ELSE 0 END");
    m.having = QStringLiteral("SUM(QUANTITYDELIVERED) <> 0");
    m.where = QStringLiteral("1 = 1");
}

std::vector<MovementSet> movementSets(const Context& c, const MovementOptions& o, Engine engine)
{
    const QString w = QString::fromLatin1(kWorkRows) + QStringLiteral(" d");
    const QString subclient = QStringLiteral(" JOIN %1 sc ON sc.CLIENTCD = d.CLIENTCD").arg(c.t("SUBCLIENT"));
    const QString scan = dialect::fullScan(engine);
    const QString foSource = QStringLiteral("(SELECT f.*, %1 AS CLIENTTO_M, %2 AS SETTNO_A FROM %3 f%4) d")
                                 .arg(withoutM(QStringLiteral("f.CLIENTTO")), nvlSql(QStringLiteral("f.SETTNO"), QStringLiteral("'A'")),
                                      c.t("DEMATLGR_FO"), scan);
    std::vector<MovementSet> sets;
    auto add = [&](int number) -> MovementSet& {
        sets.emplace_back();
        sets.back().number = number;
        sets.back().source = w;
        return sets.back();
    };

    {  // 1 opening balances
        MovementSet& m = add(1);
        makeOpening(m);
        // Summed per client and scrip, then per client, ISIN and scrip name: each of those
        // sums is one row of the set, so the set needs no grouping by its shown values. Any
        // scrip of the sum shows its ISIN and name.
        const QString name = nvlSql(QStringLiteral("sh.SH_SYMBOL"), QStringLiteral("n.SYMBOL"));
        m.source = QStringLiteral("(SELECT o.CLIENTCD, MIN(o.SCRIPCD) AS SCRIPCD, SUM(o.NET) AS NET FROM"
                                  " (SELECT CLIENTCD, SCRIPCD, ROUND(NVL(SUM(CREDIT), 0) - NVL(SUM(DEBIT), 0), 3) AS NET FROM %1%2"
                                  " WHERE TRXTYPE = 'C' AND DDATE < :F GROUP BY CLIENTCD, SCRIPCD) o"
                                  " JOIN %3 sh ON sh.SH_CODE = o.SCRIPCD LEFT JOIN %4 n ON n.SCRIPCD = o.SCRIPCD"
                                  " GROUP BY o.CLIENTCD, sh.ISINCODE, %5) d")
                       .arg(c.t("DEMATLGR"), scan, c.t("SHAREMST"), oneSymbolPerScrip(c.t("NODFILE")), name);
        m.grouped = false;
        m.delivered = QStringLiteral("CASE WHEN d.NET < 0 THEN -d.NET ELSE 0 END");
        m.received = QStringLiteral("CASE WHEN d.NET > 0 THEN d.NET ELSE 0 END");
        m.where = QStringLiteral("d.NET <> 0");
        m.client = QStringLiteral("d.CLIENTCD");
        m.tradeDate = m.executionDate = QStringLiteral(":F");
    }
    {  // 2 obligations not yet moved
        MovementSet& m = add(2);
        m.where = QStringLiteral("d.TRXTYPE = 'C' AND ") + kPeriod + QStringLiteral(" AND d.SCROLLDATE IS NULL") +
                  (o.auctionPurpose ? QString() : QStringLiteral(" AND ") + notCorp());
        m.client = QStringLiteral("d.CLIENTCD");
        m.settlement = 'A';
        m.purpose = obligationPurpose(o.auctionPurpose);
    }
    {  // 3 deliveries out of the pool
        MovementSet& m = add(3);
        m.where = QStringLiteral("d.TRXTYPE = 'C' AND %1 AND %2 AND d.SCROLLDATE IS NOT NULL AND %3 AND %4")
                      .arg(kPeriod, kDebit, notCorp(), kNotCc);
        m.client = QStringLiteral("d.CLIENTCD");
        m.memberA = QStringLiteral("CASE WHEN d.TRX_FLAG = 'ADT' THEN 'NSECL01' ELSE ") + kPool + QStringLiteral(" END");
        m.counterB = kClientDp;
        m.purpose = poolPurpose(false);
    }
    {  // 4 receipts into the pool, of settlements paid out by the end of the period
        MovementSet& m = add(4);
        m.where = QStringLiteral("d.TRXTYPE = 'C' AND %1 AND %2 AND d.SCROLLDATE IS NOT NULL AND %3 AND %4"
                                 " AND NOT EXISTS (SELECT 1 FROM %5 x WHERE x.SETTNO = d.SETTNO AND x.PAYOUTDATE > :T)")
                      .arg(kPeriod, kCredit, notCorp(), kNotCc, c.t("SETTFILE"));
        m.client = QStringLiteral("d.CLIENTCD");
        m.memberB = o.earlyPayin ? QStringLiteral("CASE WHEN d.EARLY_PAYIN = 'E' THEN :EPI ELSE ") + kPool + QStringLiteral(" END")
                                 : kPool;
        m.counterA = kClientDp;
        m.purpose = poolPurpose(o.earlyPayin);
    }
    const QString unsettledRefs = QStringLiteral("d.SCROLLNO NOT IN ('PLCR', 'PLUNREL', 'MTF-TRF', 'OFF-B')");
    {  // 5 client-account credits without settlement
        MovementSet& m = add(5);
        m.joins = subclient;
        m.where = QStringLiteral("d.TRXTYPE = 'B' AND %1 AND d.SETTNO IS NULL AND %2 AND d.SCROLLDATE IS NOT NULL AND %3 AND %4")
                      .arg(kPeriod, unsettledRefs, kCredit, kNotCc);
        m.client = QStringLiteral("d.CLIENTTO");
        m.memberA = kSubAccount;
        m.counterB = kClientDp;
        m.delivered = QStringLiteral("d.CREDIT");
        m.received = QStringLiteral("d.DEBIT");
        m.purpose = holdingPurpose("PAYIN");
    }
    {  // 6 client-account debits without settlement
        MovementSet& m = add(6);
        m.joins = subclient;
        m.where = QStringLiteral("d.TRXTYPE = 'B' AND %1 AND d.SETTNO IS NULL AND %2 AND %3 AND %4")
                      .arg(kPeriod, unsettledRefs, kDebit, kNotCc);
        m.client = QStringLiteral("d.CLIENTTO");
        m.memberB = QStringLiteral("CASE WHEN d.TRX_FLAG = 'ADT' THEN 'NSECL01' ELSE ") + kSubAccount + QStringLiteral(" END");
        m.counterA = kClientDp;
        m.delivered = QStringLiteral("d.CREDIT");
        m.received = QStringLiteral("d.DEBIT");
        m.purpose = holdingPurpose("PAYIN");
    }
    {  // 7 clearing-corporation settlements
        MovementSet& m = add(7);
        m.where = QStringLiteral("d.TRXTYPE = 'C' AND ") + kPeriod + QStringLiteral(" AND d.SCROLLNO IS NOT NULL AND d.CC_ANY = 1");
        m.client = QStringLiteral("d.CLIENTCD");
        m.transactionType = QStringLiteral("'OFF_MKT'");
        m.purpose = QStringLiteral("'SETTLEMENT'");
    }
    const QString designated = QStringLiteral("WHEN d.DPCODE = :ADP THEN :AAC ELSE :NCP END");
    const QString settledRefs = QStringLiteral("d.SCROLLNO NOT IN ('MTF-TRF', 'OFF-B')");
    const QString transfer = QStringLiteral("ABS(%1 - %2)").arg(nvlSql(QStringLiteral("d.DEBIT"), QStringLiteral("0")),
                                                                nvlSql(QStringLiteral("d.CREDIT"), QStringLiteral("0")));
    for (const int number : {8, 9}) {  // client-account debits / credits with settlement
        MovementSet& m = add(number);
        m.joins = subclient;
        m.where = QStringLiteral("d.TRXTYPE = 'B' AND %1 AND %2 AND d.SETTNO IS NOT NULL AND %3 AND %4")
                      .arg(kPeriod, number == 8 ? kDebit : kCredit, settledRefs, kNotCc);
        m.client = QStringLiteral("d.CLIENTTO");
        if (number == 8) {
            m.memberA = QStringLiteral("CASE WHEN d.TRX_FLAG = 'ADT' THEN 'NSECL01' ") + designated;
            m.memberB = kSubAccount;
        } else {
            m.memberA = kSubAccount;
            m.memberB = QStringLiteral("CASE ") + designated;
        }
        m.delivered = m.received = transfer;
        m.purpose = holdingPurpose("PAYIN");
    }
    {  // 10 MTF transfers: the debit row of the period and its credit row
        MovementSet& m = add(10);
        // The credit rows are looked up by the control numbers of the period's MTF rows.
        m.source = w + QStringLiteral(" JOIN %1 g ON g.CONTROLNO = d.CONTROLNO AND g.SCRIPCD = d.SCRIPCD")
                           .arg(QString::fromLatin1(kMtfCredits));
        m.joins = subclient;
        m.where = QStringLiteral("d.SCROLLNO LIKE 'MTF%' AND d.DEBIT <> 0 AND ") + kPeriod + QStringLiteral(" AND g.CREDIT <> 0");
        m.client = kWithoutM;
        m.settlement = 'A';
        m.memberA = concatSql(QStringLiteral("sc.DPCODE"), QStringLiteral("g.DPCODE"));
        m.memberB = concatSql(QStringLiteral("sc.DPCODE"), QStringLiteral("d.ACNO"));
        m.delivered = m.received = QStringLiteral("d.DEBIT");
        m.purpose = holdingPurpose("PAYIN");
        m.grouped = true;
    }
    // 11, 12 off-market transfers out of and into the holding account (19, 20 on the F&O ledger)
    auto offMarket = [&](int number, bool out, bool fo) {
        MovementSet& m = add(number);
        if (fo) m.source = foSource;
        m.joins = QStringLiteral(" JOIN %1 sc ON sc.CLIENTCD = d.CLIENTCD").arg(c.t(fo ? "SUBCLIENT_FO" : "SUBCLIENT"));
        m.where = QStringLiteral("d.TRXTYPE = 'B' AND %1 AND d.SCROLLNO = 'OFF-B' AND %2").arg(kPeriod, out ? kDebit : kCredit);
        m.client = kWithoutM;
        m.settlement = 'A';
        if (fo) {
            m.exchange = kE2;
            m.cm = QStringLiteral("'FO'");
        }
        m.memberA = concatSql(QStringLiteral("sc.DPCODE"), QStringLiteral("d.DPCODE"));
        m.memberB = concatSql(QStringLiteral("sc.DPCODE"), QStringLiteral("d.ACNO"));
        m.delivered = m.received = out ? QStringLiteral("d.DEBIT") : QStringLiteral("d.CREDIT");
        m.purpose = holdingPurpose(out || fo ? "PAYIN" : "OFFMARKET");
        m.grouped = true;
    };
    offMarket(11, true, false);
    offMarket(12, false, false);
    {  // 13 corporate actions
        MovementSet& m = add(13);
        m.joins = subclient;
        m.where = QStringLiteral("d.TRXTYPE = 'B' AND %1 AND d.SETTNO IN %2 AND d.CC_BOTH = 0")
                      .arg(kPeriod, QLatin1String(kCorpActions));
        m.client = kWithoutM;
        m.settlement = 'A';
        m.memberB = kClientAccount;
        m.delivered = QStringLiteral("d.CREDIT");
        m.received = QStringLiteral("d.DEBIT");
        m.purpose = QStringLiteral("'CORPACTION'");
        m.grouped = true;
    }
    // 14, 15 pool positions: holding rows booked after the period of settlements paid out
    // in it; client rows booked by its end of settlements paid out after it
    for (const int number : {14, 15}) {
        MovementSet& m = add(number);
        const bool holding = number == 14;
        m.joins = QStringLiteral(" JOIN %1 st ON st.STN_CODE = SUBSTR(d.SETTNO, 1, 1)").arg(c.t("STNMAST"));
        m.where = holding ? QStringLiteral("d.TRXTYPE = 'B' AND d.DDATE > :T AND s.PAYOUTDATE <= :T")
                          : QStringLiteral("d.TRXTYPE = 'C' AND d.DDATE <= :T AND s.PAYOUTDATE > :T");
        m.where += QStringLiteral(" AND ") + kNotCc + QStringLiteral(" AND d.SCROLLNO IS NOT NULL");
        m.client = holding ? kWithoutM : QStringLiteral("d.CLIENTCD_M");
        m.settlement = 'R';
        m.memberB = kPool;
        m.delivered = QStringLiteral("0");
        m.received = nvlSql(QStringLiteral("d.DEBIT"), QStringLiteral("0")) + QStringLiteral(" - ") +
                     nvlSql(QStringLiteral("d.CREDIT"), QStringLiteral("0"));
        m.purpose = QStringLiteral("'POOL'");
        m.grouped = true;
        m.keys += QStringLiteral(", s.SETTNO AS K_SSETTNO, d.DPCODE AS K_DPCODE");
        m.sumDelivered = QStringLiteral("0");
        m.sumReceived = QStringLiteral("ABS(SUM(QUANTITYRECEIVED))");
    }
    for (const int number : {16, 17}) {  // pledges and unpledges
        MovementSet& m = add(number);
        const bool pledge = number == 16;
        m.joins = QStringLiteral(" JOIN %1 sc ON sc.CLIENTCD = d.CLIENTCD AND sc.DPACNO = d.DPCODE").arg(c.t("SUBCLIENT"));
        m.where = pledge ? QStringLiteral("d.TRXTYPE IN ('L', 'B') AND %1 AND %2 AND (sc.BENTYPE = 'PLEDGE' OR d.SCROLLNO = 'PLCR')")
                               .arg(kPeriod, kDebit)
                         : QStringLiteral("d.TRXTYPE IN ('L', 'B') AND %1 AND %2 AND (d.SCROLLNO = 'PLUNREL' OR sc.BENTYPE = 'PLEDGE')")
                               .arg(kPeriod, kCredit);
        m.client = kWithoutM;
        m.settlement = 'A';
        m.exchange = pledge ? kE2 : kE1;
        const QString pledgeAccount = concatSql(QStringLiteral("sc.DPCODE"), QStringLiteral("d.DPCODE"));
        m.memberA = pledge ? pledgeAccount : kClientDp;
        m.memberB = pledge ? kClientDp : pledgeAccount;
        m.delivered = m.received = QStringLiteral("0");
        m.pledge = pledge ? QStringLiteral("d.DEBIT") : QStringLiteral("d.CREDIT");
        m.purpose = pledge ? QStringLiteral("'Pledge'") : QStringLiteral("'Unpledge'");
        m.grouped = true;
        m.sumDelivered = m.sumReceived = QStringLiteral("0");
        m.sumPledge = QStringLiteral("SUM(PLEDGEUNPLEDGEQUANTITY)");
    }
    if (!o.foSets) return sets;

    {  // 18 F&O opening balances, one per earlier day
        MovementSet& m = add(18);
        makeOpening(m);
        m.source = QStringLiteral("(SELECT CLIENTTO, SCRIPCD, DDATE, ROUND(NVL(SUM(DEBIT), 0) - NVL(SUM(CREDIT), 0), 3) AS NET FROM %1%2"
                                  " WHERE TRXTYPE = 'B' AND DDATE < :F GROUP BY CLIENTTO, SCRIPCD, DDATE) d")
                       .arg(c.t("DEMATLGR_FO"), scan);
        m.client = QStringLiteral("d.CLIENTTO");
        m.tradeDate = QStringLiteral("d.DDATE");
        m.cm = QStringLiteral("'FO'");
    }
    offMarket(19, true, true);
    offMarket(20, false, true);
    {  // 21 F&O movements
        MovementSet& m = add(21);
        m.source = foSource;
        m.joins = QStringLiteral(" JOIN %1 sc ON sc.CLIENTCD = d.CLIENTCD").arg(c.t("SUBCLIENT_FO"));
        m.where = QStringLiteral("d.TRXTYPE = 'B' AND ") + kPeriod + QStringLiteral(" AND ") + settledRefs;
        m.client = QStringLiteral("d.CLIENTTO");
        m.settlement = 'A';
        m.exchange = QStringLiteral("d.EXCHANGE");
        m.cm = QStringLiteral("'FO'");
        m.memberA = kSubAccount;
        m.counterB = concatSql(nvlSql(QStringLiteral("p.DPCODE"), QStringLiteral("p.DPCODE_PHY")),
                               nvlSql(QStringLiteral("p.DPACCOUNTNO"), QStringLiteral("p.DPACCOUNTNO_PHY")));
        m.delivered = QStringLiteral("d.CREDIT");
        m.received = QStringLiteral("d.DEBIT");
        m.purpose = foPurpose();
    }
    return sets;
}

// The order of a client's rows within an ISIN, then keys that make it total.
QString rowOrder(MovementOrder order)
{
    const QString within =
        order == MovementOrder::TradeDate
            ? QStringLiteral("u.TRANSACTIONDATE, u.EXECUTIONDATE, u.MEMBERDEMATACCOUNTA DESC NULLS FIRST,"
                             " u.MEMBERDEMATACCOUNTB ASC NULLS LAST, u.PURPOSE DESC")
            : QStringLiteral("u.EXECUTIONDATE, u.SETTLEMENTNO DESC NULLS FIRST");
    return within +
           QStringLiteral(", u.SETN, u.SETTLEMENTNO NULLS LAST, u.TRFREFNO NULLS LAST, u.MEMBERDEMATACCOUNTA NULLS LAST,"
                          " u.MEMBERDEMATACCOUNTB NULLS LAST, u.COUNTERPARTYDEMATACCOUNTA NULLS LAST,"
                          " u.COUNTERPARTYDEMATACCOUNTB NULLS LAST, u.SCRIPNAME NULLS LAST, u.EXCHANGE NULLS LAST,"
                          " u.QUANTITYDELIVERED NULLS LAST, u.QUANTITYRECEIVED NULLS LAST,"
                          " u.PLEDGEUNPLEDGEQUANTITY NULLS LAST, u.TRANSACTIONTYPE NULLS LAST, u.TRANSACTIONDATE, u.PURPOSE");
}

}  // namespace movement_sql

void readDesignatedDepository(Session& session, MovementOptions& options)
{
    options.altDpCode = session.settings().value(QStringLiteral("Firms/RosAltDpCode"));
    options.altMemberAccount = session.settings().value(QStringLiteral("Firms/RosAltMemberAccount"));
}

bool movementFoSets(const Session& session) { return session.companyLike(QStringLiteral("VAND")); }

MovementQuery prepareSecuritiesMovement(Session& session, const MovementOptions& o)
{
    using namespace movement_sql;
    Db& db = session.db();
    movement_sql::Context c;
    c.owner = Ident(o.sourceOwner);
    c.engine = db.engine();
    Binds binds = {{QStringLiteral("F"), o.from},        {QStringLiteral("T"), o.to},
                   {QStringLiteral("NNP"), o.nNpool},    {QStringLiteral("NCP"), o.nCpool},
                   {QStringLiteral("BNP"), o.bNpool},    {QStringLiteral("BCP"), o.bCpool},
                   {QStringLiteral("MNP"), o.mNpool},    {QStringLiteral("MCP"), o.mCpool},
                   {QStringLiteral("EPI"), o.epiAccount}, {QStringLiteral("ADP"), o.altDpCode},
                   {QStringLiteral("AAC"), o.altMemberAccount}};
    if (!o.codeFrom.isEmpty()) {
        c.clientScope += QStringLiteral(" AND p.PAR_CODE BETWEEN :CF AND :CT");
        binds.push_back({QStringLiteral("CF"), o.codeFrom});
        binds.push_back({QStringLiteral("CT"), o.codeTo});
    }
    if (!o.codes.isEmpty())
        c.clientScope += QStringLiteral(" AND p.PAR_CODE IN (") + bindCodes(o.codes, QStringLiteral("CL"), binds) + QLatin1Char(')');

    // The rows any set of the period takes: the period's, the holding rows booked after it
    // under a settlement, and the client rows booked by its end of settlements paid out after it.
    ddl::dropTempTable(db, QString::fromLatin1(kWorkRows));
    ddl::createTempTableAs(
        db, QString::fromLatin1(kWorkRows),
        QStringLiteral("SELECT d.DDATE, d.SETTNO, d.CLIENTCD, d.CLIENTTO, d.SCRIPCD, d.DEBIT, d.CREDIT, d.TRXTYPE, d.MKTTO,"
                       " d.FLAG, d.DPCODE, d.ACNO, d.CLIENTDP, d.SCROLLNO, d.SCROLLDATE, d.CONTROLNO, d.TRX_FLAG,"
                       " d.EARLY_PAYIN, %4 AS CLIENTTO_M, %5 AS CLIENTCD_M, %6 AS SETTNO_A,"
                       " CASE WHEN d.MKTTO = 'CC' OR d.FLAG = 'CC' THEN 1 ELSE 0 END AS CC_ANY,"
                       " CASE WHEN d.MKTTO = 'CC' AND d.FLAG = 'CC' THEN 1 ELSE 0 END AS CC_BOTH FROM %1 d%2"
                       " WHERE (d.DDATE >= :F AND (d.DDATE <= :T OR (d.TRXTYPE = 'B' AND d.SETTNO IS NOT NULL"
                       " AND d.SCROLLNO IS NOT NULL)))"
                       " OR (d.DDATE <= :T AND d.TRXTYPE = 'C' AND d.SCROLLNO IS NOT NULL"
                       " AND d.SETTNO IN (SELECT x.SETTNO FROM %3 x WHERE x.PAYOUTDATE > :T))")
            .arg(c.t("DEMATLGR"), dialect::fullScan(db.engine()), c.t("SETTFILE"), withoutM(QStringLiteral("d.CLIENTTO")),
                 withoutM(QStringLiteral("d.CLIENTCD")), nvlSql(QStringLiteral("d.SETTNO"), QStringLiteral("'A'"))),
        {{QStringLiteral("F"), o.from}, {QStringLiteral("T"), o.to}});
    // Each set reads the rows of its transaction type; the server plans the sets' joins by
    // the work rows' statistics.
    db.exec(QStringLiteral("CREATE INDEX %1_IX1 ON %1 (TRXTYPE)").arg(QString::fromLatin1(kWorkRows)));
    {
        // A small sample shows the server how many rows each set takes.
        Transaction statistics(db);
        QStringList columns;
        for (const char* column : kPlannedColumns) columns << QString::fromLatin1(column);
        refreshStatistics(db, QString::fromLatin1(kWorkRows), columns);
        statistics.commit();
    }
    // Looked up once, before the sets, each control number through the ledger's index of them:
    // inside the sets, or left to itself, PostgreSQL hashes them and reads the whole ledger for
    // a few control numbers.
    ddl::dropTempTable(db, QString::fromLatin1(kMtfCredits));
    {
        Transaction lookups(db);
        {
            const IndexedLookups byIndex(db);
            ddl::createTempTableAs(
                db, QString::fromLatin1(kMtfCredits),
                QStringLiteral("SELECT x.CONTROLNO, x.SCRIPCD, x.DPCODE, x.CREDIT FROM %1 x WHERE x.CREDIT <> 0 AND x.CONTROLNO IN"
                               " (SELECT y.CONTROLNO FROM %2 y WHERE y.SCROLLNO LIKE 'MTF%' AND y.DEBIT <> 0 AND y.DDATE BETWEEN :F AND :T)")
                    .arg(c.t("DEMATLGR"), QString::fromLatin1(kWorkRows)),
                {{QStringLiteral("F"), o.from}, {QStringLiteral("T"), o.to}});
        }
        lookups.commit();
    }

    QStringList parts;
    for (const MovementSet& m : movementSets(c, o, db.engine())) parts << setSql(c, m);
    const QString all = parts.join(QStringLiteral(" UNION ALL "));

    // The running balance and the row's place share one window within the client's ISIN. ROW_NUMBER
    // ignores the frame; with the same frame the server computes both in one pass over one sort.
    const QString window = QStringLiteral("PARTITION BY u.BACKOFFICECLIENTCODE, u.ISINCODE ORDER BY ") + rowOrder(o.order) +
                           QStringLiteral(" ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW");
    const QString select =
        QStringLiteral(
            "SELECT u.TRANSACTIONDATE, u.EXECUTIONDATE, u.EXCHANGE, u.CM, u.UNIQUECLIENTCODE, u.BACKOFFICECLIENTCODE,"
            " u.CLIENTNAME, u.CLIENTPAN, u.MEMBERDEMATACCOUNTA, u.MEMBERDEMATACCOUNTB, u.COUNTERPARTYDEMATACCOUNTA,"
            " u.COUNTERPARTYDEMATACCOUNTB, u.SETTLEMENTNO, u.ISINCODE, u.SCRIPNAME, u.QUANTITYDELIVERED,"
            " u.QUANTITYRECEIVED, ROUND(SUM(%3 - %4) OVER (%1), 3) AS BALANCEQTY, u.PLEDGEUNPLEDGEQUANTITY, u.TRFREFNO,"
            " u.POAFLAG, u.TRANSACTIONTYPE, u.PURPOSE, ROW_NUMBER() OVER (%1) AS SEQNO FROM (%2) u")
            .arg(window, all, nvlSql(QStringLiteral("u.QUANTITYRECEIVED"), QStringLiteral("0")),
                 nvlSql(QStringLiteral("u.QUANTITYDELIVERED"), QStringLiteral("0")));
    return {select, binds, all, rowOrder(o.order)};
}

void dropMovementWork(Session& session)
{
    ddl::dropTempTable(session.db(), QString::fromLatin1(movement_sql::kWorkRows));
    ddl::dropTempTable(session.db(), QString::fromLatin1(movement_sql::kMtfCredits));
}

void buildSecuritiesMovement(Session& session, const MovementOptions& options)
{
    Db& db = session.db();
    const WithoutJit planning(db);
    const MovementQuery q = prepareSecuritiesMovement(session, options);
    ddl::dropTempTable(db, QString::fromLatin1(kMovementTable));
    ddl::createTempTableAs(db, QString::fromLatin1(kMovementTable), q.sql, q.binds);
    dropMovementWork(session);
}

}  // namespace tamvex::weekly
