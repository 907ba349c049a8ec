#include "weekly/exports/FundLedger.h"

#include <QDir>

#include "core/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/Names.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
#include "weekly/exports/ExportText.h"
#include "weekly/shared/BoxLists.h"

namespace tamvex::exports {

namespace fund_ledger {

const char* const kHeader =
    "Unique Client Code(UCC),Bank Office Client Code,Client Name,Client PAN,Date,Settlement Date,Exchange,"
    "Segment Type,Settlemment No.,Bill/Chq No.,Transaction Type,Particulars/Narration,Voucher No,Debit(Rs),"
    "Credit(Rs),Balance(Rs)";

// One set of ledger lines: a ledger read through a client master.
struct LedgerSet {
    int number = 0;
    QString ledger;  // qualified PARTYTRN
    QString master;  // qualified PARTYMST
    bool earlyPayin = false;  // accounts "E-" + the client's code
    bool currency = false;
};

struct Statement {
    QString masterScope;  // conditions on the master a, each " AND ..."
    QString rowScope;     // conditions on the ledger b
    QString scan;         // read the whole ledger in stored order
    bool commodity = false;
    bool vandu = false;
};

QString exchangeWord(const QString& mWord)
{
    return QStringLiteral("CASE SUBSTR(b.SEGMENT, 1, 1) WHEN 'N' THEN 'NSE' WHEN 'B' THEN 'BSE' WHEN 'M' THEN '%1' ELSE 'NSE' END")
        .arg(mWord);
}

QString openingSql(const Statement& st, const LedgerSet& s)
{
    const QString exch = st.commodity ? QStringLiteral("o.EXCHANGE") : QStringLiteral("'NSE'");
    const QString byExchange = st.commodity ? QStringLiteral(", b.EXCHANGE") : QString();
    return QStringLiteral(
               "SELECT NVL(a.SHORTNM, a.PAR_CODE) AS UCC_CODE, a.PAR_CODE AS PAR_CODE, a.PAR_NAME AS PAR_NAME,"
               " a.ITAXNO AS ITAXNO, :F AS WDATE, :F AS VALUE_DATE, %1 AS EXCH, %2 AS SEGMENT, 'N' AS SETTNO,"
               " 'OP' AS BILLNO, 'JV' AS TR_TYPE, 'Opening Bal' AS NARR,"
               " CASE WHEN o.NET < 0 THEN o.NET ELSE 0 END AS DEBIT, CASE WHEN o.NET > 0 THEN o.NET ELSE 0 END AS CREDIT,"
               " o.NET AS BAL, 1 AS FLAG, %3 AS SETN"
               " FROM (SELECT b.PARTY_CD%4, ROUND(SUM(NVL(b.CREDIT, 0) - NVL(b.DEBIT, 0)), 2) AS NET FROM %5 b%6"
               " WHERE b.WDATE < :F%7 GROUP BY b.PARTY_CD%4) o JOIN %8 a ON a.PAR_CODE = %9 WHERE o.NET <> 0")
               .arg(exch, st.commodity ? QStringLiteral("'COM'") : QStringLiteral("'CM'"), QString::number(s.number), byExchange,
                    s.ledger, s.earlyPayin ? QString() : st.scan,
                    st.rowScope + (s.earlyPayin ? QStringLiteral(" AND b.PARTY_CD LIKE 'E-%'") : QString()), s.master,
                    s.earlyPayin ? QStringLiteral("SUBSTR(o.PARTY_CD, 3)") : QStringLiteral("o.PARTY_CD")) +
           st.masterScope;
}

QString movementSql(const Statement& st, const LedgerSet& s)
{
    const QString exch = st.vandu && !s.earlyPayin
                             ? exchangeWord(QStringLiteral("MSEI"))
                             : QStringLiteral("NVL(b.EXCHANGE, %1)").arg(exchangeWord(QStringLiteral("MCX")));
    const QString segment =
        QStringLiteral("CASE WHEN SUBSTR(b.SEGMENT, 4, 3) = '-SX' THEN 'CDS' WHEN SUBSTR(b.SEGMENT, 4, 3) = 'COM' THEN 'COM'"
                       " WHEN SUBSTR(b.SEGMENT, 2, 2) = 'FO' THEN 'FO' WHEN SUBSTR(b.SEGMENT, 6, 3) = 'COM' THEN 'COM'"
                       " WHEN SUBSTR(b.SEGMENT, 2, 3) = 'COM' THEN 'COM' ELSE %1 END")
            .arg(st.commodity ? QStringLiteral("'COM'") : QStringLiteral("'CM'"));
    const QString billNo =
        QStringLiteral("CASE WHEN SUBSTR(b.BILLNO, 1, 3) IN ('BPV', 'BRV') THEN NVL(b.CHQNO, b.BILLNO) %1ELSE b.BILLNO END")
            .arg(s.currency ? QString() : QStringLiteral("WHEN CONCAT(NVL(b.SEGMENT, 'N'), b.TRN_TYPE) = 'NSEM' THEN 'CAPMARG' "));
    const QString trType =
        QStringLiteral("CASE WHEN b.BILLNO LIKE 'BPV%' THEN 'Payment' WHEN b.BILLNO LIKE 'BRV%' THEN 'Receipt'"
                       " WHEN b.TRN_TYPE = 'M' THEN 'Margin'"
                       " WHEN SUBSTR(b.BILLNO, 1, 4) IN ('FDLY', 'OPTD', 'FEXP', 'OPEX', 'DLYM', 'DLYE', 'OPTE') THEN 'Bill' %1"
                       "ELSE 'JV' END")
            .arg(s.currency ? QString() : QStringLiteral("WHEN b.BILLNO LIKE 'DLV%' THEN 'Bill' "));
    return QStringLiteral(
               "SELECT NVL(a.SHORTNM, a.PAR_CODE) AS UCC_CODE, a.PAR_CODE AS PAR_CODE, a.PAR_NAME AS PAR_NAME,"
               " a.ITAXNO AS ITAXNO, b.WDATE AS WDATE, b.VALUE_DATE AS VALUE_DATE, %1 AS EXCH, %2 AS SEGMENT,"
               " b.SETTNO AS SETTNO, %3 AS BILLNO, %4 AS TR_TYPE, b.NARR AS NARR, NVL(b.DEBIT, 0) AS DEBIT,"
               " NVL(b.CREDIT, 0) AS CREDIT, NVL(b.CREDIT, 0) - NVL(b.DEBIT, 0) AS BAL, 2 AS FLAG, %5 AS SETN"
               " FROM %6 b JOIN %7 a ON a.PAR_CODE = %8 WHERE b.WDATE BETWEEN :F AND :T")
               .arg(exch, segment, billNo, trType, QString::number(s.number), s.ledger, s.master,
                    s.earlyPayin ? QStringLiteral("SUBSTR(b.PARTY_CD, 3)") : QStringLiteral("b.PARTY_CD")) +
           st.rowScope + (s.earlyPayin ? QStringLiteral(" AND b.PARTY_CD LIKE 'E-%'") : QString()) + st.masterScope;
}

}  // namespace fund_ledger

QString writeFundLedger(Session& session, const FundLedgerOptions& o, const QString& folder)
{
    using namespace fund_ledger;
    Db& db = session.db();
    const QString schema = o.commodity ? QStringLiteral("COMM") : session.USER;
    const QString master = qualified(schema, QStringLiteral("PARTYMST"));

    Statement st;
    st.commodity = o.commodity;
    st.vandu = session.companyLike(QStringLiteral("VAND"));
    st.scan = dialect::fullScan(db.engine());
    Binds binds = {{QStringLiteral("F"), o.from}, {QStringLiteral("T"), o.to}};
    st.masterScope = QStringLiteral(
        " AND a.PAR_NAME NOT LIKE 'DM-%' AND a.PAR_NAME NOT LIKE 'SM-%' AND a.PAR_NAME NOT LIKE 'AP-%'"
        " AND a.PAR_NAME NOT LIKE 'SB-%'");
    if (!o.codeFrom.isEmpty()) {
        st.masterScope += QStringLiteral(" AND a.PAR_CODE BETWEEN :CF AND :CT");
        binds.push_back({QStringLiteral("CF"), o.codeFrom});
        binds.push_back({QStringLiteral("CT"), o.codeTo});
    }
    if (!o.group.isEmpty()) {
        st.masterScope += QStringLiteral(" AND a.GROUPLEVEL1 = :GRP");
        binds.push_back({QStringLiteral("GRP"), o.group});
    }
    if (o.ignoreMargin) st.rowScope += QStringLiteral(" AND NVL(b.TRN_TYPE, '-') <> 'M'");
    if (o.settlementList)
        st.masterScope += QStringLiteral(" AND a.PAR_CODE IN (SELECT CODE FROM %1 WHERE CODE IS NOT NULL)")
                              .arg(qualified(schema, QStringLiteral("SETTLEMENT_LIST")));
    if (!o.codes.isEmpty())
        st.masterScope += QStringLiteral(" AND a.PAR_CODE IN (%1)")
                              .arg(weekly::bindCodes(weekly::boxCodes(o.codes), QStringLiteral("LST"), binds));
    if (!o.acGroup.isEmpty()) {
        st.masterScope += QStringLiteral(" AND a.PAR_CODE IN (SELECT CLIENTCD FROM %1 WHERE GROUPID = :ACG)")
                              .arg(qualified(schema, QStringLiteral("ACGROUP")));
        binds.push_back({QStringLiteral("ACG"), o.acGroup});
    }

    std::vector<LedgerSet> sets;
    const QString ledger = qualified(schema, QStringLiteral("PARTYTRN"));
    sets.push_back({1, ledger, master, false, false});
    if (!o.commodity && o.includeEpi) sets.push_back({2, ledger, master, true, false});
    if (!o.commodity && !session.gCurrLink.isEmpty())
        sets.push_back({3, session.table(QStringLiteral("PARTYTRN"), session.gCurrLink, session.gCurrDbUser), master, false, true});
    QStringList parts;
    for (const LedgerSet& s : sets) parts << openingSql(st, s) << movementSql(st, s);

    // An empty piece names no client: it is not a code to leave out.
    QString ignore;
    QStringList ignored = weekly::boxCodes(o.ignoreCodes);
    ignored.removeAll(QString());
    if (!ignored.isEmpty())
        ignore = QStringLiteral(" WHERE x.PAR_CODE NOT IN (%1)").arg(weekly::bindCodes(ignored, QStringLiteral("IGN"), binds));

    const QString sql =
        QStringLiteral(
            "SELECT x.UCC_CODE, x.PAR_CODE, x.PAR_NAME, x.ITAXNO, x.WDATE, x.VALUE_DATE, x.EXCH, x.SEGMENT,"
            " CASE WHEN SUBSTR(x.BILLNO, 1, 3) = 'DLV' THEN x.SETTNO END AS SETTNO, x.BILLNO, x.TR_TYPE, x.NARR,"
            " x.DEBIT, x.CREDIT, x.BAL, x.FLAG FROM (%1) x%2"
            " ORDER BY x.PAR_CODE, x.WDATE, x.FLAG, x.SETN, x.VALUE_DATE NULLS LAST, x.BILLNO NULLS LAST,"
            " x.NARR NULLS LAST, x.DEBIT, x.CREDIT")
            .arg(parts.join(QStringLiteral(" UNION ALL ")), ignore);

    Result rs = db.query(sql, binds);
    const QString path = safeFilePath(folder, QString::fromLatin1(kFundLedgerFile));
    TextFile file(path, Encoding::Utf16LE, LineEnd::CrLf);
    QString client;
    double balance = 0;
    bool first = true;
    while (rs.next()) {
        const Row& r = rs.row();
        if (first) {
            file.writeLine(session.gCompanyName);
            file.writeLine(compactDate(o.from) + QStringLiteral(" to ") + compactDate(o.to));
            file.writeLine(QString::fromLatin1(kHeader));
            first = false;
        }
        if (r.text(1) != client) {
            client = r.text(1);
            balance = 0;
        }
        balance += r.num(14);
        const QString billNo = r.text(9);
        const bool voucher = billNo.startsWith(QLatin1String("JV"));
        const QString valueDate = dateField(r.value(5)), ledgerDate = dateField(r.value(4));
        const QStringList fields = {
            r.text(0),
            r.text(1),
            commasToBlanks(r.text(2)),
            r.text(3),
            o.commodity ? ledgerDate : valueDate,
            o.commodity ? valueDate : ledgerDate,
            r.text(6),
            r.text(7),
            r.text(8),
            voucher ? QString() : billNo,
            r.text(10),
            commasToBlanks(r.text(11)),
            voucher ? billNo : QString(),
            plainNumber(r.value(12), 2),
            plainNumber(r.value(13), 2),
            plainNumber(balance, 2),
        };
        file.writeLine(fields.join(QLatin1Char(',')));
    }
    file.commit();
    return path;
}

}  // namespace tamvex::exports
