// Screen tests: a named control of a screen, a shown top-level window, a written file.
#pragma once

#include <QApplication>
#include <QFile>
#include <QWidget>
#include <stdexcept>
#include <string>

namespace tamvex::test {

template <class W>
W* screenWidget(QWidget* w, const char* name)
{
    W* c = w->findChild<W*>(QString::fromLatin1(name));
    if (!c) throw std::logic_error(std::string("no control ") + name);
    return c;
}

inline QWidget* visibleWindow(const char* name)
{
    for (QWidget* tl : QApplication::topLevelWidgets())
        if (tl->objectName() == QLatin1String(name) && tl->isVisible()) return tl;
    return nullptr;
}

inline QByteArray screenFileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file ") + path.toUtf8() + ">";
}

}  // namespace tamvex::test
