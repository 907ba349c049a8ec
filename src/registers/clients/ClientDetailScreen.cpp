#include "registers/clients/ClientDetailScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "core/lookups/MasterLookups.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ShownChoices.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "registers/clients/ClientDetailMenu.h"
#include "registers/clients/ClientListScreen.h"

namespace tamvex {

using registers::ClientKind;
using registers::ClientSegment;

namespace {

constexpr int kMinRows = 29;

bool sameChoices(const registers::ClientDetailOptions& a, const registers::ClientDetailOptions& b)
{
    return a.from == b.from && a.to == b.to && a.kind == b.kind && a.segment == b.segment &&
           a.kraClients == b.kraClients && a.filter == b.filter && a.branch == b.branch;
}

}  // namespace

ClientDetail_Ins::ClientDetail_Ins(Session& session, QWidget* parent)
    : kit::ReportScreen(session, parent, "ClientDetail_Ins", QStringLiteral("Client Detail "))
{
    setWindowFlag(Qt::Window);
    auto* top = new QVBoxLayout(this);
    auto* bar = new QMenuBar;
    m_clientdetail = bar->addAction(QStringLiteral("Client Detail(new)"));
    m_clientdetail->setObjectName(QStringLiteral("m_clientdetail"));
    top->setMenuBar(bar);

    Text1 = named(new QLineEdit, "Text1");
    Text2 = named(new QLineEdit, "Text2");
    for (QLineEdit* b : {Text1, Text2}) {
        b->setMaxLength(10);
        kit::normalizeOnLeave(session_, b);
    }
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems({QStringLiteral("Both"), QStringLiteral("Enabled"), QStringLiteral("Disabled")});
    Combo1->setCurrentIndex(-1);
    Combo2 = named(new QComboBox, "Combo2");
    Check1 = named(new QCheckBox(QStringLiteral("KRA Clients")), "Check1");
    Picture1 = named(new QToolButton, "Picture1");
    Picture1->setText(QStringLiteral("XLS"));
    Picture1->setToolTip(QStringLiteral("Export to Excel"));

    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("Period From")));
    head->addWidget(Text1);
    head->addWidget(new QLabel(QStringLiteral("Period To")));
    head->addWidget(Text2);
    head->addWidget(new QLabel(QStringLiteral("Filter")));
    head->addWidget(Combo1);
    head->addWidget(new QLabel(QStringLiteral("Branch")));
    head->addWidget(Combo2);
    head->addWidget(Check1);
    kit::addButtonsRight(head, {{Command1, "Show (F8)", "Command1"}, {Command2, "Exit(Esc)", "Command2"}});
    head->addWidget(Picture1);
    top->addLayout(head);

    const std::pair<const char*, const char*> kindNames[] = {
        {"Option1", "Active"},        {"Option2", "In-Active"},       {"Option7", "Without PAN No"},
        {"Option8", "Without EmailID"}, {"Option9", "Enabled"},        {"Option10", "Disabled"},
        {"Option11", "All"},          {"optnkra", "KRA Not Uploaded"}, {"Option12", "Active But  KRA Not Uploaded"},
        {"OptCkycnotUpload", "Active But  CKYC Not Uploaded"},       {"Option14", "High Risk"},
        {"Option15", "Medium Risk"},  {"Option16", "Low Risk"}};
    const ClientKind kindValues[] = {ClientKind::Active,         ClientKind::InActive,   ClientKind::WithoutPan,
                                     ClientKind::WithoutEmail,   ClientKind::Enabled,    ClientKind::Disabled,
                                     ClientKind::All,            ClientKind::KraNotUploaded,
                                     ClientKind::ActiveKraNotUploaded, ClientKind::ActiveCkycNotUploaded,
                                     ClientKind::HighRisk,       ClientKind::MediumRisk, ClientKind::LowRisk};
    auto* frame1 = named(new QGroupBox(QStringLiteral("Only")), "Frame1");
    auto* kindGrid = new QGridLayout(frame1);
    for (size_t i = 0; i < std::size(kindNames); ++i) {
        auto* b = named(new QRadioButton(QString::fromLatin1(kindNames[i].second)), kindNames[i].first);
        kindGrid->addWidget(b, int(i) / 5, int(i) % 5);
        kinds_.emplace_back(b, kindValues[i]);
        connect(b, &QRadioButton::clicked, this, &ClientDetail_Ins::kindChosen);
    }
    const std::pair<const char*, const char*> segmentNames[] = {
        {"Option4", "NSE-CASH"}, {"Option3", "NSE-FO"},        {"Option5", "NSE- Combined"}, {"Option6", "BSE-CASH"},
        {"Optbsefo", "BSE-FO"},  {"Optbsecom", "BSE-Combined"}, {"Option13", "Currency"},    {"Option17", "ALL-Combined"}};
    const ClientSegment segmentValues[] = {ClientSegment::NseCash,     ClientSegment::NseFo,  ClientSegment::NseCombined,
                                           ClientSegment::BseCash,     ClientSegment::BseFo,  ClientSegment::BseCombined,
                                           ClientSegment::Currency,    ClientSegment::AllCombined};
    auto* frame2 = named(new QGroupBox(QStringLiteral("Only")), "Frame2");
    auto* segmentRow = new QHBoxLayout(frame2);
    for (size_t i = 0; i < std::size(segmentNames); ++i) {
        auto* b = named(new QRadioButton(QString::fromLatin1(segmentNames[i].second)), segmentNames[i].first);
        segmentRow->addWidget(b);
        segments_.emplace_back(b, segmentValues[i]);
    }
    top->addWidget(frame1);
    top->addWidget(frame2);
    Grid1 = kit::addGrid(top);

    connect(Command1, &QPushButton::clicked, this, &ClientDetail_Ins::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &ReportScreen::Command4_Click);
    connect(Picture1, &QToolButton::clicked, this, &ClientDetail_Ins::Picture1_Click);
    connect(m_clientdetail, &QAction::triggered, this, &ClientDetail_Ins::m_clientdetail_Click);
    resize(1300, 720);

    // Load.
    for (QRadioButton* b : {kinds_[6].first, segments_[0].first}) b->setChecked(true);
    layOutGrid(0);
    kit::guarded(session_, [this] {
        FillBranchCombo(session_, *Combo2);
        Combo2->setCurrentIndex(-1);
        const QString today = kit::dateText(GetServerDate(session_));
        Text1->setText(today);
        Text2->setText(today);
        LoadSeparateDatabases(session_);
        currLink_ = session_.gCurrLink;
        currOwner_ = session_.gCurrDbUser;
    });
}

void ClientDetail_Ins::layOutGrid(int dataRows)
{
    const QStringList headings = registers::clientDetailHeadings();
    Grid1->setAutoRedraw(false);
    Grid1->setCols(int(headings.size()) + 1);
    Grid1->setRows(1);
    Grid1->setFixedRows(1);
    Grid1->setRows(1 + std::max(kMinRows, dataRows + 1));
    for (int c = 1; c <= headings.size(); ++c) Grid1->setCellText(0, c, headings[c - 1]);
    Grid1->setAutoRedraw(true);
    Grid1->refresh();
}

registers::ClientDetailOptions ClientDetail_Ins::options() const
{
    registers::ClientDetailOptions o;
    o.from = kit::readOptionalDate(session_, *Text1, QStringLiteral("Period From"));
    o.to = kit::readOptionalDate(session_, *Text2, QStringLiteral("Period To"));
    kit::requireOrder(o.from, o.to);
    for (const auto& [b, k] : kinds_)
        if (b->isChecked()) o.kind = k;
    for (const auto& [b, g] : segments_)
        if (b->isChecked()) o.segment = g;
    o.kraClients = Check1->isChecked();
    o.filter = Combo1->currentText();
    o.branch = Combo2->currentText().trimmed();
    o.currLink = currLink_;
    o.currOwner = currOwner_;
    return o;
}

void ClientDetail_Ins::kindChosen()
{
    for (const auto& [b, k] : kinds_) {
        if (!b->isChecked()) continue;
        if (k == ClientKind::ActiveKraNotUploaded) Check1->setChecked(true);
        else if (k != ClientKind::ActiveCkycNotUploaded && k != ClientKind::HighRisk && k != ClientKind::MediumRisk &&
                 k != ClientKind::LowRisk)
            Check1->setChecked(false);
    }
}

void ClientDetail_Ins::Command1_Click()
{
    kit::guarded(session_, [this] {
        const registers::ClientDetailOptions o = options();
        BusyCursor busy(session_.ui());
        shown_.reset();
        layOutGrid(0);
        const std::vector<QStringList> rows = registers::clientDetailRows(session_, o);
        layOutGrid(int(rows.size()));
        Grid1->setAutoRedraw(false);
        for (size_t i = 0; i < rows.size(); ++i)
            for (int c = 0; c < rows[i].size(); ++c) Grid1->setCellText(int(i) + 1, c + 1, rows[i][c]);
        Grid1->autoFitColumns(1, Grid1->cols() - 1);
        Grid1->setAutoRedraw(true);
        Grid1->refresh();
        shown_ = o;
        if (rows.empty()) {
            session_.ui().busy(false);
            tellNoDataFound(session_.ui(), QStringLiteral("the client detail list"));
        }
    });
}

void ClientDetail_Ins::Picture1_Click()
{
    kit::guarded(session_, [this] {
        kit::requireShown(shown_ && sameChoices(*shown_, options()),
                          QStringLiteral("The grid does not show the choices made. Press \"Show (F8)\" first."));
        if (!Grid1->hasDataRows()) {
            tellNoDataToExport(session_.ui(), QStringLiteral("the client detail list"));
            return;
        }
        QString path = session_.ui().saveFile(QStringLiteral("Save"), session_.programFolder(),
                                              QStringLiteral("Excel Files (*.xlsx);;All Files (*.*)"));
        if (path.isEmpty()) return;
        // The workbook is an .xlsx one: a name typed without that extension gets it (".xls"
        // becomes ".xlsx").
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix != QLatin1String("xlsx") && suffix != QLatin1String("xls")) path += QStringLiteral(".xlsx");
        GridExport how;
        how.sheet = QStringLiteral("ClientList");
        if (const auto wrote =
                exportGridFile(session_.ui(), *Grid1, path, GridFile::Excel, how, QStringLiteral("the client detail list")))
            session_.ui().message(QStringLiteral("File Exported Successfully : ") + QDir::toNativeSeparators(*wrote),
                                  QStringLiteral("Information"), Icon::Information);
    });
}

void ClientDetail_Ins::m_clientdetail_Click()
{
    if (QWidget* w = openClientListIns(session_, parentWidget())) {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
}

QWidget* openClientDetailIns(Session& session, QWidget* parent)
{
    return kit::openWhenAllowed<ClientDetail_Ins>(session, parent, registers::kClientDetailMenu);
}

}  // namespace tamvex
