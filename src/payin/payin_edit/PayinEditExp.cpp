#include "payin/payin_edit/PayinEditExp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QVBoxLayout>
#include <cmath>

#include "core/lookups/ClientLookup.h"
#include "core/lookups/MasterLookups.h"
#include "core/rules/DateRoutines.h"
#include "core/rules/SettlementRoutines.h"
#include "core/schema/BackOfficeSchema.h"
#include "core/schema/OwnTable.h"
#include "core/screen/HandlerGuard.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "payin/payin_edit/PayinCalc.h"
#include "payin/payin_edit/PayinEditHooks.h"
#include "payin/payin_edit/PayinGrid.h"
#include "payin/payin_files/PayinFiles.h"
#include "platform/db/Db.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"

namespace tamvex::payin {

namespace payinedit {

const QString kDateFormat = QStringLiteral("dd-MM-yyyy");

// Grid titles and widths (characters; 0 keeps the grid's own).
const std::pair<const char*, int> kColumns[] = {
    {"Client", 9},      {"Client Name", 24}, {"Scrip", 9},       {"Scrip Name", 24}, {"ISIN Code", 14},  {"Rcpt. Date", 11},
    {"Sett. Bal.", 10}, {"Demat Bal.", 10},  {"Benef. Bal.", 10}, {"Trf. Bal.", 10},  {"Demchrg", 8},     {"Clos Rate", 10},
    {"Valuation", 12},  {"Obligation", 10},  {"Branch", 8},       {"Sec. Depo.", 10}, {"Holding1", 9},    {"Holding2", 9},
    {"", 10}};

// Firms that see the "Ben Code" label and "Process All Bene" (upper-cased name).
const char* const kBenCodeFirms[] = {"XANTOR1", "KAVRO", "XUL", "SORLEN", "HESKO", "YORR",
                                      "QOMB",    "VANDU", "DURMO", "PELKO", "BREXO", "QZC"};

QString quantity(double v) { return QString::number(v, 'f', v == std::floor(v) ? 0 : 3); }
QString amount(double v) { return QString::number(v, 'f', 2); }

QDate dateOf(const QLineEdit* box) { return QDate::fromString(box->text().trimmed(), kDateFormat); }
QString dateText(const QDate& d) { return d.isValid() ? d.toString(kDateFormat) : QString(); }

// The pay-in screen's columns of BENPAYIN and DEMATLGR, added to an older back office.
const OwnColumns kBenPayinColumns{"BENPAYIN", kBenPayinScreenColumns, {{"BENPAYIN_IX1", "SETTNO, CLIENTCD, SCRIPCD"}}};
const OwnColumns kDematLgrRefSettNo{"DEMATLGR", "REF_SETTNO VARCHAR2(20)"};

}  // namespace payinedit

using namespace payinedit;

PayinEditExp::PayinEditExp(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    Form_Load();
    for (const PayinAction& wire : payinEditHooks().onOpen) wire(*this);
}

void PayinEditExp::buildControls()
{
    setObjectName(QStringLiteral("PayinEditExp"));
    setWindowTitle(QStringLiteral("Payin Edit/Export"));
    auto* top = new QVBoxLayout(this);

    // Menu bar.
    auto* bar = new QMenuBar(this);
    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    m_chelp = options->addAction(QStringLiteral("Client Help"));
    m_chelp->setObjectName(QStringLiteral("m_chelp"));
    m_chelp->setShortcut(QKeySequence(Qt::Key_F3));
    m_show = options->addAction(QStringLiteral("Show"));
    m_show->setObjectName(QStringLiteral("m_show"));
    m_show->setShortcut(QKeySequence(Qt::Key_F8));
    m_exit = options->addAction(QStringLiteral("Exit"));
    m_exit->setObjectName(QStringLiteral("m_exit"));
    m_delete = named(bar->addAction(QStringLiteral("&Delete")), "m_delete");
    m_frmbenpayin = named(bar->addAction(QStringLiteral("Manual Entry")), "m_frmbenpayin");
    m_benhold = named(bar->addAction(QStringLiteral("Ben Holding")), "m_benhold");
    mnu_payin_sec_depo = named(bar->addAction(QStringLiteral("Payin From Security Deposit")), "mnu_payin_sec_depo");
    // The manual and security-deposit pay-in windows are not part of the program.
    m_frmbenpayin->setEnabled(false);
    mnu_payin_sec_depo->setEnabled(false);
    top->setMenuBar(bar);

    auto* boxes = new QGridLayout;
    const auto labelled = [&](QWidget* w, const char* caption, int row, int c) {
        boxes->addWidget(new QLabel(QString::fromLatin1(caption)), row, c);
        boxes->addWidget(w, row, c + 1);
    };
    const auto box = [&](const char* name, const char* caption, int row, int c) {
        auto* b = named(new QLineEdit, name);
        labelled(b, caption, row, c);
        return b;
    };
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    labelled(Combo1, "Sett No", 0, 0);
    Text1 = box("Text1", "Trade Date", 0, 2);
    Text2 = box("Text2", "Payin Date", 0, 4);
    Text10 = box("Text10", "Org. SettNo", 0, 6);
    Text11 = named(new QLineEdit, "Text11");
    boxes->addWidget(Text11, 0, 8);
    Text9 = box("Text9", "Exec. Date", 1, 0);
    Text8 = box("Text8", "Ref No.", 1, 2);
    Text8->setText(QStringLiteral("PAYIN"));
    Label16 = named(new QLabel(QStringLiteral("Ben Code")), "Label16");
    Text16 = named(new QLineEdit, "Text16");
    boxes->addWidget(Label16, 1, 4);
    boxes->addWidget(Text16, 1, 5);
    Text13 = box("Text13", "Payout Date", 1, 6);
    boxes->addWidget(new QLabel(QStringLiteral("(For Prepayin Only)")), 1, 8);
    Text3 = box("Text3", "Client", 2, 0);
    Command1 = named(new QPushButton(QStringLiteral("F3")), "Command1");
    boxes->addWidget(Command1, 2, 2);
    Text4 = named(new QLineEdit, "Text4");
    Text4->setReadOnly(true);
    boxes->addWidget(Text4, 2, 3, 1, 2);
    Text12 = named(new QLineEdit, "Text12");
    boxes->addWidget(new QLabel(QStringLiteral("Export File Path")), 2, 5);
    boxes->addWidget(Text12, 2, 6, 1, 3);
    Text7 = box("Text7", "Cusa Date", 3, 0);
    Text21 = box("Text21", "Adjust Date", 3, 2);
    Text22 = box("Text22", "Ignore Scrip", 3, 4);
    Check4 = named(new QCheckBox(QStringLiteral("Pre Payin")), "Check4");
    boxes->addWidget(Check4, 3, 6);
    Text15 = box("Text15", "Ref No(PP)", 3, 7);
    Text15->setEnabled(false);
    List1 = named(new QListWidget, "List1");
    List1->setMaximumWidth(130);
    boxes->addWidget(List1, 0, 10, 4, 1);
    FP1 = named(new EditGrid, "FP1");
    FP1->setCols(2);
    FP1->setCellText(0, 1, QStringLiteral("Cusa Date"));
    FP1->setColumnLocked(1, true);
    FP1->setRows(2);
    FP1->setMaximumWidth(170);
    boxes->addWidget(FP1, 0, 11, 4, 1);
    top->addLayout(boxes);

    auto* ticks = new QHBoxLayout;
    kit::addChecks(ticks, {{Check1, "Refresh Previous Entries", "Check1"},
                      {Check8, "Process All Bene", "Check8"},
                      {Check5, "Include All", "Check5"},
                      {Check10, "Ignore Nil trfbal", "Check10"},
                      {Check11, "Include Obli", "Check11"},
                      {Check14, "Dematlgr_Cusa", "Check14"},
                      {Check2, "Consolidate ISIN", "Check2"},
                      {Check12, "Early Payin", "Check12"},
                      {Check6, "Update RefNo", "Check6"},
                      {Check3, "Page Break", "Check3"}});
    Check2->setChecked(true);
    ticks->addStretch(1);
    top->addLayout(ticks);

    auto* frames = new QHBoxLayout;
    const auto group = [&](const char* caption, std::initializer_list<std::pair<QRadioButton**, std::pair<const char*, const char*>>> items) {
        auto* g = new QGroupBox(QString::fromLatin1(caption));
        auto* row = new QHBoxLayout(g);
        for (const auto& [slot, nameCaption] : items) {
            *slot = named(new QRadioButton(QString::fromLatin1(nameCaption.second)), nameCaption.first);
            row->addWidget(*slot);
        }
        frames->addWidget(g);
    };
    group("Order", {{&Option1, {"Option1", "Client/Scrip"}},
                    {&Option2, {"Option2", "ScripName/Client"}},
                    {&Option7, {"Option7", "Branch/Client/Scrip"}},
                    {&Option8, {"Option8", "ISIN"}}});
    group("Layout", {{&Option3, {"Option3", "1"}}, {&Option4, {"Option4", "2"}}});
    group("Depository", {{&Option5, {"Option5", "CDSL"}}, {&Option6, {"Option6", "NSDL"}}});
    Option1->setChecked(true);
    Option3->setChecked(true);
    Option6->setChecked(true);
    frames->addStretch(1);
    top->addLayout(frames);

    Grid1 = named(new EditGrid, "Grid1");
    Grid1->setCols(int(std::size(kColumns)) + 1);
    for (int c = 1; c <= int(std::size(kColumns)); ++c) {
        Grid1->setCellText(0, c, QString::fromLatin1(kColumns[c - 1].first));
        Grid1->setColumnWidthChars(c, kColumns[c - 1].second);
        Grid1->setColumnLocked(c, c != kColTrfBal);
    }
    Grid1->setRows(2);
    top->addWidget(Grid1, 1);

    auto* foot = new QHBoxLayout;
    Label21 = named(new QLabel, "Label21");
    foot->addWidget(Label21, 1);
    foot->addWidget(new QLabel(QStringLiteral("Total Valuation")));
    Text14 = named(new QLineEdit, "Text14");
    Text14->setReadOnly(true);
    foot->addWidget(Text14);
    foot->addWidget(new QLabel(QStringLiteral("Pwd")));
    Text17 = named(new QLineEdit, "Text17");
    secretEcho(Text17);
    foot->addWidget(Text17);
    top->addLayout(foot);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const char* caption) {
        auto* b = named(new QPushButton(QString::fromLatin1(caption)), name);
        buttons->addWidget(b);
        return b;
    };
    Command2 = button("Command2", "Show(F8)");
    Command4 = button("Command4", "Auto Allocate");
    Command5 = button("Command5", "Save(F9)");
    Command6 = button("Command6", "Update Demat Ledger");
    Command23 = button("Command23", "Update");
    Command23->hide();
    exportButtons = new QHBoxLayout;
    buttons->addLayout(exportButtons);
    buttons->addStretch(1);
    Command3 = button("Command3", "Exit(Esc)");
    top->addLayout(buttons);

    // The steps of the other folders, each shown once it is wired.
    const PayinEditHooks& hooks = payinEditHooks();
    const auto hook = [this](QPushButton* b, const PayinAction& action) {
        b->setVisible(bool(action) && b != Command23);
        if (action) connect(b, &QPushButton::clicked, this, [this, action] { runStep(action); });
    };
    hook(Command4, hooks.autoAllocate);
    hook(Command5, hooks.save);
    hook(Command6, hooks.updateDematLedger);
    hook(Command23, hooks.update);
    if (hooks.save) connect(new QShortcut(QKeySequence(Qt::Key_F9), this), &QShortcut::activated, Command5, &QPushButton::click);
    m_delete->setVisible(bool(hooks.deleteRun));
    if (hooks.deleteRun) connect(m_delete, &QAction::triggered, this, [this] { runStep(payinEditHooks().deleteRun); });
    m_benhold->setVisible(bool(hooks.benHolding));
    if (hooks.benHolding) connect(m_benhold, &QAction::triggered, this, [this] { runStep(payinEditHooks().benHolding); });
    for (const PayinButton& extra : hooks.buttons) {
        auto* b = new QPushButton(extra.caption);
        b->setObjectName(extra.objectName);
        exportButtons->addWidget(b);
        const PayinAction action = extra.action;
        connect(b, &QPushButton::clicked, this, [this, action] { runStep(action); });
        if (!extra.shortcut.isEmpty())
            connect(new QShortcut(extra.shortcut, this), &QShortcut::activated, b, &QPushButton::click);
    }

    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(Combo1->lineEdit(), &QLineEdit::editingFinished, this, &PayinEditExp::Combo1_LostFocus);
    connect(Combo1->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper()) {
            const int at = Combo1->lineEdit()->cursorPosition();
            Combo1->lineEdit()->setText(text.toUpper());
            Combo1->lineEdit()->setCursorPosition(at);
        }
    });
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    connect(Check14, &QCheckBox::clicked, this, &PayinEditExp::Check14_Click);
    connect(Check4, &QCheckBox::clicked, this, &PayinEditExp::Check4_Click);
    connect(Command1, &QPushButton::clicked, this, &PayinEditExp::Command1_Click);
    connect(m_chelp, &QAction::triggered, this, &PayinEditExp::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &PayinEditExp::Command2_Click);
    connect(m_show, &QAction::triggered, this, &PayinEditExp::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    connect(m_exit, &QAction::triggered, this, &QWidget::close);
    exitOnEscape(this, [this] { close(); });
    connect(Text7, &QLineEdit::editingFinished, this, &PayinEditExp::Text7_LostFocus);
    for (QLineEdit* date : {Text13, Text21})
        connect(date, &QLineEdit::editingFinished, this, [this, date] { ValidateDateTextBox(session_, *date); });
    for (QWidget* w : std::initializer_list<QWidget*>{Combo1, Text3, Text7, Text8, Text9, Text12, Text13, Text16, Text21, Text22})
        enterAsTab(w);
    upperCaseInput(Text3);
    upperCaseInput(Text16);
    resize(1560, 860);
}

void PayinEditExp::Form_Load()
{
    try {
        mLedgerTable = ledgerTableName(Check14->isChecked());
        const QString upper = session_.gCompanyName.toUpper();
        bool benFirm = false;
        for (const char* firm : kBenCodeFirms) benFirm = benFirm || upper.startsWith(QLatin1String(firm));
        Label16->setVisible(benFirm);
        Check8->setVisible(benFirm);
        Text16->setText(session_.settings().value(QStringLiteral("Firms/UnpaidSecuritiesAccount"), QStringLiteral("CUSPA")));
        Text9->setText(dateText(GetServerDate(session_)));

        Db& db = session_.db();
        ensureColumns(session_, kBenPayinColumns);
        ensureColumns(session_, kDematLgrRefSettNo);
        for (const Row& r : db.rows(QStringLiteral("SELECT SETTNO FROM %1 WHERE SETTNO IS NOT NULL ORDER BY SETTNO")
                                        .arg(session_.table(QStringLiteral("SETTFILE")))))
            Combo1->addItem(r.text(0));
        Combo1->setCurrentIndex(-1);
        Combo1->setEditText(QString());

        // Parameters: a missing row takes the defaults.
        const auto params = db.first(QStringLiteral("SELECT PAYIN_MANUAL, DEM_EDIT FROM %1 LIMIT 1")
                                         .arg(session_.table(QStringLiteral("PARAMETERS"))));
        const QString manual = params && !params->text(0).isEmpty() ? params->text(0) : QStringLiteral("Y");
        const QString demEdit = params && !params->text(1).isEmpty() ? params->text(1) : QStringLiteral("Y");
        manualEntry_ = manual != QLatin1String("N");
        Grid1->setColumnLocked(kColTrfBal, demEdit == QLatin1String("N"));

        const auto para = db.first(QStringLiteral("SELECT DEMAT_NEW FROM %1 LIMIT 1").arg(session_.table(QStringLiteral("PARA"))));
        const QString dematNew = para && !para->text(0).isEmpty() ? para->text(0) : QStringLiteral("N");
        dematNew_ = dematNew != QLatin1String("N");
        session_.gDematNew = dematNew_;
        if (dematNew_) {
            Check2->setChecked(false);
            if (session_.companyLike(QStringLiteral("BRENIK"))) Check2->setChecked(true);
            else Check2->setEnabled(session_.companyLike(QStringLiteral("QOM")));
        }

        // Today's settlements; the last NN or NG one is loaded. Without one, the latest NN or
        // NG settlement begun by today is.
        List1->clear();
        const QString settFile = session_.table(QStringLiteral("SETTFILE"));
        QString chosen;
        for (const Row& r : db.rows(QStringLiteral("SELECT SETTNO FROM %1 WHERE PERIODFROM = :D AND (SETTNO LIKE 'NN%' OR"
                                                   " SETTNO LIKE 'BR%' OR SETTNO LIKE 'MN%' OR SETTNO LIKE 'NG%') ORDER BY SETTNO")
                                        .arg(settFile),
                                    {{QStringLiteral("D"), session_.today()}})) {
            List1->addItem(r.text(0));
            if (r.text(0).startsWith(QLatin1String("NN")) || r.text(0).startsWith(QLatin1String("NG"))) chosen = r.text(0);
        }
        if (chosen.isEmpty())
            if (const auto last = db.first(QStringLiteral("SELECT SETTNO FROM %1 WHERE PERIODFROM <= :D AND (SETTNO LIKE 'NN%'"
                                                          " OR SETTNO LIKE 'NG%') ORDER BY PERIODFROM DESC, SETTNO DESC LIMIT 1")
                                               .arg(settFile),
                                           {{QStringLiteral("D"), session_.today()}}))
                chosen = last->text(0);
        Combo1->setEditText(chosen);
        Combo1_Click();
        if (!chosen.isEmpty()) sEttno_ORD();
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

QString PayinEditExp::settNo() const { return Combo1->currentText().trimmed(); }
QString PayinEditExp::benCode() const { return Text16->text().trimmed(); }
QDate PayinEditExp::execDate() const { return dateOf(Text9); }
bool PayinEditExp::dematNew() const { return dematNew_; }

bool PayinEditExp::missingSettlement()
{
    if (!settNo().isEmpty()) return false;
    session_.ui().message(QStringLiteral("Settlement No is Missing!"), QStringLiteral("Validate"), Icon::Information);
    Combo1->setFocus();
    return true;
}

void PayinEditExp::Combo1_Click()
{
    const QString sett = settNo();
    if (sett.isEmpty()) return;
    try {
        LoadSettlementInfo(session_, sett);
        Text1->setText(dateText(session_.gSettPeriodFrom));
        Text2->setText(dateText(session_.gSettPayoutDate));
        Text10->setText(session_.gNseSettNo);
        Text11->setText(dateText(session_.gSettPayinDate));
        Text13->setText(dateText(session_.gSettPayinDate));
        Text12->setText(QDir::toNativeSeparators(QDir(session_.programFolder()).filePath(payin_files::proposedPayinFileName(sett))));
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

void PayinEditExp::Combo1_LostFocus()
{
    Combo1_Click();
    if (!settNo().isEmpty()) sEttno_ORD();
}

void PayinEditExp::List1_Click()
{
    if (!List1->currentItem()) return;
    Combo1->setEditText(List1->currentItem()->text());
    Combo1_Click();
}

void PayinEditExp::sEttno_ORD()
{
    try {
        PayinDatesOptions o;
        o.cusaLedger = mLedgerTable == QLatin1String("DEMATLGR_CUSA");
        o.account = session_.settings().value(QStringLiteral("Firms/UnpaidSecuritiesAccount"), QStringLiteral("CUSPA"));
        o.from = dateOf(Text7);
        o.before = Text21->text().trimmed().isEmpty() ? dateOf(Text2) : dateOf(Text21);
        const std::vector<QDate> dates = payinDates(session_, o);
        if (dates.empty()) {
            // One empty row: a date of the settlement chosen before must not stay behind.
            FP1->setRows(2);
            FP1->setCellText(1, 1, QString());
            return;
        }
        std::vector<QStringList> rows;
        for (const QDate& d : dates) rows.push_back({dateText(d)});
        FP1->setRows(1);
        FP1->setRowTexts(1, rows);
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

void PayinEditExp::Check14_Click() { mLedgerTable = ledgerTableName(Check14->isChecked()); }

void PayinEditExp::Check4_Click()
{
    Text15->setEnabled(Check4->isChecked());
    if (!Check4->isChecked()) Text15->clear();
}

void PayinEditExp::Text7_LostFocus()
{
    ValidateDateTextBox(session_, *Text7);
    if (dateOf(Text7).isValid()) sEttno_ORD();
}

void PayinEditExp::Command1_Click()
{
    try {
        clienthelp lookup(session_, this);
        lookup.exec();
        Text3->setText(lookup.CLIENT);
        Text4->setText(lookup.v_name);
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

bool PayinEditExp::CalcPayin()
{
    const QString sett = settNo();
    CalcPayinOptions o;
    o.settNo = sett;
    o.benCode = benCode();
    o.payinDate = mPayinDate;
    o.cusaLedger = mLedgerTable == QLatin1String("DEMATLGR_CUSA");
    o.includeAll = Check5->isChecked();
    o.ignoreScrips = Text22->text();
    try {
        if (!mPayinDate.isValid() && Check1->isChecked()) {
            if (IsSettlementLocked(session_, sett)) return false;
            if (!Check8->isChecked()) {
                if (refreshRefused(sett)) return false;
                o.refresh = session_.ui().question(QStringLiteral("Are you sure to refresh?")) == Answer::Yes;
            }
        }
        const CalcPayinResult result = calcPayin(session_, o);
        if (!result.missingIsin.empty()) {
            QStringList lines;
            for (const MissingIsin& m : result.missingIsin)
                lines << QStringLiteral("%1  %2  %3  %4").arg(m.code, m.name, m.symbol, m.series);
            const QString text = QStringLiteral("These scrips have no ISIN:\n%1\n\nContinue?").arg(lines.join(QLatin1Char('\n')));
            if (session_.ui().question(text, QStringLiteral("ISIN Missing")) != Answer::Yes) return false;
        }
        if (HasDuplicateRateCodes(session_, sett))
            session_.ui().message(QStringLiteral("Double Closing Rate in Settlement: ") + sett, QStringLiteral("Error"), Icon::Critical);
        else
            Check1->setChecked(false);
        return true;
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
        return false;
    }
}

void PayinEditExp::runStep(const std::function<void(PayinEditExp&)>& step)
{
    if (!step) return;
    kit::guarded(session_, [&] { step(*this); });
}

bool PayinEditExp::refreshRefused(const QString& sett)
{
    const qint64 posted = postedPayinRows(session_, sett);
    if (posted == 0) return false;
    session_.ui().message(postedRefreshRefusal(sett, posted), QStringLiteral("Validate"), Icon::Warning);
    return true;
}

void PayinEditExp::Command2_Click()
{
    if (ScreenRun::running(this)) return;
    if (missingSettlement()) return;
    kit::guarded(session_, [this] { showPasses(); });
}

void PayinEditExp::showPasses()
{
    ScreenRun run(this);
    const PayinEditHooks& hooks = payinEditHooks();
    try {
        mLedgerTable = ledgerTableName(Check14->isChecked());
        const QString sett = settNo();
        mPayinDate = QDate::fromString(FP1->cellText(1, 1).trimmed(), kDateFormat);
        if (mPayinDate.isValid() && !benCode().isEmpty()) {
            if (Check1->isChecked() && refreshRefused(sett)) return;
            // Per receipt date: compute, allocate and post each date in turn, after one question.
            int dates = 0;
            for (int r = 1; r < FP1->rows(); ++r)
                if (QDate::fromString(FP1->cellText(r, 1).trimmed(), kDateFormat).isValid()) ++dates;
            pass_ = {};
            if (hooks.updateDematLedger &&
                session_.ui().question(QStringLiteral("Update the demat ledger for %1 receipt %2?")
                                           .arg(dates)
                                           .arg(dates == 1 ? QStringLiteral("date") : QStringLiteral("dates")),
                                       QStringLiteral("Confirm"), Buttons::YesNo) != Answer::Yes)
                return;
            pass_.confirmed = true;
            // However the pass ends, a later "Update Demat Ledger" asks again.
            const auto endPass = qScopeGuard([this] { pass_ = {}; });
            if (Check1->isChecked() && session_.ui().question(QStringLiteral("Are you sure to refresh?")) == Answer::Yes)
                deletePayinRows(session_, sett);
            for (int r = 1; r < FP1->rows(); ++r) {
                mPayinDate = QDate::fromString(FP1->cellText(r, 1).trimmed(), kDateFormat);
                if (mPayinDate.isValid()) {
                    run.step();
                    Label21->setText(QStringLiteral("Payin - ") + dateText(mPayinDate));
                    CalcPayin();
                    Label21->setText(QStringLiteral("Auto Allocate - ") + dateText(mPayinDate));
                    runStep(hooks.autoAllocate);
                    Label21->setText(QStringLiteral("Update - ") + dateText(mPayinDate));
                    runStep(hooks.updateDematLedger);
                }
                if (Check11->isChecked()) updateObligations(session_, sett);
                SHOWDATA();
            }
            const PassPosting done = pass_;
            const QString dateCount =
                QStringLiteral(" for %1 receipt %2").arg(dates).arg(dates == 1 ? QStringLiteral("date") : QStringLiteral("dates"));
            if (!hooks.updateDematLedger)  // a pass without its posting step only computes
                session_.ui().message(QStringLiteral(" Process Completed Successfully"), QStringLiteral("Message"),
                                      Icon::Information);
            else if (done.failed > 0)
                session_.ui().message(QStringLiteral("The posting of %1 of %2 receipt dates did not complete; %3.")
                                          .arg(done.failed)
                                          .arg(dates)
                                          .arg(postedCountText(done.pairs, done.cut)),
                                      QStringLiteral("Message"), Icon::Warning);
            else if (done.pairs > 0)
                session_.ui().message(QStringLiteral(" Process Completed Successfully: ") +
                                          postedCountText(done.pairs, done.cut) + dateCount + QLatin1Char('.'),
                                      QStringLiteral("Message"), Icon::Information);
            else
                session_.ui().message(QStringLiteral("Nothing to post") + dateCount +
                                          QStringLiteral(": the allocated rows are posted already or the clients owe nothing more."),
                                      QStringLiteral("Message"), Icon::Information);
            return;
        }
        mPayinDate = QDate();
        if (!Check8->isChecked()) {
            CalcPayin();
            SHOWDATA();
            return;
        }
        // Every preferred beneficiary account of the exchange in turn.
        if (Check1->isChecked() && Text9->text().trimmed().isEmpty()) {
            session_.ui().message(QStringLiteral("Execution Date is Required."));
            Text9->setFocus();
            return;
        }
        if (Check1->isChecked() && refreshRefused(sett)) return;
        const QStringList codes = preferredBenCodes(session_, sett);
        if (session_.ui().question(QStringLiteral("Are you sure to refresh?")) == Answer::Yes) {
            if (refreshRefused(sett)) return;
            deletePayinRows(session_, sett);
        }
        for (const QString& code : codes) {
            Text16->setText(code);
            run.step();
            CalcPayin();
            SHOWDATA();
            runStep(hooks.autoAllocate);
            SHOWDATA();  // Save writes what the grid shows: the allocated quantities
            runStep(hooks.save);
            SHOWDATA();
        }
        session_.ui().message(QStringLiteral("Payin Process Done."));
    } catch (const RunStopped&) {
    }
}

void PayinEditExp::SHOWDATA()
{
    PayinGridOptions o;
    o.settNo = settNo();
    o.client = Text3->text().trimmed();
    o.benCode = benCode();
    o.ignoreNil = Check10->isChecked();
    o.order = Option2->isChecked()   ? PayinOrder::ScripNameClient
              : Option7->isChecked() ? PayinOrder::BranchClientScrip
              : Option8->isChecked() ? PayinOrder::Isin
                                     : PayinOrder::ClientScrip;
    try {
        const std::vector<PayinGridRow> rows = payinGridRows(session_, o);
        std::vector<QStringList> texts;
        texts.reserve(rows.size());
        for (const PayinGridRow& g : rows)
            texts.push_back({g.client, g.clientName, g.scrip, g.scripName, g.isin, dateText(g.receiptDate), quantity(g.settBal),
                             quantity(g.dematBal), quantity(g.benBal), amount(g.trfBal), g.demCharge, amount(g.rate),
                             amount(g.valuation), quantity(g.obligation), g.branch, quantity(g.secDeposit), quantity(g.holding1),
                             quantity(g.holding2), g.benCode});
        Grid1->setRows(1);
        Grid1->setRowTexts(1, texts);
        Grid1->setRows(int(texts.size()) + 2);  // one empty row stays at the bottom
        shown_ = {o.settNo, o.client, o.benCode, mLedgerTable};
        hasShown_ = true;
        TotalValuation();
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

void PayinEditExp::TotalValuation()
{
    // Cells are read as the leave-cell rule reads them: the number at the start of the text.
    double total = 0;
    for (int r = 1; r < Grid1->rows(); ++r) total += leadingNumber(Grid1->cellText(r, kColValuation));
    Text14->setText(amountText(total));
}

bool PayinEditExp::boxesMatchGrid()
{
    const PayinShown now{settNo(), Text3->text().trimmed(), benCode(), ledgerTableName(Check14->isChecked())};
    if (hasShown_ && now == shown_) return true;
    session_.ui().message(hasShown_ ? QStringLiteral("The settlement, client, Ben Code or ledger changed since the grid was"
                                                     " shown: press \"Show(F8)\" first.")
                                    : QStringLiteral("Nothing shown yet: press \"Show(F8)\" first."),
                          QStringLiteral("Validate"), Icon::Information);
    return false;
}

}  // namespace tamvex::payin

namespace tamvex {

QWidget* openPayinEditExp(Session& session, QWidget* parent)
{
    if (!session.mayView(QString::fromLatin1(kPayinEditMenu))) {
        session.ui().message(QStringLiteral("You have no right to view this screen!"), QStringLiteral("Validate"), Icon::Information);
        return nullptr;
    }
    return new payin::PayinEditExp(session, parent);
}

}  // namespace tamvex
