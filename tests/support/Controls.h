// A screen's control by its object name, for offscreen screen tests.
#pragma once

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <stdexcept>
#include <string>

namespace tamvex::test {

// Throws std::logic_error when the screen has no such control.
template <class W>
W* control(QWidget& screen, const char* name)
{
    W* c = screen.findChild<W*>(QString::fromLatin1(name));
    if (!c) throw std::logic_error(std::string("no control ") + name);
    return c;
}

// Closes the next modal window once it shows, and tells its object name (else its class name).
inline void closeNextModal(QString* seen)
{
    QTimer::singleShot(0, [seen] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            *seen = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
            w->close();
        } else {
            closeNextModal(seen);
        }
    });
}

}  // namespace tamvex::test
