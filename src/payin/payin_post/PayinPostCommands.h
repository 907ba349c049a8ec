// The pay-in screen's commands of allocation, posting, deletion, grid editing and reports,
// attached to the screen's controls by their names (Command4 "Auto Allocate", Command5
// "Save(F9)", Command23 "Update" with the "Pwd" box Text17, Command6 "Update Demat Ledger",
// the menu entries m_delete "&Delete" and m_benhold "Ben Holding", Command13 "View(F11)",
// Command14 "Dos Print(F12)", the grid Grid1 and "Total Valuation" Text14). A control the
// screen lacks is left alone.
#pragma once

#include <QDate>
#include <functional>

class QLineEdit;
class QWidget;

namespace tamvex {

class EditGrid;
class Session;

namespace payin_post {

inline constexpr const char* kPayinMenuKey = "mnpayineditexp";

// What the commands need of the rest of the screen.
struct PayinScreenHooks {
    std::function<void()> showData{};    // SHOWDATA: refill the grid
    std::function<void()> show{};        // the Show button
    std::function<QDate()> payinDate{};  // the receipt date of Show's per-date pass (invalid: none)
    std::function<bool()> dematNew{};    // gDematNew
    bool reports = true;                 // also View(F11), Dos Print(F12) and Ben Holding
};

void attachPayinPostCommands(QWidget& screen, Session& session, const PayinScreenHooks& hooks);

// TotalValuation: the sum of the grid's "Valuation" column into "Total Valuation".
void TotalValuation(const EditGrid& grid, QLineEdit& total);

}  // namespace payin_post
}  // namespace tamvex
