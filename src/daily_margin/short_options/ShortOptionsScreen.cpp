#include "daily_margin/short_options/ShortOptionsScreen.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "daily_margin/short_options/ShortOptionsOutsideBand.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"

namespace tamvex::dmargin {

ShortOptionsScreen::ShortOptionsScreen(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "int_process", QStringLiteral("Margin Process"));
    auto* g = new QGridLayout(this);
    Text1 = kit::dateBox(session_, "Text1", false, 0);
    Text2 = named(new QLineEdit, "Text2");
    Text2->setMaxLength(10);
    Text2->setVisible(false);
    Command3 = screenButton(QStringLiteral("Calc"), "Command3");
    Command4 = screenButton(QStringLiteral("Exit"), "Command4");
    Command1 = screenButton(QStringLiteral("Show"), "Command1");
    Grid3 = named(new ReportGrid, "Grid3");
    kit::addCaptioned(g, 0, 0, "As On Date", Text1);
    g->addWidget(Command3, 0, 2);
    g->addWidget(Command4, 0, 3);
    g->addWidget(Text2, 0, 5);
    g->setColumnStretch(4, 1);
    g->addWidget(Command1, 1, 5);
    g->addWidget(Grid3, 2, 0, 1, 6);
    g->setRowStretch(2, 1);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    connect(Command3, &QPushButton::clicked, this, &ShortOptionsScreen::Command3_Click);
    connect(Command1, &QPushButton::clicked, this, &ShortOptionsScreen::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &ShortOptionsScreen::Command4_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    resize(900, 600);
    kit::guarded(session_, [this] {
        const QDate last = lastOptionTradeDay(session_);
        if (last.isValid()) Text1->setText(kit::dateText(last));
    });
}

void ShortOptionsScreen::Text1_LostFocus()
{
    kit::guarded(session_, [this] {
        ValidateDateTextBox(session_, *Text1);
        const QDate day = kit::boxDate(Text1->text());
        if (!day.isValid()) return;
        const ShortOptionDates d = shortOptionDates(session_, day);
        limit_ = d.limit;
        mPrevWorkingDay = d.prevWorkingDay;
        Text2->setText(kit::dateText(limit_));
        derivedFor_ = Text1->text();
    });
}

void ShortOptionsScreen::Command3_Click()
{
    ScreenRun run(this);
    kit::guarded(session_, [this] {
        if (!kit::allowed(session_, kShortOptionsMenu, kit::Access::Add)) return;
        const QDate day = kit::readDate(session_, *Text1, QStringLiteral("As On Date"));
        // The carried day and the limit follow the box, also when it was typed without leaving it.
        if (derivedFor_ != Text1->text()) Text1_LostFocus();
        const qint64 stored = calcShortOptions(session_, {day, limit_, mPrevWorkingDay});
        session_.ui().message(stored > 0 ? QStringLiteral("Done\n%1 short option position(s) of %2 stored.").arg(stored).arg(kit::dateText(day))
                                         : QStringLiteral("No short option position outside the band on %1: nothing was stored.")
                                               .arg(kit::dateText(day)));
    });
}

void ShortOptionsScreen::Command1_Click()
{
    kit::guarded(session_, [this] {
        const ShortOptionListing l = showShortOptions(kit::readDate(session_, *Text1, QStringLiteral("As On Date")));
        FillGridFromRecordset(session_.db(), l.sql, l.binds, *Grid3);
        if (Grid3->cols() > 7) Grid3->setColumnFormat(7, QStringLiteral("0"));  // QTY: whole contracts
        Grid3->refresh();
    });
}

void ShortOptionsScreen::Command4_Click() { close(); }

QWidget* openShortOptions(Session& session, QWidget* parent)
{
    static QPointer<ShortOptionsScreen> open;
    return kit::openOnce(session, parent, kShortOptionsMenu, open);
}

}  // namespace tamvex::dmargin
