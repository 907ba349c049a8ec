#include "weekly/funds_securities/BalanceScreen.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/HandlerGuard.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "core/shell/MenuRegistry.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"
#include "supervision/report/statement/TrialLines.h"
#include "weekly/funds_securities/balance/BalanceDates.h"
#include "weekly/funds_securities/FundsTables.h"
#include "weekly/funds_securities/sheets/GridLayouts.h"
#include "weekly/funds_securities/isin_detail/IsinScreen.h"
#include "weekly/funds_securities/Maincode.h"
#include "weekly/funds_securities/sheets/SheetView.h"
#include "weekly/funds_securities/upload/UploadFiles.h"
#include "weekly/shared/WeeklyScreenParts.h"

namespace tamvex {

namespace {

const char* const kBalanceMenu = "finsec";

// The boxes: number, caption.
const std::pair<int, const char*> kBalanceBoxes[] = {
    {1, "Include NIL Bal Code"}, {2, "QXPL"},  {3, "TVN"},  {7, "Only Nil Balance"}, {8, "Kavro"},
    {9, "MCX Currency Client Only"}, {10, "Include Branch"}, {11, "UCC Code Only"}, {12, "Ignore -ve Holding"},
    {13, "Include NCOM/BCOM"}, {14, "Only L TRXTYPE FOR PLEDGE"}, {15, "With Margin"}, {16, "New Format(01-08-2019)"},
    {17, "Jaxm"}, {18, "POOL"}, {19, "Include TM Code"}, {20, "New"}};

QString balanceScreenDate(const QDate& d) { return kit::dateText(d); }

}  // namespace

TM_Supervision::TM_Supervision(Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("TM_Supervision"));
    setWindowTitle(QStringLiteral("TM Supervision Report"));
    buildControls();
    Form_Load();
}

TM_Supervision::~TM_Supervision() = default;

QCheckBox* TM_Supervision::box(int number) const { return checks_[number]; }

void TM_Supervision::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    isinrep = menu->addAction(QStringLiteral("Isin Wise Report"));
    isinrep->setObjectName(QStringLiteral("isinrep"));
    plgrep = menu->addAction(QStringLiteral("Pledge Report"));
    plgrep->setObjectName(QStringLiteral("plgrep"));
    // The stock pledge statement opens through its key in the program's screen registry.
    if (!MenuRegistry::standard().has(plgrep->objectName())) {
        plgrep->setEnabled(false);
        plgrep->setStatusTip(notAvailableTip());
    }
    outer->setMenuBar(menu);

    auto* fields = new QGridLayout;
    auto label = [&](const char* text, int row, int col) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        fields->addWidget(l, row, col);
        return l;
    };
    auto line = [&](const char* name, int row, int col) {
        QLineEdit* e = weekly::entryBox(this, name);
        fields->addWidget(e, row, col);
        return e;
    };
    label("Exchange", 0, 0);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    fields->addWidget(Combo1, 0, 1);
    label("As On Date", 0, 2);
    Text1 = line("Text1", 0, 3);
    label("Rate Date", 1, 0);
    Text3 = line("Text3", 1, 1);
    Text4 = line("Text4", 1, 3);
    label("PRO Client", 2, 0);
    Text2 = line("Text2", 2, 1);
    fields->addWidget(Text2, 2, 1, 1, 3);
    upperCaseInput(Text2);
    outer->addLayout(fields);

    auto* options = new QGridLayout;
    int i = 0;
    for (const auto& [number, caption] : kBalanceBoxes) {
        auto* c = new QCheckBox(QString::fromLatin1(caption), this);
        c->setObjectName(QStringLiteral("Check%1").arg(number));
        checks_[number] = c;
        options->addWidget(c, i / 4, i % 4);
        ++i;
    }
    auto* mandatory = new QGroupBox(QStringLiteral("Mandatory"), this);
    auto* m = new QHBoxLayout(mandatory);
    for (const auto& [number, caption] : {std::pair{4, "Mobileno"}, {5, "EmailNo "}, {6, "PanNo"}}) {
        auto* c = new QCheckBox(QString::fromLatin1(caption), mandatory);
        c->setObjectName(QStringLiteral("Check%1").arg(number));
        checks_[number] = c;
        m->addWidget(c);
    }
    options->addWidget(mandatory, i / 4 + 1, 0, 1, 4);
    outer->addLayout(options);

    auto* buttons = new QHBoxLayout;
    kit::addButtons(buttons, {{Command2, "Show", "Command2"},
                              {Command6, "Export", "Command6"},
                              {Command1, "Export For Upload", "Command1"},
                              {Command3, "Update Maincode", "Command3"},
                              {Command4, "Exit(Esc)", "Command4"}});
    outer->addLayout(buttons);

    Grid1 = kit::addGrid(outer, "Grid1");
    resize(1100, 700);

    connect(Command2, &QPushButton::clicked, this, &TM_Supervision::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &TM_Supervision::Command6_Click);
    connect(Command1, &QPushButton::clicked, this, &TM_Supervision::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &TM_Supervision::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &TM_Supervision::Command4_Click);
    connect(isinrep, &QAction::triggered, this, &TM_Supervision::isinrep_Click);
    connect(plgrep, &QAction::triggered, this, &TM_Supervision::plgrep_Click);
    connect(checks_[13], &QCheckBox::clicked, this, &TM_Supervision::Check13_Click);
    exitOnEscape(this, [this] { Command4->click(); });
    focusOuts_.add(Text1, [this] { Text1_LostFocus(); });
    focusOuts_.add(Combo1, [this] { Combo1_LostFocus(); });
}

void TM_Supervision::Form_Load()
{
    fundsec::ensureFundsSecuritiesSchema(session_);
    parameters_ = fundsec::loadFundsParameters(session_);
    if (session_.companyLike(QStringLiteral("HELVO"))) box(2)->setChecked(true);
    if (session_.companyLike(QStringLiteral("PELK")) || session_.companyLike(QStringLiteral("TORVAN")) ||
        session_.companyLike(QStringLiteral("SORLEN")))
        box(3)->setChecked(true);
    if (session_.companyLike(QStringLiteral("KAVRO"))) box(8)->setChecked(true);
    if (session_.companyLike(QStringLiteral("JAXM"))) box(12)->setChecked(true);
    Text1->setText(balanceScreenDate(session_.today()));
    deriveDates();
    Text2->setText(parameters_.proClient);
    if (session_.gDbMode == QLatin1String("COM")) {
        Combo1->addItems({QStringLiteral("MCX"), QStringLiteral("NCDEX"), QStringLiteral("NMCE"), QStringLiteral("ICEX")});
    } else {
        Combo1->addItems({QStringLiteral("NSE"), QStringLiteral("BSE"), QStringLiteral("MCX")});
        if (parameters_.inclCom == QLatin1String("Y") || session_.companyLike(QStringLiteral("VAND")))
            Combo1->addItems({QStringLiteral("MCXCOM"), QStringLiteral("NCDEX"), QStringLiteral("NMCE"), QStringLiteral("ICEX")});
    }
    Combo1->setCurrentIndex(0);
    GRIDSHOW();
}

void TM_Supervision::deriveDates()
{
    QString text = Text1->text();
    if (!NormalizeDateText(session_, text)) return;
    const QDate asOn = ToServerDate(session_, text);
    Text3->setText(balanceScreenDate(fundsec::rateDateFor(session_, asOn)));
    Text4->setText(balanceScreenDate(fundsec::periodStartFor(asOn)));
}

void TM_Supervision::Text1_LostFocus()
{
    ValidateDateTextBox(session_, *Text1);
    try {
        deriveDates();
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

void TM_Supervision::Combo1_LostFocus() { GRIDSHOW(); }

void TM_Supervision::Check13_Click() { GRIDSHOW(); }

void TM_Supervision::GRIDSHOW()
{
    const QString exchange = Combo1->currentText();
    fundsec::GridSheet layout = fundsec::balanceLayout(session_.gDbMode, exchange, box(13)->isChecked());
    const fundsec::BalanceLayout kind = fundsec::balanceLayoutOf(session_.gDbMode, exchange);
    const bool commodity = kind != fundsec::BalanceLayout::Nse && kind != fundsec::BalanceLayout::BseMcx;
    // Between commodity layouts the client rows stay until the next "Show".
    if (commodity && displayedCommodity_)
        for (int r = displayed_.fixedRows; r < displayed_.rowCount(); ++r) layout.addRow(displayed_.rows[size_t(r)].mid(1));
    displayed_ = std::move(layout);
    displayedCommodity_ = commodity;
    fundsec::showGridSheet(*Grid1, displayed_);
}

bool TM_Supervision::readRequest(fundsec::BalanceRequest& r)
{
    r = fundsec::BalanceRequest();
    r.exchange = Combo1->currentText();
    const bool read = kit::guarded(session_, [&] {
        r.asOn = kit::readDate(session_, *Text1, QStringLiteral("As On Date"));
        r.rateDate = kit::readOptionalDate(session_, *Text3, QStringLiteral("Rate Date"));
        r.periodStart = kit::readDate(session_, *Text4, QStringLiteral("Period Start"));
    });
    if (!read) return false;
    r.asOnText = Text1->text();
    r.proClient = Text2->text();
    bool* flags[21] = {nullptr,        &r.includeNil,      &r.qxpl,          &r.tvn,           &r.mobileMandatory,
                       &r.emailMandatory, &r.panMandatory, &r.onlyNil,       &r.kavro,         &r.mcxCurrencyOnly,
                       &r.includeBranch, &r.uccOnly,       &r.ignoreNegative, &r.includeNcom,  &r.onlyLPledge,
                       &r.withMargin,    &r.newFormat,     &r.jaxm,          &r.pool,          &r.includeTm,
                       &r.newWorkbook};
    for (int i = 1; i <= 20; ++i) *flags[i] = checks_[i]->isChecked();
    return true;
}

void TM_Supervision::Command2_Click()
{
    fundsec::BalanceRequest request;
    if (!readRequest(request)) return;
    ScreenRun run(this);
    showRequest(request);
}

bool TM_Supervision::showRequest(const fundsec::BalanceRequest& request)
{
    BusyCursor busy(session_.ui());
    try {
        // A missing as-on date is offered to "Calc & Save Data" first.
        auto result = fundsec::showBalance(session_, parameters_, request, supv::calcAndSaveBuild(session_));
        if (!result) return false;
        shown_ = std::move(result);
        displayed_ = shown_->sheet;
        const fundsec::BalanceLayout kind = fundsec::balanceLayoutOf(session_.gDbMode, request.exchange);
        displayedCommodity_ = kind != fundsec::BalanceLayout::Nse && kind != fundsec::BalanceLayout::BseMcx;
        fundsec::showGridSheet(*Grid1, displayed_);
        if (displayed_.dataRows() <= 0) tellNoDataFound(session_.ui(), request.exchange + QStringLiteral(" as on ") + request.asOnText);
        return true;
    } catch (const fundsec::ShowStepError& e) {
        session_.ui().busy(false);
        session_.ui().message(e.message());
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
    return false;
}

bool TM_Supervision::shownDayComplete()
{
    // Nothing shown or other boxes: the export refuses by itself.
    if (!shown_ || shown_->exchange != Combo1->currentText() || shown_->asOnText != Text1->text()) return true;
    if (!fundsec::readsClientBalances(session_, shown_->request)) return true;
    int built = 0;
    if (!kit::guarded(session_, [&] { built = fundsec::requireBalanceDay(session_, shown_->asOn, supv::calcAndSaveBuild(session_)); }))
        return false;
    if (built == 0) return true;
    const fundsec::BalanceRequest request = shown_->request;
    return showRequest(request);
}

void TM_Supervision::Command6_Click()
{
    ScreenRun run(this);
    fundsec::BalanceRequest boxes;
    if (!readRequest(boxes) || !shownDayComplete()) return;
    try {
        fundsec::exportBalance(session_, shown(), {Combo1->currentText(), Text1->text(), box(20)->isChecked()});
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

void TM_Supervision::Command1_Click()
{
    ScreenRun run(this);
    fundsec::BalanceRequest boxes;
    if (!readRequest(boxes) || !shownDayComplete()) return;
    try {
        fundsec::exportForUpload(session_, shown(), {Combo1->currentText(), Text1->text(), box(20)->isChecked()});
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

void TM_Supervision::Command3_Click()
{
    if (!weekly::mayChange(session_, kBalanceMenu, Right::Edit)) return;
    try {
        fundsec::MaincodeResult r;
        {
            BusyCursor busy(session_.ui());
            r = fundsec::updateMaincode(session_);
        }
        session_.ui().message(QStringLiteral("Successfully Saved"), QStringLiteral("Message"), Icon::Information);
        if (!r.ambiguous.isEmpty())
            session_.ui().message(QStringLiteral("These codes belong to more than one client; their rows were left without"
                                                 " a main code:\n%1")
                                      .arg(r.ambiguous.join(QLatin1Char('\n'))),
                                  QStringLiteral("Validate"), Icon::Information);
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

void TM_Supervision::Command4_Click() { close(); }

void TM_Supervision::isinrep_Click()
{
    if (isinScreen_) {
        showWindow(isinScreen_);
        return;
    }
    try {
        auto* screen = new TM_Isin(session_, window());
        isinScreen_ = screen;
        showNewWindow(screen);
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

void TM_Supervision::plgrep_Click()
{
    if (pledgeScreen_) {
        showWindow(pledgeScreen_);
        return;
    }
    const ScreenFactory* factory = MenuRegistry::standard().factory(plgrep->objectName());
    if (!factory) return;
    try {
        const int errorsBefore = session_.errorsShown;
        QWidget* screen = (*factory)(session_, window());
        if (!screen) return;
        if (session_.errorsShown != errorsBefore) {
            screen->deleteLater();
            return;
        }
        screen->setAttribute(Qt::WA_DeleteOnClose);
        pledgeScreen_ = screen;
        showNewWindow(screen);
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

QWidget* openFundsSecuritiesScreen(Session& session, QWidget* parent)
{
    return weekly::openWhenMayView<TM_Supervision>(session, parent, kBalanceMenu);
}

}  // namespace tamvex
