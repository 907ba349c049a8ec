#include "postings/liquidbees/LiquidBeesScreen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/import/ImportCounts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/HandlerGuard.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex::liquidbees {

namespace {

void refuse(const QString& text, QWidget* focus)
{
    if (focus) focus->setFocus();
    throw kit::Refusal(text);
}

bool sameShow(const AccrualOptions& a, const AccrualOptions& b)
{
    return a.from == b.from && a.scripCd == b.scripCd && a.beneCode == b.beneCode && a.mode == b.mode;
}

}  // namespace

LIQUIDBEES_POST::LIQUIDBEES_POST(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "LIQUIDBEES_POST", QStringLiteral("LiquidBees Posting"));

    const auto box = [](const char* name) { return named(new QLineEdit, name); };
    Text3 = box("Text3");
    Text1 = box("Text1");
    Text4 = box("Text4");
    Text2 = box("Text2");
    Text6 = box("Text6");
    Text5 = box("Text5");
    for (QLineEdit* d : {Text1, Text2}) d->setMaxLength(10);
    Command4 = screenButton(QStringLiteral("..."), "Command4");
    Command4->setToolTip(QStringLiteral("Open File To Import"));
    Option1 = named(new QRadioButton(QStringLiteral("Bene")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Pool")), "Option2");
    Option1->setChecked(true);
    Command1 = screenButton(QStringLiteral("Import(F9)"), "Command1");
    Command6 = screenButton(QStringLiteral("Show"), "Command6");
    Command5 = screenButton(QStringLiteral("Save"), "Command5");
    Command2 = screenButton(QStringLiteral("Exit"), "Command2");
    grid1 = named(new ReportGrid, "grid1");
    grid1->setCols(4);
    grid1->setRows(2);
    grid1->setFixedRows(1);
    const char* headings[] = {"Client", "Qty", "Unit"};
    for (int c = 1; c <= 3; ++c) grid1->setCellText(0, c, QString::fromLatin1(headings[c - 1]));
    grid1->setColumnWidth(1, 120);
    for (int c : {2, 3}) {
        grid1->setColumnWidth(c, 130);
        grid1->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    grid1->refresh();

    auto* g = new QGridLayout;
    const auto at = [g](const QString& caption, QWidget* w, int row, int col, int span = 1) {
        g->addWidget(new QLabel(caption), row, col);
        g->addWidget(w, row, col + 1, 1, span);
    };
    at(QStringLiteral("File Name"), Text3, 0, 0, 3);
    g->addWidget(Command4, 0, 4);
    at(QStringLiteral("Date"), Text1, 1, 0);
    at(QStringLiteral("Scrip Code"), Text4, 1, 2);
    at(QStringLiteral("Posting Date"), Text2, 2, 0);
    at(QStringLiteral("SettNo"), Text6, 2, 2);
    at(QStringLiteral("Bene Code"), Text5, 3, 0);
    auto* frame = named(new QGroupBox(QStringLiteral("Report")), "Frame1");
    auto* f = new QHBoxLayout(frame);
    f->addWidget(Option1);
    f->addWidget(Option2);
    g->addWidget(frame, 3, 2, 1, 3);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command1, Command6, Command5, Command2}) buttons->addWidget(b);
    buttons->addStretch(1);

    auto* top = new QVBoxLayout(this);
    top->addLayout(g);
    top->addLayout(buttons);
    top->addWidget(grid1, 1);

    for (QLineEdit* u : {Text4, Text5}) {
        upperCaseInput(u);
        enterAsTab(u);
    }
    for (QLineEdit* d : {Text1, Text2}) kit::onLeave(d, [this, d] { ValidateDateTextBox(session_, *d); });
    connect(Command4, &QPushButton::clicked, this, &LIQUIDBEES_POST::Command4_Click);
    connect(Command1, &QPushButton::clicked, this, &LIQUIDBEES_POST::Command1_Click);
    connect(Command6, &QPushButton::clicked, this, &LIQUIDBEES_POST::Command6_Click);
    connect(Command5, &QPushButton::clicked, this, &LIQUIDBEES_POST::Command5_Click);
    connect(Command2, &QPushButton::clicked, this, &LIQUIDBEES_POST::Command2_Click);
    exitOnEscape(this, [this] { Command2_Click(); });
    resize(760, 560);
    kit::guarded(session_, [this] {
        const OpeningBoxes o = openingBoxes(session_, session_.today());
        if (o.firstNav.isValid()) Text1->setText(kit::dateText(o.firstNav));
        if (o.lastNav.isValid()) Text2->setText(kit::dateText(o.lastNav));
        Text4->setText(o.scripCd);
        Text5->setText(o.beneCode);
    });
}

void LIQUIDBEES_POST::Command4_Click()
{
    const QString path = session_.ui().openFile(QStringLiteral("Open File To Import"), session_.programFolder(),
                                                QStringLiteral("Csv Files (*.csv);;All Files (*.*)"));
    if (!path.isEmpty()) Text3->setText(path);
}

void LIQUIDBEES_POST::Command1_Click() { liq_imp(); }

void LIQUIDBEES_POST::liq_imp()
{
    kit::guarded(session_, [this] {
        if (!kit::allowed(session_, kLiquidBeesMenu, kit::Access::Add)) return;
        qint64 rows = 0;
        try {
            BusyCursor busy(session_.ui());
            rows = importFactorFile(session_, Text3->text());
        } catch (const kit::Refusal&) {
            Text3->setFocus();
            throw;
        }
        // Every line read gives its row (blank lines are passed over).
        session_.ui().message(QStringLiteral("File imported Successfully") + kit::storedCountText(rows, rows),
                              QStringLiteral("Message"), Icon::Information);
    });
}

AccrualOptions LIQUIDBEES_POST::accrualOptions() const
{
    AccrualOptions o;
    o.from = kit::readOptionalDate(session_, *Text1, QStringLiteral("Date"));
    o.scripCd = Text4->text().trimmed();
    o.beneCode = Text5->text().trimmed();
    o.mode = Option1->isChecked() ? Mode::Bene : Mode::Pool;
    return o;
}

void LIQUIDBEES_POST::Command6_Click()
{
    kit::guarded(session_, [this] {
        if (Text1->text().trimmed().isEmpty()) refuse(QStringLiteral("Date is Missing"), Text1);
        if (Text4->text().trimmed().isEmpty()) refuse(QStringLiteral(" Scrip Code is Missing"), Text4);
        if (Text5->text().trimmed().isEmpty()) refuse(QStringLiteral("Bene Code is Missing"), Text5);
        if (!kit::allowed(session_, kLiquidBeesMenu, kit::Access::View)) return;
        AccrualOptions o = accrualOptions();
        shownFor_.reset();
        shown_.clear();
        fillGrid();
        {
            BusyCursor busy(session_.ui());
            shown_ = accrueUnits(session_, o);
        }
        shownFor_ = o;
        fillGrid();
    });
}

void LIQUIDBEES_POST::fillGrid()
{
    grid1->setRows(int(shown_.size()) + 2);
    int r = 1;
    for (const ClientUnits& c : shown_) {
        grid1->setCellText(r, 1, c.clientCd);
        grid1->setCellText(r, 2, QString::number(c.qty, 'f', 3));
        grid1->setCellText(r, 3, QString::number(c.unit, 'f', 3));
        ++r;
    }
    for (int c = 1; c <= 3; ++c) grid1->setCellText(r, c, QString());
    grid1->refresh();
}

void LIQUIDBEES_POST::Command5_Click()
{
    kit::guarded(session_, [this] {
        if (Text2->text().trimmed().isEmpty()) refuse(QStringLiteral(" Posting date is Missing"), Text2);
        const QDate postingDate = kit::readDate(session_, *Text2, QStringLiteral("Posting Date"));
        if (Option2->isChecked() && Text6->text().trimmed().isEmpty()) refuse(QStringLiteral(" Settno is Missing"), Text6);
        if (!shownFor_ || !sameShow(*shownFor_, accrualOptions()))
            refuse(QStringLiteral("The grid does not show the units of the Date, Scrip Code, Bene Code and mode in the boxes."
                                  " Press \"Show\" first."),
                   Command6);
        PostingOptions o;
        o.postingDate = postingDate;
        o.settNo = Text6->text().trimmed();
        o.scripCd = shownFor_->scripCd;
        o.beneCode = shownFor_->beneCode;
        o.mode = shownFor_->mode;
        o.rows = shown_;
        if (o.rows.empty()) refuse(QStringLiteral("Show listed no client with units: nothing to post."), Command6);
        if (!kit::allowed(session_, kLiquidBeesMenu, kit::Access::Add)) return;
        qint64 posted = 0;
        {
            BusyCursor busy(session_.ui());
            posted = postUnits(session_, o);
        }
        if (posted > 0)
            session_.ui().message(QStringLiteral(" Successfully Inserted\n%1 client%2 credited with %3 units")
                                      .arg(posted)
                                      .arg(posted == 1 ? "" : "s")
                                      .arg(o.scripCd),
                                  QStringLiteral("Message"), Icon::Information);
    });
}

void LIQUIDBEES_POST::Command2_Click() { close(); }

QWidget* openLiquidBeesPost(Session& session, QWidget* parent)
{
    static QPointer<LIQUIDBEES_POST> open;
    return kit::openOnce(session, parent, kLiquidBeesMenu, open);
}

}  // namespace tamvex::liquidbees
