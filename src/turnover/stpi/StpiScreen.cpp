#include "turnover/stpi/StpiScreen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "turnover/stpi/StpiExclusions.h"

namespace tamvex {

namespace {

QString stpiKey() { return QString::fromLatin1(kStpiMenu); }

// An amount the summary found nothing for shows as 0.00, as the others of its column do.
QString amountText(const std::optional<double>& v) { return tamvex::amountText(v.value_or(0.0)); }

}  // namespace

STPI::STPI(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("STPI"));
    setWindowTitle(QStringLiteral("STPI Format"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QFont(QStringLiteral("Verdana"), 8));
    auto* top = new QVBoxLayout(this);

    auto* first = new QHBoxLayout;
    Label15 = named(new QLabel(QStringLiteral("Exchange")), "Label15");
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems({QStringLiteral("NSE"), QStringLiteral("BSE")});
    first->addWidget(Label15);
    first->addWidget(Combo1);
    first->addStretch();
    top->addLayout(first);

    auto* second = new QHBoxLayout;
    Label1 = named(new QLabel(QStringLiteral("Date Range")), "Label1");
    Text1 = named(new QLineEdit, "Text1");
    Text4 = named(new QLineEdit, "Text4");
    Text4->setMaxLength(10);
    QPalette tip = Text4->palette();
    tip.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
    Text4->setPalette(tip);
    Command1 = screenButton(QStringLiteral("Show (F8)"), "Command1");
    Command2 = screenButton(QStringLiteral("Exit(Esc)"), "Command2");
    Picture1 = named(new QToolButton, "Picture1");
    Picture1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Picture1->setToolTip(QStringLiteral("Export to Excel"));
    second->addWidget(Label1);
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Text4, Command1, Command2, Picture1}) second->addWidget(w);
    second->addStretch();
    top->addLayout(second);

    Grid1 = kit::addGrid(top);

    for (QLineEdit* box : {Text1, Text4}) {
        selectAllOnFocus(box);
        kit::onLeave(box, [this, box] { dateLeft(box); });
    }
    connect(Command1, &QPushButton::clicked, this, &STPI::Command1_Click);
    auto* f8 = new QShortcut(QKeySequence(Qt::Key_F8), this);
    f8->setContext(Qt::WindowShortcut);
    connect(f8, &QShortcut::activated, this, &STPI::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &STPI::Command2_Click);
    connect(Picture1, &QToolButton::clicked, this, &STPI::Picture1_Click);
    exitOnEscape(this, [this] { Command2_Click(); });
    resize(900, 520);
    kit::guarded(session_, [this] { Form_Load(); });
}

void STPI::Form_Load()
{
    Combo1->setCurrentIndex(0);
    // The calendar quarter of today, the period of a quarterly return.
    const QDate today = GetServerDate(session_);
    const QDate from(today.year(), (today.month() - 1) / 3 * 3 + 1, 1);
    const QDate to = from.addMonths(3).addDays(-1);
    Text1->setText(kit::dateText(from));
    Text4->setText(kit::dateText(to));
    proClientCodes_ = stpi::loadProClientCodes(session_);
    stpi::ensureStpiExclusions(session_);
}

void STPI::dateLeft(QLineEdit* box)
{
    QString text = box->text();
    if (text.isEmpty()) return;
    if (NormalizeDateText(session_, text)) {
        box->setText(session_.gNormalizedDate);
        return;
    }
    session_.ui().message(QStringLiteral("Invalid Date"), QStringLiteral("Validate"), Icon::Information);
    QTimer::singleShot(0, box, [box] { box->setFocus(); });
}

void STPI::Command1_Click()
{
    if (!kit::allowedToImport(session_, stpiKey(), Right::View)) return;
    kit::guarded(session_, [this] {
        const kit::DateRange period = kit::readRange(session_, *Text1, *Text4, QStringLiteral("From Date"), QStringLiteral("To Date"));
        BusyCursor busy(session_.ui());
        stpi::StpiOptions o;
        o.from = period.from;
        o.to = period.to;
        o.proClientCodes = proClientCodes_;
        shown_ = {};
        shown_.rows = stpi::stpiSummary(session_, o);
        shown_.from = o.from;
        shown_.to = o.to;
        shown_.shown = true;
        fillGrid();
    });
}

void STPI::fillGrid()
{
    const QStringList heads = stpi::stpiColumns();
    Grid1->setAutoRedraw(false);
    Grid1->setRows(1);
    Grid1->setCols(int(heads.size()) + 1);
    Grid1->setFixedRows(1);
    for (int c = 1; c <= heads.size(); ++c) {
        Grid1->setCellText(0, c, heads[c - 1]);
        const bool amount = c > 2;
        Grid1->setColumnFormat(c, amount ? QStringLiteral("0.00") : QString());
        Grid1->setColumnAlignment(c, (amount ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        Grid1->setColumnNumeric(c, amount);
    }
    Grid1->setRows(int(shown_.rows.size()) + 1);
    int row = 1;
    for (const stpi::StpiRow& r : shown_.rows) {
        const QString cells[] = {r.segment, r.clientType, amountText(r.brok), amountText(r.turnover), amountText(r.nsetax),
                                 amountText(r.clearingCharges), amountText(r.sebiFee), amountText(r.ipf)};
        for (int c = 1; c <= 8; ++c) Grid1->setCellText(row, c, cells[c - 1]);
        ++row;
    }
    Grid1->autoFitColumns(1, heads.size());
    Grid1->setAutoRedraw(true);
    Grid1->refresh();
}

void STPI::Command2_Click() { close(); }

void STPI::Picture1_Click()
{
    if (!kit::allowedToImport(session_, stpiKey(), Right::View)) return;
    kit::HeldButtons held{Picture1, Command1};
    kit::guarded(session_, [this] {
        stpi::StpiExportOptions now;
        now.exchange = Combo1->currentText();
        const kit::DateRange period = kit::readRange(session_, *Text1, *Text4, QStringLiteral("From Date"), QStringLiteral("To Date"));
        now.from = period.from;
        now.to = period.to;
        BusyCursor busy(session_.ui());
        stpi::exportStpi(session_, shown_, now);
    });
}

QWidget* openStpi(Session& session, QWidget* parent)
{
    if (!kit::allowedToImport(session, stpiKey(), Right::View)) return nullptr;
    return new STPI(session, parent);
}

}  // namespace tamvex
