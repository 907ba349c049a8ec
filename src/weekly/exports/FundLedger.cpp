#include "weekly/exports/FundLedger.h"

#include <QDir>
#include <algorithm>

#include "core/session/Session.h"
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
    int number = 0;  // 1 own, 2 early pay-in, 3 currency
    QString ledger;  // qualified PARTYTRN
    QString master;  // qualified PARTYMST
    bool earlyPayin = false;  // accounts "E-" + the client's code
    bool currency = false;
};
enum SetNumber { kOwn = 1, kEarlyPayin = 2, kCurrency = 3 };

struct Statement {
    QString masterScope;  // conditions on the master a, each " AND ..."
    QString rowScope;     // conditions on the ledger b
    QString scan;         // read the whole ledger in stored order
    bool commodity = false;
    bool vandu = false;
};

// The statement's columns. A client's lines begin with its master row (FLAG 0: the unique
// client code, name and PAN); then come its opening lines (FLAG 1, the net in CREDIT) and
// its movements (FLAG 2, the ledger row's own values), each with its set.
enum Col { kCode, kFlag, kSet, kDate, kValueDate, kExchange, kSegment, kSettNo, kBillNo, kChqNo, kTrnType, kNarr,
           kDebit, kCredit, kUcc, kName, kPan };

QString masterSql(const Statement& st, const QString& master)
{
    return QStringLiteral("SELECT a.PAR_CODE AS PAR_CODE, 0 AS FLAG, 0 AS SETN, NULL AS WDATE, NULL AS VALUE_DATE,"
                          " NULL AS EXCHANGE, NULL AS SEGMENT, NULL AS SETTNO, NULL AS BILLNO, NULL AS CHQNO, NULL AS TRN_TYPE,"
                          " NULL AS NARR, NULL AS DEBIT, NULL AS CREDIT,"
                          " CASE WHEN a.SHORTNM IS NULL THEN a.PAR_CODE ELSE a.SHORTNM END AS UCC_CODE, a.PAR_NAME AS PAR_NAME,"
                          " a.ITAXNO AS ITAXNO FROM %1 a WHERE a.PAR_CODE IS NOT NULL")
               .arg(master) +
           st.masterScope;
}

// The set's rows belong to the clients in scope, through the client's code.
QString inScope(const Statement& st, const LedgerSet& s, const QString& code)
{
    return QStringLiteral(" AND %1 IN (SELECT a.PAR_CODE FROM %2 a WHERE a.PAR_CODE IS NOT NULL%3)")
        .arg(code, s.master, st.masterScope);
}

QString openingSql(const Statement& st, const LedgerSet& s)
{
    const QString byExchange = st.commodity ? QStringLiteral(", b.EXCHANGE") : QString();
    const QString code = s.earlyPayin ? QStringLiteral("SUBSTR(o.PARTY_CD, 3)") : QStringLiteral("o.PARTY_CD");
    return QStringLiteral(
               "SELECT %1, 1, %2, :F, :F, %3, NULL, NULL, 'OP', NULL, NULL, 'Opening Bal', NULL, o.NET, NULL, NULL, NULL"
               " FROM (SELECT b.PARTY_CD%4, ROUND(NVL(SUM(b.CREDIT), 0) - NVL(SUM(b.DEBIT), 0), 2) AS NET FROM %5 b%6"
               " WHERE b.WDATE < :F%7 GROUP BY b.PARTY_CD%4) o WHERE o.NET <> 0")
               .arg(code, QString::number(s.number), st.commodity ? QStringLiteral("o.EXCHANGE") : QStringLiteral("NULL"),
                    byExchange, s.ledger, s.earlyPayin ? QString() : st.scan,
                    st.rowScope + (s.earlyPayin ? QStringLiteral(" AND b.PARTY_CD LIKE 'E-%'") : QString())) +
           inScope(st, s, code);
}

QString movementSql(const Statement& st, const LedgerSet& s)
{
    const QString code = s.earlyPayin ? QStringLiteral("SUBSTR(b.PARTY_CD, 3)") : QStringLiteral("b.PARTY_CD");
    return QStringLiteral(
               "SELECT %1 AS PAR_CODE, 2 AS FLAG, %2 AS SETN, b.WDATE AS WDATE, b.VALUE_DATE AS VALUE_DATE,"
               " b.EXCHANGE AS EXCHANGE, b.SEGMENT AS SEGMENT, b.SETTNO AS SETTNO, b.BILLNO AS BILLNO, b.CHQNO AS CHQNO,"
               " b.TRN_TYPE AS TRN_TYPE, b.NARR AS NARR, b.DEBIT AS DEBIT, b.CREDIT AS CREDIT, NULL AS UCC_CODE,"
               " NULL AS PAR_NAME, NULL AS ITAXNO FROM %3 b WHERE b.WDATE BETWEEN :F AND :T")
               .arg(code, QString::number(s.number), s.ledger) +
           st.rowScope + (s.earlyPayin ? QStringLiteral(" AND b.PARTY_CD LIKE 'E-%'") : QString()) + inScope(st, s, code);
}

// The exchange word from the first character of a segment.
QString exchangeOfSegment(const QString& segment, const char* m)
{
    const QChar c = segment.isEmpty() ? QChar() : segment[0];
    if (c == QLatin1Char('B')) return QStringLiteral("BSE");
    if (c == QLatin1Char('M')) return QLatin1String(m);
    return QStringLiteral("NSE");
}

// The derived columns of a movement line.
struct Movement {
    QString exchange, segment, billNo, trType, settNo;
};

Movement movement(const Statement& st, const Row& r)
{
    const int set = int(r.i64(kSet));
    const bool currency = set == kCurrency;
    const QString segment = r.text(kSegment), billNo = r.text(kBillNo), trnType = r.text(kTrnType);
    Movement m;
    if (st.vandu && set != kEarlyPayin)
        m.exchange = exchangeOfSegment(segment, "MSEI");
    else
        m.exchange = r.isNull(kExchange) ? exchangeOfSegment(segment, "MCX") : r.text(kExchange);

    // Characters pos+1 to pos+n of the segment, as far as it has them.
    const auto part = [&](qsizetype pos, qsizetype n) {
        return pos < segment.size() ? QStringView(segment).sliced(pos, std::min(n, segment.size() - pos)) : QStringView();
    };
    if (part(3, 3) == QLatin1String("-SX"))
        m.segment = QStringLiteral("CDS");
    else if (part(3, 3) == QLatin1String("COM"))
        m.segment = QStringLiteral("COM");
    else if (part(1, 2) == QLatin1String("FO"))
        m.segment = QStringLiteral("FO");
    else if (part(5, 3) == QLatin1String("COM") || part(1, 3) == QLatin1String("COM"))
        m.segment = QStringLiteral("COM");
    else
        m.segment = st.commodity ? QStringLiteral("COM") : QStringLiteral("CM");

    const bool bank = billNo.startsWith(QLatin1String("BPV")) || billNo.startsWith(QLatin1String("BRV"));
    if (bank)
        m.billNo = r.isNull(kChqNo) ? billNo : r.text(kChqNo);
    else if (!currency && (segment.isEmpty() ? QStringLiteral("N") : segment) + trnType == QLatin1String("NSEM"))
        m.billNo = QStringLiteral("CAPMARG");
    else
        m.billNo = billNo;

    static const char* const kBills[] = {"FDLY", "OPTD", "FEXP", "OPEX", "DLYM", "DLYE", "OPTE"};
    const QStringView head = QStringView(billNo).left(4);
    if (billNo.startsWith(QLatin1String("BPV")))
        m.trType = QStringLiteral("Payment");
    else if (billNo.startsWith(QLatin1String("BRV")))
        m.trType = QStringLiteral("Receipt");
    else if (trnType == QLatin1String("M"))
        m.trType = QStringLiteral("Margin");
    else if (std::any_of(std::begin(kBills), std::end(kBills), [&](const char* b) { return head == QLatin1String(b); }) ||
             (!currency && billNo.startsWith(QLatin1String("DLV"))))
        m.trType = QStringLiteral("Bill");
    else
        m.trType = QStringLiteral("JV");
    if (m.billNo.startsWith(QLatin1String("DLV"))) m.settNo = r.text(kSettNo);
    return m;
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
    // A movement part first: its typed columns give the union's types (PostgreSQL).
    QStringList parts;
    for (const LedgerSet& s : sets) parts << movementSql(st, s) << openingSql(st, s);
    parts << masterSql(st, master);

    // An empty entry names no client: it is not a code to leave out.
    QString ignore;
    QStringList ignored = weekly::boxCodes(o.ignoreCodes);
    ignored.removeAll(QString());
    if (!ignored.isEmpty())
        ignore = QStringLiteral(" WHERE x.PAR_CODE NOT IN (%1)").arg(weekly::bindCodes(ignored, QStringLiteral("IGN"), binds));

    const QString sql = QStringLiteral(
                            "SELECT * FROM (%1) x%2 ORDER BY x.PAR_CODE, x.WDATE NULLS FIRST, x.FLAG, x.SETN, x.VALUE_DATE NULLS LAST,"
                            " x.BILLNO NULLS LAST, x.NARR NULLS LAST, x.DEBIT NULLS LAST, x.CREDIT NULLS LAST")
                            .arg(parts.join(QStringLiteral(" UNION ALL ")), ignore);

    Result rs = db.query(sql, binds);
    const QString path = safeFilePath(folder, QString::fromLatin1(kFundLedgerFile));
    TextFile file(path, Encoding::Utf16LE, LineEnd::CrLf);
    QString client, ucc, name, pan, line;
    double balance = 0;
    bool first = true;
    while (rs.next()) {
        const Row& r = rs.row();
        if (r.i64(kFlag) == 0) {
            client = r.text(kCode);
            ucc = r.text(kUcc);
            name = commasToBlanks(r.text(kName));
            pan = r.text(kPan);
            balance = 0;
            continue;
        }
        if (first) {
            file.writeLine(session.gCompanyName);
            file.writeLine(compactDate(o.from) + QStringLiteral(" to ") + compactDate(o.to));
            file.writeLine(QString::fromLatin1(kHeader));
            first = false;
        }
        const bool opening = r.i64(kFlag) == 1;
        double debit, credit, net;
        Movement m;
        if (opening) {
            net = r.num(kCredit);
            debit = net < 0 ? net : 0;
            credit = net > 0 ? net : 0;
            m.exchange = o.commodity ? r.text(kExchange) : QStringLiteral("NSE");
            m.segment = o.commodity ? QStringLiteral("COM") : QStringLiteral("CM");
            m.billNo = QStringLiteral("OP");
            m.trType = QStringLiteral("JV");
        } else {
            debit = r.num(kDebit);
            credit = r.num(kCredit);
            net = credit - debit;
            m = movement(st, r);
        }
        balance += net;
        const bool voucher = m.billNo.startsWith(QLatin1String("JV"));
        const QString valueDate = dateField(r.value(kValueDate)), ledgerDate = dateField(r.value(kDate));
        line.clear();
        for (const QString& field :
             {ucc, client, name, pan, o.commodity ? ledgerDate : valueDate,
              o.commodity ? valueDate : ledgerDate, m.exchange, m.segment, m.settNo, voucher ? QString() : m.billNo, m.trType,
              commasToBlanks(r.text(kNarr)), voucher ? m.billNo : QString(), plainNumber(debit, 2), plainNumber(credit, 2),
              plainNumber(balance, 2)})
            line.append(field).append(QLatin1Char(','));
        line.chop(1);
        file.writeLine(line);
    }
    if (first) return {};  // no ledger line: no file
    file.commit();
    return path;
}

}  // namespace tamvex::exports
