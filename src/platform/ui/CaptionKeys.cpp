#include "platform/ui/CaptionKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QPointer>
#include <QRegularExpression>
#include <QShortcut>
#include <QWidget>

namespace tamvex {

namespace {

// The function key a caption names, or 0.
int captionKey(QString caption)
{
    static const QRegularExpression named(QStringLiteral("(?<![A-Za-z0-9])F(1[0-2]|[1-9])(?![0-9A-Za-z])"));
    caption.remove(QLatin1Char('&'));
    const QRegularExpressionMatch m = named.match(caption);
    if (!m.hasMatch()) return 0;
    const int n = m.captured(1).toInt();
    if (n < 5 || n == 10) return 0;
    return Qt::Key_F1 + n - 1;
}

}  // namespace

int bindCaptionKeys(QWidget* window)
{
    if (!window) return 0;
    QHash<int, int> bound;  // key: how many bindings the window has
    for (const QShortcut* s : window->findChildren<QShortcut*>())
        if (!s->key().isEmpty()) ++bound[s->key()[0].toCombined()];
    for (const QAction* a : window->findChildren<QAction*>())
        for (const QKeySequence& k : a->shortcuts())
            if (!k.isEmpty()) ++bound[k[0].toCombined()];
    QHash<int, QList<QAbstractButton*>> naming;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        // A caption's "&" gives the button its Alt key: that one stays as well.
        if (!b->shortcut().isEmpty() && b->shortcut() != QKeySequence::mnemonic(b->text()))
            ++bound[b->shortcut()[0].toCombined()];
        else if (const int key = captionKey(b->text()))
            naming[key].append(b);
    }
    int made = 0;
    for (auto it = naming.cbegin(); it != naming.cend(); ++it) {
        if (bound.contains(it.key()) || it.value().size() != 1) continue;
        QPointer<QAbstractButton> button = it.value().front();
        auto* key = new QShortcut(QKeySequence(it.key()), window);
        key->setObjectName(QStringLiteral("captionKey"));
        // As a click would: not while the button is hidden or greyed.
        QObject::connect(key, &QShortcut::activated, window, [button] {
            if (button && button->isVisible() && button->isEnabled()) button->click();
        });
        ++made;
    }
    return made;
}

}  // namespace tamvex
