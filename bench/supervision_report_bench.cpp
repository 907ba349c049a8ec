// bench_supervision_report: times the supervision statement's heavy lists and masters at a
// chosen size and prints each against its yardstick:
//   mismatch     the mismatch report of the last 31 days (one reading of both ledgers)
//                against one hand-written INSERT ... SELECT of the same rows into MISMATCH_TB
//                after the range's delete, committed;
//   grouping     the bank grouping list of every client account shown in its grid (target
//                3 s), and a save of 100 changed rows (target 1 s);
//   drill-down   the creditors' list (every client with a credit balance) filled into the
//                drill-down window, against its query read alone;
//   range        "Calc && Save Data" over three days against three single-day chains of
//                "Calc Data", "Save Calc Data" and "Show Save Data".
//
//   bench_supervision_report (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                            [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd]
//                            [--repeat 3] [--skip PART ...]
//
// --skip (repeatable: mismatch, grouping, drill-down, range) leaves a measure out, e.g. the
// range of six Calcs when only the lists are wanted at full size.
#include <clocale>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QLineEdit>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "core/shell/rights/MenuRights.h"
#include "demo/DemoFirm.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/PlannerSettings.h"
#include "platform/db/PostgresSetup.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/ScriptedUi.h"
#include "supervision/BalanceOptions.h"
#include "supervision/balances/Drcrcode.h"
#include "supervision/balances/DrcrcodeReal.h"
#include "supervision/report/drilldown/DrillDown.h"
#include "supervision/report/drilldown/GroupDetail.h"
#include "supervision/report/lists/Mismatch.h"
#include "supervision/report/masters/AcHeadDetail.h"
#include "supervision/report/statement/SupervisionReportScreen.h"
#include "supervision/report/statement/SupervisionSettings.h"
#include "supervision/report/statement/TrialLines.h"

using namespace tamvex;
using bench::median;
using bench::out;
using bench::seconds;

namespace {

void line(const char* name, double own, double base, const QString& note)
{
    out(QStringLiteral("%1 %2 %3 %4  %5")
            .arg(QLatin1String(name), -24)
            .arg(own, 9, 'f', 3)
            .arg(base, 10, 'f', 3)
            .arg(base > 0 ? QString::number(own / std::max(base, 1e-6), 'f', 2) : QStringLiteral("-"), 7)
            .arg(note));
}

// Reads every row of a statement.
qint64 readAll(Db& db, const QString& sql, const Binds& binds = {})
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
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Times the supervision statement's lists and masters."));
    p.addHelpOption();
    const bench::SourceOptions source;
    const QCommandLineOption clients(QStringLiteral("clients"), QStringLiteral("Clients of new demo data."), QStringLiteral("N"),
                                     QStringLiteral("200000"));
    const QCommandLineOption rows(QStringLiteral("ledger-rows"), QStringLiteral("Ledger rows of new demo data."),
                                  QStringLiteral("M"), QStringLiteral("20000000"));
    const QCommandLineOption date(QStringLiteral("date"), QStringLiteral("As-on date (default: the last ledger date)."),
                                  QStringLiteral("yyyy-MM-dd"));
    const QCommandLineOption repeat(QStringLiteral("repeat"), QStringLiteral("Runs of each measure; the median counts."),
                                    QStringLiteral("K"), QStringLiteral("3"));
    const QCommandLineOption skip(QStringLiteral("skip"), QStringLiteral("Leave this measure out (repeatable)."),
                                  QStringLiteral("PART"));
    source.addTo(p);
    p.addOptions({clients, rows, date, repeat, skip});
    p.process(app);

    ConnectInfo ci;
    QTemporaryDir tempDir;
    bench::ScratchDatabase scratch;
    if (!bench::chooseSource(p, source, ci, tempDir, scratch)) return 2;

    try {
        {
            auto db = Db::open(ci);
            if (ci.engine == Engine::Postgres) installPostgresFunctions(*db);
            if (!Catalog(*db).tableExists(QStringLiteral("SYSADM"), QStringLiteral("PARTYMST"))) {
                DemoOptions demo;
                demo.clients = p.value(clients).toInt();
                demo.ledgerRows = p.value(rows).toLongLong();
                out(QStringLiteral("Creating demo data: %1 clients, %2 ledger rows").arg(demo.clients).arg(demo.ledgerRows));
                const double s = seconds([&] {
                    createDemoData(*db, demo);
                    gatherDemoStatistics(*db);
                });
                out(QStringLiteral("  done in %1 s").arg(s, 0, 'f', 1));
            }
        }
        QTemporaryDir dir;
        Settings settings(dir.filePath(QStringLiteral("tamvex.ini")));
        settings.setValue(QStringLiteral("Paths/ProgramFolder"), dir.filePath(QStringLiteral("program")));
        ScriptedUi ui;
        Session session(ui, settings);
        session.con1 = Db::open(ci);
        Db& db = session.db();
        session.gDbMode = QStringLiteral("CAP");
        session.gCompanyName = db.scalar(QStringLiteral("SELECT COMPANY FROM SYSADM.PARA")).toString();
        session.gUserId = QStringLiteral("ADMIN");
        session.gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
        session.gCurrDbUser = session.gComDbUser = QStringLiteral("SYSADM");
        supv::prepareSupervisionTables(session);
        const supv::SupervisionSettings options = supv::loadSupervisionSettings(session);
        session.gInclClosed = QStringLiteral("N");

        const QDate asOn = p.isSet(date) ? QDate::fromString(p.value(date), Qt::ISODate)
                                         : db.first(QStringLiteral("SELECT MAX(WDATE) FROM SYSADM.PARTYTRN"))->date(0);
        const int runs = std::max(1, p.value(repeat).toInt());
        const QStringList skipped = p.values(skip);
        out(QStringLiteral("%1: %2 accounts, %3 ledger rows, as on %4")
                .arg(engineName(ci.engine))
                .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong())
                .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYTRN")).toLongLong())
                .arg(asOn.toString(Qt::ISODate)));
        out(QStringLiteral("%1 %2 %3 %4").arg(QStringLiteral("measure"), -24).arg(QStringLiteral("seconds"), 9)
                .arg(QStringLiteral("yardstick"), 10).arg(QStringLiteral("ratio"), 7));

        // The mismatch report of 31 days against one hand-written statement that writes the same
        // rows into the same indexed table: the range's rows deleted, then one INSERT ... SELECT of
        // the bank accounts' vouchers of both ledgers (read once, in stored order) joined to the
        // days on which each is listed, committed.
        if (!skipped.contains(QLatin1String("mismatch"))) {
            const QDate from = asOn.addDays(-30);
            supv::computeMismatch(session, from, asOn, supv::MismatchSide::BankGroup);  // the table made, the cache warm
            const QString scan = QStringLiteral("SELECT T.PARTY_CD, T.WDATE, T.NARR, T.DEBIT, T.CREDIT, T.BILLNO, T.CHQNO, T.VALUE_DATE,"
                                                " T.REALDATE, T.ETAX_CLIENT FROM SYSADM.%1 T%2 WHERE T.TRN_TYPE = 'V' AND T.BILLNO LIKE 'B%'"
                                                " AND T.PARTY_CD IN (SELECT A.PAR_CODE FROM SYSADM.PARTYMST A"
                                                " WHERE A.GROUPLEVEL3 IN ('CLIENT', 'SETTLEMENT'))");
            const QString noIndex = dialect::fullScan(db.engine());
            Binds binds{{QStringLiteral("F"), from}, {QStringLiteral("T"), asOn}};
            QStringList days;
            for (int k = 0; from.addDays(k) <= asOn; ++k) {
                days << QStringLiteral("SELECT :D%1 AS DAY").arg(k);
                binds.push_back({QStringLiteral("D%1").arg(k), from.addDays(k)});
            }
            const QString write =
                QStringLiteral("WITH V AS MATERIALIZED (%1 UNION ALL %2) INSERT INTO SYSADM.MISMATCH_TB (TDATE, PARTY_CD, WDATE, NARR,"
                               " DEBIT, CREDIT, BILLNO, CHQNO, VALUE_DATE, REALDATE, CONTROLAC) SELECT D.DAY, V.PARTY_CD, V.WDATE,"
                               " V.NARR, V.DEBIT, V.CREDIT, V.BILLNO, V.CHQNO, V.VALUE_DATE, V.REALDATE, V.ETAX_CLIENT FROM V JOIN (%3) D"
                               " ON (V.WDATE > D.DAY AND V.REALDATE <= D.DAY) OR (V.WDATE <= D.DAY AND (V.REALDATE > D.DAY"
                               " OR V.REALDATE IS NULL))")
                    .arg(scan.arg(QStringLiteral("PARTYTRN"), noIndex), scan.arg(QStringLiteral("PARTYTRN_OPN"), noIndex),
                         days.join(QStringLiteral(" UNION ALL ")));
            std::vector<double> own, base;
            qint64 stored = 0, written = 0;
            for (int i = 0; i < runs; ++i) {
                base.push_back(seconds([&] {
                    Transaction tx(db);
                    db.exec(QStringLiteral("DELETE FROM SYSADM.MISMATCH_TB WHERE TDATE >= :F AND TDATE <= :T"),
                            {{QStringLiteral("F"), from}, {QStringLiteral("T"), asOn}});
                    written = execFullScan(db, write, binds);
                    tx.commit();
                }));
                own.push_back(seconds([&] { stored = supv::computeMismatch(session, from, asOn, supv::MismatchSide::BankGroup); }));
            }
            out(QStringLiteral("  yardstick: the range's rows of MISMATCH_TB deleted and %1 rows written back by one INSERT ... SELECT"
                               " of both ledgers' bank vouchers, committed")
                    .arg(written));
            line("mismatch, 31 days", median(own), median(base), QStringLiteral("%1 rows stored (target ratio 2)").arg(stored));
        }

        // The bank grouping list of every client account, and a save of 100 changed rows.
        if (!skipped.contains(QLatin1String("grouping"))) {
            AcHead_Detail screen(session);
            auto* level1 = screen.findChild<QComboBox*>(QStringLiteral("Combo3"));
            auto* grid = screen.findChild<EditGrid*>(QStringLiteral("fp"));
            const QString clients = QStringLiteral("Sundry Debtors/Creditors");
            const QString query = QStringLiteral("SELECT PAR_CODE, PAR_NAME, GROUPLEVEL3, GROUPLEVEL3_DESC, GRP3BSE_DESC, GRP3MCX_DESC,"
                                                 " GRP3NCDEX_DESC FROM SYSADM.PARTYMST WHERE GROUPLEVEL1 = :L");
            std::vector<double> own, base, save;
            for (int i = 0; i < runs; ++i) {
                base.push_back(seconds([&] { readAll(db, query, {{QStringLiteral("L"), clients}}); }));
                level1->setCurrentText(clients);
                own.push_back(seconds([&] { screen.Combo3_Click(); }));
                for (int r = 1; r <= 100 && r < grid->rows(); ++r)
                    grid->setCellText(r, 3, i % 2 ? QString() : QStringLiteral("CLIENT"));
                save.push_back(seconds([&] { screen.Command1_Click(); }));
            }
            // The accounts grouped by the runs go back to no group.
            for (int r = 1; r <= 100 && r < grid->rows(); ++r) grid->setCellText(r, 3, QString());
            screen.Command1_Click();
            ui.clearShown();
            line("grouping list", median(own), median(base), QStringLiteral("%1 accounts (target 3 s)").arg(grid->rows() - 2));
            line("grouping save of 100", median(save), 0, QStringLiteral("(target 1 s)"));
        }

        // The creditors' drill-down list.
        if (!skipped.contains(QLatin1String("drill-down"))) {
            BalanceOptions balance;
            balance.asOnDate = asOn;
            balance.marginDate = asOn;
            DRCRCODE(session, balance);
            supv::DrillInputs in;
            in.asOnDate = in.marginDate = asOn;
            in.clientPostingDate = options.clientPostingDate.isEmpty() ? QStringLiteral("Y") : options.clientPostingDate;
            const supv::DrillQuery q = supv::drillQuery(session, in, supv::DrillKind::Balances, QStringLiteral("CREDITOR"));
            Group_detail window(session);
            std::vector<double> own, base;
            qint64 listed = 0;
            for (int i = 0; i < runs; ++i) {
                base.push_back(seconds([&] { listed = readAll(db, q.sql, q.binds); }));
                own.push_back(seconds([&] { window.SHOWDATA(in, supv::DrillKind::Balances, QStringLiteral("CREDITOR")); }));
            }
            line("drill-down creditors", median(own), median(base), QStringLiteral("%1 rows").arg(listed));
        }

        // A range of three days against three single days.
        if (!skipped.contains(QLatin1String("range"))) {
            FRmTrialNet screen(session);
            auto* text1 = screen.findChild<QLineEdit*>(QStringLiteral("Text1"));
            const QDate first = asOn.addDays(-2);
            const double single = seconds([&] {
                for (QDate d = first; d <= asOn; d = d.addDays(1)) {
                    text1->setText(kit::dateText(d));
                    screen.Text1_LostFocus();
                    screen.Command5_Click();
                    screen.Command1_Click();
                    screen.Command2_Click();
                }
            });
            screen.findChild<QLineEdit*>(QStringLiteral("Text5"))->setText(kit::dateText(first));
            screen.findChild<QLineEdit*>(QStringLiteral("Text6"))->setText(kit::dateText(asOn));
            const double range = seconds([&] { screen.Command3_Click(); });
            line("range of 3 days", range, single, QStringLiteral("(one day's chain per day)"));
        }
        for (const Shown& m : ui.messages)
            if (m.title == QLatin1String("Error")) {
                out(QStringLiteral("Message: %1").arg(m.text));
                return 1;
            }
    } catch (const std::exception& e) {
        out(QStringLiteral("Error: %1").arg(QString::fromUtf8(e.what())));
        return 1;
    }
    return 0;
}
