// A run that saves one day after another, each day on its own (its rows committed before the
// next day starts), so that a run cut short keeps the days it finished.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace tamvex {

class Session;

namespace kit {

// Runs `day` for each date from `first` to `last`; `day` answers false to stop after that
// day. Returns the last day that ran through (invalid when none did). When a day fails after
// earlier days were saved, the user learns which days were saved and where to start again
// (with the caption of the button that runs the range, and the box of its first day): a lost
// connection in one notice, any other error or refusal with those words added.
QDate runDays(Session& session, const QDate& first, const QDate& last, const QString& runCaption, const QString& fromBox,
              const std::function<bool(const QDate&)>& day);

// "01-12-2026 to 12-12-2026 were saved, 13-12-2026 to 30-12-2026 were not. Press "Calc & Save
// Data" again with the Date Range from 13-12-2026."
QString daysCutText(const QDate& first, const QDate& failed, const QDate& last, const QString& runCaption, const QString& fromBox);

}  // namespace kit
}  // namespace tamvex
