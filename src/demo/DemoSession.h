// A session on the demo data source as a user of the mode has it after login, over a
// connection of its own: for the runs of the program's own services that the demo makes.
#pragma once

#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/ui/ScriptedUi.h"

namespace tamvex {
struct ConnectInfo;

class DemoSession {
public:
    // `commodity`: the commodity mode ("COM"), else the capital-market mode. `today` is the
    // day the firm is made.
    DemoSession(const ConnectInfo& info, const QString& owner, bool commodity, const QDate& today);
    Session& operator*() { return session_; }
    Session* operator->() { return &session_; }
    ScriptedUi& ui() { return ui_; }

private:
    QTemporaryDir dir_;
    Settings settings_;
    ScriptedUi ui_;
    Session session_;
};

}  // namespace tamvex
