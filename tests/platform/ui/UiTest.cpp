#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QShortcut>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/ui/InputHelpers.h"
#include "platform/ui/ScriptedUi.h"


namespace tamvex {
// Readable failures for recorded messages.
inline void PrintTo(const Shown& m, std::ostream* os)
{
    *os << "{\"" << m.text.toStdString() << "\", \"" << m.title.toStdString() << "\", icon " << int(m.icon) << "}";
}
}  // namespace tamvex

using namespace tamvex;

namespace {

void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

void pressEnter(QWidget* w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &press);
    QApplication::processEvents();
}

}  // namespace

TEST(ScriptedUi, RecordsMessagesWithTheTitleUsersSee)
{
    ScriptedUi ui;
    ui.message("Saved", "Message", Icon::Information);
    ui.message("No title");
    ui.message("Careful", "Validate", Icon::Warning);
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[0], (Shown{"Saved", "Message", Icon::Information}));
    EXPECT_EQ(ui.messages[1], (Shown{"No title", applicationTitle(), Icon::Information}));
    EXPECT_EQ(ui.messages[2].icon, Icon::Warning);
    EXPECT_EQ(ui.messageTexts(), QStringList({"Saved", "No title", "Careful"}));
}

TEST(ScriptedUi, AnswersFromQueuesAndFailsWhenNoneIsQueued)
{
    ScriptedUi ui;
    ui.answer(Answer::No);
    ui.answer(Answer::Cancel);
    EXPECT_EQ(ui.question("Post?", "Confirm"), Answer::No);
    EXPECT_EQ(ui.question("Replace?", {}, Buttons::YesNoCancel), Answer::Cancel);
    EXPECT_THROW(ui.question("Again?"), std::logic_error);
    ASSERT_EQ(ui.questions.size(), 3u);
    EXPECT_EQ(ui.questions[1], (Shown{"Replace?", applicationTitle(), Icon::Question}));

    // Cancel cannot answer a Yes/No question.
    ui.answer(Answer::Cancel);
    EXPECT_THROW(ui.question("Yes or no?"), std::logic_error);

    ui.pick("/tmp/a.csv");
    ui.pick({});
    EXPECT_EQ(ui.openFile("Open"), "/tmp/a.csv");
    EXPECT_EQ(ui.folder("Folder"), QString());  // a cancelled picker
    EXPECT_THROW(ui.saveFile("Save"), std::logic_error);
    EXPECT_EQ(ui.pickersShown, QStringList({"Open", "Folder", "Save"}));
    EXPECT_EQ(ui.unexpected, QStringList({"Again?", "Save"}));
}

TEST(ScriptedUi, ProgressAndBusyCursor)
{
    ScriptedUi ui;
    {
        BusyCursor busy(ui);
        EXPECT_TRUE(ui.busyNow);
        ui.progressStart("Working", 10);
        ui.progressStep(4);
        EXPECT_TRUE(ui.progressOpen);
        EXPECT_EQ(ui.progressDone, 4);
        ui.progressFinish();
    }
    EXPECT_FALSE(ui.busyNow);
    EXPECT_FALSE(ui.progressOpen);
    EXPECT_EQ(ui.progressStarts, 1);
    EXPECT_EQ(ui.progressTotal, 10);
}

TEST(InputHelpers, TypedLettersArriveInUpperCase)
{
    QLineEdit edit;
    upperCaseInput(&edit);
    typeText(&edit, "nse1a_b");
    EXPECT_EQ(edit.text(), "NSE1A_B");
    edit.setText("set by program");  // left as it is
    EXPECT_EQ(edit.text(), "set by program");
}

TEST(InputHelpers, EnterMovesTheFocusOnOnlyWhereAsked)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit;
    auto* second = new QLineEdit;
    auto* third = new QLineEdit;
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(third);
    enterAsTab(first);
    int returns = 0;
    QObject::connect(first, &QLineEdit::returnPressed, [&] { ++returns; });
    window.show();
    QApplication::setActiveWindow(&window);
    first->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(first->hasFocus());

    pressEnter(first);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(returns, 1);  // the field still received the Enter

    pressEnter(second);  // no helper: Enter does nothing
    EXPECT_TRUE(second->hasFocus());

    // Other keys do not move on.
    typeText(first, "x");
    first->setFocus();
    QApplication::processEvents();
    typeText(first, "y");
    QApplication::processEvents();
    EXPECT_TRUE(first->hasFocus());
}

TEST(InputHelpers, EscapeClosesAnOpenListBeforeTheScreen)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* combo = new QComboBox;
    combo->addItems({"NSE", "BSE"});
    layout->addWidget(combo);
    int exits = 0;
    exitOnEscape(&window, [&] { ++exits; });
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    auto* esc = window.findChild<QShortcut*>();
    ASSERT_NE(esc, nullptr);

    // The shortcut fires with the list still open.
    combo->showPopup();
    QApplication::processEvents();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    emit esc->activated();
    QApplication::processEvents();
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // The list closes itself while the key is offered to shortcuts, then the shortcut fires.
    combo->showPopup();
    QApplication::processEvents();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QKeyEvent offer(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(popup, &offer);
    combo->hidePopup();
    QApplication::processEvents();
    emit esc->activated();
    EXPECT_EQ(exits, 0);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &release);

    emit esc->activated();  // the next Esc closes the screen
    EXPECT_EQ(exits, 1);
}

TEST(InputHelpers, SelectAllAndSecretEcho)
{
    QLineEdit edit("ABCDE");
    SelectAllText(&edit);
    EXPECT_EQ(edit.selectedText(), "ABCDE");
    EXPECT_EQ(edit.cursorPosition(), 0);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* a = new QLineEdit("ONE");
    auto* b = new QLineEdit("TWO");
    layout->addWidget(a);
    layout->addWidget(b);
    selectAllOnFocus(b);
    window.show();
    QApplication::setActiveWindow(&window);
    a->setFocus();
    QApplication::processEvents();
    b->setFocus(Qt::MouseFocusReason);
    b->deselect();
    QApplication::processEvents();
    EXPECT_EQ(b->selectedText(), "TWO");

    QLineEdit secret;
    secretEcho(&secret);
    secret.setText("PW1");
    EXPECT_EQ(secret.displayText(), "***");
}
