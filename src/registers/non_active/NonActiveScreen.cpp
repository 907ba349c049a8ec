#include "registers/non_active/NonActiveScreen.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "registers/RegistersScreenParts.h"

namespace tamvex::registers {

NonActive_Client::NonActive_Client(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "NonActive_Client", QStringLiteral("Non Active Client"));
    auto* row = new QHBoxLayout;
    auto* frame = named(new QGroupBox(QStringLiteral("Select")), "Frame1");
    auto* fl = new QHBoxLayout(frame);
    Option1 = named(new QRadioButton(QStringLiteral("Cap")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Com")), "Option2");
    Option1->setChecked(true);
    fl->addWidget(Option1);
    fl->addWidget(Option2);
    row->addWidget(frame);
    row->addWidget(named(new QLabel(QStringLiteral("Date")), "Label1"));
    Text1 = named(new QLineEdit, "Text1");
    selectAllOnFocus(Text1);
    Text4 = named(new QLineEdit, "Text4");
    Text4->setMaxLength(10);
    Text4->setVisible(false);
    row->addWidget(Text1);
    row->addWidget(Text4);
    Command1 = screenButton(QStringLiteral("Show (F8)"), "Command1");
    Picture1 = named(new QToolButton, "Picture1");
    Picture1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Picture1->setToolTip(QStringLiteral("Export to Excel"));
    Command2 = screenButton(QStringLiteral("Exit(Esc)"), "Command2");
    row->addWidget(Command1);
    row->addWidget(Picture1);
    row->addWidget(Command2);
    row->addStretch();
    top->addLayout(row);
    Grid1 = kit::addGrid(top);

    connect(Command1, &QPushButton::clicked, this, &NonActive_Client::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &NonActive_Client::Command2_Click);
    connect(Picture1, &QToolButton::clicked, this, &NonActive_Client::Picture1_Click);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    exitOnEscape(this, [this] { Command2_Click(); });
    resize(1400, 650);
    kit::guarded(session_, [this] { Form_Load(); });
}

void NonActive_Client::Form_Load()
{
    LoadSeparateDatabases(session_);
    // As on today: the clients without a trade in the year up to it.
    const QDate today = GetServerDate(session_);
    Text1->setText(kit::dateText(today));
    Text4->setText(kit::dateText(nonActiveFromDate(today)));
}

NonActiveOptions NonActive_Client::options() const
{
    NonActiveOptions o;
    o.mode = Option2->isChecked() ? NonActiveMode::Com : NonActiveMode::Cap;
    o.asOn = kit::dateText(kit::readDate(session_, *Text1, QStringLiteral("Date")));
    return o;
}

void NonActive_Client::Text1_LostFocus()
{
    if (kit::leaveDateBox(session_, *Text1, nullptr, QStringLiteral("Invalid Date")))
        Text4->setText(kit::dateText(nonActiveFromDate(kit::boxDate(Text1->text()))));
}

void NonActive_Client::Command1_Click()
{
    kit::guarded(session_, [this] {
        const NonActiveOptions o = options();
        BusyCursor busy(session_.ui());
        Result rs = nonActiveClients(session_, o);
        kit::showRows(rs, *Grid1);
        shown_.remember(o);
        if (!Grid1->hasDataRows()) tellNoDataFound(session_.ui(), QStringLiteral("the non active clients"));
    });
}

void NonActive_Client::Picture1_Click()
{
    kit::guarded(session_, [this] {
        shown_.require(options());
        kit::exportGridToProgramFolder(session_, *Grid1, QStringLiteral("Inactive_Client.xls"),
                                        QStringLiteral("the non active clients"));
    });
}

void NonActive_Client::Command2_Click() { close(); }

QWidget* openNonActiveClients(Session& session, QWidget* parent)
{
    static QPointer<NonActive_Client> open;
    return kit::openOnce(session, parent, kNonActiveMenu, open);
}

}  // namespace tamvex::registers
