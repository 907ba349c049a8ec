#include "platform/ui/InputHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <utility>

namespace tamvex {

namespace {

class UpperCaseFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        const QString text = key->text();
        const QString upper = text.toUpper();
        if (text == upper) return false;
        QKeyEvent up(QEvent::KeyPress, key->key(), key->modifiers(), upper, key->isAutoRepeat(),
                     ushort(key->count()));
        QCoreApplication::sendEvent(target, &up);
        return true;
    }
};

class EnterAsTabFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t"));
        return false;
    }
};

class SelectAllFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // After the focus event: a mouse press that gave the focus would clear the selection.
            QPointer<QLineEdit> edit = qobject_cast<QLineEdit*>(target);
            QTimer::singleShot(0, edit, [edit] {
                if (edit) SelectAllText(edit);
            });
        }
        return false;
    }
};

}  // namespace

void upperCaseInput(QWidget* field)
{
    // An editable combo box takes the keys itself and hands them to its line edit past any
    // filter of the line edit's own: the filter goes on the combo box.
    if (auto* combo = qobject_cast<QComboBox*>(field->parentWidget()); combo && combo->lineEdit() == field) field = combo;
    field->installEventFilter(new UpperCaseFilter(field));
}

void enterAsTab(QWidget* field) { field->installEventFilter(new EnterAsTabFilter(field)); }

void selectAllOnFocus(QLineEdit* field) { field->installEventFilter(new SelectAllFilter(field)); }

QPushButton* screenButton(const QString& caption, const char* name)
{
    auto* b = named(new QPushButton(caption), name);
    b->setAutoDefault(false);
    return b;
}

void SelectAllText(QLineEdit* field)
{
    const int n = int(field->text().size());
    field->setSelection(n, -n);
}

void secretEcho(QLineEdit* field)
{
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

namespace {

// An open list or menu closes itself on Esc while the key is offered to shortcuts, so the window's Esc
// shortcut would fire right after it: note that the key began with a popup open.
class PopupEscapeWatch : public QObject {
public:
    using QObject::QObject;
    bool popupAtEscape = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        const auto type = event->type();
        if ((type == QEvent::ShortcutOverride || type == QEvent::KeyRelease) &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            if (type == QEvent::KeyRelease) popupAtEscape = false;
            else if (QApplication::activePopupWidget()) popupAtEscape = true;
        }
        return false;
    }
};

PopupEscapeWatch& popupEscapeWatch()
{
    static PopupEscapeWatch* watch = [] {
        auto* w = new PopupEscapeWatch(qApp);
        qApp->installEventFilter(w);
        return w;
    }();
    return *watch;
}

}  // namespace

void exitOnEscape(QWidget* window, std::function<void()> exit)
{
    PopupEscapeWatch& watch = popupEscapeWatch();
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(esc, &QShortcut::activated, window, [&watch, exit = std::move(exit)] {
        // Esc with a list or menu open closes only that.
        const bool popup = std::exchange(watch.popupAtEscape, false);
        if (QWidget* open = QApplication::activePopupWidget()) {
            open->close();
            return;
        }
        if (!popup) exit();
    });
}

}  // namespace tamvex
