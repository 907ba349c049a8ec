#include "daily_collateral/client_eod/ClientEodScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/screen/ShownChoices.h"
#include "core/session/Session.h"
#include "core/shell/MenuRegistry.h"
#include "daily_collateral/client_eod/results/AllocationExport.h"
#include "daily_collateral/client_eod/master/CollateralMasterScreen.h"
#include "daily_collateral/client_eod/latest_margin/LatestMarginScreen.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"

namespace tamvex::daily {

namespace {

const QString kEodMessage = QStringLiteral("Message");
const QString kEodValidate = QStringLiteral("Validate");
}  // namespace

ClientEodScreen::ClientEodScreen(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    buildControls();
    kit::guarded(session_, [this] { Form_Load(); });
}

void ClientEodScreen::buildControls()
{
    QVBoxLayout* top = kit::windowWithRows(this, "Client_Coll_EOD", QStringLiteral("Client EOD"));
    auto* bar = named(new QMenuBar(this), "MenuBar");
    mar_imp_1 = bar->addAction(QStringLiteral("MARGIN Import"));
    mar_imp_1->setObjectName(QStringLiteral("mar_imp_1"));
    MAST = bar->addAction(QStringLiteral("MASTER"));
    MAST->setObjectName(QStringLiteral("MAST"));
    top->setMenuBar(bar);

    Text1 = dates_.Text1;
    Combo5 = dates_.Combo5;
    Combo4 = dates_.Combo4;
    Text2 = dates_.Text2;

    auto* options = new QGridLayout;
    Check1 = named(new QCheckBox(QStringLiteral("Shortage Report")), "Check1");
    Check3 = named(new QCheckBox(QStringLiteral("Balance Report")), "Check3");
    Check7 = named(new QCheckBox(QStringLiteral("SA File")), "Check7");
    Check8 = named(new QCheckBox(QStringLiteral("Not Fund Allocated")), "Check8");
    Check4 = named(new QCheckBox(QStringLiteral("NMASS Calc")), "Check4");
    Check6 = named(new QCheckBox(QStringLiteral("Clear Bal with EPI")), "Check6");
    Check5 = named(new QCheckBox(QStringLiteral("BOD")), "Check5");
    QCheckBox* const left[] = {Check1, Check3, Check7, Check8};
    QCheckBox* const right[] = {Check4, Check6, Check5};
    for (int i = 0; i < 4; ++i) options->addWidget(left[i], i, 0);
    for (int i = 0; i < 3; ++i) options->addWidget(right[i], i, 1);

    auto* frame = named(new QGroupBox(QStringLiteral("Export")), "Frame1");
    auto* fg = new QGridLayout(frame);
    Combo2 = named(new QComboBox, "Combo2");
    Combo2->setEditable(true);
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems({QStringLiteral("D"), QStringLiteral("U"), QStringLiteral("BOTH")});
    Text3 = named(new QLineEdit, "Text3");
    Check2 = named(new QCheckBox(QStringLiteral("VANDU")), "Check2");
    kit::addCaptioned(fg, 0, 0, "Exch", Combo2);
    fg->addWidget(Combo1, 0, 2);
    fg->addWidget(new QLabel(QStringLiteral("Segment")), 1, 0);
    fg->addWidget(Text3, 1, 1, 1, 2);
    fg->addWidget(Check2, 2, 0, 1, 3);
    Text9 = named(new QLineEdit, "Text9");
    Text9->setMaxLength(10);

    auto* upper = new QHBoxLayout;
    auto* leftSide = new QVBoxLayout;
    leftSide->addLayout(dates_.grid);
    leftSide->addLayout(options);
    upper->addLayout(leftSide);
    upper->addWidget(frame);
    upper->addWidget(Text9, 0, Qt::AlignTop);
    upper->addStretch();
    top->addLayout(upper);

    auto* buttons = new QHBoxLayout;
    kit::addButtons(buttons, {{Command1, "Calc", "Command1"},
                              {Command2, "Show", "Command2"},
                              {Command6, "E&xport ", "Command6"},
                              {Command7, "Show(Format)", "Command7"},
                              {Command8, "Exp(Format)", "Command8"},
                              {Command4, "Exit(Esc)", "Command4"}});
    top->addLayout(buttons);
    Grid1 = kit::addGrid(top);

    dates_.settle(Command1, [this] { Text1_LostFocus(); });
    enterAsTab(Text3);
    connect(Command1, &QPushButton::clicked, this, &ClientEodScreen::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &ClientEodScreen::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &ClientEodScreen::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &ClientEodScreen::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &ClientEodScreen::Command8_Click);
    connect(Command4, &QPushButton::clicked, this, &ClientEodScreen::Command4_Click);
    connect(Check8, &QCheckBox::clicked, this, &ClientEodScreen::Check8_Click);
    connect(MAST, &QAction::triggered, this, &ClientEodScreen::MAST_Click);
    connect(mar_imp_1, &QAction::triggered, this, &ClientEodScreen::mar_imp_1_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    resize(1200, 700);
}

void ClientEodScreen::Form_Load()
{
    setup_ = loadClientEod(session_);
    Text2->setText(setup_.proClient);
    Combo2->clear();
    Combo2->addItems(setup_.exchItems);
    Combo2->setEditText(setup_.exchText);
    Combo1->setCurrentText(QStringLiteral("BOTH"));
    Check6->setChecked(setup_.clearWithEpi);
    Text1->setText(session_.today().toString(QStringLiteral("dd-MM-yyyy")));
    Text1->setFocus();
}

void ClientEodScreen::showPreviousBill(const QDate& date)
{
    if (const std::optional<QDate> bill = previousBillDate(session_, date)) Text9->setText(bill->toString(QStringLiteral("dd-MM-yyyy")));
}

void ClientEodScreen::Text1_LostFocus()
{
    kit::guarded(session_, [this] {
        if (const std::optional<QDate> date = dates_.leave(session_)) showPreviousBill(*date);
    });
}

std::optional<ClientEodOptions> ClientEodScreen::calcOptions()
{
    const std::optional<QDate> date = dates_.runDate(session_);
    if (!date) return std::nullopt;
    showPreviousBill(*date);
    ClientEodOptions o;
    o.date = *date;
    o.rateDate = dates_.rateDate();
    if (!Text2->text().isEmpty()) o.proClients = Text2->text().split(QLatin1Char(','));
    o.balanceTable = setup_.balanceTable;
    o.haircut = setup_.haircut;
    o.marginIncrement = setup_.marginIncrement;
    o.clearWithEpi = Check6->isChecked();
    o.nmass = Check4->isChecked();
    o.commodity = session_.gDbMode == QLatin1String("COM");
    o.memberId = setup_.memberId;
    return o;
}

void ClientEodScreen::Command1_Click()
{
    ScreenRun run(this);
    kit::guarded(session_, [this] {
        if (!session_.mayAdd(QString::fromLatin1(kClientEodMenu))) {
            session_.ui().message(QStringLiteral("You have no right to calculate in this screen!"), kEodValidate, Icon::Information);
            return;
        }
        const std::optional<ClientEodOptions> options = calcOptions();
        if (!options) return;
        runClientEodCalc(session_, *options);
        session_.ui().message(QStringLiteral("Done "), kEodMessage, Icon::Information);
    });
}

std::optional<ResultViewOptions> ClientEodScreen::viewOptions()
{
    const std::optional<QDate> date = dates_.runDate(session_);
    if (!date) return std::nullopt;
    ResultViewOptions o;
    o.date = *date;
    if (const std::optional<QDate> bill = parseDate(Text9->text())) o.previousBill = *bill;
    o.shortage = Check1->isChecked();
    o.balance = Check3->isChecked();
    o.saFile = Check7->isChecked();
    o.notFund = Check8->isChecked();
    o.nmass = Check4->isChecked();
    o.bod = Check5->isChecked();
    return o;
}

void ClientEodScreen::fillGrid(const EodQuery& view)
{
    FillGridFromRecordset(session_.db(), view.sql, view.binds, *Grid1);
    Grid1->autoFitColumns(1, Grid1->cols() - 1);
}

void ClientEodScreen::Command2_Click()
{
    ScreenRun run(this);
    kit::guarded(session_, [this] {
        shown_.reset();
        const std::optional<ResultViewOptions> o = viewOptions();
        if (!o) return;
        fillGrid(showEodView(session_, *o));
        shown_ = o;
    });
}

void ClientEodScreen::Command6_Click()
{
    kit::guarded(session_, [this] {
        // The file is named by the boxes: they must still name the rows shown.
        const std::optional<ResultViewOptions> now = viewOptions();
        if (!now) return;
        kit::requireShown(shown_.has_value(), kit::nothingShownText());
        if (now->date != shown_->date || eodViewOf(*now) != eodViewOf(*shown_) || now->bod != shown_->bod ||
            now->previousBill != shown_->previousBill)
            throw kit::Refusal(QStringLiteral("The grid shows %1, not what the boxes now ask for: press Show again before Export.")
                                    .arg(eodViewName(*shown_)));
        const std::optional<QString> wrote = exportEodView(session_, *shown_, session_.programFolder());
        if (!wrote) return;
        session_.ui().message(QStringLiteral("File Successfully Exported : ") + QDir::toNativeSeparators(*wrote), kEodMessage,
                              Icon::Information);
    });
}

AllocationExportOptions ClientEodScreen::formatOptions(const QDate& date) const
{
    AllocationExportOptions o;
    o.date = date;
    o.proClients = Text2->text();
    o.segments = Text3->text();
    o.action = Combo1->currentText();
    o.exch = Combo2->currentText();
    o.vandu = Check2->isChecked();
    o.nmass = Check4->isChecked();
    o.commodity = session_.gDbMode == QLatin1String("COM");
    o.memberId = setup_.memberId;
    o.today = session_.today();
    return o;
}

void ClientEodScreen::Command7_Click()
{
    ScreenRun run(this);
    kit::guarded(session_, [this] {
        shown_.reset();
        const std::optional<QDate> date = dates_.runDate(session_);
        if (!date) return;
        fillGrid(showFormatView(session_, formatOptions(*date)));
    });
}

void ClientEodScreen::Command8_Click()
{
    kit::guarded(session_, [this] {
        const std::optional<QDate> date = dates_.runDate(session_);
        if (!date) return;
        if (const std::optional<QString> path = EXPFORMAT(session_, formatOptions(*date), session_.programFolder()))
            session_.ui().message(QStringLiteral("Successfully ExPorted :") + QDir::toNativeSeparators(*path), kEodMessage,
                                  Icon::Information);
    });
}

void ClientEodScreen::Check8_Click() { Command1->setEnabled(!Check8->isChecked()); }

void ClientEodScreen::MAST_Click() { openCollateralMaster(session_, QString::fromLatin1(kClientEodMenu), this); }

void ClientEodScreen::mar_imp_1_Click() { openLatestMargin(session_, QString::fromLatin1(kClientEodMenu), this); }

void ClientEodScreen::Command4_Click() { close(); }

QWidget* openClientEod(Session& session, QWidget* parent)
{
    if (!session.mayView(QString::fromLatin1(kClientEodMenu))) {
        session.ui().message(QStringLiteral("You have no right to view this screen!"), kEodValidate, Icon::Information);
        return nullptr;
    }
    return new ClientEodScreen(session, parent);
}

}  // namespace tamvex::daily
