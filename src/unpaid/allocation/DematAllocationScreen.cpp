#include "unpaid/allocation/DematAllocationScreen.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/screen/ShownChoices.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "core/session/Settings.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "unpaid/UnpaidScreenParts.h"
#include "unpaid/allocation/DematAllocation.h"
#include "unpaid/imports/DematUpdateScreen.h"
#include "unpaid/posting/DematLedgerPosting.h"
#include "unpaid/release/CollateralRelease.h"
#include "unpaid/reports/UnpaidReports.h"
#include "unpaid/sell/CalcFinal.h"
#include "unpaid/sell/RmsExport.h"
#include "unpaid/t5/T5Scripwise.h"

namespace tamvex::unpaid {

namespace {

const QString kSellingQty = QLatin1String(kSellingQtyReport);
const QString kT5Scripwise = QLatin1String(kT5ScripwiseReport);

QString boxText(const QDate& d) { return d.isValid() ? kit::dateText(d) : QString(); }

}  // namespace

Demat_Allocation::Demat_Allocation(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "Demat_Allocation", QStringLiteral("Demat Allocation"));

    Combo1 = named(new QComboBox, "Combo1");
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setMinimumContentsLength(10);
    Combo2 = named(new QComboBox, "Combo2");
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Combo2->addItems({QStringLiteral("To be Sell Only"), QStringLiteral("Net Qty Only")});
    Combo2->setMinimumContentsLength(14);
    Combo3 = named(new QComboBox, "Combo3");
    Combo3->addItems({kSellingQty, QLatin1String(kReleaseReport), QLatin1String(kCusaHoldingReport), kT5Scripwise,
                      QLatin1String(kCuspaHoldingReport)});
    Combo4 = named(new QComboBox, "Combo4");
    Combo4->addItems({QStringLiteral("POA"), QStringLiteral("NON-POA"), QStringLiteral("BOTH")});
    makeBoxes({{Text1, "Text1"}, {Text12, "Text12"}, {Text3, "Text3"}, {Text14, "Text14"}, {Text13, "Text13"}, {Text2, "Text2"},
               {Text4, "Text4"}, {Text7, "Text7"}, {Text10, "Text10"}, {Text8, "Text8"}, {Text9, "Text9"}, {Text11, "Text11"}});
    Text12->setReadOnly(true);
    Text10->setEchoMode(QLineEdit::Password);
    for (QLineEdit* d : {Text3, Text7, Text8}) d->setMaxLength(10);
    auto* checks = new QHBoxLayout;
    kit::addChecks(checks, {{Check2, "Free POA", "Check2"},
                              {Check3, "Net Sale Qty", "Check3"},
                              {Check4, "Exch Wise", "Check4"},
                              {Check5, "CUSPA", "Check5"},
                              {Check6, "ClientWise", "Check6"},
                              {Check7, "Summary", "Check7"}});
    checks->addStretch(1);
    Label10 = named(new QLabel, "Label10");
    Label13 = named(new QLabel(QStringLiteral("NP Payin")), "Label13");
    Label14 = named(new QLabel(QStringLiteral("NP Payout")), "Label14");
    Command6 = screenButton(QStringLiteral("Calculation-1"), "Command6");
    Command1 = screenButton(QStringLiteral("Show"), "Command1");
    Command8 = screenButton(QStringLiteral("Export(xls)"), "Command8");
    Command5 = screenButton(QStringLiteral("Exit(Esc)"), "Command5");
    Command4 = screenButton(QStringLiteral("Update Dematlgr"), "Command4");
    makeBoxes({{Text5, "Text5"}, {Text6, "Text6"}});
    Check1 = named(new QCheckBox(QStringLiteral("New Ageing")), "Check1");
    Option1 = named(new QRadioButton(QStringLiteral("Now")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Odin")), "Option2");
    Command2 = screenButton(QStringLiteral("Calc-Final"), "Command2");
    Command3 = screenButton(QStringLiteral("Export RMS"), "Command3");

    auto* g = new QGridLayout;
    addLabelled(g, QStringLiteral("Settno"), Combo1, 0, 0);
    g->addWidget(Text1, 0, 2);
    addLabelled(g, QStringLiteral("Payout Settno"), Text12, 0, 3);
    addLabelled(g, QStringLiteral("Rate Date"), Text3, 0, 5);
    addLabelled(g, QStringLiteral("Client"), Text2, 1, 0);
    addLabelled(g, QStringLiteral("Filter"), Combo2, 1, 3);
    addLabelled(g, QStringLiteral("Type"), Combo4, 1, 5);
    addLabelled(g, QStringLiteral("Ignore PRO "), Text4, 2, 0);
    addLabelled(g, QStringLiteral("Pending Settno Payin Date(>=)"), Text7, 2, 3);
    addLabelled(g, QStringLiteral("Report Type"), Combo3, 2, 5);
    g->addWidget(Label13, 3, 0);
    g->addWidget(Text13, 3, 1);
    g->addWidget(Label14, 3, 3);
    g->addWidget(Text14, 3, 4);
    addLabelled(g, QStringLiteral("Debit Col"), Text5, 4, 0);
    addLabelled(g, QStringLiteral("Add. Per"), Text6, 4, 3);
    g->addWidget(Check1, 4, 5);
    auto* rms = named(new QGroupBox(QStringLiteral("RMS")), "FrameRms");
    auto* rmsRow = new QHBoxLayout(rms);
    rmsRow->addWidget(Option1);
    rmsRow->addWidget(Option2);
    g->addWidget(rms, 4, 6);

    Frame1 = named(new QGroupBox(QStringLiteral("Dematlgr")), "Frame1");
    auto* f = new QHBoxLayout(Frame1);
    for (auto [caption, w] : {std::pair<const char*, QLineEdit*>{"Execution Date", Text8}, {"Slip No", Text9}, {"Ben Code", Text11}}) {
        f->addWidget(new QLabel(QString::fromLatin1(caption)));
        f->addWidget(w);
    }
    f->addWidget(Command4);
    Frame1->setEnabled(false);
    auto* access = new QHBoxLayout;
    access->addWidget(new QLabel(QStringLiteral("Password")));
    access->addWidget(Text10);
    access->addWidget(Frame1, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command6, Command2, Command1, Command8, Command3, Command5}) buttons->addWidget(b);
    buttons->addWidget(Label10, 1);

    auto* menu = new QMenuBar;
    imp_dm = named(menu->addAction(QStringLiteral("Demat Import")), "imp_dm");
    connect(imp_dm, &QAction::triggered, this, [this] { openDematUpdate(session_, parentWidget()); });

    auto* top = new QVBoxLayout(this);
    top->setMenuBar(menu);
    top->addLayout(g);
    top->addLayout(checks);
    top->addLayout(access);
    top->addLayout(buttons);
    Grid1 = kit::addGrid(top);

    upperCaseInput(Combo1);
    for (QLineEdit* u : {Text14, Text2, Text4}) upperCaseInput(u);
    kit::onLeave(Combo1, [this] { Combo1_LostFocus(); });
    for (QLineEdit* d : {Text3, Text7, Text8}) kit::onLeave(d, [this, d] { ValidateDateTextBox(session_, *d); });
    connect(Combo3, &QComboBox::activated, this, &Demat_Allocation::Combo3_Click);
    connect(Text10, &QLineEdit::textChanged, this, &Demat_Allocation::Text10_Change);
    connect(Command6, &QPushButton::clicked, this, &Demat_Allocation::Command6_Click);
    connect(Command1, &QPushButton::clicked, this, &Demat_Allocation::Command1_Click);
    connect(Command8, &QPushButton::clicked, this, &Demat_Allocation::Command8_Click);
    connect(Command5, &QPushButton::clicked, this, &Demat_Allocation::Command5_Click);
    connect(Command4, &QPushButton::clicked, this, &Demat_Allocation::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &Demat_Allocation::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Demat_Allocation::Command3_Click);
    exitOnEscape(this, [this] { Command5_Click(); });
    resize(1280, 680);
    kit::guarded(session_, [this] { Form_Load(); });
}

void Demat_Allocation::Form_Load()
{
    LoadSeparateDatabases(session_);
    QuietRun = false;
    accessCode_ = session_.settings().value(QLatin1String(kAccessCodeSetting));
    rrqMember_ = session_.settings().value(QLatin1String(kRrqMemberSetting));
    rrqTm_ = session_.settings().value(QLatin1String(kRrqTmSetting));
    ensureUnpaidTables(session_);
    Text3->setText(boxText(latestMarginDate(session_)));
    Combo3->setCurrentText(kSellingQty);
    Combo4->setCurrentText(QStringLiteral("BOTH"));
    Combo2->setCurrentIndex(-1);
    Text5->setText(QStringLiteral("NVL(T5_DEBIT,0)"));
    Text6->setText(QStringLiteral("1"));
    Option1->setChecked(true);
    // Opens on the last pay-in that left unpaid securities, its pending sales from that day.
    // The settlement is handed to the pay-in's upload only when the user leaves its box.
    if (const auto last = latestUnpaidSettlement(session_, session_.today())) {
        Combo1->setEditText(last->settNo);
        Text1->setText(kit::dateText(last->payin));
        Text12->setText(payoutSettno(last->settNo));
        Text7->setText(kit::dateText(last->payin));
    }
}

void Demat_Allocation::Combo1_LostFocus()
{
    kit::guarded(session_, [this] {
        const QString settno = Combo1->currentText();
        const QDate payin = settlementPayinDate(session_, settno);
        if (payin.isValid()) Text1->setText(kit::dateText(payin));
        session_.gDematAllocationSettNo = payin.isValid() ? settno : QString();  // the pay-in's Easiest upload takes it
        Text3->setText(boxText(latestMarginDate(session_)));
        Text12->setText(payoutSettno(settno));
    });
}

void Demat_Allocation::Combo3_Click()
{
    const bool selling = Combo3->currentText() == kSellingQty;
    Command6->setVisible(selling);
    Command2->setVisible(selling);
    for (QWidget* w : std::initializer_list<QWidget*>{Label13, Text13, Label14, Text14}) w->setVisible(!selling);
}

void Demat_Allocation::Text10_Change() { Frame1->setEnabled(!accessCode_.isEmpty() && Text10->text() == accessCode_); }

void Demat_Allocation::Command6_Click()
{
    if (Combo1->currentText().isEmpty()) {
        session_.ui().message(QStringLiteral("Settno is Missing"), QStringLiteral("Validate"), Icon::Information);
        Combo1->setFocus();
        return;
    }
    if (Text7->text().isEmpty()) {
        session_.ui().message(QStringLiteral("Enter Payin Date for Pending Settlement"), QStringLiteral("Validate"),
                              Icon::Information);
        return;
    }
    if (!kit::allowed(session_, kUnpaidSellMenu, kit::Access::Add)) return;
    SHOWDATA();
}

void Demat_Allocation::SHOWDATA()
{
    kit::guarded(session_, [this] {
        AllocationOptions o;
        o.payin = kit::readDate(session_, *Text1, QStringLiteral("Payin Date"));
        o.pendingFrom = kit::readDate(session_, *Text7, QStringLiteral("Pending Settno Payin Date"));
        o.rateDate = kit::readOptionalDate(session_, *Text3, QStringLiteral("Rate Date"));
        o.client = Text2->text();
        o.ignore = Text4->text();
        o.type = Combo4->currentText();
        qint64 lines = 0;
        {
            BusyCursor busy(session_.ui());
            lines = allocateUnpaid(session_, o);
        }
        shown_.forget();  // the grid no longer shows the date's rows
        if (!QuietRun)
            session_.ui().message(QStringLiteral("Process Done\n%1 line%2 allocated for the pay-in of %3")
                                      .arg(lines)
                                      .arg(lines == 1 ? "" : "s")
                                      .arg(kit::dateText(o.payin)),
                                  QStringLiteral("Message"), Icon::Information);
    });
}

QString Demat_Allocation::shownState() const
{
    QStringList state{Combo3->currentText(), Text1->text(), Text2->text(), Combo2->currentText(), Combo1->currentText(),
                      Text12->text(), Text13->text(), Text14->text(), Text3->text()};
    for (const QCheckBox* c : {Check2, Check3, Check4, Check5, Check6, Check7}) state << QString::number(c->isChecked());
    return state.join(QLatin1Char('|'));
}

void Demat_Allocation::ShowMyGrid(Result& rs, ReportGrid& grid) { FillGridFromRecordset(rs, grid); }

void Demat_Allocation::ShowMyGrid_N(Result& rs, ReportGrid& grid) { FillGridFromRecordset(rs, grid, QStringLiteral("0")); }

void Demat_Allocation::Command1_Click()
{
    kit::guarded(session_, [this] {
        shown_.forget();
        switch (chooseReport(Combo3->currentText(), Check4->isChecked(), Check5->isChecked(), Check6->isChecked())) {
        case UnpaidReport::SellingQty: {
            SellingReportOptions o;
            o.payin = kit::readDate(session_, *Text1, QStringLiteral("Payin Date"));
            o.client = Text2->text();
            o.filter = Combo2->currentText();
            Result rs = sellingReport(session_, o);
            ShowMyGrid(rs, *Grid1);
            // Quantities in whole shares; the debit and the rate stay in rupees and paise.
            for (int c = 1; c < Grid1->cols(); ++c)
                if (!QStringList{QStringLiteral("T5_DEBIT"), QStringLiteral("RATE")}.contains(Grid1->cellText(0, c)) &&
                    Grid1->columnNumeric(c))
                    Grid1->setColumnFormat(c, QStringLiteral("0.###"));
            Grid1->refresh();
            break;
        }
        case UnpaidReport::Release:
            Cm_coll_rel();
            break;
        case UnpaidReport::ReleaseExchWise:
        case UnpaidReport::ReleaseCuspa:
        case UnpaidReport::ReleaseClientWise:
            Cm_coll_rel_exch();
            break;
        case UnpaidReport::T5Scripwise: {
            Result rs = t5ScripwiseReport(session_, Text2->text());
            ShowMyGrid(rs, *Grid1);
            // The ageing's parts live on this screen's connection only.
            if (Grid1->rows() <= 1) Label10->setText(QStringLiteral("No T5 ageing yet: tick \"New Ageing\" and press \"Calc-Final\"."));
            break;
        }
        case UnpaidReport::CusaHolding:
            CUSA_SETTNO();
            break;
        case UnpaidReport::CuspaHolding:
            CUSPA_SETTNO();
            break;
        default:
            return;
        }
        shown_.remember(shownState());
    });
}

namespace {

// The lists value nothing, so only the valuation needs the rate date.
ReleaseOptions releaseOptions(Session& session, const Demat_Allocation& w, const QString& member, const QString& tm, bool valued)
{
    ReleaseOptions o;
    o.payin = kit::readDate(session, *w.Text1, QStringLiteral("Payin Date"));
    o.rateDate = valued ? kit::readDate(session, *w.Text3, QStringLiteral("Rate Date"))
                        : kit::readOptionalDate(session, *w.Text3, QStringLiteral("Rate Date"));
    o.settno = w.Combo1->currentText();
    o.payoutSettno = w.Text12->text();
    o.npPayin = w.Text13->text();
    o.npPayout = w.Text14->text();
    o.netSaleQty = w.Check3->isChecked();
    o.freePoa = w.Check2->isChecked();
    o.summary = w.Check7->isChecked();
    o.memberCode = member;
    o.tmCode = tm;
    return o;
}

}  // namespace

void Demat_Allocation::Cm_coll_rel()
{
    BusyCursor busy(session_.ui());
    Result rs = collateralRelease(session_, releaseOptions(session_, *this, rrqMember_, rrqTm_, true));
    ShowMyGrid(rs, *Grid1);
}

void Demat_Allocation::Cm_coll_rel_exch()
{
    const ReleaseList list = Check4->isChecked() ? ReleaseList::ExchWise
                             : Check5->isChecked() ? ReleaseList::Cuspa
                                                   : ReleaseList::ClientWise;
    BusyCursor busy(session_.ui());
    Result rs = releaseList(session_, releaseOptions(session_, *this, rrqMember_, rrqTm_, false), list);
    ShowMyGrid_N(rs, *Grid1);
}

void Demat_Allocation::CUSA_SETTNO()
{
    Result rs = cusaSettnoReport(session_, {Text2->text(), session_.today()});
    ShowMyGrid(rs, *Grid1);
}

void Demat_Allocation::CUSPA_SETTNO()
{
    Result rs = cuspaSettnoReport(session_, {Text2->text(), session_.today()});
    ShowMyGrid(rs, *Grid1);
}

void Demat_Allocation::Command8_Click()
{
    kit::guarded(session_, [this] {
        const QDate payin = kit::readOptionalDate(session_, *Text1, QStringLiteral("Payin Date"));
        shown_.require(shownState(),
                       QStringLiteral("The grid does not show the report type, date and boxes chosen. Press \"Show\" first."));
        const ExportTarget target = exportTarget(
            chooseReport(Combo3->currentText(), Check4->isChecked(), Check5->isChecked(), Check6->isChecked()), payin);
        if (target.fileName.isEmpty()) return;
        const QString path = QDir(session_.programFolder()).filePath(safeFileName(target.fileName));
        const GridExport how = target.excel ? GridExport{} : GridExport{.fixedRows = false, .quoting = Csv::Quoting::Never};
        const auto written = exportGridFile(session_.ui(), *Grid1, path, target.excel ? GridFile::Excel : GridFile::Csv, how,
                                            Combo3->currentText());
        if (written && target.message)
            session_.ui().message(QStringLiteral("File Successfully Exported : ") + QDir::toNativeSeparators(*written),
                                  QStringLiteral("Message"), Icon::Information);
    });
}

void Demat_Allocation::Command5_Click() { close(); }

void Demat_Allocation::Command4_Click()
{
    if (!updateDematlgr(session_, {Text9->text(), Text11->text(), Text8->text(), Text1->text(), Text2->text()})) return;
    QuietRun = true;
    Command6_Click();
    Command2_Click();
    Command1_Click();
    QuietRun = false;
}

void Demat_Allocation::Command2_Click()
{
    if (!kit::allowed(session_, kUnpaidSellMenu, kit::Access::Add)) return;
    kit::guarded(session_, [this] {
        CalcFinalOptions o;
        o.payin = kit::readDate(session_, *Text1, QStringLiteral("Payin Date"));
        o.rateDate = kit::readOptionalDate(session_, *Text3, QStringLiteral("Rate Date"));
        o.client = Text2->text();
        o.ignore = Text4->text();
        o.debitCol = Text5->text();
        o.addPer = Text6->text();
        o.newAgeing = Check1->isChecked();
        o.caption = [this](const QString& text) {
            Label10->setText(text);
            Label10->repaint();
        };
        qint64 sells = 0, before = 0;
        {
            BusyCursor busy(session_.ui());
            if (o.payin.isValid() && !debitColumn(o.debitCol).isEmpty()) before = sellLineCount(session_, o.payin);
            sells = calcFinal(session_, o);
        }
        shown_.forget();
        if (QuietRun) return;
        if (sells > 0) {
            session_.ui().message(QStringLiteral("Process Done\n%1 line%2 to be sold for the pay-in of %3")
                                      .arg(sells)
                                      .arg(sells == 1 ? "" : "s")
                                      .arg(kit::dateText(o.payin)),
                                  QStringLiteral("Message"), Icon::Information);
            return;
        }
        const QString reason = nothingToSellReason(session_, o);
        if (before == 0)
            session_.ui().message(QStringLiteral("Nothing was done: %1.").arg(reason), QStringLiteral("Validate"), Icon::Information);
        else
            session_.ui().message(QStringLiteral("No line to be sold for the pay-in of %1 (%2): %3 earlier line%4 of the date removed.")
                                      .arg(kit::dateText(o.payin), reason)
                                      .arg(before)
                                      .arg(before == 1 ? "" : "s"),
                                  QStringLiteral("Message"), Icon::Information);
    });
}

void Demat_Allocation::Command3_Click()
{
    kit::guarded(session_, [this] {
        const QDate payin = kit::readDate(session_, *Text1, QStringLiteral("Payin Date"));
        const QString path = exportRms(session_, payin, Option1->isChecked() ? RmsLayout::Now : RmsLayout::Odin);
        if (path.isEmpty())
            session_.ui().message(QStringLiteral("No Record Found!"), QStringLiteral("Validate"), Icon::Information);
        else
            session_.ui().message(QStringLiteral("File Exported Successfully : ") + QDir::toNativeSeparators(path), QStringLiteral("Message"),
                                  Icon::Information);
    });
}

QWidget* openDematAllocation(Session& session, QWidget* parent)
{
    static QPointer<Demat_Allocation> open;
    return kit::openOnce(session, parent, kUnpaidSellMenu, open);
}

}  // namespace tamvex::unpaid
