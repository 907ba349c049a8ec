#include "pledge/annexure/PledgeAnnexureScreen.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/lookups/DpLookup.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "pledge/entry/PledgeEntry.h"
#include "pledge/entry/PledgeEntryScreen.h"

namespace tamvex {

using kit::guarded;

PledgeStockReport::PledgeStockReport(Session& session, AnnexureKind kind, QWidget* parent)
    : QWidget(parent), session_(session), kind_(kind)
{
    const bool release = kind == AnnexureKind::Release;
    setObjectName(release ? QStringLiteral("UnPledge_Stock_Report") : QStringLiteral("Pledge_Stock_Report"));
    setWindowTitle(release ? QStringLiteral("UnPledge Stock Report") : QStringLiteral("Pledge Stock Report"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    Text1 = named(new QLineEdit, "Text1");
    Text4 = named(new QLineEdit, "Text4");
    Command8 = named(new QPushButton, "Command8");
    Command8->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Label7 = named(new QLabel, "Label7");
    Combo1 = named(new QComboBox, "Combo1");
    Text2 = named(new QLineEdit, "Text2");
    Combo2 = named(new QComboBox, "Combo2");
    Picture1 = named(new QPushButton, "Picture1");
    Picture1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Picture1->setToolTip(QStringLiteral("Export to Excel"));
    Command5 = screenButton(QStringLiteral("Show"), "Command5");
    Command4 = screenButton(QStringLiteral("Exit(Esc)"), "Command4");
    Text3 = named(new QLineEdit, "Text3");
    for (QComboBox* c : {Combo1, Combo2}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumContentsLength(12);
    }
    kit::addCaptioned(g, 0, 0, "Date", Text1);
    kit::addCaptioned(g, 1, 0, "Pledge Issuer DP Id", Text4);
    g->addWidget(Command8, 1, 2);
    g->addWidget(Label7, 1, 3, 1, 3);
    kit::addCaptioned(g, 2, 0, "Pledge Issuer Client Id", Combo1);
    g->addWidget(Text2, 2, 3);
    kit::addCaptioned(g, 3, 0, "Pledgor/Pledgee Client ID", Combo2);
    g->addWidget(Picture1, 3, 2);
    g->addWidget(Command5, 3, 3);
    g->addWidget(Command4, 3, 4);
    g->addWidget(Text3, 4, 0, 1, 2);
    g->setColumnStretch(5, 1);
    top->addLayout(g);
    Grid1 = kit::addGrid(top);

    upperCaseInput(Text2);
    upperCaseInput(Text3);
    enterAsTab(Text3);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    kit::onLeave(Text4, [this] { Text4_LostFocus(); });
    for (QPushButton* b : {Command8, Picture1}) b->setAutoDefault(false);
    connect(Command5, &QPushButton::clicked, this, &PledgeStockReport::Command5_Click);
    connect(Picture1, &QPushButton::clicked, this, &PledgeStockReport::Picture1_Click);
    connect(Command4, &QPushButton::clicked, this, &PledgeStockReport::Command4_Click);
    connect(Command8, &QPushButton::clicked, this, &PledgeStockReport::Command8_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    resize(1100, 620);
    Form_Load();
}

void PledgeStockReport::Form_Load()
{
    Text1->setText(GetServerDate(session_).toString(QStringLiteral("dd-MM-yyyy")));
    pledge::annexureTitle(*Grid1, session_.gCompanyName);
    guarded(session_, [this] {
        // The issuer's accounts and the pledge accounts, in the boxes of this screen's kind.
        QComboBox* issuer = kind_ == AnnexureKind::Pledge ? Combo1 : Combo2;
        QComboBox* pledgee = kind_ == AnnexureKind::Pledge ? Combo2 : Combo1;
        issuer->clear();
        issuer->addItems(pledge::accountNumbers(session_, pledge::AccountList::Beneficiary));
        pledgee->clear();
        pledgee->addItems(pledge::accountNumbers(session_, pledge::AccountList::Pledgee));
        Combo1->setCurrentIndex(-1);
        Combo2->setCurrentIndex(-1);
    });
}

void PledgeStockReport::Text1_LostFocus() { ValidateDateTextBox(session_, *Text1); }

void PledgeStockReport::Text4_LostFocus()
{
    if (Text4->text().isEmpty()) {
        Label7->clear();
        return;
    }
    guarded(session_, [this] {
        const auto name = pledge::dpName(session_, Text4->text());
        if (!name) {
            session_.ui().message(QStringLiteral("Invalid DP ID"), QStringLiteral("Valid"), Icon::Warning);
            Text4->setFocus();
            return;
        }
        Label7->setText(*name);
    });
}

pledge::AnnexureOptions PledgeStockReport::options() const
{
    pledge::AnnexureOptions o;
    o.kind = kind_;
    o.issuerDpId = Text4->text();
    const bool release = kind_ == AnnexureKind::Release;
    o.issuerAcNo = release ? Combo2->currentText() : Combo1->currentText();
    o.pledgeAcNo = release ? Combo1->currentText() : Combo2->currentText();
    return o;
}

QString PledgeStockReport::choices() const
{
    return QStringList{Text1->text(), Text4->text(), Combo1->currentText(), Combo2->currentText()}.join(QLatin1Char('|'));
}

void PledgeStockReport::Command5_Click()
{
    shown_.reset();
    pledge::annexureTitle(*Grid1, session_.gCompanyName);
    guarded(session_, [this] {
        pledge::AnnexureOptions o = options();
        o.date = ToServerDate(session_, Text1->text());
        const auto rows = pledge::annexureRows(session_, o);
        pledge::layOutAnnexure(*Grid1, kind_, o.date.toString(QStringLiteral("dd-MM-yyyy")), rows);
        if (rows.empty()) return tellNoDataFound(session_.ui(), windowTitle());
        shown_ = choices();
    });
}

void PledgeStockReport::Picture1_Click()
{
    guarded(session_, [this] {
        if (!shown_ || *shown_ != choices()) {
            session_.ui().message(QStringLiteral("The grid does not show the date and accounts chosen. Press \"Show\" first."),
                                  QStringLiteral("Validate"), Icon::Information);
            return;
        }
        const QString path = QDir(session_.programFolder()).filePath(pledge::annexureFileName(Text1->text()));
        const auto written = exportGridFile(session_.ui(), *Grid1, path, GridFile::Excel, GridExport{}, windowTitle());
        if (written)
            session_.ui().message(QStringLiteral("File Export to ") + QDir::toNativeSeparators(*written), QStringLiteral("Message"),
                                  Icon::Information);
    });
}

void PledgeStockReport::Command8_Click()
{
    if (kind_ != AnnexureKind::Release) return;
    guarded(session_, [this] {
        dphelp lookup(session_, this);
        lookup.exec();
        if (lookup.V_Code.isEmpty()) return;
        Text4->setText(lookup.V_Code);
        Label7->setText(lookup.v_name);
    });
}

void PledgeStockReport::Command4_Click() { close(); }

QWidget* openPledgeAnnexure(Session& session, AnnexureKind kind, QWidget* parent)
{
    if (!kit::allowed(session, kPledgeEntryMenu, kit::Access::View)) return nullptr;
    return new PledgeStockReport(session, kind, parent);
}

}  // namespace tamvex
