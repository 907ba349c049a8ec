#include "platform/ui/InputHelpers.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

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

void upperCaseInput(QWidget* field) { field->installEventFilter(new UpperCaseFilter(field)); }

void enterAsTab(QWidget* field) { field->installEventFilter(new EnterAsTabFilter(field)); }

void selectAllOnFocus(QLineEdit* field) { field->installEventFilter(new SelectAllFilter(field)); }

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

void exitOnEscape(QWidget* window, std::function<void()> exit)
{
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(esc, &QShortcut::activated, window, std::move(exit));
}

}  // namespace tamvex
