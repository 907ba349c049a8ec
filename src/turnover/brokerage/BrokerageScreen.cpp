#include "turnover/brokerage/BrokerageScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/lookups/ClientLookup.h"
#include "core/lookups/MasterLookups.h"
#include "core/lookups/ScripLookup.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "core/session/UserRights.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"
#include "turnover/brokerage/SameDayClients.h"

namespace tamvex::brokerage {

namespace {

QDateEdit* datePicker(const char* name)
{
    auto* d = named(new QDateEdit, name);
    d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    d->setCalendarPopup(true);
    return d;
}

QLineEdit* box(const char* name, int maxLength)
{
    auto* b = named(new QLineEdit, name);
    b->setMaxLength(maxLength);
    return b;
}

const char* const kTypes[] = {"Normal", "Delivery", "Same Day"};

}  // namespace

BrokCal_PHY::BrokCal_PHY(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    setObjectName(QStringLiteral("BrokCal_PHY"));
    setWindowTitle(QStringLiteral("Brokerage Calculation"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    const auto label = [](const char* text) { return new QLabel(QString::fromLatin1(text)); };

    Combo4 = named(new QComboBox, "Combo4");
    Text7 = named(new QLineEdit, "Text7");
    Text7->setVisible(false);
    grid->addWidget(label("Exchange"), row, 0);
    grid->addWidget(Combo4, row, 1, 1, 3);
    grid->addWidget(Text7, row, 4);
    ++row;

    Frame1 = named(new QGroupBox, "Frame1");
    auto* fl = new QHBoxLayout(Frame1);
    Option1 = named(new QRadioButton(QStringLiteral("Date Basis")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Settlement Basis")), "Option2");
    fl->addWidget(Option1);
    fl->addWidget(Option2);
    grid->addWidget(Frame1, row, 0, 1, 4);
    ++row;

    Text8 = box("Text8", 10);
    kit::addCaptioned(grid, row, 0, "Date", Text8);
    ++row;

    Combo1 = named(new QComboBox, "Combo1");
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    upperCaseInput(Combo1->lineEdit());
    kit::addCaptioned(grid, row, 0, "Sett No.", Combo1);
    DTP1 = datePicker("DTP1");
    DTP2 = datePicker("DTP2");
    auto* period = new QHBoxLayout;
    period->addWidget(DTP1);
    period->addWidget(label("To"));
    period->addWidget(DTP2);
    period->addStretch();
    grid->addLayout(period, row, 2, 1, 3);
    ++row;

    Text3 = kit::codeBox("Text3", 10, 0);
    Command4 = named(new QToolButton, "Command4");
    Command4->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Command4->setToolTip(QStringLiteral("Client Help"));
    kit::addCaptioned(grid, row, 0, "Selective Client", Text3);
    grid->addWidget(Command4, row, 2, Qt::AlignLeft);
    ++row;

    Text4 = kit::codeBox("Text4", 10, 0);
    Command5 = named(new QToolButton, "Command5");
    Command5->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Command5->setToolTip(QStringLiteral("Scrip Help"));
    kit::addCaptioned(grid, row, 0, "Selective Scrip", Text4);
    grid->addWidget(Command5, row, 2, Qt::AlignLeft);
    ++row;

    Combo2 = named(new QComboBox, "Combo2");
    for (const char* t : kTypes) Combo2->addItem(QString::fromLatin1(t));
    kit::addCaptioned(grid, row, 0, "Brokerage Type", Combo2);
    Check1 = named(new QCheckBox(QStringLiteral("All Type Brokerage in Single Process")), "Check1");
    Check1->setChecked(true);
    grid->addWidget(Check1, row, 2, 1, 3);
    ++row;

    Combo3 = named(new QComboBox, "Combo3");
    Combo3->setEditable(true);
    Combo3->setEnabled(false);
    kit::addCaptioned(grid, row, 0, "Next Sett No.", Combo3);
    ++row;

    Text1 = box("Text1", 6);
    Text2 = box("Text2", 6);
    Text5 = box("Text5", 6);
    kit::addCaptioned(grid, row, 0, "Ignore Clients", Text1);
    grid->addWidget(Text2, row, 2);
    grid->addWidget(Text5, row, 3);
    ++row;

    Text6 = named(new QLineEdit, "Text6");
    Text9 = named(new QLineEdit, "Text9");
    QFont bold = Text6->font();
    bold.setBold(true);
    Text6->setFont(bold);
    Text9->setFont(bold);
    grid->addWidget(label("Status"), row, 0);
    grid->addWidget(Text6, row, 1, 1, 2);
    grid->addWidget(Text9, row, 3, 1, 2);
    ++row;
    top->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    kit::addButtons(buttons, {{Command1, "Proceed(F9)", "Command1"}, {Command3, "Proceed(F9)", "Command3"}, {Command2, "Exit(Esc)", "Command2"}});
    Command1->setVisible(false);
    top->addLayout(buttons);

    Label20 = named(new QLabel(QStringLiteral("Duplicate Code")), "Label20");
    fp = named(new QTableWidget(this), "fp");
    fp->setColumnCount(1);
    fp->setHorizontalHeaderLabels({QStringLiteral("Client")});
    Label20->setVisible(false);
    fp->setVisible(false);
    top->addWidget(Label20);
    top->addWidget(fp, 1);

    connect(Combo4, qOverload<int>(&QComboBox::activated), this, &BrokCal_PHY::Combo4_Click);
    connect(Combo1, qOverload<int>(&QComboBox::activated), this, &BrokCal_PHY::Combo1_Click);
    connect(Combo2, qOverload<int>(&QComboBox::activated), this, &BrokCal_PHY::Combo2_Click);
    kit::onLeave(Combo1, [this] { Combo1_LostFocus(); });
    kit::onLeave(Text8, [this] { Text8_LostFocus(); });
    connect(Command1, &QPushButton::clicked, this, &BrokCal_PHY::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &BrokCal_PHY::Command3_Click);
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    f9->setContext(Qt::WindowShortcut);
    connect(f9, &QShortcut::activated, Command3, &QPushButton::click);
    connect(Command4, &QToolButton::clicked, this, &BrokCal_PHY::Command4_Click);
    connect(Command5, &QToolButton::clicked, this, &BrokCal_PHY::Command5_Click);
    connect(Command2, &QPushButton::clicked, this, &BrokCal_PHY::Command2_Click);
    exitOnEscape(this, [this] { Command2_Click(); });
    kit::guarded(session_, [this] { Form_Load(); });
}

void BrokCal_PHY::Form_Load()
{
    ensureBrokerageColumns(session_);
    FillStationCombo(session_, *Combo4, false);
    Combo2->setCurrentIndex(0);
    tradeTable_ = QLatin1String(kTradeBook);
    parameters_ = loadBrokerageParameters(session_);
    Option1->setVisible(parameters_.dateBasis);
    Option1->setEnabled(parameters_.dateBasis);
    Option1->setChecked(parameters_.dateBasis);
    Option2->setEnabled(!parameters_.dateBasis);
    Option2->setChecked(!parameters_.dateBasis);
    Combo1->setEnabled(!parameters_.dateBasis);
    Text8->setEnabled(parameters_.dateBasis);
    LoadFinancialYear(session_);
    DTP1->setDate(GetServerDate(session_));
    DTP2->setDate(GetServerDate(session_));
    Combo4_Click();
}

void BrokCal_PHY::Combo4_Click()
{
    kit::guarded(session_, [this] {
        Text7->setText(GetStationCode(session_, Combo4->currentText()));
        Combo1->clear();
        Combo1->addItems(stationSettlements(session_, Text7->text()));
        Combo1->setCurrentIndex(-1);
        Combo1->setEditText(QString());
        const QString today = todaysSettlement(session_, Text7->text(), GetServerDate(session_));
        if (today.isEmpty()) return;
        Combo1->setEditText(today);
        Combo1_LostFocus();
    });
}

void BrokCal_PHY::Combo1_Click()
{
    tradeTable_ = tradeTableFor(session_.gCompanyName, parameters_.brokOnCust, Combo1->currentText(), FirmList::Click);
}

void BrokCal_PHY::Combo1_LostFocus()
{
    kit::guarded(session_, [this] {
        const SettlementSetup s =
            settlementSetup(session_, Combo1->currentText(), parameters_.brokOnCust, FirmList::LostFocus);
        if (s.periodFrom) DTP1->setDate(*s.periodFrom);
        if (s.periodTo) DTP2->setDate(*s.periodTo);
        Combo2->setCurrentIndex(s.forcedDelivery ? 1 : 0);
        Combo2->setEnabled(!s.forcedDelivery);
        Combo2_Click();
        tradeTable_ = s.tradeTable;
    });
}

void BrokCal_PHY::Combo2_Click()
{
    kit::guarded(session_, [this] {
        const QString settNo = Combo1->currentText();
        if (settNo.isEmpty()) return;
        const QString next = Combo2->currentIndex() == 1 ? nextSettlementShown(session_, settNo) : QString();
        Combo3->setEnabled(!next.isEmpty());
        Combo3->setEditText(next);
    });
}

void BrokCal_PHY::Text8_LostFocus() { ValidateDateTextBox(session_, *Text8); }

BrokerageRunOptions BrokCal_PHY::options() const
{
    BrokerageRunOptions o;
    o.dateBasis = Option1->isChecked();
    o.date = kit::boxDate(Text8->text());
    o.stationCode = Text7->text();
    SettlementOptions& s = o.settlement;
    s.settNo = Combo1->currentText();
    s.slabDate = DTP1->date();
    s.tradeTable = tradeTable_;
    s.type = BrokerageType(std::max(0, Combo2->currentIndex()));
    s.client = Text3->text();
    s.scrip = Text4->text();
    s.ignoredClients = {Text1->text(), Text2->text(), Text5->text()};
    return o;
}

void BrokCal_PHY::showSettlement(const SettlementOptions& s)
{
    Combo1->setEditText(s.settNo);
    DTP1->setDate(s.slabDate);
    Combo2->setCurrentIndex(int(s.type));
    Combo2->setEnabled(s.type != BrokerageType::Delivery || !forcesDelivery(s.settNo));
    tradeTable_ = s.tradeTable;
    Combo1->repaint();
}

void BrokCal_PHY::showDuplicates(const QStringList& codes)
{
    fp->clearContents();
    fp->setRowCount(std::max<int>(100, int(codes.size())));
    for (int i = 0; i < codes.size(); ++i) fp->setItem(i, 0, new QTableWidgetItem(codes[i]));
    fp->setVisible(true);
    Label20->setVisible(true);
    resize(width(), std::max(height(), 700));
}

void BrokCal_PHY::Command3_Click()
{
    if (!kit::allowed(session_, kBrokerageMenu, kit::Access::Edit)) return;
    kit::guarded(session_, [this] {
        const BrokerageRunOptions o = options();
        if (o.dateBasis && Text8->text().isEmpty()) {
            session_.ui().message(QStringLiteral("Trade Date is Missing!"), QStringLiteral("Validate"), Icon::Information);
            Text8->setFocus();
            return;
        }
        if (o.dateBasis) kit::requireDate(Text8->text());
        BusyCursor busy(session_.ui());
        RunHooks hooks;
        hooks.starting = [this](const SettlementOptions& s) { showSettlement(s); };
        hooks.duplicates = [this](const QStringList& codes) { showDuplicates(codes); };
        const RunReport report = runBrokerage(session_, o, parameters_.brokOnCust, hooks);
        for (const SettlementResult& r : report.settlements)
            if (r.passRan) Combo2->setCurrentIndex(1);
    });
}

void BrokCal_PHY::Command4_Click()
{
    kit::guarded(session_, [this] {
        clienthelp lookup(session_, this);
        lookup.exec();
        Text3->setText(lookup.CLIENT);
    });
}

void BrokCal_PHY::Command5_Click()
{
    kit::guarded(session_, [this] {
        frmscriphelp lookup(session_, this);
        lookup.exec();
        Text4->setText(lookup.s_code);
    });
}

void BrokCal_PHY::Command2_Click() { close(); }

void BrokCal_PHY::Command1_Click()
{
    kit::guarded(session_, [this] {
        for (const QString& code : sameDayClients(session_, options().settlement)) {
            Text6->setText(code);
            Text6->repaint();
        }
    });
}

QWidget* openBrokerageCalculation(Session& session, QWidget* parent)
{
    static QPointer<BrokCal_PHY> open;
    return kit::openOnce(session, parent, kBrokerageMenu, open);
}

}  // namespace tamvex::brokerage
