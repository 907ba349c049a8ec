#include "margin/pcr/PcrCalculationScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/lookups/MasterLookups.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "margin/pcr/PcrSetup.h"
#include "margin/pcr/PcrTables.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"

namespace tamvex {

namespace {

const char* const kMenu = "clm";

const char* const kBoxes[] = {"",
                              "FO Separate",
                              "Include MG02",
                              "Use Party Stock",
                              "Ignore Negative Holding",
                              "Include Margin in Financial",
                              "For Funding Disclosure Clients Only",
                              "Consider Margin A/c",
                              "With Haircut",
                              "Include Net Premium In Margin",
                              "Ignore Sec Val",
                              "Include BSE MG02",
                              "Include Cur Bal"};

}  // namespace

PCRType::PCRType(Session& session, std::function<QString()> exchangeText, QWidget* parent)
    : QDialog(parent), session_(session), exchangeText_(std::move(exchangeText))
{
    setObjectName(QStringLiteral("PCRType"));
    setWindowTitle(QStringLiteral("PCR Calculation"));
    auto* top = new QVBoxLayout(this);
    auto* bar = named(new QMenuBar(this), "MenuBar");
    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    QAction* proceed = options->addAction(QStringLiteral("Proceed"));
    QAction* exit = options->addAction(QStringLiteral("Exit"));
    top->setMenuBar(bar);

    auto* g = new QGridLayout;
    const auto box = [&](const char* name, bool readOnly = false) {
        auto* b = named(new QLineEdit, name);
        b->setReadOnly(readOnly);
        enterAsTab(b);
        return b;
    };
    Text1 = kit::dateBox(session_, "Text1", true, 0);
    Text2 = kit::dateBox(session_, "Text2", true, 0);
    Text4 = box("Text4");
    upperCaseInput(Text4);
    Text6 = box("Text6", true);
    Text7 = box("Text7", true);
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->setEditable(true);
    kit::addCaptioned(g, 0, 0, "From Date", Text1);
    kit::addCaptioned(g, 0, 2, "To Date", Text2);
    kit::addCaptioned(g, 1, 0, "Client", Text4);
    kit::addCaptioned(g, 1, 2, "Exclude Branch", Combo1);
    for (int i = 1; i <= 12; ++i) {
        Check[i] = named(new QCheckBox(QString::fromLatin1(kBoxes[i])), QStringLiteral("Check%1").arg(i).toLatin1().constData());
        g->addWidget(Check[i], 2 + (i - 1) / 2, (i - 1) % 2 * 2, 1, 2);
    }
    Check[1]->setEnabled(false);
    Check[6]->setVisible(false);
    kit::addCaptioned(g, 9, 0, "Processing Date", Text6);
    kit::addCaptioned(g, 9, 2, "Processing Client", Text7);
    top->addLayout(g);
    kit::addButtonRow(top, {{Command1, "&Proceed(F9)", "Command1"}, {Command2, "Exit(Esc)", "Command2"}});
    connect(Command1, &QPushButton::clicked, this, &PCRType::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &PCRType::Command2_Click);
    connect(proceed, &QAction::triggered, this, &PCRType::Command1_Click);
    connect(exit, &QAction::triggered, this, &PCRType::Command2_Click);
    kit::guarded(session_, [this] { Form_Load(); });
}

PCRType::~PCRType() = default;

void PCRType::Form_Load()
{
    FillBranchCombo(session_, *Combo1);
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
    const margin::PcrSetup setup = margin::loadPcrSetup(session_);
    if (setup.linkMissing) {
        session_.ui().message(QStringLiteral("Database Link for FO Database Not Defined!"), QStringLiteral("Validate"),
                              Icon::Information);
        return;
    }
    foLink_ = setup.foLink;
    curLink_ = setup.curLink;
    Check[1]->setChecked(!setup.foDataSource.isEmpty());
    margin::ensurePcrTables(session_);
    Check[2]->setChecked(true);
    if (session_.companyLike(QStringLiteral("TERVO"))) Check[9]->setChecked(true);
    Text1->setText(setup.finYearFrom.toString(QStringLiteral("dd-MM-yyyy")));
    Text2->setText(setup.finYearTo.toString(QStringLiteral("dd-MM-yyyy")));
    dematNew_ = setup.dematNew;
    session_.gDematNew = setup.dematNew;
    loaded_ = true;
}

margin::PcrOptions PCRType::options() const
{
    margin::PcrOptions o;
    o.client = Text4->text().trimmed();
    o.excludeBranch = Combo1->currentText().trimmed();
    o.bse = exchangeText_ && exchangeText_() == QLatin1String("MUMBAI STOCK EXCHANGE");
    o.foSeparate = Check[1]->isChecked();
    o.includeMg02 = Check[2]->isChecked();
    o.usePartyStock = Check[3]->isChecked();
    o.ignoreNegativeHolding = Check[4]->isChecked();
    o.marginInFinancial = Check[5]->isChecked();
    o.considerMarginAccount = Check[7]->isChecked();
    o.withHaircut = Check[8]->isChecked();
    o.netPremium = Check[9]->isChecked();
    o.ignoreSecVal = Check[10]->isChecked();
    o.includeBseMg02 = Check[11]->isChecked();
    o.includeCurBal = Check[12]->isChecked();
    o.dematNew = dematNew_;
    o.foLink = foLink_;
    o.curLink = curLink_;
    return o;
}

void PCRType::Command1_Click()
{
    if (!Command1->isEnabled()) return;
    if (!kit::allowedToImport(session_, QString::fromLatin1(kMenu), Right::Add)) return;
    kit::HeldButtons held{Command1};
    kit::guarded(session_, [this] {
        margin::PcrOptions o = options();
        if (o.usePartyStock && session_.ui().question(QStringLiteral("Are You Sure Margin Posting is Completed"),
                                                      QStringLiteral("Confirm")) != Answer::Yes)
            return;
        o.from = ToServerDate(session_, Text1->text());
        o.to = ToServerDate(session_, Text2->text());
        margin::runPcr(session_, o, [this](const QDate& d) {
            Text6->setText(d.toString(QStringLiteral("dd-MM-yyyy")));
            Text6->repaint();
            QApplication::processEvents();
        });
        session_.ui().message(QStringLiteral("Data Calculated Successfully"), QStringLiteral("Message"), Icon::Information);
    });
}

void PCRType::Command2_Click() { close(); }

bool showPcrType(Session& session, std::function<QString()> exchangeText, QWidget* parent)
{
    if (!kit::allowedToImport(session, QString::fromLatin1(kMenu), Right::View)) return false;
    PCRType screen(session, std::move(exchangeText), parent);
    if (!screen.loaded()) return false;
    screen.exec();
    return true;
}

}  // namespace tamvex
