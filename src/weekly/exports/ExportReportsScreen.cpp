#include "weekly/exports/ExportReportsScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>

#include "core/import/ImportSamples.h"
#include "core/rules/DateRoutines.h"
#include "core/schema/ParaOptions.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/HandlerGuard.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "core/shell/MenuRegistry.h"
#include "platform/db/Db.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"
#include "weekly/exports/ActiveClients.h"
#include "weekly/exports/BankBook.h"
#include "weekly/exports/ExportReportsTables.h"
#include "weekly/exports/ExportText.h"
#include "weekly/exports/FundLedger.h"
#include "weekly/exports/MovementStatement.h"
#include "weekly/exports/Shortage.h"
#include "weekly/shared/WeeklyScreenParts.h"

namespace tamvex::exports {

namespace reports_screen {

const QString kMenuKey = QStringLiteral("payinholdexp");
const QString kValidate = QStringLiteral("Validate");
const QString kMessage = QStringLiteral("Message");
const QString kNoRecord = QStringLiteral("No Record Found!");

// "01-04-2024 to 30-04-2024"
QString periodText(const QDate& from, const QDate& to)
{
    return kit::dateText(from) + QStringLiteral(" to ") + kit::dateText(to);
}

// One file of the period written into the export folder: an existing file is replaced only
// when the user agrees; a run that writes nothing (an empty path) says so.
void writePeriodFile(Session& session, const QString& fileName, const QDate& from, const QDate& to,
                     const std::function<QString(const QString& folder)>& write)
{
    if (!mayReplace(session.ui(), safeFilePath(exportFolder(session), fileName))) return;
    QString path;
    {
        BusyCursor busy(session.ui());
        path = write(exportFolder(session));
    }
    if (path.isEmpty()) return tellNoDataToExport(session.ui(), periodText(from, to));
    session.ui().message(exportedMessage(path), kMessage, Icon::Information);
}

HoldingStatementExport& holdingExport()
{
    static HoldingStatementExport run;
    return run;
}

}  // namespace reports_screen

void setHoldingStatementExport(HoldingStatementExport run) { reports_screen::holdingExport() = std::move(run); }

Reports::Reports(Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("Reports"));
    setWindowTitle(QStringLiteral("Export Reports"));
    buildControls();
}

Reports::~Reports() = default;

void Reports::buildControls()
{
    using weekly::box;
    using weekly::listBox;
    auto* top = new QHBoxLayout(this);

    // Report Type: the report, its period and filters, its options and the holding parameters.
    Frame2 = named(new QGroupBox(QStringLiteral("Report Type")), "Frame2");
    auto* report = new QGridLayout(Frame2);
    Option1 = named(new QRadioButton(QStringLiteral("Fin Lgr")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Bank Book")), "Option2");
    Option3 = named(new QRadioButton(QStringLiteral("Holding Statement")), "Option3");
    Option6 = named(new QRadioButton(QStringLiteral("ROS")), "Option6");
    Option1->setChecked(true);
    auto* kinds = new QHBoxLayout;
    for (QRadioButton* o : {Option1, Option2, Option3, Option6}) kinds->addWidget(o);
    kinds->addStretch();
    report->addLayout(kinds, 0, 0, 1, 6);

    Text1 = box("Text1", 10);
    Text2 = box("Text2", 10);
    Text5 = box("Text5", 10);
    Text6 = box("Text6", 10);
    Combo3 = listBox("Combo3");
    Combo5 = listBox("Combo5");
    Text23 = box("Text23");
    Combo2 = listBox("Combo2");
    Text21 = box("Text21", 10);
    int row = 1;
    auto pair = [&](const QString& label, QWidget* a, QWidget* b) {
        report->addWidget(new QLabel(label), row, 0);
        report->addWidget(a, row, 1);
        if (b) report->addWidget(b, row, 2);
        ++row;
    };
    pair(QStringLiteral("Date"), Text1, Text2);
    pair(QStringLiteral("Code"), Text5, Text6);
    pair(QStringLiteral("Group Des."), Combo3, nullptr);
    pair(QStringLiteral("ACGROUP"), Combo5, nullptr);
    pair(QStringLiteral("Multiple Code"), Text23, nullptr);
    pair(QStringLiteral("Bank Code"), Combo2, Text21);
    // The second boxes show their ten characters whole.
    for (QLineEdit* second : {Text2, Text6, Text21})
        second->setMinimumWidth(second->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 12);

    Check18 = named(new QCheckBox(QStringLiteral("COM Financial")), "Check18");
    Check17 = named(new QCheckBox(QStringLiteral("Include EPI Bal")), "Check17");
    Check7 = named(new QCheckBox(QStringLiteral("Ignore Margin")), "Check7");
    Check8 = named(new QCheckBox(QStringLiteral("Include Settlement Code")), "Check8");
    Check9 = named(new QCheckBox(QStringLiteral("Auction Purpose for ROS")), "Check9");
    Check10 = named(new QCheckBox(QStringLiteral("For Reporting Purpose Holding/BankBook")), "Check10");
    Check6 = named(new QCheckBox(QStringLiteral("New Format")), "Check6");
    Check12 = named(new QCheckBox(QStringLiteral("16012021")), "Check12");
    Check11 = named(new QCheckBox(QStringLiteral("TM Holding Rep")), "Check11");
    Check13 = named(new QCheckBox(QStringLiteral("MCX")), "Check13");
    Check14 = named(new QCheckBox(QStringLiteral("Custodian")), "Check14");
    Check15 = named(new QCheckBox(QStringLiteral("PLG Include")), "Check15");
    Check16 = named(new QCheckBox(QStringLiteral("Serial No Export in Holding")), "Check16");
    Check5 = named(new QCheckBox(QStringLiteral("POOL")), "Check5");
    Check6->setChecked(true);
    Check12->setChecked(true);
    auto* options = new QGridLayout;
    const QList<QCheckBox*> ticks = {Check18, Check17, Check7, Check8, Check9, Check10, Check6,
                                     Check12, Check11, Check13, Check14, Check15, Check16, Check5};
    for (int i = 0; i < ticks.size(); ++i) options->addWidget(ticks[i], i / 2, i % 2);
    auto* demat = named(new QGroupBox(QStringLiteral("Demat")), "Frame4");
    auto* dematLayout = new QHBoxLayout(demat);
    Option8 = named(new QRadioButton(QStringLiteral("New System")), "Option8");
    Option7 = named(new QRadioButton(QStringLiteral("Old System")), "Option7");
    Option8->setChecked(true);
    dematLayout->addWidget(Option8);
    dematLayout->addWidget(Option7);
    options->addWidget(demat, int(ticks.size() + 1) / 2, 0, 1, 2);
    report->addLayout(options, row++, 0, 1, 3);

    // The holding parameters.
    Text8 = box("Text8");
    Text8->setPlaceholderText(QStringLiteral("Code1,Code2,Code3.."));
    Text9 = box("Text9", 16);
    Text16 = box("Text16", 16);
    Text10 = box("Text10", 16);
    Text12 = box("Text12", 16);
    Text13 = box("Text13", 16);
    Text11 = box("Text11", 16);
    Text18 = box("Text18", 16);
    Text14 = box("Text14", 16);
    Text17 = box("Text17", 16);
    Text19 = box("Text19", 16);
    Text20 = box("Text20", 16);
    Text15 = box("Text15");
    Text7 = box("Text7");
    Text22 = box("Text22", 16);
    Text24 = box("Text24", 16);
    Text25 = box("Text25", 16);
    Check1 = named(new QCheckBox(QStringLiteral("STOCK= BEN_QTY- PLG_QTY")), "Check1");
    Check3 = named(new QCheckBox(QStringLiteral("Include Securitydeposit")), "Check3");
    Check4 = named(new QCheckBox(QStringLiteral("Ignore -ve Holding")), "Check4");
    Check2 = named(new QCheckBox(QStringLiteral("INCLUDE HOLDINGMST")), "Check2");
    Label16 = named(new QLabel(QStringLiteral("BENE ACNO(B)")), "Label16");
    auto* accounts = new QGridLayout;
    int arow = 0, acol = 0;
    auto account = [&](QWidget* label, QLineEdit* edit) {
        accounts->addWidget(label, arow, acol);
        accounts->addWidget(edit, arow, acol + 1);
        acol += 2;
        if (acol == 4) {
            acol = 0;
            ++arow;
        }
    };
    auto labelled = [&](const QString& text, QLineEdit* edit) { account(new QLabel(text), edit); };
    labelled(QStringLiteral("Pro Code"), Text8);
    labelled(QStringLiteral("Ignore Code"), Text7);
    labelled(QStringLiteral("BENE ACNO"), Text9);
    account(Label16, Text16);
    labelled(QStringLiteral("PRO-ACNO"), Text10);
    labelled(QStringLiteral("COLL ACNO"), Text12);
    labelled(QStringLiteral("CM COLL ACNO"), Text13);
    labelled(QStringLiteral(" NSDL POOL(N)"), Text11);
    labelled(QStringLiteral(" CDSL POOL(N)"), Text18);
    labelled(QStringLiteral("NSDL POOL(B)"), Text14);
    labelled(QStringLiteral("CDSL POOL(B)"), Text17);
    labelled(QStringLiteral("NSDL POOL(M)"), Text19);
    labelled(QStringLiteral("CDSL POOL(M)"), Text20);
    labelled(QStringLiteral("Mem PAN.No"), Text22);
    labelled(QStringLiteral("EPI ACNO"), Text24);
    labelled(QStringLiteral("NSECM ACNO"), Text25);
    ++arow;
    accounts->addWidget(Check1, arow, 0, 1, 2);
    accounts->addWidget(Check3, arow, 2, 1, 2);
    accounts->addWidget(Check4, ++arow, 0, 1, 2);
    auto* dp = named(new QGroupBox(QStringLiteral("DP DATA")), "Frame3");
    auto* dpLayout = new QHBoxLayout(dp);
    dpLayout->addWidget(new QLabel(QStringLiteral("ClientID")));
    dpLayout->addWidget(Text15);
    dpLayout->addWidget(Check2);
    accounts->addWidget(dp, ++arow, 0, 1, 4);
    report->addLayout(accounts, row++, 0, 1, 3);

    Command1 = screenButton(QStringLiteral("Export"), "Command1");
    Command2 = screenButton(QStringLiteral("Exit"), "Command2");
    Command7 = screenButton(QStringLiteral("Save"), "Command7");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {Command1, Command7, Command2}) buttons->addWidget(b);
    report->addLayout(buttons, row, 0, 1, 3);
    top->addWidget(Frame2, 3);

    // Payin Payout Shortage: the import of the firm's list and the exchange's file.
    Frame1 = named(new QGroupBox(QStringLiteral("Payin Payout Shortage")), "Frame1");
    auto* shortage = new QVBoxLayout(Frame1);
    auto* clientType = named(new QGroupBox(QStringLiteral("Client Type")), "Frame5");
    auto* clientLayout = new QHBoxLayout(clientType);
    Option4 = named(new QRadioButton(QStringLiteral("Actual Code")), "Option4");
    Option5 = named(new QRadioButton(QStringLiteral("Short Code")), "Option5");
    Option4->setChecked(true);
    clientLayout->addWidget(Option4);
    clientLayout->addWidget(Option5);
    shortage->addWidget(clientType);
    auto* file = new QHBoxLayout;
    Text3 = box("Text3");
    Command5 = screenButton(QStringLiteral("..."), "Command5");
    file->addWidget(new QLabel(QStringLiteral("File Imp")));
    file->addWidget(Text3, 1);
    file->addWidget(Command5);
    shortage->addLayout(file);
    Label5 = named(new QLabel(QStringLiteral(
                       "SETTNO,CLIENTCD,SCRIPCD,SHORTQTY,CCAUCTION,CCCLOSEOUT,INTERALSHORTAGE,RECOTYPE         (CSV)")),
                   "Label5");
    Label5->setWordWrap(true);
    shortage->addWidget(Label5);
    Command6 = screenButton(QStringLiteral("Import"), "Command6");
    shortage->addWidget(Command6);
    auto* exportFrame = named(new QGroupBox(QStringLiteral("Export Report")), "Frame6");
    auto* exportLayout = new QGridLayout(exportFrame);
    Combo1 = listBox("Combo1");
    Combo1->addItems({QStringLiteral("NSE"), QStringLiteral("BSE")});
    Text4 = box("Text4", 10);
    Command3 = screenButton(QStringLiteral("Export"), "Command3");
    Command4 = screenButton(QStringLiteral("Exit"), "Command4");
    exportLayout->addWidget(new QLabel(QStringLiteral("Exch")), 0, 0);
    exportLayout->addWidget(Combo1, 0, 1);
    exportLayout->addWidget(new QLabel(QStringLiteral("Payin Date")), 1, 0);
    exportLayout->addWidget(Text4, 1, 1);
    exportLayout->addWidget(Command3, 2, 0);
    exportLayout->addWidget(Command4, 2, 1);
    shortage->addWidget(exportFrame);
    shortage->addStretch();
    top->addWidget(Frame1, 1);

    for (QLineEdit* code : {Text5, Text6, Text7, Text8, Text23}) {
        upperCaseInput(code);
        enterAsTab(code);
    }
    for (QLineEdit* date : {Text1, Text2, Text4}) selectAllOnFocus(date);
    focusOuts_.add(Text1, [this] { Text1_LostFocus(); });
    focusOuts_.add(Text2, [this] { Text2_LostFocus(); });
    focusOuts_.add(Text4, [this] { Text4_LostFocus(); });
    Label16->hide();
    Text16->hide();

    connect(Command1, &QPushButton::clicked, this, &Reports::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Reports::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Reports::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Reports::Command4_Click);
    exitOnEscape(this, [this] { Command2_Click(); });
    connect(Command5, &QPushButton::clicked, this, &Reports::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Reports::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Reports::Command7_Click);
    connect(Combo2, &QComboBox::activated, this, &Reports::Combo2_Click);
}

void Reports::Form_Load()
{
    Combo1->setCurrentText(QStringLiteral("NSE"));
    Text4->setText(kit::dateText(session_.today()));
    // The period opens on the last trading day, as leaving From with it would set it.
    const QDate day = LastTradingDay(session_);
    Text1->setText(kit::dateText(day));
    Text2->setText(kit::dateText(day));
    YearAgoDate = kit::dateText(yearAgo(day));
    ensureExportReportsTables(session_);
    weekly::fillGroupLevels(session_, Combo3);
    Combo3->setCurrentIndex(-1);
    LoadSeparateDatabases(session_);
    // The client firm Helvo keeps a second beneficiary account for BSE holdings.
    const bool helvo = session_.companyLike(QStringLiteral("HELV"));
    Label16->setVisible(helvo);
    Text16->setVisible(helvo);
    showdata_PARA();
    weekly::fillFirstColumn(session_, Combo2,
                            QStringLiteral("SELECT PAR_NAME FROM %1 WHERE GROUPLEVEL1 LIKE 'Bank%' AND PAR_NAME IS NOT NULL")
                                .arg(session_.table(QStringLiteral("PARTYMST"))));
    Combo2->setCurrentIndex(-1);
    weekly::loadPostingOptions(session_, QStringLiteral("ENH_VOUCHER"), session_.gEnhVoucher);
    // The client firm Kavro includes pledged stock in its holdings.
    if (session_.companyLike(QStringLiteral("KAVR"))) Check15->setChecked(true);
    weekly::fillFirstColumn(session_, Combo5,
                            QStringLiteral("SELECT DISTINCT GROUPID FROM %1 WHERE GROUPID IS NOT NULL ORDER BY GROUPID")
                                .arg(session_.table(QStringLiteral("ACGROUP"))));
    Combo5->setCurrentIndex(-1);
}

void Reports::showdata_PARA()
{
    const std::optional<HoldingParameters> p = loadHoldingParameters(session_);
    if (!p) return;
    QLineEdit* const boxes[] = {Text8, Text9, Text16, Text10, Text12, Text13, Text11, Text18, Text14,
                                Text17, Text19, Text20, Text15, Text7, Text22, Text24, Text25};
    const auto& fields = holdingParameterFields();
    for (size_t i = 0; i < fields.size(); ++i) boxes[i]->setText((*p).*fields[i].value);
    Check1->setChecked(p->benMinusPlg);
    Check2->setChecked(p->holdingMst);
    Check3->setChecked(p->securityDeposit);
    Check4->setChecked(p->ignNegHold);
}

HoldingParameters Reports::holdingParameters() const
{
    HoldingParameters p;
    const QLineEdit* const boxes[] = {Text8, Text9, Text16, Text10, Text12, Text13, Text11, Text18, Text14,
                                      Text17, Text19, Text20, Text15, Text7, Text22, Text24, Text25};
    const auto& fields = holdingParameterFields();
    for (size_t i = 0; i < fields.size(); ++i) p.*fields[i].value = boxes[i]->text();
    p.benMinusPlg = Check1->isChecked();
    p.holdingMst = Check2->isChecked();
    p.securityDeposit = Check3->isChecked();
    p.ignNegHold = Check4->isChecked();
    return p;
}

void Reports::MAXTRDATE()
{
    exports::MAXTRDATE(session_, kit::boxDate(YearAgoDate),
                       kit::boxDate(Text1->text()));
}

void Reports::Text1_LostFocus()
{
    ValidateDateTextBox(session_, *Text1);
    const QDate date = kit::boxDate(Text1->text());
    if (date.isValid()) YearAgoDate = kit::dateText(yearAgo(date));
}

void Reports::Text2_LostFocus() { ValidateDateTextBox(session_, *Text2); }

void Reports::Text4_LostFocus() { ValidateDateTextBox(session_, *Text4); }

void Reports::Command1_Click()
{
    if (Text1->text().isEmpty() || Text2->text().isEmpty()) {
        session_.ui().message(QStringLiteral("Date is Missing"), reports_screen::kValidate, Icon::Information);
        return;
    }
    QDate from, to;
    if (!kit::guarded(session_, [&] {
            const kit::DateRange period = kit::readRange(session_, *Text1, *Text2, QStringLiteral("From Date"), QStringLiteral("To Date"));
            from = period.from;
            to = period.to;
        }))
        return;
    // The holding statement lets events in between days: a close waits for the run's end.
    ScreenRun run(this);
    weekly::guarded(session_, [&] {
        if (Option1->isChecked()) {
            exportFundLedger(from, to);
        } else if (Option2->isChecked()) {
            exportBankBooks(from, to);
        } else if (Option3->isChecked()) {
            if (reports_screen::holdingExport())
                reports_screen::holdingExport()(session_, *this);
            else
                session_.ui().message(notAvailableTip(), reports_screen::kValidate, Icon::Information);
        } else if (Option6->isChecked()) {
            exportMovementStatement(from, to);
        }
    });
}

void Reports::exportFundLedger(const QDate& from, const QDate& to)
{
    FundLedgerOptions o;
    o.from = from;
    o.to = to;
    o.codeFrom = Text5->text();
    o.codeTo = Text6->text();
    o.group = Combo3->currentText();
    o.acGroup = Combo5->currentText();
    o.codes = Text23->text();
    o.ignoreCodes = Text7->text();
    o.ignoreMargin = Check7->isChecked();
    o.settlementList = Check8->isChecked();
    o.includeEpi = Check17->isChecked();
    o.commodity = Check18->isChecked();
    reports_screen::writePeriodFile(session_, QString::fromLatin1(kFundLedgerFile), from, to,
                                    [&](const QString& folder) { return writeFundLedger(session_, o, folder); });
}

void Reports::exportBankBooks(const QDate& from, const QDate& to)
{
    // A bank chosen by name is the account whose code the name gave.
    const bool chosen = !Combo2->currentText().isEmpty();
    const QStringList accounts = chosen && Text21->text().isEmpty() ? QStringList()
                                                                    : bankBookAccounts(session_, chosen ? Text21->text() : QString());
    if (accounts.isEmpty()) {
        session_.ui().message(reports_screen::kNoRecord, reports_screen::kValidate, Icon::Information);
        return;
    }
    BankBookOptions o;
    o.from = from;
    o.to = to;
    o.reportingHeading = Check10->isChecked();
    QStringList paths;
    for (const QString& code : accounts) paths << safeFilePath(exportFolder(session_), bankBookFileName(code));
    if (!mayReplaceAll(session_.ui(), paths)) return;
    BankBooksResult result;
    {
        BusyCursor busy(session_.ui());
        result = writeBankBooks(session_, accounts, o, exportFolder(session_));
    }
    Text21->setText(accounts.last());
    if (!result.failures.isEmpty()) {
        ShowErrorMessage(session_, QStringLiteral("These bank books were not written:\n") + result.failures.join(QLatin1Char('\n')));
        return;
    }
    if (result.written.isEmpty()) return tellNoDataToExport(session_.ui(), reports_screen::periodText(from, to));
    // Every book written, one a line.
    session_.ui().message(exportedMessage(result.written.join(QLatin1Char('\n'))), reports_screen::kMessage, Icon::Information);
}

void Reports::exportMovementStatement(const QDate& from, const QDate& to)
{
    MovementStatementOptions o;
    o.from = from;
    o.to = to;
    o.client = Text5->text();
    o.codes = Text23->text();
    o.auctionPurpose = Check9->isChecked();
    o.newFormat = Check6->isChecked();
    o.accounts = holdingParameters();
    reports_screen::writePeriodFile(session_, movementStatementFileName(o), from, to,
                                    [&](const QString& folder) { return writeMovementStatement(session_, o, folder); });
}

void Reports::Command2_Click() { close(); }

void Reports::Command4_Click() { close(); }

void Reports::Command3_Click()
{
    QDate payin;
    if (!kit::guarded(session_, [&] { payin = kit::readDate(session_, *Text4, QStringLiteral("Payin Date")); })) return;
    weekly::guarded(session_, [&] {
        ShortageExportOptions o;
        o.exchange = Combo1->currentText();
        o.payinDate = payin;
        o.actualCode = Option4->isChecked();
        if (!mayReplace(session_.ui(), safeFilePath(exportFolder(session_), shortageFileName(session_, o)))) return;
        BusyCursor busy(session_.ui());
        qsizetype lines = 0;
        const QString path = writeShortageFile(session_, o, exportFolder(session_), &lines);
        if (path.isEmpty())
            session_.ui().message(reports_screen::kNoRecord, reports_screen::kValidate, Icon::Information);
        else
            session_.ui().message(QStringLiteral("File Exported Successfully : %1\n\n%2 shortage line(s) written")
                                      .arg(QDir::toNativeSeparators(path))
                                      .arg(lines),
                                  reports_screen::kMessage, Icon::Information);
    });
}

void Reports::Command5_Click()
{
    const QString file = session_.ui().openFile(QStringLiteral("Open File To Import"), kit::importDialogFolder(session_),
                                                QStringLiteral("Csv Files (*.csv);;All Files (*.*)"));
    if (!file.isEmpty()) Text3->setText(file);
}

void Reports::Command6_Click()
{
    if (Text3->text().isEmpty() || !QFileInfo(Text3->text()).isFile()) {
        session_.ui().message(QStringLiteral("File Name is  Missing or Invalid!"), reports_screen::kValidate, Icon::Information);
        Text4->setFocus();
        return;
    }
    if (!weekly::mayDo(session_, reports_screen::kMenuKey, Right::Add, QStringLiteral("import"))) return;
    weekly::guarded(session_, [&] {
        qint64 rows = 0;
        try {
            BusyCursor busy(session_.ui());
            rows = importShortageFile(session_, Text3->text());
        } catch (const kit::Refusal& e) {  // a bad line, or a row the database refused
            session_.ui().message(e.text(), reports_screen::kValidate, Icon::Information);
            return;
        }
        if (rows == 0) {
            session_.ui().message(shortageNothingImportedText(Text3->text()), reports_screen::kValidate, Icon::Information);
            return;
        }
        session_.ui().message(QStringLiteral("File imported Successfully: %1 %2 read, %1 %3 stored")
                                  .arg(rows)
                                  .arg(rows == 1 ? QStringLiteral("line") : QStringLiteral("lines"),
                                       rows == 1 ? QStringLiteral("row") : QStringLiteral("rows")),
                              reports_screen::kMessage, Icon::Information);
    });
}

void Reports::Command7_Click()
{
    const HoldingParameters p = holdingParameters();
    weekly::saveWhenValid(session_, reports_screen::kMenuKey, holdingParametersTooLong(p), [&] {
        saveHoldingParameters(session_, p);
        session_.ui().message(QStringLiteral("Successfully Saved"), reports_screen::kMessage, Icon::Information);
    });
}

void Reports::Combo2_Click()
{
    weekly::guarded(session_, [&] {
        const auto row = session_.db().first(QStringLiteral("SELECT PAR_CODE FROM %1 WHERE PAR_NAME = :N LIMIT 1")
                                                 .arg(session_.table(QStringLiteral("PARTYMST"))),
                                             {{QStringLiteral("N"), Combo2->currentText()}});
        Text21->setText(row ? row->text(0) : QString());
    });
}

QWidget* openExportReports(Session& session, QWidget* parent)
{
    return weekly::openLoaded<Reports>(session, parent, reports_screen::kMenuKey);
}

}  // namespace tamvex::exports
