#include "firms/zarvo/stock/StockZrvScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/GridExport.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "firms/zarvo/ZarvoScreenParts.h"
#include "firms/zarvo/stock/RiskView.h"
#include "firms/zarvo/stock/StockMail.h"
#include "platform/db/Db.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex {

const char* const zarvo::stock::kStockZrvMenu = "Stk_Rep_Zarvo";


Stock_zrv::Stock_zrv(Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    kit::screenWindow(this, "Stock_zrv", QStringLiteral("Stock Report"));

    Text1 = named(new QLineEdit, "Text1");
    Text3 = named(new QLineEdit, "Text3");
    Text8 = named(new QLineEdit, "Text8");
    for (QLineEdit* b : {Text1, Text3, Text8}) b->setMaxLength(10);
    Text2 = named(new QLineEdit, "Text2");
    Text4 = named(new QLineEdit, "Text4");
    Text5 = named(new QLineEdit, "Text5");
    Text6 = named(new QLineEdit, "Text6");
    Text7 = named(new QLineEdit, "Text7");
    for (QLineEdit* b : {Text2, Text4, Text5}) {
        upperCaseInput(b);
        enterAsTab(b);
    }
    Text8->setVisible(false);
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems({QStringLiteral("BOTH"), QStringLiteral("NSDL"), QStringLiteral("CDSL")});
    Option1 = named(new QRadioButton(QStringLiteral("Stk")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Stk_Apprvoed")), "Option2");
    Option3 = named(new QRadioButton(QStringLiteral("Mismatch")), "Option3");
    Option4 = named(new QRadioButton(QStringLiteral("R-Mismatch*")), "Option4");
    Option5 = named(new QRadioButton(QStringLiteral("Stk_detail")), "Option5");
    Option6 = named(new QRadioButton(QStringLiteral("Risk")), "Option6");
    Option1->setChecked(true);
    auto* frame = new QGroupBox(QStringLiteral("Select"));
    auto* fl = new QHBoxLayout(frame);
    for (QRadioButton* o : {Option1, Option2, Option3, Option4, Option5, Option6}) fl->addWidget(o);
    Check1 = named(new QCheckBox(QStringLiteral("Only Pledge")), "Check1");
    Check2 = named(new QCheckBox(QStringLiteral("Include Segment")), "Check2");
    Check3 = named(new QCheckBox(QStringLiteral("Include TmID")), "Check3");
    Command2 = screenButton(QStringLiteral("Show"), "Command2");
    Command6 = screenButton(QStringLiteral("E&xport "), "Command6");
    Command1 = screenButton(QStringLiteral("Email"), "Command1");
    Command4 = screenButton(QStringLiteral("Exit(Esc)"), "Command4");
    Picture1 = named(new QLabel, "Picture1");
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(24, 24));
    Picture1->setToolTip(QStringLiteral("Export to Excel"));
    Picture1->setCursor(Qt::PointingHandCursor);
    Picture1->installEventFilter(this);

    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    kit::addCaptioned(g, 0, 0, "Date ", Text1);
    g->addWidget(Text8, 0, 2);
    zarvo::addCaptionedRow(g, 0, 3, {{"Rate Date ", Text3}, {"TM ID", Text2}, {"Trading Code", Text4}});
    kit::addCaptioned(g, 1, 0, "Type", Combo1);
    zarvo::addCaptionedRow(g, 1, 3, {{"Code", Text5}, {"ScrollNo", Text6}, {"IsinCode", Text7}});
    g->setColumnStretch(9, 1);
    top->addLayout(g);
    auto* row = new QHBoxLayout;
    row->addWidget(frame);
    row->addWidget(Check1);
    row->addWidget(Check2);
    row->addWidget(Check3);
    row->addStretch();
    top->addLayout(row);
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Command2, Command6, Command1, Picture1, Command4}) buttons->addWidget(w);
    buttons->addStretch();
    top->addLayout(buttons);
    Grid1 = kit::addGrid(top);
    resize(1400, 700);

    connect(Command2, &QPushButton::clicked, this, &Stock_zrv::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &Stock_zrv::Command6_Click);
    connect(Command1, &QPushButton::clicked, this, &Stock_zrv::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &Stock_zrv::Command4_Click);
    connect(Option6, &QRadioButton::clicked, this, &Stock_zrv::Option6_Click);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    kit::onLeave(Text3, [this] { ValidateDateTextBox(session_, *Text3); });
    kit::onLeave(Text8, [this] { ValidateDateTextBox(session_, *Text8); });
    exitOnEscape(this, [this] { Command4_Click(); });
    Form_Load();
    Text1->setFocus();
}

void Stock_zrv::Form_Load()
{
    Combo1->setCurrentText(QStringLiteral("BOTH"));
    kit::guarded(session_, [this] { proClients_ = zarvo::stock::firmOwnClients(session_); });
    // Today and its rate date, so a first Show has rows.
    Text1->setText(session_.today().toString(QStringLiteral("dd-MM-yyyy")));
    kit::guarded(session_, [this] { Text3->setText(PreviousWorkingDay(session_, session_.today(), 1)); });
}

bool Stock_zrv::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Picture1 && event->type() == QEvent::MouseButtonRelease) Picture1_Click();
    return QWidget::eventFilter(watched, event);
}

void Stock_zrv::Text1_LostFocus()
{
    kit::guarded(session_, [this] {
        ValidateDateTextBox(session_, *Text1);
        if (IsDateText(Text1->text()) && Text1->text().size() == 10)
            Text3->setText(PreviousWorkingDay(session_, ToServerDate(session_, Text1->text()), 1));
    });
}

void Stock_zrv::Option6_Click() { Text8->setVisible(true); }

zarvo::stock::StockOptions Stock_zrv::options() const
{
    zarvo::stock::StockOptions o;
    o.date = kit::readDate(session_, *Text1, QStringLiteral("Date"));
    o.rateDate = kit::readDate(session_, *Text3, QStringLiteral("Rate Date"));
    o.tmId = Text2->text();
    o.tradingCode = Text4->text();
    o.type = Combo1->currentText();
    o.code = Text5->text();
    o.scrollNo = Text6->text();
    o.isin = Text7->text();
    o.onlyPledge = Check1->isChecked();
    o.includeSegment = Check2->isChecked();
    o.includeTmId = Check3->isChecked();
    return o;
}

void Stock_zrv::fill(const zarvo::stock::Listing& listing, bool blueHeading)
{
    FillGridFromRecordset(session_.db(), listing.sql, listing.binds, *Grid1);
    Grid1->autoFitColumns(1, Grid1->cols() - 1);
    if (blueHeading && Grid1->cols() > 1) {
        Grid1->setBold(0, 1, 0, Grid1->cols() - 1);
        Grid1->setTextColor(0, 1, 0, Grid1->cols() - 1, QColor(0, 0, 255));
    }
    Grid1->refresh();
}

void Stock_zrv::Command2_Click()
{
    zarvo::runWaiting(session_, [this] {
        const zarvo::stock::StockOptions o = options();
        bool fullStk = false;
        if (Option1->isChecked()) {
            fill(zarvo::stock::stkSnapshot(session_, o), true);
            fullStk = !o.onlyPledge;
        } else if (Option3->isChecked()) {
            fill(zarvo::stock::mismatchListing(session_, o), false);
        } else if (Option4->isChecked()) {
            fill(zarvo::stock::cdslRepledgeMismatch(session_, o), false);
        } else if (Option5->isChecked()) {
            fill(zarvo::stock::stockDetail(session_, o), false);
        } else if (Option6->isChecked()) {
            const QString from = Text1->text();
            const zarvo::stock::RiskRun run = zarvo::stock::runRisk(session_, from, Text8->text());
            Text1->setText(from);
            if (!run.lastRateDate.isEmpty()) Text3->setText(run.lastRateDate);
            fill(run.rows, false);
        } else {
            fill(zarvo::stock::approvedListing(session_, o), false);
        }
        shown_ = Shown{Text1->text(), Text5->text(), fullStk};
    });
}

void Stock_zrv::Command6_Click()
{
    Ui& ui = session_.ui();
    const QString what = QStringLiteral("the stock report grid (press Show first)");
    if (!kit::guarded(session_, [this] { options(); })) return;
    if (!shown_ || Grid1->rows() <= 1) return tellNoDataToExport(ui, what);
    if (shown_->date != Text1->text() || shown_->code != Text5->text())
        return ui.message(QStringLiteral("The Date or Code has changed since \"Show\": press \"Show\" again before exporting."),
                          QStringLiteral("Validate"), Icon::Information);
    kit::guarded(session_, [&] {
        kit::exportGridTo(session_, *Grid1, zarvo::stock::holdingFilePath(session_, shown_->date, shown_->code), what);
    });
}

void Stock_zrv::Picture1_Click()
{
    if (!shown_ || !shown_->fullStk || shown_->date != Text1->text())
        return session_.ui().message(QStringLiteral("Show the \"Stk\" listing of this Date (without \"Only Pledge\") before"
                                                    " exporting the stock workbook."),
                                     QStringLiteral("Validate"), Icon::Information);
    kit::guarded(session_, [this] { zarvo::stock::exportStockWorkbook(session_, shown_->date); });
}

void Stock_zrv::Command1_Click()
{
    const QString code = Text5->text();
    kit::guarded(session_, [this, code] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QPointer<Stock_zrv> self(this);
        try {
            zarvo::stock::StockOptions o = options();
            const zarvo::stock::Listing last = zarvo::stock::mailHoldings(session_, o, Text1->text(), proClients_);
            QApplication::restoreOverrideCursor();
            if (!self) return;
            Text5->setText(code);
            if (!last.sql.isEmpty()) fill(last, true);
            shown_.reset();
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
    });
}

void Stock_zrv::Command4_Click() { close(); }

QWidget* zarvo::stock::openStockZrv(Session& session, QWidget* parent)
{
    static QPointer<Stock_zrv> open;
    return kit::openOnce(session, parent, kStockZrvMenu, open);
}

}  // namespace tamvex
