#include "firms/zarvo/deposit/DepositFiles.h"

#include <QHash>
#include <algorithm>
#include <map>

#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/io/Csv.h"
#include "platform/io/TextFile.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::zarvo::deposit {

const OwnTable kSecFile{"SEC_FILE",
                        "TMID VARCHAR2(10), CODE VARCHAR2(15), ISIN VARCHAR2(20), VALUE NUMBER(14,2), INSTR VARCHAR2(20),"
                        " SYMBOL VARCHAR2(20), OVERALL VARCHAR2(20), MEMBERWISE VARCHAR2(20), NET NUMBER, EXCESS NUMBER,"
                        " WDATE DATE",
                        {{"SEC_FILE_IX1", "WDATE, CODE"}},
                        "Sec File Imp of the Deposit File screen"};

namespace {

// An empty Next Date matches no ledger date: no row is dated this early.
const QDate kNoDate(1000, 1, 1);

// The currency back office is read only when it is not the owner's own tables.
bool separateCurrency(const Session& s)
{
    return !s.gCurrDbUser.isEmpty() && (!s.gCurrLink.isEmpty() || s.gCurrDbUser != s.USER);
}

QString currency(const Session& s, const char* name) { return s.table(QLatin1String(name), s.gCurrLink, s.gCurrDbUser); }

const char* const kNet = "NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)";
const char* const kLedgerRows = "(T.SCRIPCD IS NULL OR T.SCRIPCD NOT IN ('F&OMT', 'F&OMAR', 'CDSMAR'))";

QString ledgerPart(const QString& trn, const QString& exch, const QString& groupBy)
{
    return QStringLiteral("SELECT %1 AS EXCH, T.PARTY_CD AS CODE,"
                          " LEAST(SUM(CASE WHEN T.WDATE <= :N THEN %2 ELSE 0 END), SUM(%2)) AS VALUE"
                          " FROM %3 T WHERE %4 GROUP BY %5T.PARTY_CD")
        .arg(exch, QLatin1String(kNet), trn, QLatin1String(kLedgerRows), groupBy);
}

bool oneOf(const QString& value, const QStringList& list) { return !value.isNull() && list.contains(value); }

}  // namespace

std::vector<ClientValues> depositClients(Session& session, const DepositOptions& o)
{
    ensureTable(session, kSecFile);
    const QString trn = session.table(QStringLiteral("PARTYTRN")), mst = session.table(QStringLiteral("PARTYMST"));
    const bool cur = separateCurrency(session);
    QString ledger = ledgerPart(trn, QStringLiteral("NVL(T.SEGMENT, 'NFO')"), QStringLiteral("NVL(T.SEGMENT, 'NFO'), "));
    QString margin = QStringLiteral("SELECT NVL(T.SEGMENT, 'NFO') AS EXCH, P.PAR_CODE AS CODE, SUM(%1) AS VALUE FROM %2 P"
                                    " JOIN %3 T ON T.PARTY_CD = P.MARGINACCOUNT AND T.WDATE <= :N"
                                    " WHERE P.MARGINACCOUNT IS NOT NULL GROUP BY NVL(T.SEGMENT, 'NFO'), P.PAR_CODE")
                         .arg(QLatin1String(kNet), mst, trn);
    if (cur) {
        const QString ctrn = currency(session, "PARTYTRN");
        ledger += QStringLiteral(" UNION ALL ") + ledgerPart(ctrn, QStringLiteral("'NSE-SX'"), QString());
        margin += QStringLiteral(" UNION ALL SELECT 'NSE-SX' AS EXCH, F.PARTY_CD AS CODE, SUM(%1) AS VALUE FROM %2 F"
                                 " JOIN %3 T ON T.PARTY_CD = F.MARGINACCOUNT AND T.EXCHANGE = F.EXCHANGE AND T.WDATE <= :N"
                                 " WHERE F.MARGINACCOUNT IS NOT NULL GROUP BY F.PARTY_CD")
                      .arg(QLatin1String(kNet), currency(session, "CUPARTYMST_FIXES"), ctrn);
    }
    const QString fdrAmount = QStringLiteral("CASE WHEN TYPE = 'RELEASE' THEN -NVL(FDRAMT, 0) ELSE NVL(FDRAMT, 0) END");
    const QString fdr = QStringLiteral("SELECT SEGMENT AS EXCH, TRIM(SUBSTR(HEAD, 2, 15)) AS CODE, SUM(%1) AS VALUE FROM %2"
                                       " WHERE ENTRYDATE <= :N AND MATUREDATE >= :N GROUP BY TRIM(SUBSTR(HEAD, 2, 15)), SEGMENT"
                                       " HAVING SUM(%1) > 0")
                            .arg(fdrAmount, session.table(QStringLiteral("FDR")));
    const bool allExch = o.exch == QLatin1String("ALL");
    const QString cashInstr = QStringLiteral("S.INSTR IN ('CMF', 'GMF', 'GSEC')");
    const QString sql =
        QStringLiteral("WITH C AS (%1 UNION ALL %2 UNION ALL %3),"
                       " SRC AS (SELECT CODE AS CL, VALUE AS CASHV, 0 AS SECV, 0 AS COLL, 0 AS NCOLL FROM C WHERE CODE IS NOT NULL%4"
                       " UNION ALL SELECT NVL((SELECT MIN(M.PAR_CODE) FROM %5 M WHERE M.SHORTNM = S.CODE), S.CODE) AS CL, 0 AS CASHV,"
                       " NVL(S.VALUE, 0) AS SECV, CASE WHEN %6 THEN NVL(S.VALUE, 0) ELSE 0 END AS COLL,"
                       " CASE WHEN %6 THEN 0 ELSE NVL(S.VALUE, 0) END AS NCOLL FROM %7 S WHERE S.WDATE = :D)"
                       " SELECT P.PAR_CODE, NVL(P.SHORTNM, P.PAR_CODE), P.PAR_NAME, P.BRANCHIND, P.SUBBRANCHIND,"
                       " SUM(SRC.CASHV), SUM(SRC.SECV), SUM(SRC.COLL), SUM(SRC.NCOLL)"
                       " FROM SRC JOIN %5 P ON P.PAR_CODE = SRC.CL"
                       " WHERE P.GROUPCODE LIKE 'Sun%' AND P.GROUPLEVEL1 LIKE 'Sun%' AND (P.ACSTATUS = 'Enabled' OR P.ACSTATUS IS NULL)"
                       " GROUP BY P.PAR_CODE, P.SHORTNM, P.PAR_NAME, P.BRANCHIND, P.SUBBRANCHIND")
            .arg(ledger, margin, fdr, allExch ? QString() : QStringLiteral(" AND EXCH = :X"), mst, cashInstr,
                 session.table(QString::fromLatin1(kSecFile.name)));
    Binds binds{{QStringLiteral("N"), o.nextDate.isValid() ? o.nextDate : kNoDate}, {QStringLiteral("D"), o.date}};
    if (!allExch) binds.push_back({QStringLiteral("X"), o.exch});
    std::vector<ClientValues> out;
    Result rs = session.db().query(sql, binds);
    while (rs.next()) {
        const Row& r = rs.row();
        out.push_back({r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.num(5), r.num(6), r.num(7), r.num(8)});
    }
    return out;
}

std::vector<DepositRow> depositRows(const std::vector<ClientValues>& clients, const DepositFilters& f, bool stock50)
{
    const QStringList codes = f.codes.split(QLatin1Char(',')), branches = f.branchCodes.split(QLatin1Char(','));
    std::map<std::pair<QString, QString>, DepositRow> groups;
    for (const ClientValues& c : clients) {
        if (!f.branch.isEmpty() && c.branch != f.branch && c.subBranch != f.branch) continue;
        if (!f.codes.isEmpty() && !codes.contains(c.parCode)) continue;
        if (!f.branchCodes.isEmpty() && !oneOf(c.branch, branches) && !oneOf(c.subBranch, branches)) continue;
        DepositRow& g = groups[{c.shown, c.name}];
        g.code = c.shown;
        g.name = c.name;
        g.cash += c.cash;
        g.totalStock += c.sec;
        g.cashCollateral += c.coll;
        g.nonCashCollateral += c.ncoll;
    }
    std::vector<DepositRow> rows;
    rows.reserve(groups.size());
    for (auto& [key, g] : groups) {
        if (stock50) {
            const double capped = g.nonCashCollateral == 0 ? 0 : std::min(g.nonCashCollateral, g.cashCollateral + g.cash);
            g.nonCashCollateral = capped;
            g.totalStock = g.cashCollateral + capped;
        }
        g.deposit = g.cash + g.totalStock;
        rows.push_back(g);
    }
    return rows;
}

std::vector<DepositRow> depositRows(Session& session, const DepositOptions& o, const DepositFilters& f)
{
    return depositRows(depositClients(session, o), f, o.stock50);
}

const QStringList& depositHeadings()
{
    static const QStringList h{QStringLiteral("CODE"),        QStringLiteral("NAME"),
                               QStringLiteral("CASH"),        QStringLiteral("CASH_COLLATERAL"),
                               QStringLiteral("NON_CASH_COLLATERAL"), QStringLiteral("TOTAL_STOCK"),
                               QStringLiteral("DEPOSIT")};
    return h;
}

const QStringList& positionHeadings()
{
    static const QStringList h = QStringLiteral(
                                     "PDATE SEG_IND SETT_TYPE CMCODE MEMTYPE TMCODE ACTYPE CLIENTCD INSTRUMENT_TYPE SYMBOL EXPIRY_DATE"
                                     " STRIKE_PRICE OPTIONTYPE CALEVEL BFLONGQTY BFLONGVAL BFSHORTQTY BFSHORTVAL BOPEN_QTY BOPEN_VAL"
                                     " SOPEN_QTY SOPEN_VAL PREEXAS_LONGQTY PREEXAS_LONGVAL PREEXAS_SHORTQTY PREEXAS_SHORTVAL EXQTY"
                                     " ASQTY POSTEXAS_LONGQTY POSTEXAS_LONGVAL POSTEXAS_SHORTQTY POSTEXAS_SHORTVAL SETTPRICE NETPREM"
                                     " MTMSETT_VAL FUTFINSETT_VAL EXASVAL")
                                     .split(QLatin1Char(' '));
    return h;
}

std::vector<QStringList> positionRows(Session& session, const DepositOptions& o, const DepositFilters& f)
{
    const bool cu = o.exch == QLatin1String("NSE-SX");
    if (cu && !separateCurrency(session)) return {};
    const QString table = cu ? currency(session, "CUPOSITION") : session.table(QStringLiteral("POSITION_PS04"));
    QStringList cols;
    for (const QString& c : positionHeadings()) {
        if (c == QLatin1String("PDATE") || c == QLatin1String("EXPIRY_DATE"))
            cols << QStringLiteral("TO_CHAR(X.%1, 'DD-MON-YY')").arg(c);
        else if (c == QLatin1String("CLIENTCD"))
            cols << QStringLiteral("'0'");
        else
            cols << QStringLiteral("X.") + c;
    }
    QString where = QStringLiteral("X.PDATE = :D");
    Binds binds{{QStringLiteral("D"), o.date}};
    if (!cu && o.exch != QLatin1String("ALL")) {
        where += QStringLiteral(" AND X.EXCHANGE = :X");
        binds.push_back({QStringLiteral("X"), o.exch});
    }
    if (!f.branch.isEmpty()) {
        where += QStringLiteral(" AND (P.BRANCHIND = :B OR P.SUBBRANCHIND = :B)");
        binds.push_back({QStringLiteral("B"), f.branch});
    }
    if (!f.codes.isEmpty()) where += QStringLiteral(" AND P.PAR_CODE IN (%1)").arg(inList(f.codes, "C", binds));
    if (!f.branchCodes.isEmpty()) {
        const QString in = inList(f.branchCodes, "R", binds);
        where += QStringLiteral(" AND (P.BRANCHIND IN (%1) OR P.SUBBRANCHIND IN (%1))").arg(in);
    }
    Result rs = session.db().query(QStringLiteral("SELECT %1 FROM %2 X LEFT JOIN %3 P ON P.PAR_CODE = X.CLIENTCD WHERE %4"
                                                  " ORDER BY X.EXCHANGE, X.CLIENTCD, X.SYMBOL, X.EXPIRY_DATE, X.STRIKE_PRICE, X.OPTIONTYPE")
                                       .arg(cols.join(QStringLiteral(", ")), table, session.table(QStringLiteral("PARTYMST")), where)
                                       .replace(QStringLiteral("X.EXCHANGE, "), cu ? QString() : QStringLiteral("X.EXCHANGE, ")),
                                   binds);
    std::vector<QStringList> rows;
    while (rs.next()) {
        QStringList cells;
        for (int i = 0; i < rs.row().size(); ++i) cells << rs.row().text(i);
        rows.push_back(cells);
    }
    return rows;
}

QStringList depositCells(const DepositRow& r)
{
    const auto money = [](double v) { return amountText(v); };
    return {r.code, r.name, money(r.cash), money(r.cashCollateral), money(r.nonCashCollateral), money(r.totalStock), money(r.deposit)};
}

void writeDepositCsv(const QString& path, const std::vector<DepositRow>& rows)
{
    TextFile f(path, Encoding::Windows1252, LineEnd::CrLf);
    f.writeLine(Csv::join(depositHeadings()));
    for (const DepositRow& r : rows) f.writeLine(Csv::join(depositCells(r)));
    f.commit();
}

void writePositionCsv(const QString& path, const std::vector<QStringList>& rows)
{
    TextFile f(path, Encoding::Windows1252, LineEnd::CrLf);
    for (const QStringList& r : rows) f.writeLine(Csv::join(r));
    f.commit();
}

QString inList(const QString& text, const char* prefix, Binds& binds)
{
    QStringList names;
    const QStringList items = text.split(QLatin1Char(','));
    for (int i = 0; i < items.size(); ++i) {
        const QString n = QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i);
        names << QLatin1Char(':') + n;
        binds.push_back({n, items[i]});
    }
    return names.join(QStringLiteral(", "));
}

QString depositFileName(const QString& dateText)
{
    return QStringLiteral("DEPOSIT_") + QString(dateText).remove(QLatin1Char('-')) + QStringLiteral(".csv");
}

QString positionFileName(const QString& dateText)
{
    return QStringLiteral("PS04_") + QString(dateText).remove(QLatin1Char('-')) + QStringLiteral(".csv");
}

}  // namespace tamvex::zarvo::deposit
