#include "margin/import/MarginFileImportScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "margin/import/MarginFileImport.h"
#include "platform/ui/InputHelpers.h"

namespace tamvex {

const char* const kMg02ImpMenu = "mg02im";

MG02Imp::MG02Imp(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("MG02Imp"));
    setWindowTitle(QStringLiteral("Margin File Import"));
    auto* top = new QVBoxLayout(this);
    auto* bar = named(new QMenuBar(this), "MenuBar");
    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("m_option"));
    QAction* mImport = options->addAction(QStringLiteral("Import"));
    mImport->setObjectName(QStringLiteral("m_import"));
    mImport->setShortcut(QKeySequence(Qt::Key_F9));
    QAction* mExit = options->addAction(QStringLiteral("Exit"));
    mExit->setObjectName(QStringLiteral("m_exit"));
    top->setMenuBar(bar);

    auto* frame = named(new QGroupBox(QStringLiteral("Exchnage")), "Frame1");
    auto* fl = new QHBoxLayout(frame);
    Option1 = named(new QRadioButton(QStringLiteral("NSE")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("BSE")), "Option2");
    Option3 = named(new QRadioButton(QStringLiteral("MCX")), "Option3");
    for (QRadioButton* o : {Option1, Option2, Option3}) fl->addWidget(o);
    top->addWidget(frame);

    auto* g = new QGridLayout;
    Text1 = kit::dateBox(session_, "Text1", false, 0);
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems({QStringLiteral("Actual"), QStringLiteral("Short")});
    enterAsTab(Combo1);
    Check1 = named(new QCheckBox(QStringLiteral("Delete Only")), "Check1");
    Text3 = named(new QLineEdit, "Text3");
    enterAsTab(Text3);
    Command3 = named(new QPushButton, "Command3");
    Command3->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Command3->setToolTip(QStringLiteral("Open File To Import"));
    Text2 = named(new QLineEdit, "Text2");
    Text2->setReadOnly(true);
    kit::addCaptioned(g, 0, 0, "Trade Date", Text1);
    kit::addCaptioned(g, 1, 0, "Import Basis", Combo1);
    g->addWidget(Check1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("File Name")), 2, 0);
    g->addWidget(Text3, 2, 1, 1, 2);
    g->addWidget(Command3, 2, 3);
    kit::addCaptioned(g, 3, 0, "Records", Text2);
    g->addWidget(named(new QLabel(QStringLiteral("File Name : C_MG02_MemberID_DDMMYYYY.csv")), "Label5"), 4, 0, 1, 4);
    g->addWidget(named(new QLabel(QStringLiteral("File Path : FTP/Member ID/Reports")), "Label6"), 5, 0, 1, 4);
    g->setColumnStretch(1, 1);
    top->addLayout(g);

    kit::addButtonRow(top, {{Command1, "Import(F9)", "Command1"}, {Command2, "Exit(Esc)", "Command2"}});
    Command3->setAutoDefault(false);

    kit::onLeave(Text1, [this] {
        ValidateDateTextBox(session_, *Text1);
        SetImpPath();
    });
    connect(Command1, &QPushButton::clicked, this, &MG02Imp::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &MG02Imp::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &MG02Imp::Command3_Click);
    connect(mImport, &QAction::triggered, this, &MG02Imp::Command1_Click);
    connect(mExit, &QAction::triggered, this, &MG02Imp::Command2_Click);
    exitOnEscape(this, [this] { Command2_Click(); });

    Option1->setChecked(true);
    resize(620, 300);
    kit::guarded(session_, [this] { Form_Load(); });
}

MG02Imp::~MG02Imp() = default;

void MG02Imp::Form_Load()
{
    margin::ensureMarginFileTables(session_);
    Text1->setText(GetServerDate(session_).toString(QStringLiteral("dd-MM-yyyy")));
    Combo1->setCurrentIndex(0);
    SetImpPath();
}

void MG02Imp::SetImpPath()
{
    kit::guarded(session_, [this] { Text3->setText(margin::defaultMarginFile(session_, Text1->text())); });
}

void MG02Imp::Command3_Click()
{
    kit::guarded(session_, [this] { kit::pickImportFile(session_, Text3); });
}

void MG02Imp::Command2_Click() { close(); }

void MG02Imp::Command1_Click()
{
    if (!Command1->isEnabled()) return;
    if (!kit::allowedToImport(session_, QString::fromLatin1(kMg02ImpMenu), Right::Add)) return;
    if (Option2->isChecked()) BseMarginImp();
    else if (Option3->isChecked()) MCXMarginImp();
    else NseMarginImp();
}

void MG02Imp::NseMarginImp() { run(int(margin::MarginExchange::Nse)); }
void MG02Imp::BseMarginImp() { run(int(margin::MarginExchange::Bse)); }
void MG02Imp::MCXMarginImp() { run(int(margin::MarginExchange::Mcx)); }

void MG02Imp::run(int exchange)
{
    kit::HeldButtons held{Command1};
    kit::guarded(session_, [&] {
        margin::MarginImportOptions o;
        o.exchange = margin::MarginExchange(exchange);
        kit::readOptionalDate(session_, *Text1, QStringLiteral("Trade Date"));
        o.dateText = Text1->text();
        o.basis = Combo1->currentText();
        o.path = Text3->text();
        o.records = [this](qint64 n) {
            Text2->setText(QString::number(n));
            Text2->repaint();
        };
        switch (margin::importMarginFile(session_, o)) {
        case margin::MarginImportOutcome::DateMissing:
        case margin::MarginImportOutcome::WrongDate: Text1->setFocus(); break;
        case margin::MarginImportOutcome::BasisMissing: Combo1->setFocus(); break;
        case margin::MarginImportOutcome::FileInvalid:
        case margin::MarginImportOutcome::NoDataLines: Text3->setFocus(); break;
        default: break;
        }
    });
}

QWidget* openMg02Imp(Session& session, QWidget* parent)
{
    return kit::openWhenAllowed<MG02Imp>(session, parent, kMg02ImpMenu);
}

}  // namespace tamvex
