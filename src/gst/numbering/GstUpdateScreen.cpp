#include "gst/numbering/GstUpdateScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "gst/numbering/GstNumberList.h"
#include "gst/numbering/GstNumberRegister.h"
#include "gst/numbering/GstNumbering.h"
#include "platform/db/Db.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex::gst {

GST_UPD::GST_UPD(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    setObjectName(QStringLiteral("GST_UPD"));
    setWindowTitle(QStringLiteral("GST NO Update"));
    setAttribute(Qt::WA_DeleteOnClose);

    Text1 = named(new QLineEdit, "Text1");
    Text2 = named(new QLineEdit, "Text2");
    for (QLineEdit* d : {Text1, Text2}) d->setMaxLength(10);
    const auto option = [](const char* caption, const char* name) { return named(new QRadioButton(QString::fromLatin1(caption)), name); };
    Option1 = option("Other", "Option1");
    Option8 = option("Separate", "Option8");
    Option2 = option("Combine", "Option2");
    Option3 = option("Exp Bill", "Option3");
    Option4 = option("NH/NE Sett", "Option4");
    Option5 = option("Only Bills(COM)", "Option5");
    Option10 = option("Only Bills(CL TRADE)", "Option10");
    Option6 = option("NZ/BZ Sett", "Option6");
    Option7 = option("Fo/Curr Cust", "Option7");
    Option9 = option("NINT", "Option9");
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->setEditable(true);
    Combo1->setMinimumWidth(160);
    Check1 = named(new QCheckBox(QStringLiteral("Include Fin. Bills")), "Check1");

    auto* top = new QVBoxLayout(this);
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("Date Range")));
    range->addWidget(Text1);
    range->addWidget(Text2);
    range->addSpacing(20);
    range->addWidget(new QLabel(QStringLiteral("Posting Type")));
    range->addWidget(Combo1);
    range->addWidget(Check1);
    range->addStretch();
    top->addLayout(range);
    auto* frame = named(new QGroupBox(QStringLiteral("GstNo")), "Frame1");
    auto* options = new QGridLayout(frame);
    int i = 0;
    // "Only Bills(COM)" last: hidden in capital-market mode, it leaves no gap.
    for (QRadioButton* o : {Option1, Option8, Option2, Option3, Option4, Option10, Option6, Option7, Option9, Option5}) {
        options->addWidget(o, i / 5, i % 5);
        ++i;
    }
    top->addWidget(frame);
    kit::addButtonRow(top, {{Command2, "Show", "Command2"}, {Command6, "Update", "Command6"}, {Command4, "Exit(Esc)", "Command4"}});
    Grid1 = kit::addGrid(top);

    connect(Option1, &QRadioButton::clicked, this, &GST_UPD::Option1_Click);
    connect(Option8, &QRadioButton::clicked, this, &GST_UPD::Option8_Click);
    connect(Command2, &QPushButton::clicked, this, &GST_UPD::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &GST_UPD::Command6_Click);
    connect(Command4, &QPushButton::clicked, this, &GST_UPD::Command4_Click);
    for (QLineEdit* d : {Text1, Text2}) {
        enterAsTab(d);
        kit::onLeave(d, [this, d] { ValidateDateTextBox(session_, *d); });
    }
    exitOnEscape(this, [this] { Command4_Click(); });
    resize(1280, 700);
    kit::guarded(session_, [this] { Form_Load(); });
}

void GST_UPD::Form_Load()
{
    const bool cap = session_.gDbMode == QLatin1String("CAP");
    Option5->setVisible(!cap);
    // The currency steps follow the separate databases as they stand now; outside the
    // capital-market mode this screen has none (the session's link is left to other screens).
    if (cap) LoadSeparateDatabases(session_);
    currLink_ = cap ? session_.gCurrLink : QString();
    const QString today = kit::dateText(GetServerDate(session_));
    Text1->setText(today);
    Text2->setText(today);
    Option2->setChecked(true);
    writeHeader();
}

void GST_UPD::writeHeader()
{
    Grid1->setAutoRedraw(false);
    Grid1->setCols(14);
    Grid1->setFixedRows(1);
    Grid1->setRows(1);
    const QStringList headings = gstListHeadings();
    for (int c = 0; c < headings.size(); ++c) Grid1->setCellText(0, c + 1, headings[c]);
    for (int c : {5, 6, 13}) Grid1->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    Grid1->autoFitColumns(1, 13);
    Grid1->refresh();
}

GstPostingType GST_UPD::postingType() const
{
    const std::pair<QRadioButton*, GstPostingType> kinds[] = {
        {Option1, GstPostingType::Other},      {Option8, GstPostingType::Separate},     {Option2, GstPostingType::Combine},
        {Option3, GstPostingType::ExpBill},    {Option4, GstPostingType::NhSett},       {Option5, GstPostingType::BillsCom},
        {Option10, GstPostingType::BillsClTrade}, {Option6, GstPostingType::NzSett},    {Option7, GstPostingType::FoCurrCust},
        {Option9, GstPostingType::Nint}};
    for (const auto& [o, kind] : kinds)
        if (o->isChecked()) return kind;
    return GstPostingType::Combine;
}

void GST_UPD::Option1_Click()
{
    kit::guarded(session_, [this] {
        Combo1->clear();
        Combo1->addItem(QStringLiteral("OTH"));
        for (const Row& r : session_.db().rows(QStringLiteral("SELECT PREFIX FROM %1").arg(session_.table(QStringLiteral("PREFIX_MST")))))
            Combo1->addItem(r.text(0));
        Combo1->setCurrentIndex(-1);
    });
}

void GST_UPD::Option8_Click()
{
    Combo1->clear();
    if (session_.gDbMode == QLatin1String("COM"))
        Combo1->addItem(QStringLiteral("PENALTY(COM)"));
    else
        Combo1->addItems({QStringLiteral("DEMAT"), QStringLiteral("PENALTY(FO)"), QStringLiteral("PENALTY(CURR)")});
    Combo1->setCurrentIndex(-1);
}

GstNumberingOptions GST_UPD::options()
{
    GstNumberingOptions o;
    o.type = postingType();
    const kit::DateRange period = kit::readRange(session_, *Text1, *Text2, QStringLiteral("From Date"), QStringLiteral("To Date"));
    o.from = period.from;
    o.to = period.to;
    SCHEME(scheme_, o.type, Combo1->currentText());
    o.scheme = scheme_;
    o.includeFinBills = Check1->isChecked();
    o.currLink = currLink_;
    o.currOwner = session_.gCurrDbUser;
    return o;
}

void GST_UPD::fill(const std::vector<QStringList>& rows)
{
    Grid1->setAutoRedraw(false);
    Grid1->setRows(1);
    for (const QStringList& r : rows) Grid1->addItem(r.join(QLatin1Char('\t')), false);
    Grid1->autoFitColumns(1, Grid1->cols() - 1);
    Grid1->refresh();
}

void GST_UPD::Command2_Click()
{
    kit::guarded(session_, [this] {
        const GstNumberingOptions o = options();
        BusyCursor busy(session_.ui());
        const bool ledgerScheme = o.type == GstPostingType::Other || o.type == GstPostingType::Separate;
        fill(ledgerScheme ? SHOWDATA(session_, o) : SHOWDATA_COMBINE(session_, o));
    });
}

void GST_UPD::Command6_Click()
{
    kit::guarded(session_, [this] {
        if (!kit::allowed(session_, kGstUpdateMenu, kit::Access::Edit)) return;
        const GstNumberingOptions o = options();
        GstIssued issued;
        {
            BusyCursor busy(session_.ui());
            issued = runGstUpdate(session_, o);
        }
        session_.ui().message(gstUpdateText(issued, o), QStringLiteral("Message"), Icon::Information);
    });
}

void GST_UPD::Command4_Click() { close(); }

QWidget* openGstUpdate(Session& session, QWidget* parent)
{
    static QPointer<GST_UPD> open;
    return kit::openOnce(session, parent, kGstUpdateMenu, open);
}

}  // namespace tamvex::gst
