#include "firms/zarvo/allocation/AlloZrvScreen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/GridExport.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "firms/zarvo/ZarvoScreenParts.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex {

const char* const zarvo::allocation::kAlloZrvMenu = "dep_allo";


ALLO_ZRV::ALLO_ZRV(Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    kit::screenWindow(this, "ALLO_ZRV", QStringLiteral("ALLOCATION"));
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8.25);
    setFont(f);
    Text1 = named(new QLineEdit, "Text1");
    Text3 = named(new QLineEdit, "Text3");
    Text2 = named(new QLineEdit, "Text2");
    for (QLineEdit* b : {Text1, Text2, Text3}) b->setMaxLength(10);
    Check1 = named(new QCheckBox(QStringLiteral("FOR CPCode")), "Check1");

    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    kit::addCaptioned(g, 0, 0, "Date", Text1);
    kit::addCaptioned(g, 0, 2, "R Date", Text3);
    g->addWidget(Check1, 0, 4);
    kit::addCaptioned(g, 1, 0, "RPLG Date", Text2);
    zarvo::addGridButtons(g, 1, 2, {{Command1, "Show", "Command1"},
                                    {Command4, "Export", "Command4"},
                                    {Command5, "&Exit(Esc)", "Command5"}});
    g->setColumnStretch(5, 1);
    top->addLayout(g);
    Grid1 = kit::addGrid(top);
    resize(1400, 680);

    connect(Command1, &QPushButton::clicked, this, &ALLO_ZRV::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &ALLO_ZRV::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &ALLO_ZRV::Command5_Click);
    for (QLineEdit* b : {Text1, Text2, Text3}) kit::onLeave(b, [this, b] { ValidateDateTextBox(session_, *b); });
    exitOnEscape(this, [this] { Command5_Click(); });
    Form_Load();
    Text1->setFocus();
}

void ALLO_ZRV::Form_Load()
{
    kit::guarded(session_, [this] {
        const zarvo::allocation::AllocationDefaults d = zarvo::allocation::allocationDefaults(session_);
        Text1->setText(kit::dateText(d.date));
        Text2->setText(kit::dateText(d.rplgDate));
        Text3->setText(kit::dateText(d.rateDate));
    });
}

ALLO_ZRV::Shown ALLO_ZRV::boxes() const { return {Text1->text(), Text3->text(), Text2->text(), Check1->isChecked()}; }

zarvo::allocation::AllocationOptions ALLO_ZRV::options() const
{
    return {kit::readDate(session_, *Text1, QStringLiteral("Date")), kit::readDate(session_, *Text3, QStringLiteral("R Date")),
            kit::readDate(session_, *Text2, QStringLiteral("RPLG Date")), Check1->isChecked()};
}

void ALLO_ZRV::Command1_Click()
{
    zarvo::runWaiting(session_, [this] {
        shown_.reset();
        const zarvo::allocation::Report r = zarvo::allocation::allocationReport(session_, options());
        FillGridFromRecordset(session_.db(), r.sql, r.binds, *Grid1);
        shown_ = boxes();
    });
}

void ALLO_ZRV::Command4_Click()
{
    Ui& ui = session_.ui();
    const QString what = QStringLiteral("the allocation grid (press Show first)");
    if (!kit::guarded(session_, [this] { options(); })) return;
    if (!shown_ || Grid1->rows() <= 1) return tellNoDataToExport(ui, what);
    if (!(*shown_ == boxes()))
        return ui.message(QStringLiteral("The dates or the view have changed since \"Show\": press \"Show\" again before exporting."),
                          QStringLiteral("Validate"), Icon::Information);
    kit::guarded(session_, [&] { kit::exportGridTo(session_, *Grid1, zarvo::allocation::allocationExportPath(session_), what); });
}

void ALLO_ZRV::Command5_Click() { close(); }

QWidget* zarvo::allocation::openAlloZrv(Session& session, QWidget* parent)
{
    static QPointer<ALLO_ZRV> open;
    return kit::openOnce(session, parent, kAlloZrvMenu, open);
}

}  // namespace tamvex
