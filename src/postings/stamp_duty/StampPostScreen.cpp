#include "postings/stamp_duty/StampPostScreen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/import/ImportScreenParts.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/WindowFit.h"
#include "postings/stamp_duty/StampDutyPosting.h"

namespace tamvex::stamp {

Stamp_POST::Stamp_POST(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    setObjectName(QStringLiteral("Stamp_POST"));
    setWindowTitle(QStringLiteral("Stamp Posting"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QVBoxLayout(this);
    auto* frame = named(new QGroupBox(QStringLiteral("STAMP Posting")), "Frame1");
    auto* g = new QGridLayout(frame);
    Text1 = named(new QLineEdit, "Text1");
    Text1->setMaxLength(10);
    enterAsTab(Text1);
    Text6 = named(new QLineEdit, "Text6");
    Text6->setMaxLength(20);
    upperCaseInput(Text6);
    enterAsTab(Text6);
    g->addWidget(new QLabel(QStringLiteral("Date")), 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Control Code")), 1, 0);
    g->addWidget(Text6, 1, 1);
    top->addWidget(frame);
    Command4 = named(new QPushButton(QStringLiteral("Posting")), "Command4");
    Command5 = named(new QPushButton(QStringLiteral("&Exit(Esc)")), "Command5");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {Command4, Command5}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    top->addLayout(buttons);
    kit::onLeave(Text1, [this] { kit::guarded(session_, [this] { ValidateDateTextBox(session_, *Text1); }); });
    connect(Command4, &QPushButton::clicked, this, &Stamp_POST::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Stamp_POST::Command5_Click);
    exitOnEscape(this, [this] { Command5_Click(); });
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
    if (open) {
        showWindow(open);
        return open;
    }
    if (!kit::allowedToImport(session, QString::fromLatin1(kStampPostMenu), Right::View)) return nullptr;
    open = new Stamp_POST(session, parent);
    showNewWindow(open);
    return open;
}

}  // namespace tamvex::stamp
