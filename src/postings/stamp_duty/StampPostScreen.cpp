#include "postings/stamp_duty/StampPostScreen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/HandlerGuard.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "platform/ui/InputHelpers.h"
#include "postings/PostingsScreenParts.h"
#include "postings/stamp_duty/StampDutyPosting.h"

namespace tamvex::stamp {

Stamp_POST::Stamp_POST(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "Stamp_POST", QStringLiteral("Stamp Posting"));
    auto* frame = named(new QGroupBox(QStringLiteral("STAMP Posting")), "Frame1");
    auto* g = new QGridLayout(frame);
    Text1 = postings_ui::entryBox("Text1", 10);
    Text6 = postings_ui::entryBox("Text6", 20);
    upperCaseInput(Text6);
    kit::addCaptioned(g, 0, 0, "Date", Text1);
    kit::addCaptioned(g, 1, 0, "Control Code", Text6);
    top->addWidget(frame);
    kit::addButtonRow(top, {{Command4, "Posting", "Command4"}, {Command5, "&Exit(Esc)", "Command5"}});
    postings_ui::checkDateOnLeave(session_, Text1);
    connect(Command4, &QPushButton::clicked, this, &Stamp_POST::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Stamp_POST::Command5_Click);
    exitOnEscape(this, [this] { Command5_Click(); });
    // Opens on the last day with trades.
    kit::guarded(session_, [this] {
        if (const QDate day = lastTradeDate(session_, session_.today()); day.isValid()) Text1->setText(kit::dateText(day));
    });
}

void Stamp_POST::POST() { postStampDuty(session_, {Text1->text(), Text6->text()}); }

void Stamp_POST::Command4_Click()
{
    if (!kit::allowedToImport(session_, QString::fromLatin1(kStampPostMenu), Right::Add)) return;
    kit::HeldButtons held{Command4};
    kit::guarded(session_, [this] { POST(); });
}

void Stamp_POST::Command5_Click() { close(); }

QWidget* openStampPost(Session& session, QWidget* parent)
{
    static QPointer<Stamp_POST> open;
    return kit::openOnce(session, parent, kStampPostMenu, open);
}

}  // namespace tamvex::stamp
