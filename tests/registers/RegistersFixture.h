// A logged-in session over a back office with a few clients, scrips, stations and
// settlements, for the inspection register tests; screens open from the main menu.
#pragma once

#include <QApplication>
#include <QFile>

#include "core/LoginTestHelpers.h"
#include "registers/RegistersScreens.h"
#include "support/MenuScreens.h"

namespace tamvex::test {

class RegistersDbTest : public MenuScreensTest<> {
protected:
    // The registers' screens (a fixture of another library gives its own).
    void registerScreens(MenuRegistry& registry) override { registerRegistersScreens(registry); }
    static QWidget* topWindow(const char* name) { return visibleTopWindow(name); }
    static QByteArray fileBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

}  // namespace tamvex::test
