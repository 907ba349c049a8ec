#include "exchange_files/dc/BgFileScreen.h"

#include <QButtonGroup>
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

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/Refusal.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "exchange_files/dc/AsbaPosting.h"
#include "exchange_files/dc/DcFiles.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/WindowFit.h"

namespace tamvex {

const char* const kBgFilesMenu = "bg_files";

namespace {

QString bgMenuKey() { return QString::fromLatin1(kBgFilesMenu); }

}  // namespace

BG_FILE::BG_FILE(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    QVBoxLayout* top = kit::windowWithRows(this, "BG_FILE", QStringLiteral("BG File"));
    auto* file = named(new QGroupBox(QStringLiteral("FILE")), "Frame1");
    auto* g = new QGridLayout(file);

    auto* types = new QButtonGroup(this);
    auto* typeRow = new QHBoxLayout;
    const std::pair<QRadioButton**, const char*> options[] = {
        {&Option1, "DCFOBG"}, {&Option2, "DCFUNDSOBG"}, {&Option4, "DCDEBIT"},
        {&Option5, "DCFSHRT"}, {&Option6, "DCFSHRT_RD"}, {&Option7, "DCASQR_RD"}};
    int n = 0;
    const char* names[] = {"Option1", "Option2", "Option4", "Option5", "Option6", "Option7"};
    for (const auto& [box, caption] : options) {
        *box = named(new QRadioButton(QString::fromLatin1(caption)), names[n++]);
        types->addButton(*box);
        typeRow->addWidget(*box);
        connect(*box, &QRadioButton::clicked, this, &BG_FILE::Option_Click);
    }
    typeRow->addStretch();
    g->addLayout(typeRow, 0, 0, 1, 4);

    Combo3 = named(new QComboBox, "Combo3");
    Combo3->setEditable(true);
    Combo3->setInsertPolicy(QComboBox::NoInsert);
    Combo3->setMinimumContentsLength(12);
    upperCaseInput(Combo3);
    Text6 = named(new QLineEdit, "Text6");
    Command1 = screenButton(QString(), "Command1");
    Command1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Command1->setToolTip(QStringLiteral("Open File To Import"));
    Text2 = named(new QLineEdit, "Text2");
    Text2->setReadOnly(true);
    kit::addCaptioned(g, 1, 0, "NSE SettNo", Combo3);
    g->addWidget(new QLabel(QStringLiteral("File Name")), 2, 0);
    g->addWidget(Text6, 2, 1, 1, 2);
    g->addWidget(Command1, 2, 3);
    g->addWidget(Text2, 3, 1);
    auto* buttons = new QHBoxLayout;
    kit::addButtonsRight(buttons, {{Command3, "Import", "Command3"},
                                    {Command2, "Show", "Command2"},
                                    {Command4, "Exit(Esc)", "Command4"}});
    g->addLayout(buttons, 4, 0, 1, 4);
    g->setColumnStretch(2, 1);

    Frame2 = named(new QGroupBox(QStringLiteral("ASBA")), "Frame2");
    auto* a = new QGridLayout(Frame2);
    Text4 = named(new QLineEdit, "Text4");
    upperCaseInput(Text4);
    Text5 = kit::dateBox(session_, "Text5", true, 0);
    Check2 = named(new QCheckBox(QStringLiteral("Delete Posting")), "Check2");
    Command5 = screenButton(QStringLiteral("Posting"), "Command5");
    kit::addCaptioned(a, 0, 0, "Control A/C", Text4);
    kit::addCaptioned(a, 1, 0, "Posting Date", Text5);
    a->addWidget(Check2, 2, 1);
    a->addWidget(Command5, 2, 2);
    g->addWidget(Frame2, 5, 0, 1, 4);

    Grid1 = named(new ReportGrid, "Grid1");
    g->addWidget(Grid1, 6, 0, 1, 4);
    g->setRowStretch(6, 1);
    top->addWidget(file);

    for (QLineEdit* e : {Text6, Text4}) {
        selectAllOnFocus(e);
        enterAsTab(e);
    }
    connect(Command1, &QPushButton::clicked, this, &BG_FILE::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &BG_FILE::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &BG_FILE::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &BG_FILE::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &BG_FILE::Command5_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    resize(820, 600);
    kit::guarded(session_, [this] { Form_Load(); });
}

void BG_FILE::Form_Load()
{
    Option1->setChecked(true);
    Frame2->setEnabled(false);
    Text4->setText(QStringLiteral("ASBA"));
    dc::ensureDcTables(session_);
}

dc::DcFile BG_FILE::chosen() const
{
    if (Option2->isChecked()) return dc::DcFile::Dcfundsobg;
    if (Option4->isChecked()) return dc::DcFile::Dcdebit;
    if (Option5->isChecked()) return dc::DcFile::Dcfshrt;
    if (Option6->isChecked()) return dc::DcFile::DcsshrtRd;
    if (Option7->isChecked()) return dc::DcFile::DcasqrRd;
    return dc::DcFile::Dcfobg;
}

QString BG_FILE::chosenCaption() const
{
    for (QRadioButton* o : {Option1, Option2, Option4, Option5, Option6, Option7})
        if (o->isChecked()) return o->text();
    return Option1->text();
}

void BG_FILE::Option_Click() { Frame2->setEnabled(Option2->isChecked()); }

void BG_FILE::Command1_Click()
{
    kit::guarded(session_, [this] { kit::pickImportFile(session_, Text6); });
}

void BG_FILE::Command3_Click()
{
    if (!kit::allowedToImport(session_, bgMenuKey(), Right::Add)) return;
    kit::HeldButtons held{Command3, Command2, Command5};
    kit::guarded(session_, [this] {
        const dc::DcImportRequest request{chosen(), Combo3->currentText(), Text6->text(),
                                          [this](qint64 n) { Text2->setText(QString::number(n)); }};
        const kit::ImportStatus status = dc::importDcFile(session_, request);
        if (status == kit::ImportStatus::FileMissing) Text6->setFocus();
        else if (status == kit::ImportStatus::Refused) Combo3->setFocus();
    });
}

void BG_FILE::Command2_Click()
{
    kit::guarded(session_, [this] {
        const QString settNo = Combo3->currentText().trimmed();
        if (settNo.isEmpty()) {
            Combo3->setFocus();
            throw kit::Refusal(dc::settNoMissingText());
        }
        const dc::DcShowQuery q = dc::dcShowQuery(session_, chosen(), settNo);
        FillGridFromRecordset(session_.db(), q.sql, q.binds, *Grid1);
        if (Grid1->rows() <= Grid1->fixedRows())
            tellNoDataFound(session_.ui(), QStringLiteral("the %1 rows of NSE settlement %2").arg(chosenCaption(), settNo));
    });
}

void BG_FILE::Command5_Click()
{
    if (!kit::allowedToImport(session_, bgMenuKey(), Check2->isChecked() ? Right::Delete : Right::Add)) return;
    kit::HeldButtons held{Command3, Command2, Command5};
    kit::guarded(session_, [this] {
        const dc::AsbaPostOptions o{Text4->text(), Text5->text(), Combo3->currentText(), Check2->isChecked()};
        dc::postAsba(session_, o);
    });
}

void BG_FILE::Command4_Click() { close(); }

QWidget* openBgFile(Session& session, QWidget* parent)
{
    if (!kit::allowedToImport(session, bgMenuKey(), Right::View)) return nullptr;
    auto* w = new BG_FILE(session, parent);
    showNewWindow(w);
    return w;
}

}  // namespace tamvex
