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
#include "core/session/Session.h"
#include "gains/mtf_posting/MtfPost.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"
#include "core/screen/ScreenSupport.h"

namespace tamvex::gains {

MTF_POST::MTF_POST(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    setObjectName(QStringLiteral("MTF_POST"));
    setWindowTitle(QStringLiteral("MTF Posting"));
    setAttribute(Qt::WA_DeleteOnClose);
    Combo3 = named(new QComboBox, "Combo3");
    Combo3->addItem(QStringLiteral("NSE"));
    Text3 = named(new QLineEdit, "Text3");
    Text1 = named(new QLineEdit, "Text1");
    for (QLineEdit* box : {Text3, Text1}) {
        box->setMaxLength(10);
        selectAllOnFocus(box);
        enterAsTab(box);
    }
    kit::onLeave(Text3, [this] { kit::guarded(session_, [this] { Text3_LostFocus(); }); });
    kit::onLeave(Text1, [this] { kit::guarded(session_, [this] { ValidateDateTextBox(session_, *Text1); }); });
    Check1 = named(new QCheckBox(QStringLiteral("Delete Posting")), "Check1");
    Command3 = named(new QPushButton(QStringLiteral("Show")), "Command3");
    Command1 = named(new QPushButton(QStringLiteral("Export")), "Command1");
    Command4 = named(new QPushButton(QStringLiteral("Posting")), "Command4");
    Command5 = named(new QPushButton(QStringLiteral("&Exit(Esc)")), "Command5");
    Grid1 = named(new ReportGrid, "Grid1");

    auto* top = new QVBoxLayout(this);
    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("Exchange")), 0, 0);
    boxes->addWidget(Combo3, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Date")), 1, 0);
    boxes->addWidget(Text3, 1, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Post Date")), 2, 0);
    boxes->addWidget(Text1, 2, 1);
    boxes->addWidget(Check1, 3, 1);
    boxes->setColumnStretch(2, 1);
    top->addLayout(boxes);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command3, Command1, Command4, Command5}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    top->addLayout(buttons);
    top->addWidget(Grid1, 1);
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
        const QDate d = kit::requireDate(Text3->text());
        BusyCursor busy(session_.ui());
        Result rs = mtfAmounts(session_, d);
        FillGridFromRecordset(rs, *Grid1);
        for (int c = 1; c < Grid1->cols(); ++c) Grid1->autoFit(c);
        Grid1->refresh();
        shown_ = d;
        if (Grid1->rows() <= 1) tellNoDataFound(session_.ui(), QStringLiteral("the MTF date ") + Text3->text());
    });
}

void MTF_POST::Command1_Click()
{
    kit::guarded(session_, [this] {
        const QDate d = kit::requireDate(Text3->text());
        if (shown_.isValid() && shown_ != d)
            throw kit::Refusal(QStringLiteral("Press Show for these choices before exporting the grid"));
        if (!shown_.isValid()) return tellNoDataToExport(session_.ui(), QStringLiteral("the MTF date ") + Text3->text());
        kit::exportGridToProgramFolder(session_, *Grid1, mtfExportFileName(d), QStringLiteral("the MTF date ") + Text3->text());
    });
}

void MTF_POST::POST()
{
    MtfPostOptions o;
    o.exchange = Combo3->currentText();
    o.dateText = Text3->text();
    o.postDateText = Text1->text();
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
    if (open) {
        showWindow(open);
        return open;
    }
    if (!kit::allowed(session, kMtfPostMenu, kit::Access::View)) return nullptr;
    open = new MTF_POST(session, parent);
    showNewWindow(open);
    return open;
}

}  // namespace tamvex::gains
