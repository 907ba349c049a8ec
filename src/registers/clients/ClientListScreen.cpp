#include "registers/clients/ClientListScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/screen/DateBoxes.h"
#include "core/screen/ReportOutput.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Report.h"
#include "platform/ui/Ui.h"
#include "registers/RegistersScreenParts.h"
#include "registers/clients/ClientDetailMenu.h"
#include "registers/clients/ClientListByActivity.h"

namespace tamvex {

namespace {

// A frame of two date boxes captioned "From " and "TO".
QGroupBox* rangeFrame(const QString& caption, const char* name, QLineEdit* from, QLineEdit* to)
{
    auto* frame = named(new QGroupBox(caption), name);
    auto* row = new QHBoxLayout(frame);
    row->addWidget(new QLabel(QStringLiteral("From ")));
    row->addWidget(from);
    row->addWidget(new QLabel(QStringLiteral("TO")));
    row->addWidget(to);
    return frame;
}

constexpr double kPitch = 15;

}  // namespace

ClientList_Ins_Frm::ClientList_Ins_Frm(Session& session, QWidget* parent)
    : kit::ReportScreen(session, parent, "ClientList_Ins_Frm", QStringLiteral("Client Detail"))
{
    setWindowFlag(Qt::Window);
    const auto box = [this](const char* name) {
        auto* b = named(new QLineEdit, name);
        b->setMaxLength(10);
        kit::normalizeOnLeave(session_, b);
        return b;
    };
    Text1 = box("Text1");
    Text2 = box("Text2");
    Text4 = box("Text4");
    Text3 = box("Text3");
    Check2 = named(new QCheckBox(QStringLiteral("A/c Open Date Basis")), "Check2");
    Check1 = named(new QCheckBox(QStringLiteral("Active Clients Only")), "Check1");
    Check3 = named(new QCheckBox(QStringLiteral("InActive Clients Only")), "Check3");
    Check4 = named(new QCheckBox(QStringLiteral("Include Turnover")), "Check4");
    Combo2 = named(new QComboBox, "Combo2");
    Combo2->addItems({QStringLiteral("Both"), QStringLiteral("Enabled"), QStringLiteral("Disabled")});
    Combo2->setCurrentIndex(-1);

    auto* top = new QVBoxLayout(this);
    top->addWidget(rangeFrame(QStringLiteral("A/c Open Date"), "Frame1", Text1, Text2));
    top->addWidget(rangeFrame(QStringLiteral("Active For the Period"), "Frame2", Text4, Text3));
    auto* checks = new QGridLayout;
    checks->addWidget(Check2, 0, 0);
    checks->addWidget(Check4, 0, 1);
    checks->addWidget(Check1, 1, 0);
    checks->addWidget(Check3, 1, 1);
    top->addLayout(checks);
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("Filter")));
    filter->addWidget(Combo2, 1);
    top->addLayout(filter);
    kit::addButtonLine(top, {{Command1, "View(F11)", "Command1"}, {Command2, "Dos Print(F12)", "Command2"},
                                   {Command3, "Export(F7)", "Command3"}, {Command4, "Exit(Esc)", "Command4"}});

    connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
        if (on) Check3->setChecked(false);
    });
    connect(Check3, &QCheckBox::toggled, this, [this](bool on) {
        if (on) Check1->setChecked(false);
    });
    connect(Command1, &QPushButton::clicked, this, &ClientList_Ins_Frm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &ClientList_Ins_Frm::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &ClientList_Ins_Frm::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &ReportScreen::Command4_Click);
}

registers::ClientListOptions ClientList_Ins_Frm::options() const
{
    registers::ClientListOptions o;
    o.openFrom = kit::optionalDate(Text1->text());
    o.openTo = kit::optionalDate(Text2->text());
    o.activeFrom = kit::optionalDate(Text4->text());
    o.activeTo = kit::optionalDate(Text3->text());
    o.openDateBasis = Check2->isChecked();
    o.activeOnly = Check1->isChecked();
    o.inactiveOnly = Check3->isChecked();
    o.includeTurnover = Check4->isChecked();
    o.filter = Combo2->currentText();
    return o;
}

void ClientList_Ins_Frm::Command1_Click()
{
    kit::guarded(session_, [this] {
        const std::optional<Report> report = prepareReport();
        if (report) kit::viewReport(session_, *report, QStringLiteral("TOP-N ANALYSIS"), this);
    });
}

void ClientList_Ins_Frm::Command2_Click()
{
    kit::guarded(session_, [this] {
        const std::optional<Report> report = prepareReport();
        if (report) kit::dosPrintReport(session_, *report, kPitch);
    });
}

void ClientList_Ins_Frm::Command3_Click()
{
    kit::guarded(session_, [this] {
        const std::optional<Report> report = prepareReport();
        if (!report) return;
        kit::tellReportExported(session_, kit::exportReportText(session_, *report, kPitch));
    });
}

std::optional<Report> ClientList_Ins_Frm::prepareReport()
{
    const registers::ClientListOptions o = options();
    BusyCursor busy(session_.ui());
    const registers::ClientListQuery q = registers::clientListQuery(session_, o);
    Result rows = session_.db().query(q.sql, q.binds);
    Report report = registers::clientListReport(session_, o, rows);
    if (report.rowCount() > 0) return report;
    session_.ui().busy(false);
    tellNoDataFound(session_.ui(), QStringLiteral("the client list"));
    return std::nullopt;
}

QWidget* openClientListIns(Session& session, QWidget* parent)
{
    return kit::openWhenAllowed<ClientList_Ins_Frm>(session, parent, registers::kClientDetailMenu);
}

}  // namespace tamvex
