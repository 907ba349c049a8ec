// A walk over every menu entry on the demo firm: each screen opened from its menu action
// after the administrator's login, its main actions pressed with the screen's defaults,
// every question answered Yes. Each press shows rows, writes a file, changes the data or
// says why it cannot; no error box, no success message over nothing, and a posting or an
// import pressed twice leaves the rows of the first.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <set>

#include "WalkChecks.h"
#include "WalkDrive.h"
#include "WalkFixture.h"
#include "WalkSteps.h"
#include "admin/AdminSource.h"
#include "admin/LoginGrant.h"
#include "admin/SchemaUpgrade.h"
#include "core/shell/MenuTree.h"
#include "platform/db/Catalog.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ReportViewer.h"

using namespace tamvex;
using namespace tamvex::test;

namespace {

// Folders that a message names (a run that writes a file a client says where they are).
QStringList namedFolders(const QString& text)
{
    QStringList folders;
    static const QRegularExpression path(QStringLiteral("(/[^\\s\"',;]+)"));
    for (auto it = path.globalMatch(text); it.hasNext();) {
        QString p = it.next().captured(1);
        while (p.endsWith('.') || p.endsWith(')') || p.endsWith('/')) p.chop(1);
        if (QFileInfo(p).isDir()) folders << p;
    }
    return folders;
}

// What one press did.
struct Outcome {
    QStringList messages;
    QStringList errors;       // error boxes
    QStringList unexpected;   // questions or pickers the walk cannot answer
    QStringList modals;       // windows the press opened (report windows)
    QStringList files;        // files written or named
    QStringList unnamed;      // files written that no message names
    QStringList badFiles;     // empty, or a workbook that does not open
    QStringList changes;      // tables whose row counts changed
    int rows = 0;             // grid rows after the press
    bool success = false;     // a success message
    Counts after;
    Kind kind = Kind::Show;
    // Empty when the press is sound; a second press of a posting or an import only shows no
    // error (its rows are compared with the first's).
    QString problem(bool again = false) const;
};

// A message that counts what was done ("159 rows stored"): a re-run that replaced the rows
// with the same ones.
bool countsWork(const QString& text)
{
    static const QRegularExpression counted(
        QStringLiteral("\\b[1-9][0-9]*\\s+(rows?|row\\(s\\)|lines?|vouchers?|pairs?|records?|entries|clients?|buy|sell|booked)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return counted.match(text).hasMatch();
}

QString Outcome::problem(bool again) const
{
    if (!errors.isEmpty()) return "error box: " + errors.join(" | ");
    if (!unexpected.isEmpty()) return "unanswered: " + unexpected.join(" | ");
    if (!badFiles.isEmpty()) return "bad file: " + badFiles.join(" | ");
    if (!unnamed.isEmpty() && modals.isEmpty()) return "a file no message names: " + unnamed.join(" | ");
    if (again) return {};
    const bool wrote = !files.isEmpty() || !changes.isEmpty();
    // A Show's work tables are no outcome of their own.
    const bool wroteOutcome = !files.isEmpty() || (kind != Kind::Show && !changes.isEmpty());
    const QString said = messages.join(" | ");
    if (success && !wrote && !countsWork(said)) return "success over nothing: " + said;
    if ((kind == Kind::Post || kind == Kind::Import) && !changes.isEmpty() && messages.isEmpty() && modals.isEmpty() && rows == 0)
        return QStringLiteral("wrote without a word (%1)").arg(changes.join(", ").left(200));
    if (wroteOutcome || !messages.isEmpty() || !modals.isEmpty()) return {};
    if (kind != Kind::Export && rows > 0) return {};
    return QStringLiteral("no outcome (%1 grid rows)").arg(rows);
}

class WalkEveryEntry : public test::WalkDbTest {
public:
    // The login's connections end first: the server drops a role only when nothing of it is left.
    void dropLogin(const QString& role)
    {
        test::closeWindowsBut(main_.get());
        settle();
        s().con1.reset();
        s().con3.reset();
        for (int attempt = 0; attempt < 50; ++attempt) {
            try {
                db().exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
                return;
            } catch (const DbError&) {
                QThread::msleep(100);
            }
        }
        ADD_FAILURE() << "the login " << role.toStdString() << " could not be dropped";
    }

protected:
    // Every entry of the walk opened from the menu on `main`, its presses checked.
    void walkEveryEntry(Main& main, const QString& as);

    // `before`: the data source as the last press left it, when nothing ran since.
    Outcome press(const QPointer<QWidget>& screen, const Press& p, const Counts* before = nullptr)
    {
        Outcome o;
        o.kind = p.kind;
        const Files filesBefore = filesUnder(s().programFolder());
        const Files samplesBefore = filesUnder(dataDir_.path());
        const Counts taken = before ? Counts{} : snapshot(db(), engine());
        const Counts& start = before ? *before : taken;
        ui().clearShown();
        ui().unexpected.clear();
        const int errorsBefore = s().errorsShown;
        const Pressed pressed = pressAnswering(screen, p.button, ui());
        if (pressed.missing) o.unexpected << QStringLiteral("no button %1").arg(p.button);
        if (pressed.off) o.messages << QStringLiteral("(button %1 off)").arg(p.button);
        o.modals << pressed.windows;
        o.unexpected << ui().unexpected;
        for (const Shown& m : ui().messages) {
            o.messages << m.text;
            if (m.icon == Icon::Critical && m.title == QLatin1String("Error")) o.errors << m.text;
            o.success = o.success || saysSuccess(m.text);
        }
        if (s().errorsShown > errorsBefore && o.errors.isEmpty()) o.errors << QStringLiteral("error routine called");
        if (screen) o.rows = gridRows(screen);
        else o.messages << QStringLiteral("(the screen closed)");
        QStringList written;
        for (const auto& [folder, was] : {std::pair{s().programFolder(), &filesBefore}, std::pair{dataDir_.path(), &samplesBefore}}) {
            for (const auto& [path, stamp] : filesUnder(folder))
                if (!was->count(path) || was->at(path) != stamp) written << path;
        }
        QStringList named, folders;
        for (const QString& m : o.messages) {
            named << namedFiles(m);
            folders << namedFolders(m);
        }
        for (const QString& f : written)
            if (!named.contains(f) && std::none_of(folders.begin(), folders.end(), [&](const QString& d) { return f.startsWith(d + '/'); }))
                o.unnamed << f;
        written << named;
        written.removeDuplicates();
        for (const QString& f : written) {
            o.files << f;
            const QFileInfo info(f);
            if (info.size() == 0) o.badFiles << f + " is empty";
            const QString suffix = info.suffix().toLower();
            if (suffix == "xlsx" || suffix == "csv") {
                try {
                    WorkbookReader book(f);
                    (void)book;
                } catch (const std::exception& e) {
                    o.badFiles << f + ": " + QString::fromUtf8(e.what());
                }
            }
        }
        o.after = snapshot(db(), engine());
        o.changes = countChanges(start, o.after);
        return o;
    }
};

QString brief(const Outcome& o)
{
    QStringList parts;
    if (o.rows) parts << QStringLiteral("%1 rows").arg(o.rows);
    if (!o.files.isEmpty()) parts << QStringLiteral("files %1").arg(o.files.join(','));
    if (!o.changes.isEmpty()) parts << QStringLiteral("changed %1").arg(o.changes.size());
    if (!o.modals.isEmpty()) parts << "window " + o.modals.join(',');
    if (!o.messages.isEmpty()) parts << "said: " + o.messages.join(" | ").left(300);
    return parts.join("; ");
}

void WalkEveryEntry::walkEveryEntry(Main& main, const QString& as)
{
    QElapsedTimer clock;
    clock.start();
    const bool verbose = qEnvironmentVariableIsSet("TAMVEX_WALK_VERBOSE");

    std::set<QString> listed;
    int driven = 0, skipped = 0, faults = 0;
    for (const Step& step : walk()) {
        SCOPED_TRACE(step.key);
        const MenuEntry* entry = findMenuEntry(QString::fromLatin1(step.key));
        ASSERT_TRUE(entry && entry->opensScreen()) << step.key;
        listed.insert(entry->key());
        if (step.skip) {
            ++skipped;
            continue;
        }
        QAction* action = main.menuControl(entry->key());
        ASSERT_TRUE(action && action->isEnabled());
        ui().clearShown();
        const int errorsBefore = s().errorsShown;
        const QPointer<QWidget> screen = openFromMenu(main, entry->key());
        QStringList problems;
        if (s().errorsShown > errorsBefore) problems << "opening: " + ui().messageTexts().join(" | ");
        if (!screen) problems << "no window: " + ui().messageTexts().join(" | ");
        ++driven;
        std::optional<Counts> last;
        for (const Press& p : step.presses) {
            if (!screen || !screen->isVisible()) break;
            const Outcome first = press(screen, p, last ? &*last : nullptr);
            last = first.after;
            if (verbose) std::cout << step.key << " " << p.button << " " << kindName(p.kind) << ": " << brief(first).toStdString() << "\n";
            QString problem = first.problem();
            if (problem.isEmpty() && (p.kind == Kind::Post || p.kind == Kind::Import) && screen && screen->isVisible()) {
                const Outcome second = press(screen, p, &first.after);
                last = second.after;
                if (verbose) std::cout << step.key << " " << p.button << " again: " << brief(second).toStdString() << "\n";
                const QStringList again = countChanges(first.after, second.after, true);
                if (!second.problem(true).isEmpty()) problem = "second press: " + second.problem(true);
                else if (!again.isEmpty()) problem = "second press changed " + again.join(", ");
            }
            if (!problem.isEmpty()) problems << QStringLiteral("%1 (%2): %3").arg(p.button, kindName(p.kind), problem);
        }
        if (step.fault) {
            ++faults;
            if (verbose || problems.isEmpty())
                std::cout << step.key << " known fault (" << step.fault << "): "
                          << (problems.isEmpty() ? QStringLiteral("not seen on this engine") : problems.join(" || ")).toStdString() << "\n";
        } else {
            EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
        }
        test::closeWindowsBut(&main);
        settle();
    }
    // Every entry that opens a screen is in the walk.
    for (const MenuEntry& e : mainMenuTree())
        if (e.opensScreen()) {
            EXPECT_TRUE(listed.count(e.key())) << e.name;
        }
    std::cout << "walked " << driven << " entries as " << as.toStdString() << " (" << faults << " known faults), skipped "
              << skipped << ", in " << clock.elapsed() / 1000.0 << " s\n";
}

TEST_P(WalkEveryEntry, EachEntryShowsWritesOrSaysWhyAndAPostingTwiceKeepsItsRows)
{
    QElapsedTimer clock;
    clock.start();
    Main& main = demoLoggedIn(test::demoOptions(60, 3000));
    std::cout << "the demo firm in " << clock.elapsed() / 1000.0 << " s\n";
    walkEveryEntry(main, QStringLiteral("the owner"));
}

// A workstation login that holds only the working role: every screen opens and runs, and
// the login can neither drop nor alter a table.
TEST_P(WalkEveryEntry, AWorkstationLoginWithTheWorkingRoleWalksEveryEntryAndCannotDropATable)
{
    if (engine() != Engine::Postgres) GTEST_SKIP() << "logins and their rights are PostgreSQL's; SQLite has none";
    Main& main = demoLoggedIn(test::demoOptions(60, 3000));
    // The owner upgrades the demo's data source: the program's tables, columns and indexes, and
    // the stamp after which no screen alters the schema.
    {
        const ConnectInfo& ci = source().info();
        AdminSource src;
        src.engine = Engine::Postgres;
        src.conninfo = QStringLiteral("host=%1 port=%2 dbname=%3").arg(ci.host).arg(ci.port).arg(ci.database);
        if (!ci.user.isEmpty()) src.conninfo += QStringLiteral(" user=") + ci.user;
        if (!ci.password.isEmpty()) src.conninfo += QStringLiteral(" password=") + ci.password;
        QString said;
        QTextStream out(&said);
        UpgradeOptions yes;
        yes.yes = true;
        ASSERT_EQ(upgradeSource(src, yes, out), 0) << said.toStdString();
    }

    // Roles are the server's, shared by every test database: the login is named after this one.
    const QString clerk = QStringLiteral("clerk1_") + source().info().database;
    const QString password = QStringLiteral("clerk-walk-pw");
    db().exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(clerk));
    db().exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(clerk, password));
    struct DropRole {
        WalkEveryEntry* test;
        QString role;
        ~DropRole() { test->dropLogin(role); }
    } dropRole{this, clerk};
    QString said;
    QTextStream out(&said);
    ASSERT_EQ(grantLogin(db(), QStringLiteral("SYSADM"), clerk, out), 0) << said.toStdString();

    ConnectInfo asClerk = source().info();
    asClerk.user = clerk;
    asClerk.password = password;
    reconnectAs(asClerk);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(s().con1->scalar(QStringLiteral("SELECT session_user")).toString(), clerk);
    walkEveryEntry(main, clerk);

    for (const char* change : {"DROP TABLE SYSADM.PARTYTRN", "ALTER TABLE SYSADM.PARTYTRN ADD COLUMN X INT"}) {
        SCOPED_TRACE(change);
        try {
            s().con1->exec(QString::fromLatin1(change));
            ADD_FAILURE() << "the working role changed the table";
        } catch (const DbError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("must be owner of table partytrn"));
        }
    }
    EXPECT_TRUE(Catalog(db()).tableExists(QStringLiteral("SYSADM"), QStringLiteral("PARTYTRN")));
    EXPECT_FALSE(Catalog(db()).columnExists(QStringLiteral("SYSADM"), QStringLiteral("PARTYTRN"), QStringLiteral("X")));
}

TAMVEX_ON_ENGINES(WalkEveryEntry);

}  // namespace
