#include "firms/zarvo/masters/MastersScreens.h"

#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/Refusal.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "firms/zarvo/ZarvoScreenParts.h"
#include "firms/zarvo/masters/ZarvoMasters.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"

namespace tamvex {

namespace zarvo::masters {
namespace {

const char* const kPercentMenu = "per_mst";
const char* const kMarginMenu = "Mar_pos";
constexpr int kPerc = 8, kMtm = 9, kStored = 10;

std::vector<QStringList> gridRows(const EditGrid& grid, int firstRow, int cols)
{
    std::vector<QStringList> rows;
    for (int r = firstRow; r < grid.rows(); ++r) {
        QStringList cells;
        for (int c = 1; c <= cols; ++c) cells << grid.cellText(r, c);
        rows.push_back(cells);
    }
    return rows;
}

}  // namespace
}  // namespace zarvo::masters

ZarvoMasterScreen::ZarvoMasterScreen(Session& session, QWidget* parent, const char* name, const QString& title)
    : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, name, title);
}

void ZarvoMasterScreen::layOut(std::initializer_list<QWidget*> boxes)
{
    Command1 = screenButton(QStringLiteral("&Show(F8)"), "Command1");
    Command2 = screenButton(QStringLiteral("Save"), "Command2");
    Command3 = screenButton(QStringLiteral("Export"), "Command3");
    Command5 = screenButton(QStringLiteral("&Exit(Esc)"), "Command5");
    Grid1 = named(new EditGrid, "Grid1");
    auto* frame = new QGroupBox(QStringLiteral("Master"));
    auto* row = new QHBoxLayout(frame);
    for (QWidget* w : boxes) row->addWidget(w);
    for (QWidget* w : {Command1, Command2, Command3, Command5}) row->addWidget(w);
    row->addStretch();
    auto* top = new QVBoxLayout(this);
    top->addWidget(frame);
    top->addWidget(Grid1, 1);
    connect(Command1, &QPushButton::clicked, this, &ZarvoMasterScreen::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &ZarvoMasterScreen::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &ZarvoMasterScreen::Command3_Click);
    connect(Command5, &QPushButton::clicked, this, &ZarvoMasterScreen::Command5_Click);
    exitOnEscape(this, [this] { Command5_Click(); });
}

void ZarvoMasterScreen::Command1_Click()
{
    kit::guarded(session_, [this] {
        GridHeader();
        SHOWDATA();
        shown_ = Text1->text();
    });
}

void ZarvoMasterScreen::requireShownBox() const { kit::requireShown(!shown_ || *shown_ == Text1->text(), kit::boxesChangedText()); }

void ZarvoMasterScreen::Command5_Click() { close(); }

Per_zrv::Per_zrv(Session& session, QWidget* parent) : ZarvoMasterScreen(session, parent, "Per_zrv", QStringLiteral("Percentage"))
{
    Text1 = named(new QLineEdit, "Text1");
    Text2 = named(new QLineEdit, "Text2");
    for (QLineEdit* b : {Text1, Text2}) {
        upperCaseInput(b);
        selectAllOnFocus(b);
        enterAsTab(b);
    }
    layOut({new QLabel(QStringLiteral("Code")), Text1, new QLabel(QStringLiteral("Branch Code")), Text2});
    resize(1200, 700);
    kit::guarded(session_, [this] { ensureTable(session_.db(), QStringLiteral("SYSADM"), zarvo::masters::kZrvDailyDeposit90); });
    Text1->setFocus();
}

void Per_zrv::GridHeader()
{
    Grid1->setCols(11);
    Grid1->setRows(1);
    const char* headings[] = {"Branch", "code", "Name", "Exch", "Shortnm", "Catg", "AC Status", "Perc%", "MTM Consider%", ""};
    for (int c = 1; c <= 10; ++c) Grid1->setCellText(0, c, QString::fromLatin1(headings[c - 1]));
    for (int c = 1; c <= 6; ++c) Grid1->setColumnLocked(c, true);
    Grid1->setColumnHidden(zarvo::masters::kStored, true);
    const int widths[] = {8, 12, 30, 5, 12, 8, 10, 10, 18};
    for (int c = 1; c <= 9; ++c) Grid1->setColumnWidthChars(c, widths[c - 1]);
}

void Per_zrv::SHOWDATA()
{
    const std::vector<zarvo::masters::PercentRow> rows = zarvo::masters::percentageRows(session_, Text1->text(), Text2->text());
    std::vector<QStringList> texts;
    for (const auto& p : rows)
        texts.push_back({p.branch, p.code, p.name, p.exch, p.shortName, p.category, p.acStatus, p.percentage, p.mtm,
                         p.stored ? QStringLiteral("1") : QString()});
    Grid1->setRowTexts(1, texts);
    Grid1->setRows(int(texts.size()) + 1);
}

void Per_zrv::Command2_Click()
{
    if (!kit::allowedToImport(session_, zarvo::masters::kPercentMenu, Right::Edit)) return;
    kit::guarded(session_, [this] {
        std::vector<zarvo::masters::PercentEntry> entries;
        for (int r = 1; r < Grid1->rows(); ++r) {
            const QString code = Grid1->cellText(r, 2);
            if (code.isEmpty()) continue;
            entries.push_back({code, Grid1->cellText(r, zarvo::masters::kPerc), Grid1->cellText(r, zarvo::masters::kMtm)});
        }
        if (zarvo::masters::savePercentages(session_, entries)) {
            for (int r = 1; r < Grid1->rows(); ++r)
                if (!Grid1->cellText(r, 2).isEmpty()) Grid1->setCellText(r, zarvo::masters::kStored, QStringLiteral("1"));
            Grid1->markSaved();
        }
    });
}

void Per_zrv::Command3_Click()
{
    kit::guarded(session_, [this] {
        requireShownBox();
        const QString what = QStringLiteral("the percentage master (press Show first)");
        if (!shown_ || Grid1->rows() <= 1) return tellNoDataToExport(session_.ui(), what);
        QStringList headings;
        for (int c = 1; c <= 9; ++c) headings << Grid1->cellText(0, c);
        std::vector<QStringList> rows = zarvo::masters::gridRows(*Grid1, 1, 9);
        const QString path = safeFilePath(session_.programFolder(), zarvo::masters::percentageFileName(*shown_));
        zarvo::masters::writeRegisterWorkbook(path, {headings}, rows, {7});
        zarvo::tellFileExported(session_, path);
    });
}

MARGIN_ZRV::MARGIN_ZRV(Session& session, QWidget* parent)
    : ZarvoMasterScreen(session, parent, "MARGIN_ZRV", QStringLiteral("Margin Position"))
{
    Text1 = kit::dateBox(session_, "Text1", true, 0);
    upperCaseInput(Text1);
    // The last trading day: today, or the working day before it.
    Text1->setText(PreviousWorkingDay(session_, session_.today().addDays(1)));
    layOut({new QLabel(QStringLiteral("Date")), Text1});
    resize(1500, 650);
    kit::guarded(session_, [this] { ensureTable(session_.db(), QStringLiteral("SYSADM"), zarvo::masters::kMarginPosition); });
    Text1->setFocus();
}

void MARGIN_ZRV::GridHeader()
{
    const QStringList& captions = zarvo::masters::marginCaptions();
    Grid1->setCols(int(captions.size()) + 1);
    Grid1->setRows(1);
    // The group headings over their first caption: "BASE CAPITAL" columns 3-10, "ADDITIONAL
    // BASE CAPITAL" columns 11-18.
    for (int c = 1; c <= captions.size(); ++c) {
        QString group;
        if (c == 3) group = QStringLiteral("BASE CAPITAL");
        if (c == 11) group = QStringLiteral("ADDITIONAL BASE CAPITAL");
        Grid1->setCellText(0, c, group + QLatin1Char('\n') + captions[c - 1]);
        Grid1->setColumnWidthChars(c, c == 2 ? 10 : c == 11 ? 28 : c == 3 ? 16 : 18);
        // Never narrower than its heading lines, in the heading's bold capitals.
        QFont bold = Grid1->view()->horizontalHeader()->font();
        bold.setBold(true);
        const QFontMetrics heading(bold);
        const int wide = std::max(heading.horizontalAdvance(group), heading.horizontalAdvance(captions[c - 1])) + 24;
        if (Grid1->columnWidth(c) < wide) Grid1->setColumnWidth(c, wide);
    }
    Grid1->setHeaderHeight(2 * fontMetrics().height() + 8);
}

void MARGIN_ZRV::SHOWDATA()
{
    if (Text1->text().trimmed().isEmpty()) throw kit::Refusal(QStringLiteral("Enter the Date"));
    const QDate date = kit::readDate(session_, *Text1, QStringLiteral("Date"));
    std::vector<QStringList> rows = zarvo::masters::marginRows(session_, date);
    Grid1->setRowTexts(1, rows);
    Grid1->setRows(int(rows.size()) + 2);
}

void MARGIN_ZRV::Command2_Click()
{
    if (!kit::allowedToImport(session_, zarvo::masters::kMarginMenu, Right::Edit)) return;
    kit::guarded(session_, [this] {
        const QDate date = kit::readOptionalDate(session_, *Text1, QStringLiteral("Date"));
        if (zarvo::masters::saveMarginPosition(session_, date, zarvo::masters::gridRows(*Grid1, 1, Grid1->cols() - 1)))
            Grid1->markSaved();
    });
}

void MARGIN_ZRV::Command3_Click()
{
    kit::guarded(session_, [this] {
        kit::readDate(session_, *Text1, QStringLiteral("Date"));
        requireShownBox();
        if (!shown_) return tellNoDataToExport(session_.ui(), QStringLiteral("the margin position (press Show first)"));
        const QStringList& captions = zarvo::masters::marginCaptions();
        QStringList groups;
        for (int c = 1; c <= captions.size(); ++c)
            groups << (c == 3 ? QStringLiteral("BASE CAPITAL") : c == 11 ? QStringLiteral("ADDITIONAL BASE CAPITAL") : QString());
        std::vector<QStringList> rows;
        for (const QStringList& r : zarvo::masters::gridRows(*Grid1, 1, int(captions.size())))
            if (!r.join(QString()).trimmed().isEmpty()) rows.push_back(r);
        std::vector<int> numbers;
        for (int c = 2; c < captions.size(); ++c) numbers.push_back(c);
        const QString path = safeFilePath(session_.programFolder(), zarvo::masters::marginFileName(*shown_));
        zarvo::masters::writeRegisterWorkbook(path, {groups, captions}, rows, numbers);
        zarvo::tellFileExported(session_, path);
    });
}

QWidget* openPerZrv(Session& session, QWidget* parent)
{
    static QPointer<Per_zrv> open;
    return kit::openOnceMaximized(session, parent, zarvo::masters::kPercentMenu, open);
}

QWidget* openMarginZrv(Session& session, QWidget* parent)
{
    static QPointer<MARGIN_ZRV> open;
    return kit::openOnceMaximized(session, parent, zarvo::masters::kMarginMenu, open);
}

}  // namespace tamvex
