// Keys of the input fields and buttons: typed letters upper-cased as they are typed, also
// in an editable combo box; function keys named in captions bound to their buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/ui/CaptionKeys.h"
#include "platform/ui/InputHelpers.h"

using namespace tamvex;

namespace {

void type(QWidget* target, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
    }
}

}  // namespace

TEST(InputKeys, TypedLettersArriveUpperCasedInBoxesAndComboBoxes)
{
    QLineEdit box;
    upperCaseInput(&box);
    type(&box, QStringLiteral("nw6361"));
    EXPECT_EQ(box.text(), "NW6361");

    // Keys reach an editable combo box, which hands them to its line edit itself.
    QComboBox combo;
    combo.setEditable(true);
    upperCaseInput(combo.lineEdit());
    type(&combo, QStringLiteral("ng2026178"));
    EXPECT_EQ(combo.currentText(), "NG2026178");

    QComboBox plain;
    plain.setEditable(true);
    type(&plain, QStringLiteral("ab"));
    EXPECT_EQ(plain.currentText(), "ab") << "a combo box without the habit keeps what is typed";
}

TEST(CaptionKeys, AKeyNamedByOneButtonAndBoundByNothingElsePressesThatButton)
{
    QWidget window;
    auto* rows = new QVBoxLayout(&window);
    QStringList pressed;
    auto add = [&](const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption));
        rows->addWidget(b);
        QObject::connect(b, &QPushButton::clicked, [&pressed, b] { pressed << b->text(); });
        return b;
    };
    add("Show (F8)");
    add("Save(F9)");
    add("Export(F7)");
    add("Exp(F7)");                 // two buttons name F7: neither gets it
    QPushButton* view = add("&View(F11)");  // its Alt key stays
    add("Client Help (F3)");        // F1..F4 stay with pickers and grids
    add("F&O Margin");              // no key named
    QPushButton* post = add("Post (F12)");
    post->setShortcut(QKeySequence(Qt::Key_F5));  // the screen gave it a key of its own: it keeps that one
    add("Print(F5)");               // F5 is taken by "Post"
    QPushButton* hidden = add("Calc(F6)");
    hidden->hide();
    new QShortcut(QKeySequence(Qt::Key_F9), &window);  // the screen binds F9 itself
    window.show();

    EXPECT_EQ(bindCaptionKeys(&window), 3);  // F8, F11, F6
    EXPECT_EQ(bindCaptionKeys(&window), 0) << "a second call binds nothing new";
    EXPECT_EQ(view->shortcut(), QKeySequence(Qt::ALT | Qt::Key_V));
    EXPECT_EQ(post->shortcut(), QKeySequence(Qt::Key_F5));

    const struct {
        Qt::Key key;
        const char* presses;  // the button the key pressed, "" for none
    } cases[] = {
        {Qt::Key_F8, "Show (F8)"}, {Qt::Key_F11, "&View(F11)"}, {Qt::Key_F12, ""},
        {Qt::Key_F6, ""},  // hidden: as a click would, nothing
        {Qt::Key_F7, ""}, {Qt::Key_F3, ""}, {Qt::Key_F5, ""},
    };
    for (const auto& c : cases) {
        pressed.clear();
        for (QShortcut* s : window.findChildren<QShortcut*>(QStringLiteral("captionKey")))
            if (s->key() == QKeySequence(c.key)) emit s->activated();
        EXPECT_EQ(pressed.join(QLatin1Char('|')), QString::fromLatin1(c.presses)) << QKeySequence(c.key).toString().toStdString();
    }
}
