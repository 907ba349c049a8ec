#include "gains/capgain/LongGridScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/lookups/MasterLookups.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "gains/SheetCells.h"
#include "gains/capgain/firm/FirmStatement.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"

namespace tamvex {

const char* const kLongGridMenu = "LONG_MTF";

Long_Grid::Long_Grid(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("Long_Grid"));
    setWindowTitle(QStringLiteral("Long Grid"));
    Text1 = named(new QLineEdit, "Text1");
    Text1->setMaxLength(20);
    upperCaseInput(Text1);
    Text2 = named(new QLineEdit, "Text2");
    Text3 = named(new QLineEdit, "Text3");
    Text4 = named(new QLineEdit, "Text4");
    Text5 = named(new QLineEdit, "Text5");
    for (QLineEdit* b : {Text1, Text2, Text3, Text4, Text5}) {
        selectAllOnFocus(b);
        enterAsTab(b);
    }
    for (QLineEdit* b : {Text2, Text3}) b->setMaxLength(10);
    Combo1 = named(new QComboBox, "Combo1");  // a drop-down list: only the four report types
    Combo2 = named(new QComboBox, "Combo2");
    Check1 = named(new QCheckBox(QStringLiteral("Date Wise")), "Check1");

    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    kit::addCaptioned(g, 0, 0, "Client Code", Text1);
    kit::addCaptioned(g, 0, 2, "Branch", Combo2);
    g->addWidget(Combo1, 0, 4);
    g->addWidget(Check1, 0, 5);
    g->addWidget(Text2, 1, 1);
    g->addWidget(Text3, 1, 3);
    g->addWidget(Text4, 1, 4);
    g->addWidget(Text5, 1, 5);
    g->setColumnStretch(6, 1);
    top->addLayout(g);
    Grid1 = kit::addGrid(top);
    auto* buttons = new QHBoxLayout;
    kit::addButtons(buttons, {{Command5, "Show", "Command5"}, {Command8, "E&xport ", "Command8"},
                                {Command4, "Exit(Esc)", "Command4"}});
    top->addLayout(buttons);
    resize(1100, 640);

    connect(Command5, &QPushButton::clicked, this, &Long_Grid::Command5_Click);
    connect(Command8, &QPushButton::clicked, this, &Long_Grid::Command8_Click);
    connect(Command4, &QPushButton::clicked, this, &Long_Grid::Command4_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    Form_Load();
}

void Long_Grid::Form_Load()
{
    Combo1->clear();
    Combo1->addItems(gains::reportTypes());
    Combo1->setCurrentIndex(0);
    Combo2->clear();
    Combo2->addItem(QString());
    try {
        FillBranchCombo(session_, *Combo2);
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
    for (int i = Combo2->count() - 1; i > 0; --i)
        if (Combo2->itemText(i).isEmpty()) Combo2->removeItem(i);
    Combo2->setCurrentIndex(0);
    showSheet(*Grid1, gains::GridHeader(session_, options()));
}

gains::LongGridOptions Long_Grid::options() const
{
    return {Text1->text().trimmed(), Text2->text().trimmed(), Text3->text().trimmed(), Text4->text().trimmed(),
            Text5->text().trimmed(), Combo1->currentText(), Check1->isChecked()};
}

void Long_Grid::setInput(const gains::LongGridInput& input)
{
    Text1->setText(input.client);
    Text2->setText(input.from);
    Text3->setText(input.to);
    Text4->setText(input.nseSettlement);
    Text5->setText(input.bseSettlement);
    input_ = input;
}

void Long_Grid::Command5_Click()
{
    const gains::LongGridOptions o = options();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const gains::StatementSheet sheet = gains::showStatement(session_, o);
        QApplication::restoreOverrideCursor();
        showSheet(*Grid1, sheet);
        shown_ = o;
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        // The grid keeps only its headings.
        showSheet(*Grid1, gains::statementHeadings(session_, o));
        shown_.reset();
        ShowErrorMessage(session_, e);
    }
}

namespace {

QDate fifoDate(const QString& text)
{
    const QDate d = kit::boxDate(text.trimmed());
    if (!d.isValid()) throw std::invalid_argument("Invalid Date");
    return d;
}

}  // namespace

void Long_Grid::Command8_Click()
{
    ScreenRun run(this);
    Ui& ui = session_.ui();
    const QString branch = Combo2->currentText().trimmed();
    try {
        if (branch.isEmpty()) {
            // The grid as it was shown, for the client in the box.
            if (shown_ && *shown_ != options())
                return ui.message(QStringLiteral("The boxes have changed since \"Show\": press \"Show\" again before exporting."),
                                  QStringLiteral("Validate"), Icon::Information);
            const QString what = QStringLiteral("the capital gain statement (press Show first)");
            if (!shown_) return tellNoDataToExport(ui, what);
            const std::optional<QString> wrote = exportGridFile(ui, *Grid1, gains::exportPath(session_, shown_->client),
                                                                GridFile::Excel, GridExport{}, what);
            if (!wrote) return;
            ui.message(QStringLiteral("File Successfully Exported : ") + *wrote, QStringLiteral("Message"), Icon::Information);
            return ui.message(QStringLiteral("File Successfully Exported Completed"), QStringLiteral("Message"), Icon::Information);
        }
        // Every client of the branch from one matching run over the FIFO screen's period and
        // rate basis (it covers every funded client), each statement written to its own file.
        const QStringList clients = gains::branchClients(session_, branch);
        if (clients.isEmpty()) return tellNoDataFound(ui, QStringLiteral("the branch ") + branch);
        QStringList paths;
        for (const QString& c : clients) paths << gains::exportPath(session_, c);
        if (!mayReplaceAll(ui, paths)) return;
        gains::FifoRunOptions fifo;
        fifo.from = fifoDate(input_.from);
        fifo.to = fifoDate(input_.to);
        fifo.rate = input_.rate;
        gains::runFifo(session_, fifo);
        shown_.reset();
        ProgressShown progress(ui, QStringLiteral("Exporting the statements of the branch ") + branch, clients.size());
        qsizetype i = 0;
        gains::eachStatement(session_, options(), clients, [&](const QString& client, const gains::StatementSheet& sheet) {
            Text1->setText(client);
            showSheet(*Grid1, sheet);
            shown_ = options();
            Grid1->exportToExcel(paths[i], GridExport{});
            progress.step(++i);
            run.step();
        });
        ui.message(QStringLiteral("File Successfully Exported Completed\n\n%1 statement(s) of the branch %2 written to %3")
                       .arg(i)
                       .arg(branch, QDir::toNativeSeparators(QFileInfo(paths.first()).path())),
                   QStringLiteral("Message"), Icon::Information);
    } catch (const RunStopped&) {
        return;
    } catch (const std::exception& e) {
        // The files written so far stay; the export stops at the client that failed.
        return ShowErrorMessage(session_, e);
    }
}

void Long_Grid::Command4_Click() { close(); }

void showSheet(ReportGrid& grid, const gains::StatementSheet& sheet)
{
    grid.setAutoRedraw(false);
    grid.setRows(1);
    grid.setCols(sheet.cols);
    grid.setFixedRows(sheet.fixedRows);
    grid.setRows(sheet.rowCount());
    for (int c = 0; c < sheet.cols; ++c) {
        if (sheet.widths[size_t(c)] > 0) grid.setColumnWidth(c, sheet.widths[size_t(c)]);
        grid.setColumnAlignment(c, sheet.colAlignment[size_t(c)] ? sheet.colAlignment[size_t(c)] : Qt::AlignLeft | Qt::AlignVCenter);
    }
    gains::copySheetCells(grid, sheet, [&](int r, int c, const gains::SheetCell& cell) {
        if (cell.background.isValid()) grid.setCellBackground(r, c, cell.background);
    });
    grid.autoFit(sheet.autoFitCols);
    grid.refresh();
    grid.setAutoRedraw(true);
}

void openLongGrid(Session& session, QWidget* parent, const gains::LongGridInput& input)
{
    if (!session.mayView(QString::fromLatin1(kLongGridMenu))) {
        session.ui().message(QStringLiteral("You have no right to view this screen!"), QStringLiteral("Validate"),
                             Icon::Information);
        return;
    }
    Long_Grid screen(session, parent);
    screen.setInput(input);
    fitWindow(&screen);
    screen.exec();
    QApplication::restoreOverrideCursor();
}

}  // namespace tamvex
