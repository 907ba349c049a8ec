#include "gst/reports/GstRegisterScreen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/screen/ShownChoices.h"
#include "core/session/Session.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex::gst {

GST_REG::GST_REG(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    setObjectName(QStringLiteral("GST_REG"));
    setWindowTitle(QStringLiteral("GST Register"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    Label5 = named(new QLabel(QStringLiteral("Date")), "Label5");
    Text1 = named(new QLineEdit, "Text1");
    Text2 = named(new QLineEdit, "Text2");
    row->addWidget(Label5);
    for (QLineEdit* box : {Text1, Text2}) {
        box->setMaxLength(10);
        selectAllOnFocus(box);
        kit::onLeave(box, [this, box] { ValidateDateTextBox(session_, *box); });
        row->addWidget(box);
    }
    kit::addButtons(row, {{Command5, "Show", "Command5"}, {Command6, "Export", "Command6"}, {Command2, "Exit", "Command2"}});
    top->addLayout(row);
    Grid1 = kit::addGrid(top);
    connect(Command5, &QPushButton::clicked, this, &GST_REG::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &GST_REG::Command6_Click);
    connect(Command2, &QPushButton::clicked, this, &GST_REG::Command2_Click);
    exitOnEscape(this, [this] { Command2_Click(); });
    resize(1250, 600);
}

GstRegisterOptions GST_REG::options() const
{
    const kit::DateRange period = kit::readRange(session_, *Text1, *Text2, QStringLiteral("From Date"), QStringLiteral("To Date"));
    return {period.from, period.to};
}

void GST_REG::SHOWDATA()
{
    const GstRegisterOptions o = options();
    BusyCursor busy(session_.ui());
    Result rs = gstRegister(session_, o);
    FillGridFromRecordset(rs, *Grid1);
    shown_ = o;
}

void GST_REG::Command5_Click()
{
    kit::guarded(session_, [this] {
        SHOWDATA();
        if (!Grid1->hasDataRows()) tellNoDataFound(session_.ui(), QStringLiteral("the GST register"));
    });
}

void GST_REG::Command6_Click()
{
    kit::guarded(session_, [this] {
        const GstRegisterOptions now = options();
        kit::requireShown(shown_ && *shown_ == now, QStringLiteral("Press Show for these dates before exporting the register"));
        kit::exportGridToProgramFolder(session_, *Grid1, QStringLiteral("GSTRegister.xls"), QStringLiteral("the GST register"));
    });
}

void GST_REG::Command2_Click() { close(); }

QWidget* openGstRegister(Session& session, QWidget* parent)
{
    if (!kit::allowed(session, kGstRegisterMenu, kit::Access::View)) return nullptr;
    return new GST_REG(session, parent);
}

}  // namespace tamvex::gst
