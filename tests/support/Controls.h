// A screen's control by its object name, for offscreen screen tests.
#pragma once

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

}  // namespace tamvex::test
