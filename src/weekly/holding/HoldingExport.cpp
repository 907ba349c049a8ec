#include "weekly/holding/HoldingExport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "core/rules/DateRoutines.h"
#include "core/session/Session.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"
#include "weekly/exports/ExportReportsScreen.h"
#include "weekly/holding/HoldingRun.h"

namespace tamvex::holding {

HoldingRunOptions holdingOptionsFrom(Session& session, const exports::Reports& r)
{
    HoldingRunOptions o;
    o.from = ToServerDate(session, r.Text1->text());
    o.to = ToServerDate(session, r.Text2->text());
    o.activeFrom = QDate::fromString(r.YearAgoDate, QStringLiteral("dd-MM-yyyy"));
    o.codeFrom = r.Text5->text();
    o.codeTo = r.Text6->text();
    o.group = r.Combo3->currentText();
    o.params = r.holdingParameters();
    o.newSystem = r.Option8->isChecked();
    o.reporting = r.Check10->isChecked();
    o.tmReport = r.Check11->isChecked();
    o.layout16012021 = r.Check12->isChecked();
    o.newFormat = r.Check6->isChecked();
    o.pool = r.Check5->isChecked();
    o.mcx = r.Check13->isChecked();
    o.custodian = r.Check14->isChecked();
    o.plgInclude = r.Check15->isChecked();
    o.serialNo = r.Check16->isChecked();
    return o;
}

void HoldExp_01aug(Session& session, exports::Reports& screen)
{
    const HoldingRunOptions o = holdingOptionsFrom(session, screen);
    const QString from = o.from.toString(QStringLiteral("dd-MM-yyyy"));
    HoldingRunResult result;
    {
        BusyCursor busy(session.ui());
        ScreenRun run(&screen);
        try {
            result = runHoldingStatement(session, o, [&](const QDate& day) {
                screen.Text1->setText(day.toString(QStringLiteral("dd-MM-yyyy")));
                run.step();
            });
        } catch (...) {
            screen.Text1->setText(from);
            throw;
        }
    }
    screen.Text1->setText(from);
    showHoldingRunResult(session, result);
}

void registerHoldingStatementExport() { exports::setHoldingStatementExport(HoldExp_01aug); }

}  // namespace tamvex::holding
