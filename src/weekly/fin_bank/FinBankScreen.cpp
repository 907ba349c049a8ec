#include "weekly/fin_bank/FinBankScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/import/ImportSamples.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/HandlerGuard.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "core/shell/MenuRegistry.h"
#include "platform/db/Names.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"
#include "supervision/report/statement/TrialLines.h"
#include "weekly/fin_bank/CpMasterImport.h"
#include "weekly/fin_bank/FinBankDispatch.h"
#include "weekly/fin_bank/FinBankExport.h"
#include "weekly/fin_bank/FinBankParameters.h"
#include "weekly/fin_bank/FinBankSchema.h"
#include "weekly/fin_bank/LedgerBuilds.h"
#include "weekly/shared/WeeklyScreenParts.h"

namespace tamvex {

namespace {

const char* const kFinBankMenu = "finbank";

}  // namespace

FIN_BANK::FIN_BANK(Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("FIN_BANK"));
    setWindowTitle(QStringLiteral("Financial and Bank Book Export"));
    buildControls();
    Form_Load();
}

FIN_BANK::~FIN_BANK() = default;

void FIN_BANK::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Date"), this), 0, 0);
    Text1 = weekly::entryBox(this, "Text1", 10);
    Text2 = weekly::entryBox(this, "Text2", 10);
    Text4 = weekly::entryBox(this, "Text4");
    Text4->hide();
    fields->addWidget(Text1, 0, 1);
    fields->addWidget(Text2, 0, 2);
    fields->addWidget(new QLabel(QStringLiteral("Exchange"), this), 1, 0);
    Combo1 = named(new QComboBox(this), "Combo1");
    fields->addWidget(Combo1, 1, 1);
    Label2 = named(new QLabel(QStringLiteral("Client"), this), "Label2");
    Text3 = weekly::entryBox(this, "Text3");
    upperCaseInput(Text3);
    fields->addWidget(Label2, 2, 0);
    fields->addWidget(Text3, 2, 1);
    Label2->hide();
    Text3->hide();
    top->addLayout(fields);

    auto* fileType = new QGroupBox(QStringLiteral("File Type"), this);
    auto* types = new QVBoxLayout(fileType);
    const auto option = [&](const char* name, const char* caption) {
        auto* o = named(new QRadioButton(QLatin1String(caption), fileType), name);
        types->addWidget(o);
        return o;
    };
    Option4 = option("Option4", "Fin Ledger");
    Option5 = option("Option5", "Bank Book");
    Option1 = option("Option1", "STOCK");
    Option2 = option("Option2", "STK-VAL");
    Option4->setChecked(true);
    Option1->hide();
    Option2->hide();
    top->addWidget(fileType);

    auto* boxes = new QGridLayout;
    const auto check = [&](const char* name, const char* caption, int row, int col) {
        auto* c = named(new QCheckBox(QLatin1String(caption), this), name);
        boxes->addWidget(c, row, col);
        return c;
    };
    Check6 = check("Check6", "14022022", 0, 0);
    Check1 = check("Check1", "16012021", 0, 1);
    Check5 = check("Check5", "Include FDR IN bal", 1, 0);
    Check3 = check("Check3", "UCC Code Only", 1, 1);
    Check2 = check("Check2", "Include Branch", 2, 0);
    Check4 = check("Check4", "Jaxmor", 2, 1);
    Check6->setChecked(true);
    Check1->setChecked(true);
    Check3->hide();
    Check2->hide();
    top->addLayout(boxes);

    Frame1 = named(new QGroupBox(QStringLiteral("CP MASTER"), this), "Frame1");
    auto* cp = new QGridLayout(Frame1);
    cp->addWidget(new QLabel(QStringLiteral("Exch"), Frame1), 0, 0);
    Combo2 = named(new QComboBox(Frame1), "Combo2");
    Combo2->addItems({QStringLiteral("BSE"), QStringLiteral("FO"), QStringLiteral("CD"), QStringLiteral("MCX"), QStringLiteral("NCDEX")});
    cp->addWidget(Combo2, 0, 1);
    Check7 = named(new QCheckBox(QStringLiteral("DELETE"), Frame1), "Check7");
    cp->addWidget(Check7, 0, 2);
    cp->addWidget(new QLabel(QStringLiteral("File Name"), Frame1), 1, 0);
    Text6 = named(new QLineEdit(Frame1), "Text6");
    cp->addWidget(Text6, 1, 1, 1, 2);
    Command1 = named(new QPushButton(Frame1), "Command1");
    Command1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    cp->addWidget(Command1, 1, 3);
    Command3 = named(new QPushButton(QStringLiteral("Import"), Frame1), "Command3");
    cp->addWidget(Command3, 2, 1);
    Text5 = named(new QLineEdit(Frame1), "Text5");
    Text5->setReadOnly(true);
    cp->addWidget(Text5, 2, 2);
    Frame1->hide();
    top->addWidget(Frame1);
    top->addStretch();
    outer->addLayout(top);

    auto* buttons = new QHBoxLayout;
    kit::addButtons(buttons, {{Command2, "Show", "Command2"}, {Command6, "Export", "Command6"}, {Command4, "Exit(Esc)", "Command4"}});
    outer->addLayout(buttons);

    Grid1 = kit::addGrid(outer, "Grid1");
    resize(1200, 700);

    connect(Command2, &QPushButton::clicked, this, &FIN_BANK::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &FIN_BANK::Command6_Click);
    connect(Command4, &QPushButton::clicked, this, &FIN_BANK::Command4_Click);
    connect(Command1, &QPushButton::clicked, this, &FIN_BANK::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &FIN_BANK::Command3_Click);
    exitOnEscape(this, [this] { Command4->click(); });
    focusOuts_.add(Text1, [this] { Text1_LostFocus(); });
    focusOuts_.add(Text2, [this] { Text2_LostFocus(); });
    focusOuts_.add(Combo1, [this] { Combo1_LostFocus(); });
}

void FIN_BANK::Form_Load()
{
    const bool commodity = session_.gDbMode == QLatin1String("COM");
    Combo1->clear();
    if (commodity)
        Combo1->addItems({QStringLiteral("MCX"), QStringLiteral("NCDEX"), QStringLiteral("ICEX")});
    else
        Combo1->addItems({QStringLiteral("NSE"), QStringLiteral("BSE"), QStringLiteral("MCX"), QStringLiteral("NCDEX"),
                          QStringLiteral("ICEX"), QStringLiteral("BCOM")});
    Combo1->setCurrentIndex(0);
    Check3->show();
    Check2->setVisible(commodity);
    if (session_.companyLike(QStringLiteral("XAN")) || session_.companyLike(QStringLiteral("ZAR")) ||
        session_.companyLike(QStringLiteral("JAX"))) {
        for (QWidget* w : {static_cast<QWidget*>(Option1), static_cast<QWidget*>(Option2), static_cast<QWidget*>(Label2),
                           static_cast<QWidget*>(Text3), static_cast<QWidget*>(Frame1)})
            w->show();
        Combo2->setCurrentText(QStringLiteral("BSE"));
    }
    try {
        finbank::ensureFinBankSchema(session_);
        parameters_ = finbank::loadFinBankParameters(session_, parameters_);
        // The files of the last trading day.
        const QDate day = LastTradingDay(session_);
        Text1->setText(kit::dateText(day));
        Text2->setText(kit::dateText(day));
        Text4->setText(kit::dateText(day.addMonths(-12)));
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

void FIN_BANK::Text1_LostFocus()
{
    ValidateDateTextBox(session_, *Text1);
    QString text = Text1->text();
    if (!text.isEmpty() && NormalizeDateText(session_, text))
        Text4->setText(kit::dateText(kit::boxDate(text).addMonths(-12)));
}

void FIN_BANK::Text2_LostFocus() { ValidateDateTextBox(session_, *Text2); }

void FIN_BANK::Combo1_LostFocus()
{
    const QString x = Combo1->currentText();
    if (x != QLatin1String("MCX") && x != QLatin1String("NCDEX")) Check3->setChecked(false);
}

bool FIN_BANK::readRequest(finbank::FinBankRequest& r)
{
    r = finbank::FinBankRequest();
    // An empty box is answered by Show itself.
    const bool read = kit::guarded(session_, [&] {
        r.from = kit::readOptionalDate(session_, *Text1, QStringLiteral("From Date"));
        r.to = kit::readOptionalDate(session_, *Text2, QStringLiteral("To Date"));
        kit::requireOrder(r.from, r.to);
    });
    if (!read) return false;
    r.fromText = Text1->text().trimmed();
    r.toText = Text2->text().trimmed();
    r.exchange = Combo1->currentText();
    r.client = Text3->text();
    r.fileType = Option5->isChecked()   ? finbank::FileType::BankBook
                 : Option1->isChecked() ? finbank::FileType::Stock
                 : Option2->isChecked() ? finbank::FileType::StockValue
                                        : finbank::FileType::FinLedger;
    r.layout2022 = Check6->isChecked();
    r.layout2021 = Check1->isChecked();
    r.includeFdr = Check5->isChecked();
    r.uccOnly = Check3->isChecked();
    r.includeBranch = Check2->isChecked();
    r.jaxmor = Check4->isChecked();
    return true;
}

bool FIN_BANK::haveFileDays(const finbank::FinBankRequest& r, int* built)
{
    return kit::guarded(session_, [&] {
        const int n = finbank::requireFileDays(session_, finbank::chooseBuild(session_, r), r, supv::calcAndSaveBuild(session_));
        if (built) *built += n;
    });
}

void FIN_BANK::Command2_Click()
{
    finbank::FinBankRequest r;
    if (!readRequest(r)) return;
    ScreenRun run(this);
    showFile(r);
}

bool FIN_BANK::showFile(const finbank::FinBankRequest& r)
{
    using finbank::Build;
    const Build build = finbank::chooseBuild(session_, r);
    if (r.fromText.isEmpty() || r.toText.isEmpty()) {
        // The newer layouts show their captions; nothing is computed.
        shown_.reset();
        const bool newLayout = !finbank::isClearingMember(build) && build != Build::First && build != Build::Pelko &&
                               build != Build::BankSixDays && build != Build::BankOneDate;
        try {
            if (newLayout)
                if (auto file = finbank::showNewLayout(session_, r, parameters_, build == Build::Capital2022 || build == Build::Commodity2022))
                    finbank::showInGrid(*Grid1, *file);
        } catch (const std::exception& e) {
            ShowErrorMessage(session_, e);
            return false;
        }
        QLineEdit* empty = r.fromText.isEmpty() ? Text1 : Text2;
        session_.ui().message(QStringLiteral("%1 is empty: nothing was shown").arg(empty == Text1 ? QStringLiteral("From Date") : QStringLiteral("To Date")),
                              QStringLiteral("Validate"), Icon::Information);
        empty->setFocus();
        return false;
    }
    if (finbank::isClearingMember(build)) {
        if (!finbank::showClearingMemberFiles(session_, build, r, parameters_, *Grid1)) return false;
        shown_ = r;
        if (!Grid1->hasDataRows()) tellNoDataFound(session_.ui(), finbank::shownText(r));
        return true;
    }
    const bool bank = build == Build::BankSixDays || build == Build::BankOneDate;
    if (!bank && !parameters_.holdParaExists) {
        kit::guarded(session_, [&] {
            finbank::requireTable(session_, parameters_.memberPanOwner, QStringLiteral("HOLD_PARA"), QStringLiteral("Export Reports"));
        });
        return false;
    }
    // Every day of the file has its saved supervision data, or nothing is shown: no rows of
    // another period stay under these boxes.
    if (!haveFileDays(r)) {
        shown_.reset();
        Grid1->setRows(Grid1->fixedRows());
        return false;
    }
    try {
        BusyCursor busy(session_.ui());
        std::optional<finbank::LedgerFile> file;
        switch (build) {
        case Build::BankSixDays:
        case Build::BankOneDate: file = finbank::showBankBalances(session_, r, build == Build::BankSixDays); break;
        case Build::Capital2022:
        case Build::Commodity2022: file = finbank::showNewLayout(session_, r, parameters_, true); break;
        case Build::Capital2021:
        case Build::Commodity2021: file = finbank::showNewLayout(session_, r, parameters_, false); break;
        default: file = finbank::showFirstLayout(session_, r, parameters_, build == Build::Pelko); break;
        }
        if (!file) return false;
        finbank::showInGrid(*Grid1, *file);
        shown_ = r;
        if (!Grid1->hasDataRows()) tellNoDataFound(session_.ui(), finbank::shownText(r));
        return true;
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
        return false;
    }
}

void FIN_BANK::Command6_Click()
{
    finbank::FinBankRequest now;
    if (!readRequest(now)) return;
    ScreenRun run(this);
    // The days are checked again: a day whose data went meanwhile is built anew and shown
    // again before the file is written, or nothing is written.
    if (shown_ && *shown_ == now && now.hasDays()) {
        int built = 0;
        if (!haveFileDays(now, &built)) return;
        if (built > 0 && !showFile(now)) return;
    }
    try {
        finbank::exportShown(session_, shown_, now, parameters_, *Grid1);
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

void FIN_BANK::Command4_Click() { close(); }

void FIN_BANK::Command1_Click()
{
    const QString path = session_.ui().openFile(QStringLiteral("Open File To Import"), kit::importDialogFolder(session_),
                                                QStringLiteral("Csv Files (*.csv);;All Files (*.*)"));
    if (!path.isEmpty()) Text6->setText(path);
}

void FIN_BANK::Command3_Click()
{
    const bool deleting = Check7->isChecked();
    if (!weekly::mayChange(session_, kFinBankMenu, deleting ? Right::Delete : Right::Add)) return;
    if (!kit::guarded(session_, [this] { kit::readOptionalDate(session_, *Text1, QStringLiteral("From Date")); })) return;
    ScreenRun run(this);
    try {
        const finbank::CpImportResult result =
            finbank::importCpMaster(session_, {Text1->text().trimmed(), Combo2->currentText(), Text6->text(), deleting});
        if (result.outcome == finbank::CpImportOutcome::FileMissing) Text6->setFocus();
        if (result.outcome == finbank::CpImportOutcome::DateMissing) Text1->setFocus();
        if (result.counter > 0) Text5->setText(QString::number(result.counter));
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

QWidget* openFinBankScreen(Session& session, QWidget* parent)
{
    return weekly::openWhenMayView<FIN_BANK>(session, parent, kFinBankMenu);
}

void registerFinBankScreen(MenuRegistry& registry) { registry.add(QLatin1String(kFinBankMenu), openFinBankScreen); }

}  // namespace tamvex
