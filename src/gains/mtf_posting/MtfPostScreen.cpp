#include "gains/mtf_posting/MtfPostScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/screen/ShownChoices.h"
#include "core/session/Session.h"
#include "gains/mtf_posting/MtfPost.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"

namespace tamvex::gains {

MTF_POST::MTF_POST(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "MTF_POST", QStringLiteral("MTF Posting"));
    Combo3 = named(new QComboBox, "Combo3");
    Combo3->addItem(QStringLiteral("NSE"));
    Text3 = kit::dateBox(session_, "Text3", false, 0);
    Text1 = kit::dateBox(session_, "Text1", false, 0);
    kit::onLeave(Text3, [this] { kit::guarded(session_, [this] { Text3_LostFocus(); }); });
    kit::onLeave(Text1, [this] { kit::guarded(session_, [this] { ValidateDateTextBox(session_, *Text1); }); });
    Check1 = named(new QCheckBox(QStringLiteral("Delete Posting")), "Check1");

    auto* top = new QVBoxLayout(this);
    auto* boxes = new QGridLayout;
    kit::addCaptioned(boxes, 0, 0, "Exchange", Combo3);
    kit::addCaptioned(boxes, 1, 0, "Date", Text3);
    kit::addCaptioned(boxes, 2, 0, "Post Date", Text1);
    boxes->addWidget(Check1, 3, 1);
    boxes->setColumnStretch(2, 1);
    top->addLayout(boxes);
    auto* buttons = new QHBoxLayout;
    kit::addButtons(buttons, {{Command3, "Show", "Command3"}, {Command1, "Export", "Command1"},
                                {Command4, "Posting", "Command4"}, {Command5, "&Exit(Esc)", "Command5"}});
    top->addLayout(buttons);
    Grid1 = kit::addGrid(top);
    resize(700, 520);

    connect(Command3, &QPushButton::clicked, this, &MTF_POST::Command3_Click);
    connect(Command1, &QPushButton::clicked, this, &MTF_POST::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &MTF_POST::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &MTF_POST::Command5_Click);
    exitOnEscape(this, [this] { Command5_Click(); });
    kit::guarded(session_, [this] { Form_Load(); });
}

void MTF_POST::Form_Load()
{
    Combo3->setCurrentText(QStringLiteral("NSE"));
    // The day's adjustments are proposed, posted on the next working day.
    Text3->setText(kit::dateText(session_.today()));
    Text1->setText(NextWorkingDay(session_, session_.today()));
}

void MTF_POST::Text3_LostFocus()
{
    ValidateDateTextBox(session_, *Text3);
    const QDate d = kit::boxDate(Text3->text());
    if (d.isValid()) Text1->setText(NextWorkingDay(session_, d));
}

void MTF_POST::Command3_Click()
{
    kit::guarded(session_, [this] {
        const QDate d = kit::readDate(session_, *Text3, QStringLiteral("Date"));
        BusyCursor busy(session_.ui());
        Result rs = mtfAmounts(session_, d);
        kit::showRows(rs, *Grid1);
        shown_.remember(d);
        if (Grid1->rows() <= 1) tellNoDataFound(session_.ui(), QStringLiteral("the MTF date ") + Text3->text());
    });
}

void MTF_POST::Command1_Click()
{
    kit::guarded(session_, [this] {
        const QDate d = kit::readDate(session_, *Text3, QStringLiteral("Date"));
        if (!shown_.any()) return tellNoDataToExport(session_.ui(), QStringLiteral("the MTF date ") + Text3->text());
        shown_.require(d);
        kit::exportGridToProgramFolder(session_, *Grid1, mtfExportFileName(d), QStringLiteral("the MTF date ") + Text3->text());
    });
}

void MTF_POST::POST()
{
    MtfPostOptions o;
    o.exchange = Combo3->currentText();
    o.dateText = kit::dateText(kit::readDate(session_, *Text3, QStringLiteral("Date")));
    o.postDateText = kit::dateText(kit::readDate(session_, *Text1, QStringLiteral("Post Date")));
    o.deletePosting = Check1->isChecked();
    o.mayReplace = session_.may(Right::Delete, QString::fromLatin1(kMtfPostMenu));
    BusyCursor busy(session_.ui());
    gains::POST(session_, o);
}

void MTF_POST::Command4_Click()
{
    kit::guarded(session_, [this] {
        if (!kit::allowed(session_, kMtfPostMenu, Check1->isChecked() ? kit::Access::Delete : kit::Access::Add)) return;
        POST();
    });
}

void MTF_POST::Command5_Click() { close(); }

QWidget* openMtfPost(Session& session, QWidget* parent)
{
    static QPointer<MTF_POST> open;
    return kit::openOnce(session, parent, kMtfPostMenu, open);
}

}  // namespace tamvex::gains
