// bench_funds_securities: times the weekly funds-and-securities balance for one as-on date
// and prints each part as a ratio to a hand-written statement measured in the same run:
//   SEC                the securities of the date, against the date's rows deleted and one
//                      INSERT ... SELECT of its first two feeds (holdings and deposits, valued
//                      at the rate date) into an indexed copy of SECURITY_FUND, committed
//   Show NSE           the whole NSE "Show", against the same write and one statement that
//                      reads the date's balance rows and the securities rows written
//   Update Maincode    a run on a ledger already mapped, against one indexed lookup of
//                      the rows of the margin and collateral codes
// and the seconds of a grid fill and upload CSV of --grid-rows rows (target 10 s).
//
//   bench_funds_securities (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                          [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd]
//                          [--grid-rows 200000] [--repeat 3] [--check]
//
// The demo data is created when the data source's client master is empty; the per-date
// balances of the as-on date are built first (not timed) and, on a date past the last
// posting, removed at the end. With --check the exit status is 1 when a target (3, 3, 2
// and 10 s) is missed.
#include <optional>

#include <QApplication>
#include <QTemporaryDir>

#include "DemoSource.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Ddl.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ScriptedUi.h"
#include "supervision/BalanceOptions.h"
#include "supervision/balances/Drcrcode.h"
#include "supervision/balances/DrcrcodeMargin.h"
#include "supervision/balances/DrcrcodeReal.h"
#include "supervision/TableCreate.h"
#include "weekly/funds_securities/balance/BalanceDates.h"
#include "weekly/funds_securities/balance/BalanceShow.h"
#include "weekly/funds_securities/FundsTables.h"
#include "weekly/funds_securities/Maincode.h"
#include "weekly/funds_securities/balance/SecuritiesBalance.h"
#include "weekly/funds_securities/sheets/SheetView.h"
#include "weekly/funds_securities/upload/UploadFiles.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

// D1 and D2 written by hand into a copy of SECURITY_FUND (its layout and date index): the
// date's rows deleted, then holdings and deposits per client and scrip, valued.
const char* const kSecYardstick =
    "INSERT INTO SYSADM.WK_BENCH_SEC (WDATE, CODE, ISINCODE, PLEDGEABLE, STOCK, RATE, STOCKVAL, SH_CODE, SH_NAME, VALUE2)"
    " SELECT :D, G.CODE, S.ISINCODE, 'N', ROUND(G.STOCK, 2), ROUND(NVL(R.CLOS, NVL(C.CLG_RATE, 0)), 2),"
    " ROUND(G.STOCK * NVL(R.CLOS, NVL(C.CLG_RATE, 0)), 2), S.SH_CODE, S.SH_NAME,"
    " ROUND(G.STOCK * NVL(R.RATE_VAR, C.RATE_VAR) / 100.0 * NVL(R.CLOS, NVL(C.CLG_RATE, 0)), 2)"
    " FROM (SELECT NVL(D.MAINCODE, D.CLIENTCD) AS CODE, D.SCRIPCD, SUM(NVL(D.CREDIT, 0) - NVL(D.DEBIT, 0)) AS STOCK"
    " FROM SYSADM.DEMATLGR D WHERE D.TRXTYPE = 'C' AND D.DDATE <= :D GROUP BY NVL(D.MAINCODE, D.CLIENTCD), D.SCRIPCD) G"
    " JOIN SYSADM.SHAREMST S ON S.SH_CODE = G.SCRIPCD JOIN SYSADM.PARTYMST P ON P.PAR_CODE = G.CODE"
    " LEFT JOIN SYSADM.RATEFILE R ON R.RATE_CODE = S.SH_CODE AND R.RDATE = :RD"
    " LEFT JOIN SYSADM.CLGRATE C ON C.CLG_SCRIPCD = S.SH_CODE AND C.CDATE = :RD"
    " WHERE P.GROUPCODE = 'Sundry Debtors/Creditors' AND G.STOCK <> 0"
    " UNION ALL"
    " SELECT :D, G.CODE, S.ISINCODE, 'Y', ROUND(G.STOCK, 2), ROUND(NVL(R.CLOS, NVL(C.CLG_RATE, 0)), 2),"
    " ROUND(G.STOCK * NVL(R.CLOS, NVL(C.CLG_RATE, 0)), 2), S.SH_CODE, S.SH_NAME,"
    " ROUND(G.STOCK * NVL(R.RATE_VAR, C.RATE_VAR) / 100.0 * NVL(R.CLOS, NVL(C.CLG_RATE, 0)), 2)"
    " FROM (SELECT NVL(D.MAINCODE, D.CLIENTCD) AS CODE, D.SCRIPCD, SUM(NVL(D.DQTYCREDIT, 0) - NVL(D.DQTYDEBIT, 0)) AS STOCK"
    " FROM SYSADM.SECURITYDEPOSIT D WHERE D.TRXDATE <= :D GROUP BY NVL(D.MAINCODE, D.CLIENTCD), D.SCRIPCD) G"
    " JOIN SYSADM.SHAREMST S ON S.SH_CODE = G.SCRIPCD JOIN SYSADM.PARTYMST P ON P.PAR_CODE = G.CODE"
    " LEFT JOIN SYSADM.RATEFILE R ON R.RATE_CODE = S.SH_CODE AND R.RDATE = :RD"
    " LEFT JOIN SYSADM.CLGRATE C ON C.CLG_SCRIPCD = S.SH_CODE AND C.CDATE = :RD"
    " WHERE P.GROUPCODE = 'Sundry Debtors/Creditors' AND G.STOCK <> 0";

// The balance rows of the date and the securities rows just written, per client.
const char* const kShowYardstick =
    "SELECT P.PAR_CODE, P.PAR_NAME, P.ITAXNO, P.EMAILNO, P.MOBILENOS, B.NSEBAL, B.BAL, F.ISIN, F.QTY, F.VALUE"
    " FROM SYSADM.PARTYMST P"
    " LEFT JOIN (SELECT CODE, SUM(NSEBAL) AS NSEBAL, SUM(BAL) AS BAL FROM SYSADM.DRCRCODE WHERE WDATE = :D GROUP BY CODE) B"
    " ON B.CODE = P.PAR_CODE"
    " LEFT JOIN (SELECT CODE, COUNT(DISTINCT ISINCODE) AS ISIN, SUM(STOCK) AS QTY, SUM(STOCKVAL) AS VALUE"
    " FROM SYSADM.WK_BENCH_SEC WHERE WDATE = :D GROUP BY CODE) F ON F.CODE = P.PAR_CODE"
    " WHERE B.CODE IS NOT NULL OR F.CODE IS NOT NULL ORDER BY P.PAR_CODE";

// The rows of the margin and collateral codes, by the ledgers' client index.
const char* const kMaincodeYardstick =
    "SELECT (SELECT COUNT(*) FROM SYSADM.DEMATLGR WHERE CLIENTCD IN (%1)), (SELECT COUNT(*) FROM SYSADM.SECURITYDEPOSIT"
    " WHERE CLIENTCD IN (%1))";
const char* const kAccountCodes =
    "SELECT MGNCODE FROM SYSADM.PARTYMST WHERE MGNCODE IS NOT NULL UNION SELECT COLLCODE FROM SYSADM.PARTYMST"
    " WHERE COLLCODE IS NOT NULL";

// Prints one line per part: its seconds, the statement's seconds, their ratio and its target.
class RatioTable {
public:
    explicit RatioTable(const QString& first) { out(row(first, QStringLiteral("seconds"), QStringLiteral("statement"), QStringLiteral("ratio"))); }
    // Runs each `runs` times, alternating; the medians count.
    void add(const QString& name, const std::function<void()>& own, const std::function<void()>& base, int runs, double target,
             bool checking)
    {
        std::vector<double> a, b;
        for (int i = 0; i < runs; ++i) {
            b.push_back(seconds(base));
            a.push_back(seconds(own));
        }
        const double ratio = median(a) / std::max(median(b), 1e-6);
        if (checking && ratio > target) over_ = true;
        out(row(name, QString::number(median(a), 'f', 3), QString::number(median(b), 'f', 3), QString::number(ratio, 'f', 2))
            + QStringLiteral(" (target %1)").arg(target));
    }
    bool over() const { return over_; }

private:
    static QString row(const QString& a, const QString& b, const QString& c, const QString& d)
    {
        return QStringLiteral("%1 %2 %3 %4").arg(a, -28).arg(b, 9).arg(c, 10).arg(d, 7);
    }
    bool over_ = false;
};

qint64 readAll(Db& db, const QString& sql, const Binds& binds)
{
    Result r = db.query(sql, binds);
    qint64 n = 0;
    while (r.next()) ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QCommandLineOption gridRows(QStringLiteral("grid-rows"), QStringLiteral("Rows of the grid fill and upload file."),
                                      QStringLiteral("N"), QStringLiteral("200000"));
    const QCommandLineOption check(QStringLiteral("check"), QStringLiteral("Fail when a target is missed."));
    const QString what = QStringLiteral("Times the weekly funds-and-securities balance against hand-written statements.");
    return runDemoBench<QApplication>(argc, argv, what, {gridRows, check}, [&](const QCommandLineParser& p, const DemoBenchOptions& o,
                                                                               const ConnectInfo& ci) {
        auto db = openDemo(ci, p, o.demo);

        DemoSession bench(ci);
        Session& session = bench.session;
        ScriptedUi& ui = bench.ui;
        const QTemporaryDir& dir = bench.dir;
        bench.settings.setValue(QStringLiteral("Paths/ProgramFolder"), dir.filePath(QStringLiteral("program")));
        session.gMgnFin = QStringLiteral("N");
        TABLECREATE(session);
        fundsec::ensureFundsSecuritiesSchema(session);
        const fundsec::FundsParameters parameters = fundsec::loadFundsParameters(session);

        QDate asOn = p.isSet(o.demo.date) ? QDate::fromString(p.value(o.demo.date), Qt::ISODate) : session.gFinYearToDate;
        while (!p.isSet(o.demo.date) && asOn.dayOfWeek() != Qt::Friday) asOn = asOn.addDays(-1);
        BalanceOptions balances;
        balances.asOnDate = balances.marginDate = asOn;

        // The date's balance and securities rows are the bench's own when the date is past the
        // last posting: removed before (an earlier run's) and at the end, even on failure.
        const auto removeDate = [&] {
            const QDate lastPosting = db->first(QStringLiteral("SELECT MAX(WDATE) FROM SYSADM.PARTYTRN"))->date(0);
            if (!lastPosting.isValid() || asOn <= lastPosting) return;
            Db& con = session.db();
            Transaction tx(con);
            for (const char* t : {"DRCRCODE", "DRCRCODE_REAL", "DRCRCODE_MARGIN", "DRCRCODE_REAL_MARGIN", fundsec::kSecurityFund.name})
                con.exec(QStringLiteral("DELETE FROM %1 WHERE WDATE = :D").arg(session.table(QLatin1String(t))),
                         {{QStringLiteral("D"), asOn}});
            tx.commit();
        };
        removeDate();
        const AtEnd removed{removeDate};
        out(QStringLiteral("%1: %2 accounts, %3 ledger rows, %4 securities ledger rows, %5 deposits, as on %6")
                .arg(engineName(ci.engine))
                .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong())
                .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYTRN")).toLongLong())
                .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.DEMATLGR")).toLongLong())
                .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.SECURITYDEPOSIT")).toLongLong())
                .arg(asOn.toString(Qt::ISODate)));
        // The four balance tables "Calc Data" builds for the date, as the Show asks of them.
        out(QStringLiteral("  client balances of the date built in %1 s").arg(seconds([&] {
            DRCRCODE(session, balances);
            DRCRCODE_REAL(session, balances);
            DRCRCODE_MARGIN(session, balances);
            DRCRCODE_REAL_MARGIN(session, balances);
        }), 0, 'f', 1));

        fundsec::BalanceRequest request;
        request.exchange = QStringLiteral("NSE");
        request.asOn = asOn;
        request.asOnText = asOn.toString(QStringLiteral("dd-MM-yyyy"));
        request.rateDate = fundsec::rateDateFor(session, asOn);
        request.periodStart = fundsec::periodStartFor(asOn);
        const Binds dates{{QStringLiteral("D"), asOn}, {QStringLiteral("RD"), request.rateDate}};
        Db& con = session.db();
        const QString owner = QStringLiteral("SYSADM"), copy = QStringLiteral("WK_BENCH_SEC");
        ddl::dropTable(con, owner, copy);
        ddl::createTable(con, owner, copy, QLatin1String(fundsec::kSecurityFund.layout));
        ddl::createIndex(con, owner, QStringLiteral("WK_BENCH_SEC_IX1"), copy, {QStringLiteral("WDATE"), QStringLiteral("CODE")});
        const auto secYardstick = [&] {
            Transaction tx(con);
            con.exec(QStringLiteral("DELETE FROM SYSADM.WK_BENCH_SEC WHERE WDATE = :D"), {dates[0]});
            con.exec(QLatin1String(kSecYardstick), dates);
            tx.commit();
        };
        secYardstick();  // warm the cache
        fundsec::updateMaincode(session);  // the ledger mapped once, as a firm's would be

        const int runs = o.runs(p);
        const bool checking = p.isSet(check);
        out(QStringLiteral("  yardstick: SEC the date's rows deleted and one INSERT ... SELECT of its first two feeds (holdings and"
                           " deposits, valued at the rate date) into an indexed copy of its table, committed; Show NSE the"
                           " same write, then one statement reading the date's balance rows and the securities rows written;"
                           " Update Maincode one indexed lookup of the rows of the margin and collateral codes"));
        RatioTable table(QStringLiteral("part"));
        table.add(QStringLiteral("SEC"), [&] { fundsec::SEC(session, request); }, secYardstick, runs, 3, checking);
        std::optional<fundsec::BalanceResult> shown;
        table.add(
            QStringLiteral("Show NSE"), [&] { shown = fundsec::showBalance(session, parameters, request); },
            [&] {
                secYardstick();
                readAll(con, QLatin1String(kShowYardstick), {dates[0]});
            },
            runs, 3, checking);
        table.add(
            QStringLiteral("Update Maincode (mapped)"), [&] { fundsec::updateMaincode(session); },
            [&] { readAll(con, QString::fromLatin1(kMaincodeYardstick).arg(QLatin1String(kAccountCodes)), {}); }, runs, 2,
            checking);
        ddl::dropTable(con, owner, copy);
        if (!shown) {
            out(QStringLiteral("Show stopped: %1").arg(ui.messageTexts().join(QLatin1Char(' '))));
            return 1;
        }

        // Grid fill and upload file: the rows of the Show, repeated up to the size asked for.
        fundsec::GridSheet sheet = shown->sheet;
        const int wanted = p.value(gridRows).toInt();
        const int first = sheet.rowCount() - shown->clientRows;
        for (int i = 0; shown->clientRows > 0 && sheet.dataRows() < wanted; ++i)
            sheet.rows.push_back(sheet.rows[size_t(first + i % shown->clientRows)]);
        ReportGrid grid;
        const double fill = seconds([&] { fundsec::showGridSheet(grid, sheet); });
        const double file = seconds([&] { fundsec::writeGridCsv(sheet, dir.filePath(QStringLiteral("upload.csv"))); });
        out(QStringLiteral("grid fill of %1 rows %2 s, upload CSV %3 s (target 10 s together)")
                .arg(sheet.dataRows())
                .arg(fill, 0, 'f', 3)
                .arg(file, 0, 'f', 3));
        if (checking && (table.over() || fill + file > 10)) {
            out(QStringLiteral("A target was missed."));
            return 1;
        }
        return 0;
    });
}
