// The date row of the margin detail and the client collateral end of day: "Date " (Text1), the
// NSE and BSE settlement boxes (Combo5, Combo4) and "PRO Client" (Text2), with the rate date
// the screen keeps for the date in the box (MarginDetailDates).
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "core/screen/ScreenTypes.h"

namespace tamvex::daily {

struct MarginDates;

class SettlementDateBoxes {
public:
    // Builds the boxes into a new grid (rows 0 and 1, columns 0 to 5).
    SettlementDateBoxes();

    QGridLayout* grid = nullptr;
    QLineEdit* Text1 = nullptr;
    QComboBox* Combo5 = nullptr;
    QComboBox* Combo4 = nullptr;
    QLineEdit* Text2 = nullptr;

    // The boxes' keyboard habits: Text1, Text2 then `next` in the tab order, Enter moving on
    // from both boxes, `leaveDate` when the date box is left.
    void settle(QPushButton* next, std::function<void()> leaveDate);
    // Leaving the date box: the box rewritten as dd-mm-yyyy ("Invalid Date" otherwise) and, for
    // a date, the settlements and the rate date looked up. The date, when the box holds one.
    std::optional<QDate> leave(Session& session);
    // The date a run takes from the box (kit::readDate: a refusal naming the box when it holds
    // none); the rate date is looked up again when the box changed since it was left.
    std::optional<QDate> runDate(Session& session);
    QDate rateDate() const { return rateDate_; }

private:
    void lookUp(Session& session, const QDate& date);

    QDate rateDate_;
    QString rateDateFor_;  // the box's text the rate date was looked up for
};

}  // namespace tamvex::daily
