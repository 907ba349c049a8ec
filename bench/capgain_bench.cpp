// bench_capgain: the capital gain statement of "Long Grid" over one "Flag Upd" run of every
// client, on the demo firm with the benchmark's funded trades (FundedTrades.h):
//  - one client's statement (the default statement: realised parcels, stock, suspense stock,
//    summary and charges) against its four section queries hand-written (target 1.5), timed
//    over --statements clients one after the other;
//  - the branch export of its N clients (one matching run, then each client's statement; the
//    workbooks are not written) against one matching run and one hand-written query of all
//    N clients' statement rows (target 2).
//
//   bench_capgain (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                 [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
//                 [--statements 20] [--branch CODE]
#include "DemoSource.h"
#include "FundedTrades.h"
#include "gains/FifoRun.h"
#include "gains/capgain/LongGrid.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

QString divisor(const QString& sum) { return QStringLiteral("(CASE WHEN %1 = 0 THEN 1 ELSE %1 END)").arg(sum); }

// SUM of `value` over the rows that `when` holds for, 0 for the others.
QString sumIf(const QString& when, const QString& value) { return QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END)").arg(when, value); }

QString averageIf(const QString& when, const QString& qty, const QString& rate)
{
    return QStringLiteral("ROUND(%1 * 1.0 / %2, 2)").arg(sumIf(when, qty + QStringLiteral(" * ") + rate), divisor(sumIf(when, qty)));
}

// The realised statement rows in one pass: per client and scrip the jobbing, short- and
// long-term parcels and the open stock and unmatched sales, by CASE in place of five parts.
QString realisedColumns()
{
    const QString job = QStringLiteral("L.BROKTYPE = 'NN'");
    const QString srt = QStringLiteral("L.BROKTYPE = 'DL' AND L.TRANS_FLAG = 'M' AND L.DAYS < 365");
    const QString lng = QStringLiteral("L.BROKTYPE = 'DL' AND L.TRANS_FLAG = 'M' AND L.DAYS >= 365");
    const QString stk = QStringLiteral("L.BROKTYPE = 'DL' AND L.TRANS_FLAG = 'D'");
    const QString uns = QStringLiteral("L.BROKTYPE = 'DL' AND L.TRANS_FLAG IS NULL");
    const QString profit = QStringLiteral("ABS(L.TRN_QTY) * L.TRN_MKTRATE - L.TRN_BALQTY * L.BADLA_RATE");
    QStringList c;
    c << sumIf(job, QStringLiteral("L.TRN_BALQTY")) << averageIf(job, QStringLiteral("ABS(L.TRN_BALQTY)"), QStringLiteral("L.BADLA_RATE"))
      << QStringLiteral("ABS(%1)").arg(averageIf(job, QStringLiteral("L.TRN_QTY"), QStringLiteral("L.TRN_MKTRATE")))
      << sumIf(job, profit);
    for (const QString& term : {srt, lng})
        c << sumIf(term, QStringLiteral("L.TRN_BALQTY")) << averageIf(term, QStringLiteral("L.TRN_BALQTY"), QStringLiteral("L.BADLA_RATE"))
          << averageIf(term, QStringLiteral("ABS(L.TRN_QTY)"), QStringLiteral("L.TRN_MKTRATE")) << sumIf(term, profit);
    c << QStringLiteral("%1 + %2").arg(sumIf(stk, QStringLiteral("L.TRN_BALQTY")), sumIf(uns, QStringLiteral("L.TRN_QTY")))
      << QStringLiteral("%1 + %2").arg(averageIf(stk, QStringLiteral("L.TRN_BALQTY"), QStringLiteral("L.BADLA_RATE")),
                                       averageIf(uns, QStringLiteral("L.TRN_QTY"), QStringLiteral("L.TRN_MKTRATE")))
      << QStringLiteral("%1 + %2").arg(sumIf(stk, QStringLiteral("L.TRN_BALQTY * L.BADLA_RATE")),
                                       sumIf(uns, QStringLiteral("L.TRN_QTY * L.TRN_MKTRATE")));
    return c.join(QStringLiteral(", "));
}

const char* const kRealisedRows =
    "L.BROKTYPE = 'NN' OR (L.BROKTYPE = 'DL' AND ((L.TRANS_FLAG = 'M' AND L.DAYS IS NOT NULL) OR L.TRANS_FLAG = 'D'"
    " OR L.TRANS_FLAG IS NULL))";

// The latest closing rate of the scrip at the NSE settlement, else its clearing rate at the BSE one.
const char* const kCloseRate =
    "NVL((SELECT R.CLOS FROM SYSADM.RATEFILE R WHERE R.RATE_SETTNO = :NSE AND R.RATE_CODE = S.SH_CODE"
    " ORDER BY R.RDATE DESC, R.CLOS DESC LIMIT 1), NVL((SELECT C.CLG_RATE FROM SYSADM.CLGRATE C WHERE C.CLG_SETTNO = :BSE"
    " AND C.CLG_SCRIPCD = S.SH_CODE ORDER BY C.CDATE DESC, C.CLG_RATE DESC LIMIT 1), 0))";

const char* const kChargeCols[] = {"DBROK", "STAX",      "NSETAX",   "STAMPDUTY", "SEBITAX", "STTAMT", "OTHCHRG", "TAX1", "TAX2",
                                   "TAX3",  "DEMATCHRG", "SBC_STAX", "KKC_STAX",  "CGST",    "SGST",   "IGST",    "UTT"};

QString chargeSums(const QString& prefix = {})
{
    QStringList s;
    for (const char* c : kChargeCols) s << QStringLiteral("SUM(NVL(%1%2, 0))").arg(prefix, QLatin1String(c));
    return s.join(QStringLiteral(", "));
}

// One client's four sections by hand.
struct Sections {
    QString realised, stock, suspense, charges;
};

Sections clientSections()
{
    Sections s;
    s.realised = QStringLiteral("SELECT L.TRN_CLIENTCD AS CODE, S.SH_NAME, %1 FROM LONGTERMTEMP_M L JOIN SYSADM.SHAREMST S"
                                " ON S.SH_CODE = L.TRN_SCRIP WHERE L.TRN_CLIENTCD = :CLIENT AND (%2)"
                                " GROUP BY L.TRN_CLIENTCD, S.SH_CODE, S.SH_NAME ORDER BY S.SH_NAME")
                     .arg(realisedColumns(), QLatin1String(kRealisedRows));
    s.stock = QStringLiteral("SELECT S.SH_NAME, L.TRN_SDATE, SUM(L.TRN_BALQTY),"
                             " ROUND(SUM(L.TRN_BALQTY * L.BADLA_RATE) * 1.0 / %1, 2), %2"
                             " FROM LONGTERMTEMP_M L JOIN SYSADM.SHAREMST S ON S.SH_CODE = L.TRN_SCRIP"
                             " WHERE L.TRN_CLIENTCD = :CLIENT AND L.BROKTYPE = 'DL' AND L.TRANS_FLAG = 'D'"
                             " GROUP BY S.SH_NAME, L.TRN_SDATE, S.SH_CODE ORDER BY S.SH_NAME, L.TRN_SDATE")
                  .arg(divisor(QStringLiteral("SUM(L.TRN_BALQTY)")), QLatin1String(kCloseRate));
    s.suspense = QStringLiteral("SELECT S.SH_NAME, L.TRN_DATE, SUM(0 - L.TRN_QTY) FROM LONGTERMTEMP_M L JOIN SYSADM.SHAREMST S"
                                " ON S.SH_CODE = L.TRN_SCRIP WHERE L.TRN_CLIENTCD = :CLIENT AND L.BROKTYPE = 'DL'"
                                " AND L.TRANS_FLAG IS NULL GROUP BY S.SH_NAME, L.TRN_DATE, S.SH_CODE ORDER BY S.SH_NAME, L.TRN_DATE");
    s.charges = QStringLiteral("SELECT %1 FROM SYSADM.DELV100 WHERE CLIENTCD = :CLIENT AND DELVDATE BETWEEN :DFROM AND :DTO")
                    .arg(chargeSums());
    return s;
}

// Every statement row of the branch's clients in one query: K 'R' realised rows (15 values),
// 'S' stock rows (quantity, rate, closing rate), 'U' suspense rows (quantity), 'C' one charges
// row per client with bills (17 values).
QString branchRows()
{
    const QString clients = QStringLiteral(" JOIN SYSADM.PARTYMST P ON P.PAR_CODE = L.TRN_CLIENTCD AND P.GROUPCODE = 'Sundry Debtors/Creditors'"
                                           " AND NVL(P.BRANCHIND, 'HO') = :BRANCH");
    const auto zeros = [](int n) {
        QStringList z;
        for (int i = 0; i < n; ++i) z << QStringLiteral("0");
        return z.join(QStringLiteral(", "));
    };
    return QStringLiteral(
               "SELECT 'R' AS K, L.TRN_CLIENTCD AS CODE, S.SH_NAME, CAST(NULL AS DATE) AS D, %1, %2"
               " FROM LONGTERMTEMP_M L JOIN SYSADM.SHAREMST S ON S.SH_CODE = L.TRN_SCRIP%3 WHERE %4"
               " GROUP BY L.TRN_CLIENTCD, S.SH_CODE, S.SH_NAME"
               " UNION ALL SELECT 'S', L.TRN_CLIENTCD, S.SH_NAME, L.TRN_SDATE, SUM(L.TRN_BALQTY),"
               " ROUND(SUM(L.TRN_BALQTY * L.BADLA_RATE) * 1.0 / %5, 2), %7, %6"
               " FROM LONGTERMTEMP_M L JOIN SYSADM.SHAREMST S ON S.SH_CODE = L.TRN_SCRIP%3"
               " WHERE L.BROKTYPE = 'DL' AND L.TRANS_FLAG = 'D'"
               " GROUP BY L.TRN_CLIENTCD, S.SH_NAME, L.TRN_SDATE, S.SH_CODE"
               " UNION ALL SELECT 'U', L.TRN_CLIENTCD, S.SH_NAME, L.TRN_DATE, SUM(0 - L.TRN_QTY), %8"
               " FROM LONGTERMTEMP_M L JOIN SYSADM.SHAREMST S ON S.SH_CODE = L.TRN_SCRIP%3"
               " WHERE L.BROKTYPE = 'DL' AND L.TRANS_FLAG IS NULL GROUP BY L.TRN_CLIENTCD, S.SH_NAME, L.TRN_DATE, S.SH_CODE"
               " UNION ALL SELECT 'C', D.CLIENTCD, NULL, NULL, %9 FROM SYSADM.DELV100 D JOIN SYSADM.PARTYMST P"
               " ON P.PAR_CODE = D.CLIENTCD AND P.GROUPCODE = 'Sundry Debtors/Creditors' AND NVL(P.BRANCHIND, 'HO') = :BRANCH"
               " WHERE D.DELVDATE BETWEEN :DFROM AND :DTO GROUP BY D.CLIENTCD"
               " ORDER BY 2, 1, 3, 4")
        .arg(realisedColumns(), zeros(2), clients, QLatin1String(kRealisedRows), divisor(QStringLiteral("SUM(L.TRN_BALQTY)")),
             zeros(14), QLatin1String(kCloseRate), zeros(16), chargeSums(QStringLiteral("D.")));
}

// What a statement and the statement rows agree on: the rows of each section, the realised
// totals as the statement writes them, the charges' total.
struct Agreement {
    qint64 realised = 0, stock = 0, suspense = 0;
    Decimal8 jobbing, shortTerm, longTerm, charges;
    bool operator==(const Agreement&) const = default;
    void add(const Agreement& a)
    {
        realised += a.realised, stock += a.stock, suspense += a.suspense;
        jobbing += a.jobbing, shortTerm += a.shortTerm, longTerm += a.longTerm, charges += a.charges;
    }
    QString text() const
    {
        return QStringLiteral("%1 realised, %2 stock, %3 suspense rows; jobbing %4, short %5, long %6, charges %7")
            .arg(realised)
            .arg(stock)
            .arg(suspense)
            .arg(jobbing.toText(2), shortTerm.toText(2), longTerm.toText(2), charges.toText(2));
    }
};

Agreement ofSheet(const gains::StatementSheet& sheet)
{
    Agreement a;
    for (int r = sheet.fixedRows; r < sheet.rowCount(); ++r) {
        const QColor& bg = sheet.cell(r, 1).background;
        if (bg == gains::colour::kCyan) {
            ++a.realised;
            a.jobbing += gains::readBack(sheet.text(r, 7));
            a.shortTerm += gains::readBack(sheet.text(r, 11));
            a.longTerm += gains::readBack(sheet.text(r, 15));
        } else if (bg == gains::colour::kLightYellow) {
            ++a.stock;
        } else if (bg == gains::colour::kLavender) {
            ++a.suspense;
        } else if (bg == gains::colour::kPeach) {
            a.charges += gains::readBack(sheet.text(r, 17));
        }
    }
    return a;
}

// The realised row's totals as the statement writes them (columns 3, 7 and 11 of the fifteen values).
void addRealised(Agreement& a, const Row& r, int first)
{
    ++a.realised;
    a.jobbing += gains::readBack(gains::fixedText(r.num(first + 3)));
    a.shortTerm += gains::readBack(gains::fixedText(r.num(first + 7)));
    a.longTerm += gains::readBack(gains::plainText(r.num(first + 11)));
}

Decimal8 chargesOf(const Row& r, int first)
{
    Decimal8 total;
    for (int i = 1; i < 17; ++i) total += Decimal8::fromDouble(r.num(first + i));
    return Decimal8::fromText(gains::fixedText(total));
}

}  // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption statements{QStringLiteral("statements"), QStringLiteral("Clients whose statement is timed one by one."),
                                        QStringLiteral("K"), QStringLiteral("20")};
    const QCommandLineOption branchOption{QStringLiteral("branch"),
                                          QStringLiteral("Branch exported (default: the one with the most funded clients)."),
                                          QStringLiteral("CODE")};
    return runDemoBench(
        argc, argv, QStringLiteral("The capital gain statement of a client and of a branch's clients against hand-written queries."),
        {statements, branchOption}, [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
            auto made = openDemo(ci, p, o.demo);
            addFundedTrades(*made);
            DemoSession bench(ci);
            Session& s = bench.session;
            Db& db = s.db();
            gains::FifoRunOptions run;
            run.from = db.first(QStringLiteral("SELECT MIN(TRN_DATE) FROM SYSADM.TRNMAST_SUMM WHERE FUND_FLAG = 'Y'"))->date(0);
            run.to = demoAsOn(db, p, o.demo);
            run.rate = gains::FifoRate::Market;
            qint64 work = 0;
            const double flag = seconds([&] { work = gains::runFifo(s, run).rows; });
            const QString from = run.from.toString(QStringLiteral("dd-MM-yyyy")), to = run.to.toString(QStringLiteral("dd-MM-yyyy"));
            const gains::LongGridInput input = gains::gridShowInput(s, QString(), from, to, run.rate);
            out(QStringLiteral("%1: capital gain statements of %2 to %3 over %4 work rows (Flag Upd %5 s), rate settlements %6 and %7")
                    .arg(engineName(ci.engine), from, to)
                    .arg(work)
                    .arg(flag, 0, 'f', 3)
                    .arg(input.nseSettlement.isEmpty() ? QStringLiteral("none") : input.nseSettlement,
                         input.bseSettlement.isEmpty() ? QStringLiteral("none") : input.bseSettlement));
            gains::LongGridOptions base;
            base.from = from;
            base.to = to;
            base.nseSettlement = input.nseSettlement;
            base.bseSettlement = input.bseSettlement;
            const Binds period{{QStringLiteral("DFROM"), run.from}, {QStringLiteral("DTO"), run.to}};
            const auto withClient = [](Binds b, const QString& client) {
                b.push_back({QStringLiteral("CLIENT"), client});
                return b;
            };
            const Binds rates{{QStringLiteral("NSE"), input.nseSettlement.trimmed()}, {QStringLiteral("BSE"), input.bseSettlement.trimmed()}};
            int status = 0;

            // One client's statement, for the clients with the most work rows.
            QStringList clients;
            for (const Row& r : db.rows(QStringLiteral("SELECT TRN_CLIENTCD FROM LONGTERMTEMP_M GROUP BY TRN_CLIENTCD"
                                                       " ORDER BY COUNT(*) DESC, TRN_CLIENTCD LIMIT :N"),
                                        {{QStringLiteral("N"), qint64(std::max(1, p.value(statements).toInt()))}}))
                clients << r.text(0);
            const Sections sql = clientSections();
            const auto handClient = [&](const QString& c, Agreement* a) {
                const Binds one = withClient({}, c);
                Binds stockBinds = withClient(rates, c);
                for (Result r = db.query(sql.realised, one); r.next();)
                    if (a) addRealised(*a, r.row(), 2);
                for (Result r = db.query(sql.stock, stockBinds); r.next();)
                    if (a) ++a->stock;
                for (Result r = db.query(sql.suspense, one); r.next();)
                    if (a) ++a->suspense;
                for (Result r = db.query(sql.charges, withClient(period, c)); r.next();)
                    if (a) a->charges += chargesOf(r.row(), 0);
            };
            const auto oursClient = [&](const QString& c) {
                gains::LongGridOptions opt = base;
                opt.client = c;
                return gains::defaultStatement(s, opt);
            };
            Agreement mine, theirs;
            for (const QString& c : clients) {
                mine.add(ofSheet(oursClient(c)));
                handClient(c, &theirs);
            }
            if (mine.realised == 0 || !(mine == theirs)) {
                out(QStringLiteral("The statements (%1) and the section queries (%2) differ.").arg(mine.text(), theirs.text()));
                return 1;
            }
            out(QStringLiteral("  %1 clients' statements, the same as their section queries: %2").arg(clients.size()).arg(mine.text()));
            out(QStringLiteral("  yardstick: its four section queries, hand-written, for the same clients one after the other"));
            if (!compareToYardstick("Client statement", 1.5, o.runs(p), [&] { for (const QString& c : clients) oursClient(c); }, [] {},
                                    [&] { for (const QString& c : clients) handClient(c, nullptr); }))
                status = 1;

            // The branch export.
            QString branch = p.value(branchOption);
            if (branch.isEmpty())
                branch = db.first(QStringLiteral("SELECT NVL(P.BRANCHIND, 'HO') FROM SYSADM.PARTYMST P WHERE P.GROUPCODE = 'Sundry Debtors/Creditors'"
                                                 " AND P.PAR_CODE IN (SELECT TRN_CLIENTCD FROM LONGTERMTEMP_M) GROUP BY NVL(P.BRANCHIND, 'HO')"
                                                 " ORDER BY COUNT(*) DESC, 1 LIMIT 1"))
                             ->text(0);
            Binds branchBinds = rates;
            branchBinds.push_back({QStringLiteral("BRANCH"), branch});
            branchBinds.insert(branchBinds.end(), period.begin(), period.end());
            const QString allRows = branchRows();
            qint64 exported = 0;
            const auto oursBranch = [&](Agreement* a) {
                const QStringList members = gains::branchClients(s, branch);
                gains::runFifo(s, run);
                exported = 0;
                gains::eachStatement(s, base, members, [&](const QString&, const gains::StatementSheet& sheet) {
                    ++exported;
                    if (a) a->add(ofSheet(sheet));
                });
            };
            const auto handBranch = [&](Agreement* a) {
                gains::runFifo(s, run);
                for (Result r = db.query(allRows, branchBinds); r.next();) {
                    if (!a) continue;
                    const Row& row = r.row();
                    const QString k = row.text(0);
                    if (k == QLatin1String("R")) addRealised(*a, row, 4);
                    else if (k == QLatin1String("S")) ++a->stock;
                    else if (k == QLatin1String("U")) ++a->suspense;
                    else a->charges += chargesOf(row, 4);
                }
            };
            Agreement branchMine, branchTheirs;
            oursBranch(&branchMine);
            handBranch(&branchTheirs);
            if (exported == 0 || !(branchMine == branchTheirs)) {
                out(QStringLiteral("The branch %1's statements (%2) and its statement rows (%3) differ.")
                        .arg(branch, branchMine.text(), branchTheirs.text()));
                return 1;
            }
            out(QStringLiteral("  branch %1: %2 clients' statements, the same as the statement rows: %3 (workbooks not written)")
                    .arg(branch)
                    .arg(exported)
                    .arg(branchMine.text()));
            out(QStringLiteral("  yardstick: one matching run and one hand-written query of all the branch clients' statement"
                               " rows"));
            if (!compareToYardstick("Branch export", 2, o.runs(p), [&] { oursBranch(nullptr); }, [] {}, [&] { handBranch(nullptr); }))
                status = 1;
            return status && o.limit(p) > 0 ? 1 : 0;
        });
}
