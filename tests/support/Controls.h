// Finding a screen's controls by their object names in offscreen tests.
#pragma once

#include <QWidget>
#include <stdexcept>
#include <string>

namespace tamvex::test {

// The child control of that name; std::logic_error when the screen has none.
template <class W>
W* control(QWidget& screen, const char* name)
{
    W* c = screen.findChild<W*>(QString::fromLatin1(name));
    if (!c) throw std::logic_error(std::string("no control ") + name);
    return c;
}

}  // namespace tamvex::test
