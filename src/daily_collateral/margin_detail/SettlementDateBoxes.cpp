#include "daily_collateral/margin_detail/SettlementDateBoxes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/LeaveWatch.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "daily_collateral/margin_detail/MarginDetailDates.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"

namespace tamvex::daily {

namespace {

constexpr int kBoxDateLength = 10;
constexpr int kSettlementLength = 12;  // "NG2024011" with room

QComboBox* settlementBox(const char* name)
{
    auto* c = named(new QComboBox, name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumContentsLength(kSettlementLength);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

}  // namespace

SettlementDateBoxes::SettlementDateBoxes()
{
    grid = new QGridLayout;
    Text1 = named(new QLineEdit, "Text1");
    Text1->setMaxLength(kBoxDateLength);
    Combo5 = settlementBox("Combo5");
    Combo4 = settlementBox("Combo4");
    Text2 = named(new QLineEdit, "Text2");
    kit::addCaptioned(grid, 0, 0, "Date ", Text1);
    kit::addCaptioned(grid, 0, 2, "NSE SettNo", Combo5);
    kit::addCaptioned(grid, 0, 4, "BSE SettNo", Combo4);
    grid->addWidget(new QLabel(QStringLiteral("PRO Client")), 1, 0);
    grid->addWidget(Text2, 1, 1, 1, 5);
    selectAllOnFocus(Text1);
}

void SettlementDateBoxes::lookUp(Session& session, const QDate& date)
{
    const MarginDates dates = lookUpMarginDates(session, date);
    rateDate_ = dates.rateDate;
    rateDateFor_ = Text1->text();
    if (!dates.lookedUp) return;
    Combo5->setEditText(dates.nse);
    if (dates.bseLookedUp) Combo4->setEditText(dates.bse);
}

void SettlementDateBoxes::settle(QPushButton* next, std::function<void()> leaveDate)
{
    QWidget::setTabOrder(Text1, Text2);
    QWidget::setTabOrder(Text2, next);
    enterAsTab(Text1);
    enterAsTab(Text2);
    kit::onLeave(Text1, std::move(leaveDate));
}

std::optional<QDate> SettlementDateBoxes::leave(Session& session)
{
    ValidateDateTextBox(session, *Text1);
    const QDate date = kit::boxDate(Text1->text());
    if (!date.isValid()) return std::nullopt;
    lookUp(session, date);
    return date;
}

std::optional<QDate> SettlementDateBoxes::runDate(Session& session)
{
    const QDate date = kit::readDate(session, *Text1, QStringLiteral("Date"));
    if (Text1->text() != rateDateFor_ || !rateDate_.isValid()) lookUp(session, date);
    return date;
}

}  // namespace tamvex::daily
