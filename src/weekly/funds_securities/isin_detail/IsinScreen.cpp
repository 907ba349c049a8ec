#include "weekly/funds_securities/isin_detail/IsinScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/HandlerGuard.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "weekly/funds_securities/FundsTables.h"
#include "weekly/funds_securities/sheets/GridLayouts.h"
#include "weekly/funds_securities/sheets/SheetView.h"
#include "weekly/funds_securities/upload/UploadFiles.h"

namespace tamvex {

TM_Isin::TM_Isin(Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("TM_Isin"));
    setWindowTitle(QStringLiteral("Isin Wise"));
    buildControls();
    Form_Load();
}

TM_Isin::~TM_Isin() = default;

void TM_Isin::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    auto* exchangeLabel = new QLabel(QStringLiteral("Exchange"), this);
    exchangeLabel->setObjectName(QStringLiteral("Label15"));
    top->addWidget(exchangeLabel, 0, 0);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    top->addWidget(Combo1, 0, 1);
    auto* dateLabel = new QLabel(QStringLiteral("As On Date"), this);
    dateLabel->setObjectName(QStringLiteral("Label10"));
    top->addWidget(dateLabel, 0, 2);
    Text1 = weekly::entryBox(this, "Text1");
    top->addWidget(Text1, 0, 3);
    auto check = [&](const char* name, const char* caption, int col) {
        auto* c = new QCheckBox(QString::fromLatin1(caption), this);
        c->setObjectName(QLatin1String(name));
        top->addWidget(c, 1, col);
        return c;
    };
    Check19 = check("Check19", "Include TM Code", 0);
    Check11 = check("Check11", "UCC Code Only", 1);
    Check9 = check("Check9", "MCX Currency Client Only", 2);
    outer->addLayout(top);

    auto* buttons = new QHBoxLayout;
    kit::addButtons(buttons, {{Command2, "Show", "Command2"}, {Command6, "E&xport ", "Command6"}, {Command4, "Exit(Esc)", "Command4"}});
    Command4->setShortcut(QKeySequence(Qt::Key_Escape));
    outer->addLayout(buttons);

    Grid3 = kit::addGrid(outer, "Grid3");
    resize(900, 600);

    connect(Command2, &QPushButton::clicked, this, &TM_Isin::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &TM_Isin::Command6_Click);
    connect(Command4, &QPushButton::clicked, this, &TM_Isin::Command4_Click);
    connect(Combo1, &QComboBox::activated, this, &TM_Isin::Combo1_Click);
    focusOuts_.add(Text1, [this] { Text1_LostFocus(); });
}

void TM_Isin::Form_Load()
{
    fundsec::ensureFundsSecuritiesSchema(session_);
    parameters_ = fundsec::loadFundsParameters(session_);
    Text1->setText(kit::dateText(session_.today()));
    if (session_.gDbMode == QLatin1String("COM")) {
        Combo1->addItems({QStringLiteral("MCX"), QStringLiteral("NCDEX"), QStringLiteral("NMCE"), QStringLiteral("ICEX")});
    } else {
        Combo1->addItems({QStringLiteral("NSE"), QStringLiteral("BSE"), QStringLiteral("MCX")});
        if (session_.companyLike(QStringLiteral("VAND")) || parameters_.inclCom == QLatin1String("Y"))
            Combo1->addItems({QStringLiteral("MCXCOM"), QStringLiteral("NCDEX"), QStringLiteral("NMCE"), QStringLiteral("ICEX")});
    }
    Combo1->setCurrentIndex(0);
    GRIDSHOW();
}

void TM_Isin::Text1_LostFocus() { ValidateDateTextBox(session_, *Text1); }

void TM_Isin::Combo1_Click() { GRIDSHOW(); }

void TM_Isin::GRIDSHOW()
{
    // New headings over the rows of the last "Show".
    fundsec::GridSheet layout = fundsec::isinLayout(session_.gDbMode, Combo1->currentText());
    for (int r = displayed_.fixedRows; r < displayed_.rowCount(); ++r) layout.addRow(displayed_.rows[size_t(r)].mid(1));
    displayed_ = std::move(layout);
    fundsec::showGridSheet(*Grid3, displayed_);
}

void TM_Isin::Command2_Click()
{
    QString text = Text1->text().trimmed();
    if (!NormalizeDateText(session_, text) || text.isEmpty()) {
        session_.ui().message(QStringLiteral("Invalid Date"), QStringLiteral("Validate"), Icon::Information);
        Text1->setFocus();
        return;
    }
    Text1->setText(text);
    fundsec::IsinRequest request;
    request.dbMode = session_.gDbMode;
    request.exchange = Combo1->currentText();
    request.asOnText = text;
    request.includeTm = Check19->isChecked();
    request.uccOnly = Check11->isChecked();
    request.mcxCurrencyOnly = Check9->isChecked();
    request.parameters = parameters_;
    // The date's stored securities balance, or nothing is shown.
    if (!kit::guarded(session_, [&] {
            request.asOn = ToServerDate(session_, text);
            fundsec::requireStoredSecurities(session_, request);
        }))
        return;
    BusyCursor busy(session_.ui());
    try {
        shown_ = fundsec::showIsinDetail(session_, request);
        displayed_ = shown_->sheet;
        fundsec::showGridSheet(*Grid3, displayed_);
        if (displayed_.dataRows() <= 0) tellNoDataFound(session_.ui(), request.exchange + QStringLiteral(" as on ") + request.asOnText);
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

void TM_Isin::Command6_Click()
{
    const auto refuse = [&](const QString& text) {
        session_.ui().message(text, QStringLiteral("Validate"), Icon::Information);
    };
    if (!shown_) return refuse(QStringLiteral("Press \"Show\" first."));
    const fundsec::IsinRequest& r = shown_->request;
    if (r.exchange != Combo1->currentText() || r.asOnText != Text1->text())
        return refuse(QStringLiteral("The grid shows %1 as on %2: press \"Show\" for %3 as on %4 first.")
                          .arg(r.exchange, r.asOnText, Combo1->currentText(), Text1->text()));
    if (!kit::guarded(session_, [&] { fundsec::requireStoredSecurities(session_, r); })) return;
    if (shown_->sheet.dataRows() <= 0) return tellNoDataToExport(session_.ui(), r.exchange + QStringLiteral(" as on ") + r.asOnText);
    const QString name = fundsec::isinFileName(session_, *shown_);
    const bool named = r.dbMode != QLatin1String("COM") &&
                       (r.exchange == QLatin1String("NCDEX") || r.exchange == QLatin1String("ICEX") ||
                        r.exchange == QLatin1String("NSE") || r.exchange == QLatin1String("BSE"));
    if (named && shown_->memberId.isEmpty())
        return refuse(QStringLiteral("The member id of %1 is empty: the file cannot be named.").arg(r.exchange));
    try {
        const QString path = safeFilePath(session_.programFolder(), name);
        if (!mayReplace(session_.ui(), path)) return;
        fundsec::writeGridCsv(shown_->sheet, path);
        fundsec::reportExported(session_, path);
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

void TM_Isin::Command4_Click() { close(); }

}  // namespace tamvex
