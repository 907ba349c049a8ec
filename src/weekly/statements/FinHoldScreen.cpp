#include "weekly/statements/FinHoldScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/lookups/ClientList.h"
#include "core/rules/DateRoutines.h"
#include "core/schema/ParaOptions.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/HandlerGuard.h"
#include "core/session/Session.h"
#include "core/shell/MenuRegistry.h"
#include "core/shell/ScreenSettings.h"
#include "platform/db/Db.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"
#include "weekly/exports/ActiveClients.h"
#include "weekly/exports/HoldingParameters.h"
#include "weekly/shared/WeeklyScreenParts.h"
#include "weekly/statements/StatementRun.h"
#include "weekly/statements/StatementTables.h"

namespace tamvex::statements {

namespace fin_hold {

const QString kMenuKey = QStringLiteral("fin_ros");
const QString kAppName = QStringLiteral("VEVEVED");
const QString kValidate = QStringLiteral("Validate");
const QString kDefaultGroup = QStringLiteral("Sundry Debtors/Creditors");

QDate dateOf(const QLineEdit* box) { return kit::boxDate(box->text()); }

}  // namespace fin_hold

FIN_HOLD::FIN_HOLD(Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("FIN_HOLD"));
    setWindowTitle(QStringLiteral("Financial and Holding Format"));
    buildControls();
}

void FIN_HOLD::buildControls()
{
    using weekly::box;
    auto* top = new QHBoxLayout(this);

    // The period, the clients and the options.
    auto* work = new QGridLayout;
    Text1 = box("Text1", 10);
    Text2 = box("Text2", 10);
    Text3 = box("Text3", 10);
    Text4 = box("Text4", 10);
    Label4 = named(new QLabel(QStringLiteral("1 Year")), "Label4");
    Text5 = box("Text5", 10);
    Text6 = box("Text6", 10);
    Command1 = screenButton(QStringLiteral("F3"), "Command1");
    Combo3 = named(new QComboBox, "Combo3");
    Combo3->setEditable(true);
    Combo3->setInsertPolicy(QComboBox::NoInsert);
    Text7 = box("Text7");
    int row = 0;
    work->addWidget(new QLabel(QStringLiteral("Date")), row, 0);
    work->addWidget(Text1, row, 1);
    work->addWidget(new QLabel(QStringLiteral("Date")), row, 2);
    work->addWidget(Text2, row, 3);
    work->addWidget(Text3, row, 4);
    ++row;
    work->addWidget(Label4, row, 0);
    work->addWidget(Text4, row, 1);
    ++row;
    work->addWidget(new QLabel(QStringLiteral("Code")), row, 0);
    work->addWidget(Text5, row, 1);
    work->addWidget(Command1, row, 2);
    work->addWidget(new QLabel(QStringLiteral("Code")), row, 3);
    work->addWidget(Text6, row, 4);
    ++row;
    work->addWidget(new QLabel(QStringLiteral("Group Des.")), row, 0);
    work->addWidget(Combo3, row, 1, 1, 4);
    ++row;
    work->addWidget(new QLabel(QStringLiteral("Ignore Code")), row, 0);
    work->addWidget(Text7, row, 1, 1, 4);
    ++row;
    const char* const captions[] = {"Include MarginAccount", "Include FDRAccount", "Include EPIAccount", "PAN Mandotary",
                                    "Include Closed A/C", "EMAIL Mandotary", "Ignore Margin", "Include Settlement Code",
                                    "Only Blank Email Code", "Multiple Folder", "UCC CODE ONLY",
                                    "Only Ignore Disable with 0 Bal", "Financial Reporting Code", "UnExported Code"};
    QCheckBox** const checks[] = {&Check1, &Check2, &Check3,  &Check4,  &Check5,  &Check6,  &Check7,
                                  &Check8, &Check9, &Check10, &Check11, &Check12, &Check13, &Check14};
    auto* options = new QGridLayout;
    for (int i = 0; i < 14; ++i) {
        *checks[i] = new QCheckBox(QString::fromLatin1(captions[i]));
        (*checks[i])->setObjectName(QStringLiteral("Check%1").arg(i + 1));
        options->addWidget(*checks[i], i / 2, i % 2);
    }
    work->addLayout(options, row++, 0, 1, 5);
    Command6 = screenButton(QStringLiteral("Export"), "Command6");
    Command4 = screenButton(QStringLiteral("Exit(Esc)"), "Command4");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command6);
    buttons->addWidget(Command4);
    work->addLayout(buttons, row, 0, 1, 5);
    work->setRowStretch(row + 1, 1);
    top->addLayout(work, 3);

    // The two panels to the right.
    auto* panels = new QVBoxLayout;
    auto* accounts = named(new QGroupBox, "Frame1");
    auto* accountGrid = new QGridLayout(accounts);
    Text12 = box("Text12", 16);
    Text13 = box("Text13", 16);
    Text11 = box("Text11", 16);
    Text18 = box("Text18", 16);
    Text14 = box("Text14", 16);
    Text17 = box("Text17", 16);
    Text19 = box("Text19", 16);
    Text20 = box("Text20", 16);
    int arow = 0;
    for (const auto& [label, edit] : std::initializer_list<std::pair<const char*, QLineEdit*>>{
             {"COLL ACNO", Text12}, {"CM COLL ACNO", Text13}, {" NSDL POOL(N)", Text11}, {" CDSL POOL(N)", Text18},
             {"NSDL POOL(B)", Text14}, {"CDSL POOL(B)", Text17}, {"NSDL POOL(M)", Text19}, {"CDSL POOL(M)", Text20}}) {
        accountGrid->addWidget(new QLabel(QString::fromLatin1(label)), arow, 0);
        accountGrid->addWidget(edit, arow++, 1);
    }
    panels->addWidget(accounts);
    auto* clearing = named(new QGroupBox(QStringLiteral("Clearing Corporation")), "Frame2");
    auto* clearingGrid = new QGridLayout(clearing);
    Text30 = box("Text30", 16);
    Text31 = box("Text31", 16);
    Text32 = box("Text32", 16);
    Text33 = box("Text33", 16);
    Text34 = box("Text34", 16);
    Text35 = box("Text35", 16);
    const ClearingNames defaults;
    int crow = 0;
    for (const auto& [label, edit, text] : std::initializer_list<std::tuple<const char*, QLineEdit*, QString>>{
             {"CM", Text30, defaults.cm}, {"  FO", Text31, defaults.fo}, {"MCXCOM", Text32, defaults.mcx},
             {"NCDEXCOM", Text33, defaults.ncdex}, {"ICEXCOM", Text34, defaults.icex}, {"CURR", Text35, defaults.curr}}) {
        clearingGrid->addWidget(new QLabel(QString::fromLatin1(label)), crow, 0);
        clearingGrid->addWidget(edit, crow++, 1);
        edit->setText(text);
    }
    Command7 = screenButton(QStringLiteral("Save"), "Command7");
    clearingGrid->addWidget(Command7, crow, 1);
    panels->addWidget(clearing);
    panels->addStretch();
    top->addLayout(panels, 1);

    // The panels' boxes show their sixteen characters whole.
    for (QLineEdit* edit : {Text12, Text13, Text11, Text18, Text14, Text17, Text19, Text20, Text30, Text31, Text32, Text33, Text34, Text35})
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000000")) + 12);
    Text3->hide();
    Text4->hide();
    Label4->hide();
    for (QLineEdit* code : {Text5, Text6, Text7}) upperCaseInput(code);
    for (QLineEdit* edit : findChildren<QLineEdit*>()) enterAsTab(edit);
    focusOuts_.add(Text1, [this] { Text1_LostFocus(); });
    focusOuts_.add(Text2, [this] { Text2_LostFocus(); });
    focusOuts_.add(Text5, [this] { Text5_LostFocus(); });
    for (QLineEdit* date : {Text1, Text2, Text4}) selectAllOnFocus(date);
    exitOnEscape(this, [this] { Command4_Click(); });

    connect(Command1, &QPushButton::clicked, this, &FIN_HOLD::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &FIN_HOLD::Command4_Click);
    connect(Command6, &QPushButton::clicked, this, &FIN_HOLD::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &FIN_HOLD::Command7_Click);
}

void FIN_HOLD::Form_Load()
{
    ensureStatementTables(session_);
    weekly::fillGroupLevels(session_, Combo3);
    Combo3->setCurrentText(fin_hold::kDefaultGroup);
    weekly::loadPostingOptions(session_, QStringLiteral("IGN_CUSTCODE"), session_.gIgnCustCode);
    showdata_PARA();
    // The firm Pelko may see and overtype the start of the one-year window.
    const bool pelko = session_.companyLike(QStringLiteral("PELK"));
    Text4->setVisible(pelko);
    Label4->setVisible(pelko);
    ensureScreenSettingsTable(session_.db(), session_.USER);
    ApplySetting(*this, session_.db(), session_.USER, fin_hold::kAppName);
    // The statements of the last trading day.
    if (Text1->text().trimmed().isEmpty() && Text2->text().trimmed().isEmpty()) {
        const QDate day = LastTradingDay(session_);
        Text1->setText(kit::dateText(day));
        Text2->setText(kit::dateText(day));
        Text4->setText(kit::dateText(exports::yearAgo(day)));
    }
}

void FIN_HOLD::showdata_PARA()
{
    if (const auto p = exports::loadHoldingParameters(session_)) {
        Text12->setText(p->coll);
        Text13->setText(p->cmColl);
        Text11->setText(p->nNpool);
        Text18->setText(p->nCpool);
        Text14->setText(p->bNpool);
        Text17->setText(p->bCpool);
        Text19->setText(p->mNpool);
        Text20->setText(p->mCpool);
    }
    if (const auto names = loadClearingNames(session_)) {
        Text30->setText(names->cm);
        Text31->setText(names->fo);
        Text32->setText(names->mcx);
        Text33->setText(names->ncdex);
        Text34->setText(names->icex);
        Text35->setText(names->curr);
    }
}

StatementOptions FIN_HOLD::options() const
{
    using fin_hold::dateOf;
    StatementOptions o;
    o.from = dateOf(Text1);
    o.to = dateOf(Text2);
    o.clearDate = dateOf(Text3).isValid() ? dateOf(Text3) : o.to;
    o.yearStart = dateOf(Text4);
    o.codeFrom = Text5->text();
    o.codeTo = Text6->text();
    o.group = Combo3->currentText();
    o.ignoreCodes = Text7->text();
    o.includeMargin = Check1->isChecked();
    o.includeFdr = Check2->isChecked();
    o.includeEpi = Check3->isChecked();
    o.panMandatory = Check4->isChecked();
    o.includeClosed = Check5->isChecked();
    o.emailMandatory = Check6->isChecked();
    o.ignoreMargin = Check7->isChecked();
    o.settlementCodes = Check8->isChecked();
    o.onlyBlankEmail = Check9->isChecked();
    o.multipleFolder = Check10->isChecked();
    o.uccOnly = Check11->isChecked();
    o.ignoreDisabledZero = Check12->isChecked();
    o.financialReporting = Check13->isChecked();
    o.unexported = Check14->isChecked();
    o.accounts = {Text12->text(), Text13->text(), Text11->text(), Text18->text(),
                  Text14->text(), Text17->text(), Text19->text(), Text20->text()};
    o.clearing = {Text30->text(), Text31->text(), Text32->text(), Text33->text(), Text34->text(), Text35->text()};
    return o;
}

void FIN_HOLD::Text1_LostFocus()
{
    ValidateDateTextBox(session_, *Text1);
    const QDate from = fin_hold::dateOf(Text1);
    if (from.isValid()) Text4->setText(kit::dateText(exports::yearAgo(from)));
}

void FIN_HOLD::Text2_LostFocus()
{
    ValidateDateTextBox(session_, *Text2);
    if (fin_hold::dateOf(Text2).isValid()) Text3->setText(Text2->text());
}

void FIN_HOLD::Text5_LostFocus() { Text6->setText(Text5->text()); }

void FIN_HOLD::Command1_Click()
{
    weekly::guarded(session_, [&] {
        clienthelp_C lookup(session_, this);
        lookup.exec();
        if (lookup.v_client.isEmpty()) return;
        Text5->setText(lookup.v_client);
        Text6->setText(lookup.v_client);
    });
}

void FIN_HOLD::Command4_Click() { close(); }

void FIN_HOLD::Command6_Click()
{
    if (!kit::guarded(session_, [this] { kit::readRange(session_, *Text1, *Text2, QStringLiteral("From Date"), QStringLiteral("To Date")); }))
        return;
    const StatementOptions o = options();
    ScreenRun run(this);
    weekly::guarded(session_, [&] {
        StatementRunResult result;
        {
            BusyCursor busy(session_.ui());
            result = runStatements(session_, o);
        }
        if (!result.refused)
            session_.ui().message(generatedMessage(result), QStringLiteral("Message"), Icon::Information);
    });
}

void FIN_HOLD::Command7_Click()
{
    const ClearingNames names = options().clearing;
    weekly::saveWhenValid(session_, fin_hold::kMenuKey, clearingNamesTooLong(names), [&] {
        saveClearingNames(session_, names);
        SaveSetting(*this, session_.db(), session_.USER, fin_hold::kAppName);
        session_.ui().message(QStringLiteral("Apply Setting created."), QString(), Icon::Information);
    });
}

QWidget* openFinHold(Session& session, QWidget* parent)
{
    return weekly::openLoaded<FIN_HOLD>(session, parent, fin_hold::kMenuKey);
}

}  // namespace tamvex::statements

namespace tamvex {

void registerStatementScreens(MenuRegistry& registry)
{
    registry.add(QStringLiteral("fin_ros"), statements::openFinHold);
}

}  // namespace tamvex
