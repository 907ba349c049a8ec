#include "imports/screens/ClearingImportScreen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "imports/clearing/CollateralReaders.h"
#include "imports/repledge/RepledgeHold.h"
#include "imports/trades/LastTradeDates.h"
#include "imports/ucc/UccList.h"
#include "imports/ucc/UccReaders.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex {

const char* const kMg01Menu = "mg01im";

namespace {

const char* const kRepledgeType = "REPLEDGE_HOLD_NSDL";

QString menuKey() { return QString::fromLatin1(kMg01Menu); }

QPushButton* mg01Browse(const char* name, QWidget* owner)
{
    auto* b = named(new QPushButton, name);
    b->setIcon(owner->style()->standardIcon(QStyle::SP_DirOpenIcon));
    b->setToolTip(QStringLiteral("Open File To Import"));
    b->setAutoDefault(false);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return b;
}

QComboBox* mg01List(const char* name, const QStringList& items, bool editable)
{
    auto* c = named(new QComboBox, name);
    c->setEditable(editable);
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->setCurrentIndex(-1);
    c->setMinimumContentsLength(8);
    return c;
}

const QStringList kSegments = {"CM", "MCX", "NCDEX", "ICEX", "MSEICM", "MSEICD"};
const QStringList kExchanges = {"NSE", "BSE", "MCX", "NCDEX", "ICEX", "MSEICM", "MSEICD"};

}  // namespace

QStringList Mg01::fileTypes()
{
    return {"MG01",       "MG11",      "VANDU",      "MG05",       "UCC-NSE",  "UCC-BSE",
            "UCC-MCXCOM", "UCC-NCDEX", "UCC-ICEX",   "UCC-MSEICM", "UCC-MSEICD", "MAXTDATE",
            QString::fromLatin1(kRepledgeType)};
}

Mg01::Mg01(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("Mg01"));
    setWindowTitle(QStringLiteral("MG01/MG05/VANDU Imp"));
    build();
    resize(900, 680);
    kit::guarded(session_, [this] { Form_Load(); });
}

Mg01::~Mg01() = default;

void Mg01::build()
{
    auto* top = new QVBoxLayout(this);

    auto* importFrame = named(new QGroupBox(QStringLiteral("Import")), "Frame1");
    auto* g = new QGridLayout(importFrame);
    Text1 = kit::dateBox(session_, "Text1", true, 0);
    Combo2 = mg01List("Combo2", fileTypes(), false);
    Text3 = named(new QLineEdit, "Text3");
    Command4 = mg01Browse("Command4", this);
    Text2 = named(new QLineEdit, "Text2");
    Text2->setReadOnly(true);
    Label3 = named(new QLabel(QStringLiteral("Repledge A/C")), "Label3");
    Text4 = named(new QLineEdit, "Text4");
    kit::addCaptioned(g, 0, 0, "Date", Text1);
    g->addWidget(new QLabel(QStringLiteral("File Type")), 0, 2);
    g->addWidget(Combo2, 0, 3, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("File Name")), 1, 0);
    g->addWidget(Text3, 1, 1, 1, 3);
    g->addWidget(Command4, 1, 4);
    g->addWidget(Label3, 2, 0);
    g->addWidget(Text4, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Records")), 2, 2);
    g->addWidget(Text2, 2, 3, 1, 2);
    auto* buttons = new QHBoxLayout;
    kit::addButtonsRight(buttons, {{Command1, "Import", "Command1"}, {Command3, "Update", "Command3"}, {Command2, "Exit(Esc)", "Command2"}});
    g->addLayout(buttons, 3, 0, 1, 5);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    top->addWidget(importFrame);

    auto* custom = named(new QGroupBox(QStringLiteral("Custom Import")), "Frame2");
    auto* c = new QGridLayout(custom);
    Text6 = kit::dateBox(session_, "Text6", true, 0);
    Combo1 = mg01List("Combo1", kSegments, true);
    Combo3 = mg01List("Combo3", kExchanges, true);
    Command5 = screenButton(QStringLiteral("Show"), "Command5");
    Text7 = named(new QLineEdit, "Text7");
    Command6 = mg01Browse("Command6", this);
    Command7 = screenButton(QStringLiteral("Import"), "Command7");
    Text5 = named(new QLineEdit, "Text5");
    Text5->setReadOnly(true);
    kit::addCaptioned(c, 0, 0, "Date", Text6);
    kit::addCaptioned(c, 0, 2, "Seg", Combo1);
    kit::addCaptioned(c, 0, 4, "Exch", Combo3);
    c->addWidget(Command5, 0, 6);
    c->addWidget(new QLabel(QStringLiteral("File Name")), 1, 0);
    c->addWidget(Text7, 1, 1, 1, 4);
    c->addWidget(Command6, 1, 5);
    c->addWidget(Command7, 1, 6);
    kit::addCaptioned(c, 2, 0, "Records", Text5);
    c->addWidget(named(new QLabel(QStringLiteral("Format-CODE,EXCH,TDATE,SEG,ACTIVE")), "Label9"), 2, 2, 1, 5);
    Grid1 = named(new ReportGrid, "Grid1");
    c->addWidget(Grid1, 3, 0, 1, 7);
    c->setRowStretch(3, 1);

    auto* edit = new QHBoxLayout;
    Text9 = kit::dateBox(session_, "Text9", true, 0);
    Text8 = named(new QLineEdit, "Text8");
    Combo5 = mg01List("Combo5", kExchanges, true);
    Combo4 = mg01List("Combo4", kSegments, true);
    Combo6 = mg01List("Combo6", {" ", "Y", "N"}, true);
    Command8 = screenButton(QStringLiteral("Update"), "Command8");
    for (auto [label, w] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"Date", Text9}, {"Code", Text8}, {"Exch", Combo5}, {"Seg", Combo4}, {"Active", Combo6}}) {
        edit->addWidget(new QLabel(QString::fromLatin1(label)));
        edit->addWidget(w, 1);
    }
    edit->addWidget(Command8);
    c->addLayout(edit, 4, 0, 1, 7);
    top->addWidget(custom, 1);

    for (QLineEdit* e : {Text3, Text4, Text7, Text8}) enterAsTab(e);
    upperCaseInput(Text8);

    connect(Combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
    connect(Command1, &QPushButton::clicked, this, &Mg01::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Mg01::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Mg01::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Mg01::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Mg01::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Mg01::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Mg01::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &Mg01::Command8_Click);
    connect(Grid1->view(), &QTableView::clicked, this, [this](const QModelIndex& i) { Grid1_Pick(i.row()); });
}

void Mg01::Form_Load()
{
    ensureClearingImportTables(session_);
    repledgeAccount_ = repledgeAccountSetting(session_);
    Combo2->setCurrentIndex(0);
    Label3->hide();
    Text4->hide();
    Command3->hide();
    const QDate today = GetServerDate(session_);
    Text1->setText(kit::dateText(today));
    // The list opens on the latest registrations.
    Text6->setText(kit::dateText(latestRegistrationDate(session_, today)));
}

void Mg01::Command2_Click() { reject(); }

void Mg01::Combo2_Click()
{
    const bool repledge = Combo2->currentText() == QLatin1String(kRepledgeType);
    Command3->setVisible(repledge);
    Text4->setVisible(repledge);
    Label3->setVisible(repledge);
}

void Mg01::Command4_Click()
{
    kit::guarded(session_, [this] { kit::pickImportFile(session_, Text3); });
}

void Mg01::Command6_Click()
{
    kit::guarded(session_, [this] { kit::pickImportFile(session_, Text7); });
}

void Mg01::Command1_Click()
{
    if (Text1->text().isEmpty()) {
        session_.ui().message(kit::dateMissingText(), QStringLiteral("Validate"), Icon::Information);
        Text1->setFocus();
        return;
    }
    if (!kit::allowedToImport(session_, menuKey(), Right::Add)) return;
    using Reader = void (Mg01::*)();
    const std::pair<const char*, Reader> readers[] = {
        {"MG01", &Mg01::NseMarginImp},     {"MG11", &Mg01::FOImp},
        {"VANDU", &Mg01::VanduImp},        {"MG05", &Mg01::MG05Imp},
        {"UCC-NSE", &Mg01::UCCCODE},       {"UCC-BSE", &Mg01::UCCCODE_BSE},
        {"UCC-MCXCOM", &Mg01::UCCCODE_MCX}, {"UCC-NCDEX", nullptr},
        {"UCC-ICEX", &Mg01::UCCCODE_ICEX}, {"UCC-MSEICM", &Mg01::UCCCODE_MSEICM},
        {"UCC-MSEICD", &Mg01::UCCCODE_MSEICD}, {"MAXTDATE", &Mg01::MAX_TRDATE},
        {kRepledgeType, &Mg01::REPLEDGE_HOLD_NSDL},
    };
    const QString kind = Combo2->currentText();
    for (const auto& [name, reader] : readers) {
        if (kind != QLatin1String(name)) continue;
        kit::HeldButtons held{Command1, Command3, Command7, Command8};
        if (reader) (this->*reader)();
        else if (ncdexPipeLayout(session_)) UCCCODE_NCDEX();
        else UCCCODE_EXCHNCDEX();
        return;
    }
}

void Mg01::runReader(kit::ImportStatus (*reader)(Session&, const kit::ImportRequest&))
{
    kit::guarded(session_, [&] {
        const QDate date = kit::readDate(session_, *Text1, QStringLiteral("Date"));
        const kit::ImportRequest request{kit::dateText(date), Text3->text(),
                                    [this](qint64 n) { Text2->setText(QString::number(n)); }};
        if (reader(session_, request) == kit::ImportStatus::FileMissing) Text3->setFocus();
    });
}

void Mg01::NseMarginImp() { runReader(&tamvex::NseMarginImp); }
void Mg01::FOImp() { runReader(&tamvex::FOImp); }
void Mg01::VanduImp() { runReader(&tamvex::VanduImp); }
void Mg01::MG05Imp() { runReader(&tamvex::MG05Imp); }
void Mg01::UCCCODE() { runReader(&tamvex::UCCCODE); }
void Mg01::UCCCODE_BSE() { runReader(&tamvex::UCCCODE_BSE); }
void Mg01::UCCCODE_MCX() { runReader(&tamvex::UCCCODE_MCX); }
void Mg01::UCCCODE_NCDEX() { runReader(&tamvex::UCCCODE_NCDEX); }
void Mg01::UCCCODE_EXCHNCDEX() { runReader(&tamvex::UCCCODE_EXCHNCDEX); }
void Mg01::UCCCODE_ICEX() { runReader(&tamvex::UCCCODE_ICEX); }
void Mg01::UCCCODE_MSEICM() { runReader(&tamvex::UCCCODE_MSEICM); }
void Mg01::UCCCODE_MSEICD() { runReader(&tamvex::UCCCODE_MSEICD); }
void Mg01::MAX_TRDATE() { runReader(&tamvex::MAX_TRDATE); }
void Mg01::REPLEDGE_HOLD_NSDL() { runReader(&tamvex::REPLEDGE_HOLD_NSDL); }

void Mg01::Command3_Click()
{
    if (!kit::allowedToImport(session_, menuKey(), Right::Add)) return;
    kit::HeldButtons held{Command1, Command3, Command7, Command8};
    kit::guarded(session_, [this] {
        const std::optional<QString> account =
            Text4->text().isEmpty() ? std::nullopt : std::optional<QString>(repledgeAccount_);
        if (!Text1->text().trimmed().isEmpty()) kit::readDate(session_, *Text1, QStringLiteral("Date"));
        if (updateRepledgeLedger(session_, Text1->text(), account) == kit::ImportStatus::Refused && Text1->text().isEmpty())
            Text1->setFocus();
    });
}

void Mg01::UCCCODE_CUSTOM(const QString& segment, const QString& exchange)
{
    kit::guarded(session_, [&] {
        // The file's lines carry their dates: the Date box only lists them.
        const kit::ImportRequest request{Text6->text(), Text7->text(), [this](qint64 n) { Text5->setText(QString::number(n)); }};
        const kit::ImportStatus status = tamvex::UCCCODE_CUSTOM(session_, request, segment, exchange);
        if (status == kit::ImportStatus::FileMissing) Text7->setFocus();
        else if (status == kit::ImportStatus::Refused) (segment.isEmpty() ? Combo1 : Combo3)->setFocus();
    });
}

void Mg01::Command7_Click()
{
    if (!kit::allowedToImport(session_, menuKey(), Right::Add)) return;
    kit::HeldButtons held{Command1, Command3, Command7, Command8};
    UCCCODE_CUSTOM(Combo1->currentText(), Combo3->currentText());
}

void Mg01::showList()
{
    kit::readOptionalDate(session_, *Text6, QStringLiteral("Date"));
    const UccFilter filter{Text6->text().trimmed(), Combo1->currentText(), Combo3->currentText()};
    const UccListQuery q = registrationList(session_, filter);
    FillGridFromRecordset(session_.db(), q.sql, q.binds, *Grid1);
    if (Grid1->rows() <= Grid1->fixedRows()) tellNoDataFound(session_.ui(), registrationListWhat(filter));
}

void Mg01::Command5_Click()
{
    kit::guarded(session_, [this] { showList(); });
}

void Mg01::Grid1_Pick(int row)
{
    if (row < Grid1->fixedRows() || row >= Grid1->rows() || Grid1->cols() < 6) return;
    Text9->setText(Grid1->cellText(row, 1));
    Text8->setText(Grid1->cellText(row, 2));
    Combo5->setEditText(Grid1->cellText(row, 3));
    Combo4->setEditText(Grid1->cellText(row, 4));
    Combo6->setEditText(Grid1->cellText(row, 5));
}

void Mg01::REF()
{
    Text9->clear();
    Text8->clear();
    Combo5->setEditText(QStringLiteral(" "));
    Combo4->setEditText(QStringLiteral(" "));
    Combo6->setEditText(QStringLiteral(" "));
}

void Mg01::Command8_Click()
{
    if (!kit::allowedToImport(session_, menuKey(), Right::Edit)) return;
    kit::guarded(session_, [this] {
        kit::readOptionalDate(session_, *Text9, QStringLiteral("Date"));
        const UccEdit e{Text9->text(), Text8->text(), Combo5->currentText(), Combo4->currentText(), Combo6->currentText()};
        if (updateRegistration(session_, e) == 0) return;  // the edit row stays for a correction
        REF();
        showList();
    });
}

QWidget* openMg01(Session& session, QWidget* parent)
{
    if (!kit::allowedToImport(session, menuKey(), Right::View)) return nullptr;
    return new Mg01(session, parent);
}

}  // namespace tamvex
