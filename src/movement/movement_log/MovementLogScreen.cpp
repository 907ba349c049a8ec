#include "movement/movement_log/MovementLogScreen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/screen/ShownChoices.h"
#include "core/session/Session.h"
#include "movement/holding_block/HoldingBlock.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex::movement {

FrmMovementLog::FrmMovementLog(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    setObjectName(QStringLiteral("Movement_log"));
    setWindowTitle(QStringLiteral("Movement Log"));
    setAttribute(Qt::WA_DeleteOnClose);
    Text1 = kit::dateBox(session_, "Text1", false, 0);
    Text2 = kit::dateBox(session_, "Text2", false, 0);
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems({QStringLiteral("NSE"), QStringLiteral("BSE")});
    CmbTrxnType = named(new QComboBox, "CmbTrxnType");
    CmbTrxnType->addItems(movementLogTypes());
    CmbTrxnType->setCurrentIndex(-1);
    Option1 = named(new QRadioButton(QStringLiteral("Summary")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Detail")), "Option2");
    Option1->setChecked(true);

    auto* top = new QVBoxLayout(this);
    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("Date From")), 0, 0);
    boxes->addWidget(Text1, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("To")), 0, 2);
    boxes->addWidget(Text2, 0, 3);
    boxes->addWidget(new QLabel(QStringLiteral("Exchange")), 1, 0);
    boxes->addWidget(Combo1, 1, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Transaction Type")), 1, 2);
    boxes->addWidget(CmbTrxnType, 1, 3);
    auto* report = new QGroupBox(QStringLiteral("Report"));
    auto* options = new QHBoxLayout(report);
    options->addWidget(Option1);
    options->addWidget(Option2);
    boxes->addWidget(report, 0, 4, 2, 1);
    top->addLayout(boxes);
    auto* buttons = new QHBoxLayout;
    const auto b = kit::addButtons(buttons, {{"Show", "Command5"}, {"E&xport ", "Command8"}, {"Exit(Esc)", "Command4"}});
    Command5 = b[0];
    Command8 = b[1];
    Command4 = b[2];
    top->addLayout(buttons);
    Grid1 = kit::addGrid(top, "Grid1");
    resize(1000, 600);

    connect(Command5, &QPushButton::clicked, this, &FrmMovementLog::Command5_Click);
    connect(Command8, &QPushButton::clicked, this, &FrmMovementLog::Command8_Click);
    connect(Command4, &QPushButton::clicked, this, &FrmMovementLog::Command4_Click);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    kit::onLeave(Text2, [this] { Text2_LostFocus(); });
    exitOnEscape(this, [this] { Command4_Click(); });
    Combo1->setCurrentText(QStringLiteral("NSE"));
}

void FrmMovementLog::Text1_LostFocus()
{
    if (Text1->text().isEmpty()) return;
    QString text = Text1->text();
    if (NormalizeDateText(session_, text)) {
        Text1->setText(text);
        kit::followFrom(Text1, Text2);
        return;
    }
    session_.ui().message(QStringLiteral("Invalid Date"), QStringLiteral("Validate"), Icon::Information);
    Text1->selectAll();
    Text1->setFocus();
}

void FrmMovementLog::Text2_LostFocus()
{
    if (Text2->text().isEmpty()) return;
    QString text = Text2->text();
    if (NormalizeDateText(session_, text)) {
        Text2->setText(text);
        return;
    }
    session_.ui().message(QStringLiteral("Invalid Date!"), QStringLiteral("Validate"), Icon::Information);
    Text2->selectAll();
    Text2->setFocus();
}

FrmMovementLog::Boxes FrmMovementLog::boxes() const
{
    return {Text1->text(), Text2->text(), Combo1->currentText(), CmbTrxnType->currentText(), Option2->isChecked()};
}

void FrmMovementLog::Command5_Click()
{
    kit::guarded(session_, [this] {
        const Boxes b = boxes();
        MovementLogOptions o;
        o.date = kit::boxDate(b.from);  // no date lists nothing
        o.exchange = b.exchange;
        o.type = b.type;
        o.detail = b.detail;
        const MovementLogQuery q = movementLogQuery(session_, o);
        BusyCursor busy(session_.ui());
        Result rs = session_.db().query(q.sql, q.binds);
        FillGridFromRecordsetUnderLines(rs, *Grid1, movementLogTitle(session_.gCompanyName, b.type, b.exchange, b.from, b.to));
        Grid1->autoFitColumns(1, Grid1->cols() - 1);
        Grid1->refresh();
        shown_ = b;
    });
}

void FrmMovementLog::Command8_Click()
{
    kit::guarded(session_, [this] {
        kit::requireShown(!shown_ || *shown_ == boxes(), kit::boxesChangedText());
        const QString what = QStringLiteral("the movement log (press Show first)");
        if (!shown_) return tellNoDataToExport(session_.ui(), what);
        kit::exportGridToProgramFolder(session_, *Grid1, movementLogFileName(shown_->type, shown_->from), what);
    });
}

void FrmMovementLog::Command4_Click() { close(); }

QWidget* openMovementLog(Session& session, QWidget* parent)
{
    static QPointer<FrmMovementLog> open;
    return kit::openOnce(session, parent, kStockMovementMenu, open);
}

}  // namespace tamvex::movement
