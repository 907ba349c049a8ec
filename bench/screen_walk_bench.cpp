// bench_screen_walk: what a user waits for on each screen. The demo firm (made when the data
// source holds no client, with its sample files in --data) is opened on the program's main
// window, the administrator logs in, and every entry of the walk's table (tests/walk) opens
// from its menu action and has its buttons pressed in the walk's order on the screen's
// defaults, every question answered Yes and every report window closed, as the walk does.
// Each opening and each press is timed from the click until the events it posted have run
// (query, grid fill, files written), the median of --repeat walks, and printed as
//   press <key> <n> <kind> <button>: <s> s, <rows> rows[, progress][, message]; entry "<caption>"[; service <bench> "<measure>"]
// (n 0 is the opening; "progress": the press showed progress; "message": it ended with a
// message; "service": the benchmark of the same run, whose seconds scripts/bench-full puts
// beside it). Then the presses over --target seconds, slowest first. With --check the exit
// status is 1 when a press is over its target, or when a press over a second showed no
// progress or ended without a message.
//
//   bench_screen_walk (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                     [--clients 200000] [--ledger-rows 20000000] [--data DIR] [--only KEY,...]
//                     [--repeat 3] [--target 1] [--check]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <map>

#include "DemoSource.h"
#include "WalkDrive.h"
#include "WalkSteps.h"
#include "app/ProgramScreens.h"
#include "core/import/ImportSamples.h"
#include "core/schema/OwnTable.h"
#include "core/shell/MenuRegistry.h"
#include "core/shell/MenuTree.h"
#include "demo/DemoCommodity.h"
#include "demo/DemoFirm.h"
#include "demo/DemoUsers.h"
#include "platform/db/Names.h"
#include "support/TopWindows.h"

using namespace tamvex;
using namespace tamvex::bench;
using test::Kind;
using test::Step;

namespace {

// The demo firm's day: the screens' defaults follow it, so a kept firm is walked as it was made.
const QDate kFirmToday(2026, 12, 30);

// The press of an entry that runs what a service benchmark times: the entry, the press's
// number among that entry's presses of its kind (from 1), the benchmark and its measure.
struct ServiceMeasure {
    const char* key;
    Kind kind;
    int nth;
    const char* bench;
    const char* measure;
};

const ServiceMeasure kServices[] = {
    {"finsec", Kind::Show, 1, "bench_funds_securities", "Show NSE"},
    {"finbank", Kind::Show, 1, "bench_fin_bank", "Show 14022022"},
    {"comb_rep", Kind::Show, 1, "bench_turnover", "vertical report, Client Wise over a year, into the grid"},
    {"fin_l", Kind::Show, 1, "bench_fin_ledger", "statement"},
    {"Non_active", Kind::Show, 1, "bench_non_active", "non-active list"},
    {"hold_dif", Kind::Show, 1, "bench_holding_difference", "holding difference"},
    {"fifo_new", Kind::Show, 1, "bench_fifo_show", "Show"},
    {"cl_eod", Kind::Show, 1, "bench_client_eod", "Show"},
    {"bal_rep", Kind::Post, 1, "bench_balance_report", "Calc"},
    {"pl_ent", Kind::Show, 1, "bench_pledge_entry", "pledge entry Show (three tabs)"},
    {"frmbulktrf", Kind::Show, 1, "bench_transfers_bulk", "Bulk transfer Show"},
    {"pmla_report", Kind::Show, 1, "bench_pmla", "Report1"},
    {"sh_alo", Kind::Post, 1, "bench_share_allocation", "Allocate"},
    {"liq_post", Kind::Show, 1, "bench_liquidbees", "LiquidBees Show (accrual)"},
    {"stamp_post", Kind::Post, 1, "bench_stamp_duty", "stamp posting"},
    {"mtf_p", Kind::Post, 1, "bench_mtf_posting", "MTF posting"},
    {"m_Fund_DisClose", Kind::Post, 1, "bench_funding_disclosure", "funding disclosure Calculate"},
    {"SECREG", Kind::Show, 2, "bench_security_register", "register, Capital, Posting Date"},
    {"up_st", Kind::Show, 1, "bench_updown", "Up_Down Show"},
    {"pl_rep", Kind::Show, 1, "bench_derivatives_pl", "P&L grid"},
    {"tm_stock", Kind::Show, 1, "bench_tm_stock", "valuation against one statement"},
    {"fin_ros", Kind::Export, 1, "bench_statements", "run"},
    {"t5_debit_calc", Kind::Post, 1, "bench_t5_range", "T5 Calc of the dates"},
    {"peak_pen", Kind::Show, 1, "bench_peak_penalty", "penalty calculation"},
    {"benetoclient", Kind::Show, 1, "bench_transfers", "transfer Show (unfiltered)"},
    {"dep_exp", Kind::Show, 1, "bench_zarvo_deposit", "deposit Show"},
};

const ServiceMeasure* serviceOf(const char* key, Kind kind, int nth)
{
    for (const ServiceMeasure& s : kServices)
        if (qstrcmp(s.key, key) == 0 && s.kind == kind && s.nth == nth) return &s;
    return nullptr;
}

// One press of one walk.
struct Timed {
    double seconds = 0;
    qint64 rows = 0;
    bool progress = false;
    bool message = false;
};

// A press of the walk's table, with its times over the walks.
struct PressTimes {
    QString key, caption, kind, button;
    int number = 0;  // 0: the opening
    const ServiceMeasure* service = nullptr;
    std::vector<Timed> runs;
    double median() const
    {
        std::vector<double> s;
        for (const Timed& t : runs) s.push_back(t.seconds);
        return bench::median(s);
    }
    const Timed& last() const { return runs.back(); }
};

// The walk's answers and pickers, with the events a progress step lets in as the program's
// own Ui lets them in (its cost is part of what the user waits for).
class WalkUi : public ScriptedUi {
protected:
    void progressShown(qint64 done) override
    {
        ScriptedUi::progressShown(done);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
};

// The demo's users made again: a kept firm's passwords were shown once, when it was made.
void logInAdministrator(Db& db, Session& session, Main& main)
{
    for (const QString& owner : {QStringLiteral("SYSADM"), demoCommodityOwner()})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE UPPER(USERID) IN ('ADMIN', 'CLERK', 'COMADMIN')").arg(qualified(owner, QStringLiteral("USERFILE"))));
    const std::vector<DemoUser> users = createDemoUsers(db, QStringLiteral("SYSADM"));
    main.show();
    test::logInOn(main, users[0].userId, users[0].password);
    if (!session.gIsAdmin) throw DbError(QStringLiteral("The administrator could not log in"));
}

}  // namespace

int main(int argc, char** argv)
{
    freezeOwnTableRegistry();
    // Offscreen on a workstation's screen, as the walk has it; the platform's notes on what
    // it cannot do (raise a window) are no output of the walk.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TAMVEX_WALK_SCREEN);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text.startsWith(QLatin1String("This plugin does not support"))) return;
        std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, text).toLocal8Bit().constData());
    });
    const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("Data folder of the firm's sample files (kept with a kept source)."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption only(QStringLiteral("only"), QStringLiteral("Walk only these menu entries."), QStringLiteral("KEY,..."));
    const QCommandLineOption target(QStringLiteral("target"), QStringLiteral("Seconds a press may take."), QStringLiteral("S"),
                                    QStringLiteral("1"));
    const QCommandLineOption check(QStringLiteral("check"), QStringLiteral("Fail when a press misses its target."));
    const QString what = QStringLiteral("Times every menu entry's presses through its screen on the demo firm.");
    QTemporaryDir dataTemp;
    // The data folder is read when the samples folder is named: set before the firm is made.
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--data") == 0) qputenv("TAMVEX_DATA_DIR", QDir(QString::fromLocal8Bit(argv[i + 1])).absolutePath().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("TAMVEX_DATA_DIR")) qputenv("TAMVEX_DATA_DIR", dataTemp.path().toLocal8Bit());
    return runDemoBench<QApplication>(argc, argv, what, {data, only, target, check}, [&](const QCommandLineParser& p, const DemoBenchOptions& o,
                                                                                    const ConnectInfo& ci) {
        QDir().mkpath(qEnvironmentVariable("TAMVEX_DATA_DIR"));
        auto db = Db::open(ci);
        if (ci.engine == Engine::Postgres) installPostgresFunctions(*db);
        const bool filled = Catalog(*db).tableExists(QStringLiteral("SYSADM"), QStringLiteral("PARTYMST")) &&
                            db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong() > 0;
        QTemporaryDir dir;
        Settings settings(dir.filePath(QStringLiteral("tamvex.ini")));
        settings.setValue(QStringLiteral("Paths/ProgramFolder"), dir.filePath(QStringLiteral("program")));
        if (!filled) {
            DemoOptions demo;
            demo.clients = p.value(o.demo.clients).toInt();
            demo.ledgerRows = p.value(o.demo.rows).toLongLong();
            demo.today = kFirmToday;
            demo.progress = [](const QString& line) { out(QStringLiteral("  ") + line); };
            out(QStringLiteral("Creating demo data: %1 clients, %2 ledger rows, and the demo firm's runs").arg(demo.clients).arg(demo.ledgerRows));
            const double s = seconds([&] { createDemoFirm(*db, ci, demo, kit::importSamplesFolder(settings, QString())); });
            out(QStringLiteral("  done in %1 s").arg(s, 0, 'f', 1));
        }

        WalkUi ui;
        Session session(ui, settings);
        session.setToday(kFirmToday);
        session.con1 = watchSlowStatements(Db::open(ci));
        MenuRegistry registry;
        registerCoreScreens(registry);
        registerProgramScreens(registry);
        Main main(session, registry);
        logInAdministrator(*db, session, main);

        QStringList chosen;
        if (p.isSet(only)) chosen = p.value(only).split(QLatin1Char(','), Qt::SkipEmptyParts);
        std::vector<const Step*> steps;
        for (const Step& step : test::walk())
            if (!step.skip && (chosen.isEmpty() || chosen.contains(QLatin1String(step.key)))) steps.push_back(&step);
        std::vector<PressTimes> presses;
        std::map<std::pair<QString, int>, size_t> index;
        const auto timesOf = [&](const Step& step, int number, const char* kind, const char* button, const ServiceMeasure* service) -> PressTimes& {
            const auto k = std::make_pair(QString::fromLatin1(step.key), number);
            if (auto it = index.find(k); it != index.end()) return presses[it->second];
            index[k] = presses.size();
            const MenuEntry* entry = findMenuEntry(QString::fromLatin1(step.key));
            presses.push_back({k.first, entry ? entry->text() : QString(), QString::fromLatin1(kind), QString::fromLatin1(button), number, service, {}});
            return presses.back();
        };

        const int runs = o.runs(p);
        const double limit = p.value(target).toDouble();
        for (int run = 0; run < runs; ++run) {
            for (const Step* step : steps) {
                ui.clearShown();
                const int startsBefore = ui.progressStarts;
                QElapsedTimer clock;
                clock.start();
                const QPointer<QWidget> screen = test::openFromMenu(main, QString::fromLatin1(step->key));
                Timed opened{double(clock.nsecsElapsed()) / 1e9, screen ? test::gridRows(screen) : 0, ui.progressStarts > startsBefore,
                             !ui.messages.empty()};
                timesOf(*step, 0, "Open", "-", nullptr).runs.push_back(opened);
                std::map<Kind, int> ofKind;
                int number = 0;
                for (const test::Press& press : step->presses) {
                    ++number;
                    const int nth = ++ofKind[press.kind];
                    if (!screen || !screen->isVisible()) break;
                    ui.clearShown();
                    ui.unexpected.clear();
                    const int progressBefore = ui.progressStarts;
                    clock.restart();
                    test::pressAnswering(screen, press.button, ui);
                    Timed t{double(clock.nsecsElapsed()) / 1e9, screen ? test::gridRows(screen) : 0, ui.progressStarts > progressBefore,
                            !ui.messages.empty()};
                    timesOf(*step, number, test::kindName(press.kind), press.button, serviceOf(step->key, press.kind, nth)).runs.push_back(t);
                    // A slow press is told as it ends, so a long walk shows where it is.
                    if (t.seconds > limit) out(QStringLiteral("  run %1: %2 %3 %4 took %5 s").arg(run + 1).arg(QLatin1String(step->key)).arg(number).arg(QLatin1String(press.button)).arg(t.seconds, 0, 'f', 1));
                }
                test::closeWindowsBut(&main);
                test::settle();
            }
        }

        bool missed = false;
        std::vector<const PressTimes*> slow;
        for (const PressTimes& t : presses) {
            const double s = t.median();
            QString line = QStringLiteral("press %1 %2 %3 %4: %5 s, %6 rows").arg(t.key).arg(t.number).arg(t.kind, t.button).arg(s, 0, 'f', 3).arg(t.last().rows);
            if (t.last().progress) line += QStringLiteral(", progress");
            if (t.last().message) line += QStringLiteral(", message");
            line += QStringLiteral("; entry \"%1\"").arg(t.caption);
            if (t.service) line += QStringLiteral("; service %1 \"%2\"").arg(QLatin1String(t.service->bench), QLatin1String(t.service->measure));
            out(line);
            if (s > limit) slow.push_back(&t);
            if (s > 1 && t.number > 0 && (!t.last().progress || !t.last().message)) missed = true;
        }
        std::sort(slow.begin(), slow.end(), [](const PressTimes* a, const PressTimes* b) { return a->median() > b->median(); });
        out(QStringLiteral("%1 presses of %2 entries walked %3 times; %4 over %5 s").arg(presses.size()).arg(steps.size()).arg(runs).arg(slow.size()).arg(limit));
        for (const PressTimes* t : slow)
            out(QStringLiteral("  %1 s  %2 (%3) %4 %5").arg(t->median(), 7, 'f', 3).arg(t->caption, t->key, t->kind, t->button));
        test::closeWindowsBut(nullptr);
        test::settle();
        return (p.isSet(check) && (missed || !slow.empty())) ? 1 : 0;
    });
}
