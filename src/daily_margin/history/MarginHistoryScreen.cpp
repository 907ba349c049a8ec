#include "daily_margin/history/MarginHistoryScreen.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <optional>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "daily_margin/history/MarginHistory.h"
#include "platform/db/Db.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/WindowFit.h"

namespace tamvex::dmargin {

MarginHistoryScreen::MarginHistoryScreen(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "RowstoCol", QStringLiteral("MARGIN Report"));
    auto* g = new QGridLayout(this);
    const auto box = [](const char* name, int maxLength) {
        auto* b = named(new QLineEdit, name);
        if (maxLength) b->setMaxLength(maxLength);
        return b;
    };
    Text1 = box("Text1", 10);
    Text3 = box("Text3", 10);
    Text2 = box("Text2", 0);
    Command2 = screenButton(QStringLiteral("Show"), "Command2");
    Command6 = screenButton(QStringLiteral("E&xport "), "Command6");
    Command4 = screenButton(QStringLiteral("Exit(Esc)"), "Command4");
    Grid1 = named(new ReportGrid, "Grid1");
    Grid1->setCols(9);
    Grid1->setRows(2);
    Grid1->setFixedRows(2);
    kit::addCaptioned(g, 0, 0, "Date ", Text1);
    g->addWidget(Text3, 0, 2);
    kit::addCaptioned(g, 1, 0, "Client", Text2);
    g->addWidget(Command2, 1, 4);
    g->addWidget(Command6, 1, 5);
    g->addWidget(Command4, 1, 6);
    g->setColumnStretch(3, 1);
    g->addWidget(Grid1, 2, 0, 1, 7);
    g->setRowStretch(2, 1);
    for (QLineEdit* b : {Text1, Text3, Text2}) enterAsTab(b);
    upperCaseInput(Text2);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    kit::onLeave(Text3, [this] { Text3_LostFocus(); });
    connect(Command2, &QPushButton::clicked, this, &MarginHistoryScreen::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &MarginHistoryScreen::Command6_Click);
    connect(Command4, &QPushButton::clicked, this, &MarginHistoryScreen::Command4_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    resize(1300, 560);
    // The boxes open on the latest day with margin rows.
    kit::guarded(session_, [this] {
        const QVariant last = session_.db().scalar(QStringLiteral("SELECT MAX(WDATE) FROM SYSADM.FOMARGIN WHERE WDATE <= :T"),
                                                   {{QStringLiteral("T"), session_.today()}});
        if (const std::optional<QDate> d = dateOf(last); d && d->isValid()) {
            Text1->setText(kit::dateText(*d));
            Text3->setText(kit::dateText(*d));
        }
    });
}

void MarginHistoryScreen::Text1_LostFocus()
{
    kit::guarded(session_, [this] {
        ValidateDateTextBox(session_, *Text1);
        kit::followFrom(Text1, Text3);
    });
}

void MarginHistoryScreen::Text3_LostFocus()
{
    kit::guarded(session_, [this] { ValidateDateTextBox(session_, *Text3); });
}

MarginHistoryScreen::Shown MarginHistoryScreen::boxes() const { return {Text1->text(), Text3->text(), Text2->text()}; }

kit::DateRange MarginHistoryScreen::period() const
{
    return kit::readRange(session_, *Text1, *Text3, QStringLiteral("From Date"), QStringLiteral("To Date"));
}

void MarginHistoryScreen::showdata_N()
{
    const kit::DateRange dates = period();
    const Shown b = boxes();
    ensureMarginHistoryColumns(session_);
    const MarginHistoryQuery q = marginHistory(dates.from, dates.to, b.client);
    Result rows = session_.db().query(q.sql, q.binds);
    kit::showRows(rows, *Grid1);
    shown_.remember(b);
    if (Grid1->rows() <= Grid1->fixedRows())
        tellNoDataFound(session_.ui(), QStringLiteral("margin rows from %1 to %2%3")
                                           .arg(b.from, b.to, b.client.trimmed().isEmpty() ? QString() : QStringLiteral(" of ") + b.client.trimmed()));
}

void MarginHistoryScreen::showdata_p()
{
    const kit::DateRange dates = period();
    const Shown b = boxes();
    ensureMarginHistoryColumns(session_);
    const MarginPivot p = marginPivot(session_.db(), dates.from, dates.to, b.client);
    Grid1->setAutoRedraw(false);
    Grid1->setRows(2);
    Grid1->setFixedRows(2);
    Grid1->setCols(int(2 + 3 * p.days.size()));
    Grid1->setCellText(0, 1, QStringLiteral("Code"));
    const QLocale locale;
    for (size_t i = 0; i < p.days.size(); ++i) {
        const int c = int(2 + 3 * i);
        static const char* const kHeads[] = {" FO TOTAL", " CM TOTAL", " PEAK"};
        for (int k = 0; k < 3; ++k) {
            Grid1->setCellText(0, c + k, locale.toString(p.days[i], QLocale::ShortFormat));
            Grid1->setCellText(1, c + k, QString::fromLatin1(kHeads[k]));
        }
        Grid1->merge(0, c, 0, c + 2);
    }
    for (const MarginPivot::Line& line : p.lines) {
        const int r = Grid1->rows();
        Grid1->setRows(r + 1);
        Grid1->setCellText(r, 1, line.client);
        for (size_t i = 0; i < line.perDay.size(); ++i)
            for (int k = 0; k < line.perDay[i].size(); ++k) Grid1->setCellText(r, int(2 + 3 * i) + k, line.perDay[i][k]);
    }
    Grid1->autoFitColumns(1, Grid1->cols() - 1);
    Grid1->setAutoRedraw(true);
    Grid1->refresh();
    shown_.remember(b);
}

void MarginHistoryScreen::Command2_Click()
{
    ScreenRun run(this);
    kit::guarded(session_, [this] { showdata_N(); });
}

void MarginHistoryScreen::Command6_Click()
{
    kit::guarded(session_, [this] {
        period();
        kit::requireShown(shown_.any(), kit::nothingShownText());
        shown_.require(boxes(),
                       QStringLiteral("The grid shows another range or client than the boxes: press Show again before Export."));
        const Shown& shown = *shown_.get();
        QString d = shown.from;
        d.remove(QLatin1Char('-'));
        kit::exportGridToProgramFolder(session_, *Grid1, QStringLiteral("Margin_") + d + QStringLiteral(".xls"),
                                        QStringLiteral("MARGIN Report ") + shown.from);
    });
}

void MarginHistoryScreen::Command4_Click() { close(); }

QWidget* openMarginHistory(Session& session, QWidget* parent)
{
    static QPointer<MarginHistoryScreen> open;
    return kit::openOnce(session, parent, kMarginHistoryMenu, open);
}

}  // namespace tamvex::dmargin
