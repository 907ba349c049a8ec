#include "daily_collateral/margin_detail/MarginDetailScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportSamples.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/screen/ShownChoices.h"
#include "core/session/Session.h"
#include "daily_collateral/DailyCollateralScreenParts.h"
#include "daily_collateral/margin_detail/FdrCashImport.h"
#include "daily_collateral/margin_detail/MarginDetailCalc.h"
#include "daily_collateral/margin_detail/MarginDetailDates.h"
#include "daily_collateral/margin_detail/MarginDetailViews.h"
#include "daily_collateral/screens/CollateralImports.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"

namespace tamvex::daily {

namespace {

const QString kMarginMessage = QStringLiteral("Message");
const QString kMarginValidate = QStringLiteral("Validate");

}  // namespace

MarginDetailScreen::MarginDetailScreen(Session& session, QString menuKey, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), menuKey_(std::move(menuKey))
{
    buildControls();
    kit::guarded(session_, [this] { Form_Load(); });
}

void MarginDetailScreen::buildControls()
{
    QVBoxLayout* top = kit::windowWithRows(this, "Daily_Margin_Det", QStringLiteral("Margin Detail"));

    Text1 = dates_.Text1;
    Combo5 = dates_.Combo5;
    Combo4 = dates_.Combo4;
    Text2 = dates_.Text2;
    top->addLayout(dates_.grid);

    auto* buttons = new QHBoxLayout;
    Check1 = named(new QCheckBox(QStringLiteral("Deposit Remaining")), "Check1");
    Check2 = named(new QCheckBox(QStringLiteral("Cash Remaining")), "Check2");
    buttons->addWidget(Check1);
    buttons->addWidget(Check2);
    kit::addButtonsRight(buttons, {{Command1, "Calc", "Command1"},
                                   {Command2, "Show", "Command2"},
                                   {Command6, "E&xport ", "Command6"},
                                   {Command4, "Exit(Esc)", "Command4"}});
    top->addLayout(buttons);

    auto* frame = named(new QGroupBox(QStringLiteral("FDR CASH FILE")), "Frame1");
    auto* fg = new QGridLayout(frame);
    Text3 = named(new QLineEdit, "Text3");
    Command5 = named(new QPushButton(QStringLiteral("...")), "Command5");
    Command3 = named(new QPushButton(QStringLiteral("Import")), "Command3");
    Text5 = named(new QLineEdit, "Text5");
    Text5->setReadOnly(true);
    fg->addWidget(named(new QLabel(QStringLiteral("File Name")), "Label4"), 0, 0);
    fg->addWidget(Text3, 0, 1);
    fg->addWidget(Command5, 0, 2);
    fg->addWidget(Command3, 0, 3);
    fg->addWidget(Text5, 0, 4);
    top->addWidget(frame);

    Grid1 = kit::addGrid(top);

    dates_.settle(Command1, [this] { Text1_LostFocus(); });
    enterAsTab(Text3);
    connect(Command1, &QPushButton::clicked, this, &MarginDetailScreen::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &MarginDetailScreen::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &MarginDetailScreen::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &MarginDetailScreen::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &MarginDetailScreen::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &MarginDetailScreen::Command6_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    resize(1100, 650);
}

void MarginDetailScreen::Form_Load()
{
    setup_ = loadMarginDetail(session_);
    Text2->setText(setup_.proClient);
    Text1->setFocus();
}

bool MarginDetailScreen::mayWrite(const char* what)
{
    if (session_.mayAdd(menuKey_)) return true;
    session_.ui().message(QStringLiteral("You have no right to %1 in this screen!").arg(QString::fromLatin1(what)), kMarginValidate,
                          Icon::Information);
    return false;
}

void MarginDetailScreen::Text1_LostFocus()
{
    kit::guarded(session_, [this] { dates_.leave(session_); });
}

std::optional<MarginDetailOptions> MarginDetailScreen::calcOptions()
{
    const std::optional<QDate> date = dates_.runDate(session_);
    if (!date) return std::nullopt;
    MarginDetailOptions o;
    o.businessDate = *date;
    o.rateDate = dates_.rateDate();
    if (!Text2->text().isEmpty()) o.proClients = Text2->text().split(QLatin1Char(','));
    o.balanceTable = setup_.balanceTable;
    o.haircut = setup_.haircut;
    o.commodity = session_.gDbMode == QLatin1String("COM");
    return o;
}

void MarginDetailScreen::Command1_Click()
{
    ScreenRun run(this);
    kit::guarded(session_, [this] {
        if (!mayWrite("calculate")) return;
        const std::optional<MarginDetailOptions> options = calcOptions();
        if (!options) return;
        calcMarginDetail(session_, *options);
        session_.ui().message(QStringLiteral("Done "), kMarginMessage, Icon::Information);
    });
}

void MarginDetailScreen::showdata_p()
{
    const MarginView view = marginViewOf(Check1->isChecked(), Check2->isChecked());
    const MarginViewQuery q = marginViewQuery(session_, view, kit::boxDate(Text1->text()));
    FillGridFromRecordset(session_.db(), q.sql, q.binds, *Grid1);
    Grid1->autoFitColumns(1, Grid1->cols() - 1);
    shownDate_ = Text1->text();
}

void MarginDetailScreen::Command2_Click()
{
    kit::guarded(session_, [this] { showdata_p(); });
}

void MarginDetailScreen::Command6_Click()
{
    kit::guarded(session_, [this] {
        kit::requireShown(shownDate_.has_value(), kit::nothingShownText());
        // The file is named by the date box: it must still name the rows shown.
        if (*shownDate_ != Text1->text())
            throw kit::Refusal(QStringLiteral("The grid shows the rows of %1, not of the date in the box: press Show again before Export.")
                                    .arg(shownDate_->isEmpty() ? QStringLiteral("no date") : *shownDate_));
        kit::exportGridToProgramFolder(session_, *Grid1, marginExportName(*shownDate_), QStringLiteral("Margin Detail ") + *shownDate_);
    });
}

void MarginDetailScreen::Command5_Click() { browseImportFile(session_, Text3); }

void MarginDetailScreen::Command3_Click()
{
    ScreenRun run(this);
    kit::guarded(session_, [this, &run] {
        if (!mayWrite("import")) return;
        const FdrImportOutcome o = importFdrCashFile(session_, Text3->text(), Text1->text(), [this, &run](qint64 n) {
            Text5->setText(QString::number(n));
            run.step(QEventLoop::ExcludeUserInputEvents);
        });
        if (o.refused == FdrImportOutcome::Refused::File) Text3->setFocus();
        if (o.refused == FdrImportOutcome::Refused::Date) Text1->setFocus();
    });
}

void MarginDetailScreen::Command4_Click() { close(); }

QWidget* openMarginDetail(Session& session, const QString& menuKey, QWidget* parent)
{
    static QPointer<MarginDetailScreen> open;
    return openOnceUnder(session, menuKey, parent, open,
                         QStringLiteral("You have no right to view the margin detail in this screen!"));
}

}  // namespace tamvex::daily
