#include "registers/funding_disclosure/FundingDisclosureScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cmath>

#include "core/rules/DateRoutines.h"
#include "core/rules/DayCoverage.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/LeaveCheck.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"
#include "registers/RegistersScreenParts.h"

namespace tamvex::registers {

namespace {

QLineEdit* shownOnly(const char* name)
{
    auto* box = named(new QLineEdit, name);
    box->setEnabled(false);
    return box;
}

QString boxText(const QDate& d) { return d.isValid() ? kit::dateText(d) : QString(); }

}  // namespace

Funding_Disc::Funding_Disc(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "Funding_Disc", QStringLiteral("Funding Disclosure Export"));

    Combo2 = named(new QComboBox, "Combo2");
    Combo2->setEditable(true);
    Combo2->addItems({QStringLiteral("NSE"), QStringLiteral("BSE")});
    Check1 = named(new QCheckBox(QStringLiteral("MTF CODE ONLY")), "Check1");
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->setEditable(true);
    Text1 = named(new QLineEdit, "Text1");
    Text2 = named(new QLineEdit, "Text2");
    Text8 = named(new QLineEdit, "Text8");
    for (QLineEdit* d : {Text1, Text2, Text8}) d->setMaxLength(10);
    Text11 = named(new QLineEdit, "Text11");
    Text12 = named(new QLineEdit, "Text12");
    Text11->setVisible(false);
    Text12->setVisible(false);
    Text3 = named(new QLineEdit, "Text3");
    Text4 = shownOnly("Text4");
    Text4->setAlignment(Qt::AlignRight);
    Text7 = shownOnly("Text7");
    Text5 = shownOnly("Text5");
    Text10 = shownOnly("Text10");
    Text6 = shownOnly("Text6");
    Text6->setAlignment(Qt::AlignRight);

    auto* bar = new QMenuBar(this);
    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    QAction* calc = options->addAction(QStringLiteral("Calculate"), QKeySequence(Qt::Key_F9));
    QAction* exportUpload = options->addAction(QStringLiteral("Export"), QKeySequence(Qt::Key_F7));
    QAction* exit = options->addAction(QStringLiteral("Exit"));
    top->setMenuBar(bar);

    auto* grid = new QGridLayout;
    int row = 0;
    const auto line = [&](const QString& caption, QWidget* w, QWidget* more = nullptr) {
        grid->addWidget(new QLabel(caption), row, 0);
        grid->addWidget(w, row, 1);
        if (more) grid->addWidget(more, row, 2);
        ++row;
    };
    line(QStringLiteral("Exchange"), Combo2, Check1);
    line(QStringLiteral("Month-Year"), Combo1);
    auto* range = new QHBoxLayout;
    range->addWidget(Text1);
    range->addWidget(new QLabel(QStringLiteral("To")));
    range->addWidget(Text2);
    grid->addWidget(new QLabel(QStringLiteral("From")), row, 0);
    grid->addLayout(range, row++, 1);
    line(QStringLiteral("Report Date"), Text8);
    line(QStringLiteral("File Name"), Text3);
    line(QStringLiteral("Minimum Debit Value"), Text4);
    line(QStringLiteral("Processing Date"), Text7);
    line(QStringLiteral("Obligation Date"), Text5);
    line(QString(), Text10);
    line(QStringLiteral("Value"), Text6);
    top->addLayout(grid);
    kit::addButtonLine(top, {{Command1, "Calculate(F9)", "Command1"}, {Command2, "Export(F7)", "Command2"},
                                   {Command3, "Exit(Esc)", "Command3"}, {Command4, "Export(Detail)", "Command4"}});
    top->addStretch();
    for (auto [a, b] : {std::pair<QWidget*, QWidget*>{Combo1, Text1}, {Text1, Text2}, {Text2, Text3}, {Text3, Command1},
                        {Command1, Command2}, {Command2, Command3}, {Command3, Command4}, {Command4, Text8},
                        {Text8, Combo2}, {Combo2, Check1}})
        setTabOrder(a, b);

    connect(Command1, &QPushButton::clicked, this, &Funding_Disc::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Funding_Disc::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &Funding_Disc::Command4_Click);
    connect(Command3, &QPushButton::clicked, this, &Funding_Disc::Command3_Click);
    connect(calc, &QAction::triggered, this, &Funding_Disc::Command1_Click);
    connect(exportUpload, &QAction::triggered, this, &Funding_Disc::Command2_Click);
    connect(exit, &QAction::triggered, this, &Funding_Disc::Command3_Click);
    connect(Combo1, &QComboBox::activated, this, &Funding_Disc::Combo1_Click);
    kit::normalizeOnLeave(session_, Text1);
    kit::normalizeOnLeave(session_, Text8);
    selectAllOnFocus(Text2);
    enterAsTab(Text2);
    kit::onLeave(Text2, [this] { Text2_LostFocus(); });
    kit::onLeave(Combo2, [this] { kit::guarded(session_, [this] { PAYINDATE(); }); });
    exitOnEscape(this, [this] { Command3_Click(); });
    resize(560, 420);
    kit::guarded(session_, [this] { Form_Load(); });
}

void Funding_Disc::Form_Load()
{
    ensureTempTable(session_.db(), kFundingDates);
    const QDate today = GetServerDate(session_);
    Combo2->setCurrentText(QStringLiteral("NSE"));
    Text3->setText(QStringLiteral("FUNDING_") + today.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral("NSE.T01"));
    Text4->setText(QStringLiteral("100000.00"));
    const QStringList months = fundingMonths(session_);
    Combo1->addItems(months);
    // The month of today's date (else the last month before it) is chosen at the start.
    int pick = -1;
    for (int i = 0; i < months.size(); ++i)
        if (const auto range = fundingMonthRange(session_, months[i]); range && range->first <= today) pick = i;
    Combo1->setCurrentIndex(pick);
    if (pick >= 0) {
        Combo1_Click();
        PAYINDATE();
        FUNDINGDATES();
    }
}

void Funding_Disc::Combo1_Click()
{
    kit::guarded(session_, [this] {
        const auto range = fundingMonthRange(session_, Combo1->currentText());
        if (!range) return;
        Text1->setText(kit::dateText(range->first));
        Text2->setText(kit::dateText(range->second));
    });
}

void Funding_Disc::PAYINDATE()
{
    const PayinRange p = fundingPayinRange(session_, kit::boxDate(Text1->text()), kit::boxDate(Text2->text()));
    Text11->setText(boxText(p.first));
    Text12->setText(boxText(p.last));
}

void Funding_Disc::FUNDINGDATES()
{
    showPeak(fundingPeak(session_, Combo2->currentText(),
                         PayinRange{kit::boxDate(Text11->text()), kit::boxDate(Text12->text())}));
}

void Funding_Disc::showPeak(const FundingPeak& peak)
{
    Text5->setText(boxText(peak.tradeDate));
    Text10->setText(boxText(peak.peak.day));
    Text6->setText(peak.peak.day.isValid() ? amountText(peak.peak.total) : QString());
}

void Funding_Disc::Text2_LostFocus()
{
    static bool checking = false;
    kit::LeaveCheck check(checking);
    if (!check) return;
    if (!kit::leaveDateBox(session_, *Text2, nullptr, QStringLiteral("Invalid Date"))) return;
    kit::guarded(session_, [this] {
        PAYINDATE();
        FUNDINGDATES();
    });
}

void Funding_Disc::Command1_Click()
{
    kit::guarded(session_, [this] {
        if (Text1->text().trimmed().isEmpty() || Text2->text().trimmed().isEmpty()) {
            session_.ui().message(QStringLiteral("Date Range is Missing or Invalid!"), QStringLiteral("Validate"),
                                  Icon::Information);
            Text1->setFocus();
            return;
        }
        const auto [from, to] = kit::readRange(session_, *Text1, *Text2, QStringLiteral("From"), QStringLiteral("To"));
        FundingDisclosureOptions o;
        o.from = from;
        o.to = to;
        o.exchange = Combo2->currentText();
        o.mtfCodeOnly = Check1->isChecked();
        calculated_.reset();
        FundingCalculation c;
        {
            BusyCursor busy(session_.ui());
            c = calculateFundingDisclosure(session_, o, [this](const QDate& tradeDate) {
                Text7->setText(kit::dateText(tradeDate));
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        }
        Text11->setText(boxText(c.payin.first));
        Text12->setText(boxText(c.payin.last));
        showPeak(c.peak);
        const QString settlementKind = fundingFirmVariant(session_) ? o.exchange : QStringLiteral("NG");
        if (c.settlements == 0) {
            session_.ui().message(QStringLiteral("No %1 settlement lies from %2 to %3; nothing was calculated.")
                                      .arg(settlementKind, kit::dateText(from), kit::dateText(to)),
                                  QStringLiteral("Validate"), Icon::Information);
            return;
        }
        if (c.rows == 0) {
            session_.ui().message(QStringLiteral("No client has a balance or holdings at the pay-in dates of the %1 %2"
                                                 " settlement(s) from %3 to %4; nothing was calculated.")
                                      .arg(c.settlements)
                                      .arg(settlementKind, kit::dateText(from), kit::dateText(to)),
                                  QStringLiteral("Validate"), Icon::Information);
            return;
        }
        calculated_ = Calculated{{Combo1->currentText(), o.exchange, c.payin, c.peak}, Text1->text(), Text2->text()};
        session_.ui().message(QStringLiteral("Funding Disclosure Calculation Completed Successfully\n\n"
                                             "%1 row(s) stored for %2 settlement(s)")
                                  .arg(c.rows)
                                  .arg(c.settlements),
                              QStringLiteral("Validate"), Icon::Information);
        if (const QString problem = fundingPeakProblem(o.exchange, c.peak); !problem.isEmpty())
            session_.ui().message(problem + QStringLiteral(" The files cannot be exported for this month."),
                                  QStringLiteral("Validate"), Icon::Information);
    });
}

std::optional<FundingDisclosureRun> Funding_Disc::keptRun()
{
    const auto refuse = [this](const QString& text) {
        session_.ui().message(text, QStringLiteral("Validate"), Icon::Information);
        return std::nullopt;
    };
    kit::readRange(session_, *Text1, *Text2, QStringLiteral("From"), QStringLiteral("To"));
    if (!calculated_ || calculated_->run.month != Combo1->currentText() || calculated_->run.exchange != Combo2->currentText() ||
        calculated_->from != Text1->text() || calculated_->to != Text2->text())
        return refuse(QStringLiteral("Press \"Calculate(F9)\" for this month, range and exchange before exporting."));
    if (const QString problem = fundingPeakProblem(calculated_->run.exchange, calculated_->run.peak); !problem.isEmpty())
        return refuse(problem);
    return calculated_->run;
}

void Funding_Disc::Command2_Click()
{
    kit::guarded(session_, [this] {
        if (Text3->text().trimmed().isEmpty()) {
            session_.ui().message(QStringLiteral("Export File Name is Missing!"), QStringLiteral("Validate"), Icon::Information);
            Text3->setFocus();
            return;
        }
        if (Text8->text().trimmed().isEmpty()) {
            session_.ui().message(QStringLiteral("Report Date  is Missing!"), QStringLiteral("Validate"), Icon::Information);
            Text8->setFocus();
            return;
        }
        const QDate reportDate = kit::readDate(session_, *Text8, QStringLiteral("Report Date"));
        const auto run = keptRun();
        if (!run) return;
        // The funded clients are counted on the rows of the obligation date.
        requireDays(session_, DayFile::FundingDisclosure, std::vector<QDate>{run->peak.tradeDate});
        // Record 20 takes its month and year from the text.
        static const QRegularExpression monthYear(QStringLiteral("^[A-Za-z]{3}-\\d{4}$"));
        if (!monthYear.match(run->month).hasMatch())
            throw kit::Refusal(QStringLiteral("Month-Year must read as a month and a year, for example APR-2024."));
        const QString path = safeFilePath(session_.programFolder(), Text3->text().trimmed());
        const qint64 funded = writeFundingDisclosureUpload(session_, path, *run, reportDate);
        const QString count = funded == 0 ? QStringLiteral("no funded client")
                                          : QStringLiteral("%1 funded client(s)").arg(funded);
        session_.ui().message(QStringLiteral("File Exported Successfully : %1\n\nPeak day %2, value %3, %4")
                                  .arg(QDir::toNativeSeparators(path), kit::dateText(run->peak.peak.day),
                                       amountText(std::abs(run->peak.peak.total)), count),
                              QStringLiteral("Message"), Icon::Information);
    });
}

void Funding_Disc::Command4_Click()
{
    kit::guarded(session_, [this] {
        const auto run = keptRun();
        if (!run) return;
        requireDays(session_, DayFile::FundingDetail, std::vector<QDate>{run->peak.peak.day});
        int rows = 0;
        const QString path = writeFundingDetail(session_, session_.programFolder(), *run, &rows);
        session_.ui().message(QStringLiteral("Detail File : ") + QFileInfo(path).fileName() +
                              QStringLiteral(" Created Successfully\n\n%1 row(s) written to %2")
                                  .arg(rows)
                                  .arg(QDir::toNativeSeparators(path)));
    });
}

void Funding_Disc::Command3_Click() { close(); }

QWidget* openFundingDisclosure(Session& session, QWidget* parent)
{
    static QPointer<Funding_Disc> open;
    return kit::openOnce(session, parent, kFundingDisclosureMenu, open);
}

}  // namespace tamvex::registers
