// A walk over the date boxes of every menu entry on one demo firm: each run's boxes are given
// `abc`, left empty and given a To before the From, and each of the run's buttons is pressed
// every way a user can (the mouse, the function key its caption names, its own key or access
// key). Every press is refused with a message that names the fault, and writes nothing: no
// row, no file, no report window.
#include <gtest/gtest.h>

#include <QAction>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>
#include <iostream>
#include <map>
#include <set>

#include "WalkChecks.h"
#include "WalkDateRuns.h"
#include "WalkDrive.h"
#include "WalkFixture.h"
#include "WalkSteps.h"
#include "core/screen/DateBoxes.h"

using namespace tamvex;
using namespace tamvex::test;

namespace walk_date_keys {

// One way of pressing a button.
struct Way {
    QString name;
    std::function<void()> press;
    QPointer<QPushButton> animated;  // a button's own key clicks it after a short animation
};

// The function key a caption names ("Show(F8)"), as the program binds them; 0 for none.
int captionKey(QString caption)
{
    static const QRegularExpression named(QStringLiteral("(?<![A-Za-z0-9])F(1[0-2]|[1-9])(?![0-9A-Za-z])"));
    const QRegularExpressionMatch m = named.match(caption.remove(QLatin1Char('&')));
    return m.hasMatch() ? Qt::Key_F1 + m.captured(1).toInt() - 1 : 0;
}

// Whether the window answers the key: a shortcut, an action or a button of it holds it.
bool answers(QWidget* window, const QKeySequence& key)
{
    for (const QShortcut* s : window->findChildren<QShortcut*>())
        if (s->isEnabled() && s->key() == key) return true;
    for (const QAction* a : window->findChildren<QAction*>())
        if (a->isEnabled() && a->shortcuts().contains(key)) return true;
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->shortcut() == key) return true;
    return false;
}

void keyClick(const QKeySequence& key)
{
    QWidget* target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    QTest::keyClick(target, key[0].key(), key[0].keyboardModifiers());
}

// The ways the user presses the button: the mouse, the function key its caption names and its
// own key (an access key "&V" included), each once.
std::vector<Way> waysOf(QWidget* window, QPushButton* button)
{
    std::vector<Way> ways{{QStringLiteral("mouse"), [button] { QTest::mouseClick(button, Qt::LeftButton); }, nullptr}};
    // A button's own key clicks after a short animation; a window's shortcut clicks at once.
    const QKeySequence own = button->shortcut();
    if (const int f = captionKey(button->text()); f && QKeySequence(f) != own && answers(window, QKeySequence(f)))
        ways.push_back({QKeySequence(f).toString(), [f] { keyClick(QKeySequence(f)); }, nullptr});
    if (!own.isEmpty()) ways.push_back({own.toString(), [own] { keyClick(own); }, button});
    return ways;
}

// A box of a run: its name and whether the run takes it empty.
struct Box {
    QString name;
    bool optional = false;
};

struct DatedRun {
    std::vector<Box> boxes;
    std::vector<std::pair<Box, Box>> ranges;
    QStringList buttons;
    std::map<QString, QString> given;
};

Box boxOf(QString token)
{
    const bool optional = token.endsWith(QLatin1Char('?'));
    if (optional) token.chop(1);
    return {token, optional};
}

DatedRun parse(const DateRun& row)
{
    DatedRun run;
    for (const QString& token : QString::fromLatin1(row.boxes).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList pair = token.split(QLatin1Char('<'));
        for (const QString& b : pair) run.boxes.push_back(boxOf(b));
        if (pair.size() == 2) run.ranges.push_back({boxOf(pair[0]), boxOf(pair[1])});
    }
    run.buttons = QString::fromLatin1(row.buttons).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& g : QString::fromLatin1(row.given).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        run.given[g.section(QLatin1Char('='), 0, 0)] = g.section(QLatin1Char('='), 1);
    return run;
}

// What a press did.
struct KeyPress {
    QStringList messages;
    QStringList problems;  // what shows that the run went on
};

// The case a press is made in: a text for each box, the box that has the focus, and what the
// refusal must say.
struct Case {
    QString name;
    std::map<QString, QString> texts;
    QString focus;
    std::function<bool(const QString&)> says;
    QString expected;
};

// The texts of the screen's line edits.
std::map<QString, QString> boxTexts(QWidget* screen)
{
    std::map<QString, QString> texts;
    for (QLineEdit* e : screen->findChildren<QLineEdit*>())
        if (!e->objectName().isEmpty()) texts.emplace(e->objectName(), e->text());
    return texts;
}

void putBack(QWidget* screen, const std::map<QString, QString>& texts)
{
    for (const auto& [name, text] : texts)
        if (auto* e = screen->findChild<QLineEdit*>(name); e && e->text() != text) e->setText(text);
}

class WalkDateKeys : public test::WalkDbTest {
protected:
    qint64 written()
    {
        qint64 rows = 0;
        for (Db* db : {s().con1.get(), s().con3.get()})
            if (db) rows += db->rowsWritten();
        return rows;
    }

    Files files()
    {
        Files all = filesUnder(s().programFolder());
        all.merge(filesUnder(dataDir_.path()));
        return all;
    }

    KeyPress press(QWidget* screen, const Way& way)
    {
        KeyPress p;
        const qint64 rowsBefore = written();
        const Files filesBefore = files();
        const QWidgetList windowsBefore = QApplication::topLevelWidgets();
        const int errorsBefore = s().errorsShown;
        ui().clearShown();
        ui().unexpected.clear();
        ui().answers.assign(40, Answer::Yes);
        QStringList modals;
        QTimer closer;
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [&modals, screen] {
            if (QWidget* w = QApplication::activeModalWidget(); w && w != screen) {
                modals << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
                w->close();
            }
        });
        closer.start();
        way.press();
        settle();
        QElapsedTimer clock;
        clock.start();
        while (way.animated && way.animated->isDown() && clock.elapsed() < 2000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        settle();
        closer.stop();
        ui().answers.clear();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !windowsBefore.contains(w)) modals << w->objectName();
        for (const Shown& m : ui().messages) {
            p.messages << m.text;
            if (m.icon == Icon::Critical) p.problems << "error box: " + m.text;
            else if (saysSuccess(m.text)) p.problems << "success: " + m.text;
        }
        if (s().errorsShown > errorsBefore && p.problems.isEmpty()) p.problems << QStringLiteral("error routine called");
        if (!ui().unexpected.isEmpty()) p.problems << "asked: " + ui().unexpected.join(" | ");
        if (!modals.isEmpty()) p.problems << "opened " + modals.join(", ");
        if (const qint64 rows = written() - rowsBefore) p.problems << QStringLiteral("wrote %1 rows").arg(rows);
        QStringList changed;
        for (const auto& [path, stamp] : files())
            if (!filesBefore.count(path) || filesBefore.at(path) != stamp) changed << path;
        if (!changed.isEmpty()) p.problems << "wrote " + changed.join(", ");
        if (p.messages.isEmpty() && p.problems.isEmpty()) p.problems << QStringLiteral("no refusal");
        return p;
    }

    // One case pressed one way on the boxes as the screen opened them: empty when refused as
    // the case says. The focus goes into the case's box first (leaving another box runs its
    // checks on its own text), then the case's texts are typed.
    QString pressCase(QWidget* screen, const std::map<QString, QString>& opened, const DatedRun& run, const Case& c, const Way& way)
    {
        putBack(screen, opened);
        auto* focus = screen->findChild<QLineEdit*>(c.focus);
        if (!focus) return c.focus + QStringLiteral(": no such box");
        for (const auto& [box, text] : run.given)
            screen->findChild<QLineEdit*>(box)->setText(text == QLatin1String("today") ? kit::dateText(s().today()) : text);
        screen->activateWindow();
        focus->setFocus();
        settle();
        for (const auto& [box, text] : c.texts) screen->findChild<QLineEdit*>(box)->setText(text);
        const KeyPress p = press(screen, way);
        QStringList faults = p.problems;
        if (faults.isEmpty() && std::none_of(p.messages.begin(), p.messages.end(), c.says))
            faults << QStringLiteral("said \"%1\", not %2").arg(p.messages.join(" | "), c.expected);
        return faults.join(QStringLiteral("; "));
    }

    // The cases of a run on the screen whose boxes opened with `opened`.
    std::vector<Case> casesOf(const DatedRun& run, const std::map<QString, QString>& opened)
    {
        std::vector<Case> cases;
        static const QRegularExpression date(QStringLiteral("date"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression missing(QStringLiteral("missing|empty|blank|required|mandatory|enter|not given"), QRegularExpression::CaseInsensitiveOption);
        for (const Box& b : run.boxes) {
            cases.push_back({b.name + "=abc", {{b.name, QStringLiteral("abc")}}, b.name,
                             [](const QString& m) { return date.match(m).hasMatch(); }, QStringLiteral("a date named")});
            if (!b.optional)
                cases.push_back({b.name + " empty", {{b.name, QString()}}, b.name,
                                 [](const QString& m) { return missing.match(m).hasMatch(); }, QStringLiteral("the box named")});
        }
        for (const auto& [from, to] : run.ranges) {
            // The To a day before the From, the From the later of the opening dates (today if none).
            QDate later = s().today();
            const QDate a = kit::boxDate(opened.at(from.name)), b = kit::boxDate(opened.at(to.name));
            if (a.isValid() || b.isValid()) later = std::max(a.isValid() ? a : b, b.isValid() ? b : a);
            cases.push_back({QStringLiteral("%1 after %2").arg(from.name, to.name),
                             {{from.name, kit::dateText(later)}, {to.name, kit::dateText(later.addDays(-1))}},
                             to.name,
                             [](const QString& m) { return m == QLatin1String(kit::kToBeforeFrom); },
                             QString::fromLatin1(kit::kToBeforeFrom)});
        }
        return cases;
    }
};

TEST_P(WalkDateKeys, EveryRunRefusesABadEmptyOrReversedDateWhicheverKeyStartsItAndWritesNothing)
{
    QElapsedTimer clock;
    clock.start();
    Main& main = demoLoggedIn(test::demoOptions(20, 500));
    std::map<QString, std::vector<DatedRun>> runs;
    for (const DateRun& r : dateRuns()) runs[QString::fromLatin1(r.key)].push_back(parse(r));
    const bool verbose = qEnvironmentVariableIsSet("TAMVEX_WALK_VERBOSE");
    int presses = 0, entries = 0;
    std::set<QString> walked;
    for (const Step& step : walk()) {
        const QString key = QString::fromLatin1(step.key);
        SCOPED_TRACE(step.key);
        walked.insert(key);
        const QPointer<QWidget> screen = openFromMenu(main, key);
        ASSERT_TRUE(screen) << ui().messageTexts().join(" | ").toStdString();
        screen->activateWindow();
        settle();
        const std::map<QString, QString> opened = boxTexts(screen);
        QStringList problems;
        // Every box that opens with a date belongs to a run.
        std::set<QString> listed;
        for (const DatedRun& run : runs[key])
            for (const Box& b : run.boxes) listed.insert(b.name);
        for (QLineEdit* e : screen->findChildren<QLineEdit*>())
            if (!qobject_cast<QAbstractSpinBox*>(e->parentWidget()) && !qobject_cast<QComboBox*>(e->parentWidget()) &&
                e->isVisibleTo(screen) && e->isEnabled() && !e->isReadOnly() && kit::boxDate(e->text().trimmed()).isValid() &&
                !listed.count(e->objectName()))
                problems << e->objectName() + " opens with a date and no run reads it here";
        const Counts start = runs[key].empty() ? Counts{} : snapshot(db(), engine());
        for (const DatedRun& run : runs[key]) {
            for (const Case& c : casesOf(run, opened)) {
                for (const QString& name : run.buttons) {
                    auto* button = screen ? screen->findChild<QPushButton*>(name) : nullptr;
                    if (!button || !button->isVisible() || !button->isEnabled()) {
                        problems << QStringLiteral("%1: no button %2 to press").arg(c.name, name);
                        continue;
                    }
                    for (const Way& way : waysOf(screen, button)) {
                        if (!screen || !screen->isVisible()) break;
                        const QString fault = pressCase(screen, opened, run, c, way);
                        ++presses;
                        if (verbose)
                            std::cout << step.key << " " << c.name.toStdString() << " " << name.toStdString() << " "
                                      << way.name.toStdString() << ": " << ui().messageTexts().join(" | ").toStdString() << "\n";
                        if (!fault.isEmpty()) problems << QStringLiteral("%1, %2 by %3: %4").arg(c.name, name, way.name, fault);
                    }
                }
            }
        }
        if (!runs[key].empty()) {
            ++entries;
            // Rows only: leaving a box may fill work tables (the presses' own writes are counted above).
            const QStringList changed = countChanges(start, snapshot(db(), engine()), true);
            if (!changed.isEmpty()) problems << "the entry's refusals changed " + changed.join(", ");
        }
        EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
        closeWindowsBut(&main);
        settle();
    }
    for (const auto& [key, list] : runs) EXPECT_TRUE(walked.count(key)) << key.toStdString() << " is not a walked entry";
    std::cout << "pressed " << presses << " times on the date boxes of " << entries << " entries in "
              << clock.elapsed() / 1000.0 << " s\n";
}

TAMVEX_ON_ENGINES(WalkDateKeys);

}  // namespace walk_date_keys
