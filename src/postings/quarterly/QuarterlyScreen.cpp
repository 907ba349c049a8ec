#include "postings/quarterly/QuarterlyScreen.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ShownChoices.h"
#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "postings/PostingsScreenParts.h"
#include "postings/quarterly/QuarterlySettlement.h"

namespace tamvex::quarterly {

namespace {

QString quarterlyMenuKey() { return QString::fromLatin1(kQuarterlyMenu); }

}  // namespace

Quat_sett::Quat_sett(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "Quat_sett", QStringLiteral("Quaterly Settlement"));
    // Checked by their own lost-focus handlers.
    Text1 = kit::dateBox(session_, "Text1", false, 0);
    Text3 = kit::dateBox(session_, "Text3", false, 0);
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems({QStringLiteral("NSE"), QStringLiteral("BSE"), QStringLiteral("MCX")});
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Date ")));
    row->addWidget(Text1);
    row->addWidget(Text3);
    row->addWidget(new QLabel(QStringLiteral("Exch")));
    row->addWidget(Combo1);
    kit::addButtons(row,
                    {{Command2, "Show", "Command2"}, {Command6, "E&xport ", "Command6"}, {Command4, "Exit(Esc)", "Command4"}});
    top->addLayout(row);
    Grid1 = kit::addGrid(top);
    resize(1300, 650);
    connect(Command2, &QPushButton::clicked, this, &Quat_sett::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &Quat_sett::Command6_Click);
    connect(Command4, &QPushButton::clicked, this, &Quat_sett::Command4_Click);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    kit::onLeave(Text3, [this] { Text3_LostFocus(); });
    exitOnEscape(this, [this] { Command4_Click(); });
    kit::guarded(session_, [this] { Form_Load(); });
    Text1->setFocus();
}

void Quat_sett::Form_Load()
{
    Combo1->setCurrentIndex(0);
    ShowMyGrid_Q({});
    // The latest settlement up to today, so that Show lists it as it stands.
    Db& db = session_.db();
    if (!Catalog(db).tableExists(session_.USER, QStringLiteral("CM_SETTLED_CLIENTS"))) return;
    const auto last = db.first(QStringLiteral("SELECT MAX(TRADE_DATE) FROM %1 WHERE TRADE_DATE <= :D")
                                   .arg(session_.table(QStringLiteral("CM_SETTLED_CLIENTS"))),
                               {{QStringLiteral("D"), session_.today()}});
    const QDate d = last ? last->date(0) : QDate();
    if (!d.isValid()) return;
    Text1->setText(d.toString(QStringLiteral("dd-MM-yyyy")));
    Text3->setText(Text1->text());
}

void Quat_sett::Text1_LostFocus()
{
    kit::guarded(session_, [this] {
        ValidateDateTextBox(session_, *Text1);
        kit::followFrom(Text1, Text3);
    });
}

void Quat_sett::Text3_LostFocus()
{
    kit::guarded(session_, [this] { ValidateDateTextBox(session_, *Text3); });
}

Quat_sett::Boxes Quat_sett::boxes() const { return {Text1->text(), Text3->text(), Combo1->currentText()}; }

void Quat_sett::showLines()
{
    const kit::DateRange period = kit::readRange(session_, *Text1, *Text3, QStringLiteral("From Date"), QStringLiteral("To Date"));
    const Boxes b = boxes();
    QStringList lines;
    {
        BusyCursor busy(session_.ui());
        lines = quarterlyLines(session_, {period.from, period.to, b.exchange});
    }
    ShowMyGrid_Q(lines);
    shown_ = Shown{b, lines};
    if (lines.isEmpty()) tellNoDataFound(session_.ui(), QStringLiteral("settled clients from ") + b.from + QStringLiteral(" to ") + b.to);
}

void Quat_sett::showdate_p1() { showLines(); }

void Quat_sett::showdate_B() { showLines(); }

void Quat_sett::ShowMyGrid_Q(const QStringList& lines)
{
    Grid1->setAutoRedraw(false);
    Grid1->setCols(2);
    Grid1->setFixedRows(1);
    Grid1->setRows(int(lines.size()) + 1);
    Grid1->setCellText(0, 1, headerLine(layoutFor(Combo1->currentText())));
    int r = 1;
    for (const QString& line : lines) Grid1->setCellText(r++, 1, line);
    Grid1->autoFit(1);
    Grid1->setAutoRedraw(true);
    Grid1->refresh();
}

void Quat_sett::Command2_Click()
{
    if (!kit::allowedToImport(session_, quarterlyMenuKey(), Right::View)) return;
    kit::HeldButtons held{Command2, Command6};
    kit::guarded(session_, [this] {
        if (layoutFor(Combo1->currentText()) == Layout::Comma) showdate_p1();
        else showdate_B();
    });
}

void Quat_sett::Command6_Click()
{
    kit::guarded(session_, [this] {
        kit::readRange(session_, *Text1, *Text3, QStringLiteral("From Date"), QStringLiteral("To Date"));
        const QString what = QStringLiteral("the quarterly settlement (press Show first)");
        if (!shown_) return tellNoDataToExport(session_.ui(), what);
        kit::requireShown(shown_->boxes == boxes(), kit::boxesChangedText());
        if (shown_->lines.isEmpty()) return tellNoDataToExport(session_.ui(), what);
        const QString path = QDir(session_.programFolder()).filePath(quarterlyFileName(shown_->boxes.from, shown_->boxes.exchange));
        if (!mayReplace(session_.ui(), path)) return;
        const QString wrote = writeQuarterlyFile(session_, shown_->boxes.from, shown_->boxes.exchange, shown_->lines);
        session_.ui().message(QStringLiteral("File Successfully Exported : ") + QDir::toNativeSeparators(wrote), QStringLiteral("Message"),
                              Icon::Information);
    });
}

void Quat_sett::Command4_Click() { close(); }

QWidget* openQuatSett(Session& session, QWidget* parent)
{
    static QPointer<Quat_sett> open;
    return kit::openOnceMaximized(session, parent, kQuarterlyMenu, open);
}

}  // namespace tamvex::quarterly
