// What the other pay-in folders add to the pay-in screen: the steps that its Show passes run
// (each also a button of its own), the files and reports (buttons) and the menu's "&Delete".
// Each is set once, by registerPayinScreens; a step left unset is skipped and its button
// stays hidden.
#pragma once

#include <QKeySequence>
#include <QString>
#include <functional>
#include <vector>

namespace tamvex::payin {

class PayinEditExp;

using PayinAction = std::function<void(PayinEditExp&)>;

// A further button of the screen, in the row of the files and reports.
struct PayinButton {
    QString objectName;  // "Command7"
    QString caption;     // "Export(F12)"
    PayinAction action;
    QKeySequence shortcut = {};
};

struct PayinEditHooks {
    PayinAction autoAllocate;       // "Auto Allocate" (Command4); run by the per-date and all-account passes
    PayinAction save;               // "Save(F9)" (Command5); run by the all-account pass
    PayinAction updateDematLedger;  // "Update Demat Ledger" (Command6); run by the per-date pass,
                                    // which asks once and counts in passPosting()
    PayinAction update;             // "Update" (Command23), shown by the access code
    PayinAction deleteRun;          // menu "&Delete"
    PayinAction benHolding;         // menu "Ben Holding"
    // Wired when the screen opens (the access code, the grid's leave-cell rule, ...).
    std::vector<PayinAction> onOpen;
    std::vector<PayinButton> buttons;
};

PayinEditHooks& payinEditHooks();

}  // namespace tamvex::payin
