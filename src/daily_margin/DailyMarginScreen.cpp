#include "daily_margin/DailyMarginScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/lookups/MasterLookups.h"
#include "core/rules/DateRoutines.h"
#include "core/rules/DayCoverage.h"
#include "core/schema/ParaOptions.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/screen/ShownChoices.h"
#include "core/session/Session.h"
#include "daily_margin/DailyMarginDates.h"
#include "daily_margin/DailyMarginListings.h"
#include "daily_margin/calc/DailyMarginRun.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"

namespace tamvex::dmargin {

namespace {

const QString kMessage = QStringLiteral("Message");
const QString kValidate = QStringLiteral("Validate");

}  // namespace

std::optional<QString> defaultExportFile(const QString& exchange, const QString& dateText, const QString& memberId,
                                         const QTime& now)
{
    QString d = dateText;
    d.remove(QLatin1Char('-'));
    if (exchange == QLatin1String("MCX"))
        return QStringLiteral("C:\\MCX_MARGIN_") + kit::boxDate(dateText).toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("_.M01");
    if (exchange == QLatin1String("NCDEX"))
        return QStringLiteral("C:\\") + memberId + QStringLiteral("_MGN_") + d + now.toString(QStringLiteral("HHmmss")) + QStringLiteral(".CSV");
    static const char* const kPrefix[][2] = {{"NFO", "F"}, {"NSE", "C"}, {"NSESX", "X"}, {"NCOM", "O"}};
    for (const auto& p : kPrefix)
        if (exchange == QLatin1String(p[0]))
            return QStringLiteral("C:\\%1_MRG_TM_%2_01.CSV").arg(QLatin1String(p[1]), d);
    return std::nullopt;
}

std::optional<QString> earlierExportFile(const QString& exchange, const QString& dateText, const QString& memberId)
{
    if (exchange == QLatin1String("NCOM")) return std::nullopt;
    return defaultExportFile(exchange, dateText, memberId, QTime());  // no time part
}

DailyMarginScreen::DailyMarginScreen(Session& session, QString menuKey, QWidget* parent, bool earlier)
    : QWidget(parent, Qt::Window), session_(session), menuKey_(std::move(menuKey)), earlier_(earlier)
{
    buildControls();
    kit::guarded(session_, [this] { Form_Load(); });
}

void DailyMarginScreen::buildControls()
{
    QVBoxLayout* top = kit::windowWithRows(this, earlier_ ? "MARGIN_CALC" : "MARGIN_CALC_N", QStringLiteral("Margin Detail"));
    auto* g = new QGridLayout;
    const auto box = [](const char* name) {
        auto* b = named(new QLineEdit, name);
        b->setMaxLength(10);
        return b;
    };
    Text1 = box("Text1");
    Text9 = box("Text9");
    Text2 = box("Text2");
    Text6 = named(new QLineEdit, "Text6");
    Text3 = box("Text3");
    Text4 = box("Text4");
    Text4->setVisible(false);
    const std::pair<const char*, QLineEdit*> boxes[] = {
        {"Date", Text1}, {"MTM T1 Date", Text9}, {"MTM T2 Date", Text2}, {"SETTNO", Text6}, {"Rate Date", Text3}};
    int col = 0;
    for (const auto& [caption, b] : boxes) {
        g->addWidget(new QLabel(QString::fromLatin1(caption)), 0, col);
        g->addWidget(b, 1, col++);
    }
    Check2 = named(new QCheckBox(QStringLiteral("Bal-Real Date Wise")), "Check2");
    Check1 = named(new QCheckBox(QStringLiteral("Deposit Bal Show")), "Check1");
    Check3 = named(new QCheckBox(QStringLiteral("Short Margin")), "Check3");
    g->addWidget(Check2, 1, col++);
    g->addWidget(Check1, 1, col++);
    g->addWidget(Check3, 1, col++);
    top->addLayout(g);
    if (earlier_) {
        Check3->setVisible(false);  // no short-margin listing
        auto* menu = new QMenuBar(this);
        QAction* mr_cal = menu->addAction(QStringLiteral("MARGIN Calc"));
        mr_cal->setObjectName(QStringLiteral("mr_cal"));
        connect(mr_cal, &QAction::triggered, this, &DailyMarginScreen::mr_cal_Click);
        top->setMenuBar(menu);
    }

    auto* row = new QHBoxLayout;
    row->addWidget(exportFrame(), 1);
    Command2 = screenButton(QStringLiteral("Show"), "Command2");
    Command1 = screenButton(QStringLiteral("Calc"), "Command1");
    Command4 = screenButton(QStringLiteral("Export"), "Command4");
    Command3 = screenButton(QStringLiteral("Exit(Esc)"), "Command3");
    for (QPushButton* b : {Command2, Command1, Command4, Command3}) row->addWidget(b);
    top->addLayout(row);
    Grid1 = kit::addGrid(top);

    for (QLineEdit* b : {Text1, Text9, Text2, Text6, Text3}) enterAsTab(b);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    connect(Combo1, &QComboBox::activated, this, &DailyMarginScreen::Combo1_Click);
    connect(Command1, &QPushButton::clicked, this, &DailyMarginScreen::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &DailyMarginScreen::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &DailyMarginScreen::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &DailyMarginScreen::Command4_Click);
    exitOnEscape(this, [this] { Command3_Click(); });
    resize(1200, 650);
}

void DailyMarginScreen::Form_Load()
{
    Combo1->setCurrentText(QStringLiteral("NFO"));
    ensureColumns(session_, kParaOptions);
    const auto r = session_.db().first(QStringLiteral("SELECT PRO_CLIENT FROM %1 LIMIT 1").arg(session_.table(QStringLiteral("PARA"))));
    mProClient = r ? r->text(0) : QString();
    // The last working day, with its dates, as a first date to run.
    Text1->setText(PreviousWorkingDay(session_, GetServerDate(session_), 1));
    Text1_LostFocus();
    Text1->setFocus();
}

void DailyMarginScreen::Text1_LostFocus()
{
    kit::guarded(session_, [this] {
        ValidateDateTextBox(session_, *Text1);
        const QDate date = kit::boxDate(Text1->text());
        if (!date.isValid()) return;
        const DailyMarginDates d = lookUpDailyMarginDates(session_, date);
        if (d.t1.isValid()) Text9->setText(kit::dateText(d.t1));
        if (d.t2.isValid()) Text2->setText(kit::dateText(d.t2));
        if (!d.settNo.isEmpty() && !earlier_) Text6->setText(d.settNo);  // typed on the earlier screen
        Text3->setText(Text9->text());
        Text4->setText(kit::dateText(d.fifthWorkingDay));
    });
}

void DailyMarginScreen::Combo1_Click()
{
    kit::guarded(session_, [this] {
        const QString before = Text5->text();
        const QString exch = Combo1->currentText();
        if (exch == QLatin1String("NCDEX")) session_.gMemberId = GetTradingMemberId(session_, exch);
        if (const auto name = defaultExportFile(exch, Text1->text(), session_.gMemberId, QTime::currentTime()))
            Text5->setText(exportFileShown(*name));
        if (earlier_) {  // NCDEX without the time, NCOM left as it was
            const auto name = earlierExportFile(exch, Text1->text(), session_.gMemberId);
            Text5->setText(name ? exportFileShown(*name) : before);
        }
    });
}

DailyMarginOptions DailyMarginScreen::calcOptions() const
{
    DailyMarginOptions o;
    o.runDate = marginDate();
    o.t1Date = kit::readOptionalDate(session_, *Text9, QStringLiteral("MTM T1 Date"));
    o.rateDate = kit::readOptionalDate(session_, *Text3, QStringLiteral("Rate Date"));
    o.realisedBy = kit::readOptionalDate(session_, *Text4, QStringLiteral("Realised By"));
    o.settNo = Text6->text();
    o.balRealDateWise = Check2->isChecked();
    o.proClients = splitProClients(mProClient);
    o.earlierScreen = earlier_;
    o.t2Date = kit::readOptionalDate(session_, *Text2, QStringLiteral("MTM T2 Date"));
    return o;
}

QDate DailyMarginScreen::marginDate() const
{
    // The Part's own words for the empty box.
    if (Text1->text().trimmed().isEmpty()) {
        Text1->setFocus();
        throw kit::Refusal(QStringLiteral("Margin Date is Missing!"));
    }
    return kit::readDate(session_, *Text1, QStringLiteral("Margin Date"));
}

void DailyMarginScreen::Command1_Click()
{
    ScreenRun run(this);
    kit::guarded(session_, [this] {
        if (!session_.mayAdd(menuKey_)) throw kit::Refusal(QStringLiteral("You have no right to calculate in this screen!"));
        const DailyMarginOptions o = calcOptions();
        const DailyMarginCounts n = runDailyMarginCalc(session_, o);
        BAL_SHOW();
        const QString day = o.runDate.toString(QStringLiteral("dd-MM-yyyy"));
        if (n.deposits == 0 && n.balances == 0)
            session_.ui().message(QStringLiteral("No client has a margin or a balance on %1: nothing was calculated.").arg(day), kMessage,
                                  Icon::Information);
        else
            session_.ui().message(QStringLiteral("Succesfully calc\n\n%1 margin row(s) and %2 client balance(s) of %3")
                                      .arg(n.deposits)
                                      .arg(n.balances)
                                      .arg(day),
                                  kMessage, Icon::Information);
    });
}

void DailyMarginScreen::fill(const QString& sql, const Binds& binds)
{
    Result rows = session_.db().query(sql, binds);
    kit::showRows(rows, *Grid1);
    shownDate_ = Text1->text();
}

void DailyMarginScreen::BAL_SHOW()
{
    const Listing l = dmargin::BAL_SHOW(kit::boxDate(Text1->text()), Check1->isChecked());
    fill(l.sql, l.binds);
}

void DailyMarginScreen::requireMarginDay(const QDate& day)
{
    BuildDay build;
    if (session_.mayAdd(menuKey_))
        build = [this](const QDate&) { runDailyMarginCalc(session_, calcOptions()); };
    requireDays(session_, DayFile::MarginReporting, day, day, build);
}

void DailyMarginScreen::Command2_Click()
{
    ScreenRun run(this);
    kit::guarded(session_, [this] {
        const QDate day = marginDate();
        shownDate_.reset();
        Grid1->setRows(1);
        requireMarginDay(day);
        if (Check3->isChecked() && !earlier_) {
            const Listing l = SHOW_SRT(kit::boxDate(Text1->text()));
            fill(l.sql, l.binds);
        } else {
            BAL_SHOW();
        }
    });
}

void DailyMarginScreen::Command4_Click()
{
    kit::guarded(session_, [this] {
        marginDate();
        kit::requireShown(shownDate_.has_value(), kit::nothingShownText());
        if (*shownDate_ != Text1->text())
            throw kit::Refusal(QStringLiteral("The grid shows the rows of %1, not of the date in the box: press Show again before Export.")
                                    .arg(shownDate_->isEmpty() ? QStringLiteral("no date") : *shownDate_));
        QString d = *shownDate_;
        d.remove(QLatin1Char('-'));
        kit::exportGridToProgramFolder(session_, *Grid1, QStringLiteral("Margin_Details_") + d + QStringLiteral("_01.xls"),
                                        QStringLiteral("Margin Detail ") + *shownDate_);
    });
}

void DailyMarginScreen::Command3_Click() { close(); }

void DailyMarginScreen::mr_cal_Click() { openDailyMargin(session_, menuKey_, parentWidget()); }

namespace {

// One window per form, opened once; nullptr when the user lacks the view right on `menuKey`.
QWidget* openOnce(QPointer<DailyMarginScreen>& open, Session& session, const QString& menuKey, QWidget* parent, bool earlier)
{
    if (open) {
        showWindow(open);
        return open;
    }
    if (!session.mayView(menuKey)) {
        session.ui().message(QStringLiteral("You have no right to view the margin detail in this screen!"), kValidate,
                             Icon::Information);
        return nullptr;
    }
    open = new DailyMarginScreen(session, menuKey, parent, earlier);
    showNewWindow(open);
    return open;
}

}  // namespace

QWidget* openDailyMargin(Session& session, const QString& menuKey, QWidget* parent)
{
    static QPointer<DailyMarginScreen> open;
    return openOnce(open, session, menuKey, parent, false);
}

QWidget* openEarlierMargin(Session& session, QWidget* parent)
{
    static QPointer<DailyMarginScreen> open;
    return openOnce(open, session, QString::fromLatin1(kDailyMarginMenu), parent, true);
}

}  // namespace tamvex::dmargin
