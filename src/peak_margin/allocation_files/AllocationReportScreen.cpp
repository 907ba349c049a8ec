#include "peak_margin/allocation_files/AllocationReportScreen.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportSamples.h"
#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "peak_margin/peak_import/FolderBoxes.h"
#include "peak_margin/allocation_files/AllocationImport.h"
#include "peak_margin/allocation_files/AllocationReaders.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"

namespace tamvex::allocation {

namespace {

QString menuKey() { return QString::fromLatin1(kAllocationFileMenu); }

const char* const kTableList =
    "EODALLOCATIONFILE\nINTRADAYSNAPFILE\nEODMARGINSURPLUSFILE\nREPORTINGFILE\nCOEODALLOCATIONFILE\n"
    "COINTRADAYSNAPFILE\nCOEODMARGINSURPLUSFILE\nCOEODREPORTINGFILE\nCOPEAKREPORTINGFILE";

// The folder the screen starts in: the samples' "allocation" folder when there is one.
QString startFolder(Session& session)
{
    const QString base = kit::importDialogFolder(session);
    const QString dir = QDir(base).filePath(QStringLiteral("allocation"));
    return QDir(dir).exists() ? dir : base;
}

}  // namespace

AllocationReportFile::AllocationReportFile(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "AllocationReportFile", QStringLiteral("Allocation Report File Import"));
    setWindowModality(Qt::ApplicationModal);
    auto* top = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Exch File Import"));
    auto* grid = new QGridLayout(frame);
    Combo2 = named(new QComboBox, "Combo2");
    Combo2->addItems(allocationExchanges());
    Combo2->setCurrentIndex(-1);
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems(initialAllocationReports());
    Combo1->setCurrentIndex(-1);
    Text3 = named(new QLineEdit, "Text3");
    Text3->setReadOnly(true);
    Text4 = kit::dateBox(session_, "Text4", false, 0);
    folder_ = new peak::FolderBoxes(session_, this, "Label5");
    Text5 = folder_->path;
    Dir1 = folder_->dir;
    Drive1 = folder_->drive;
    file1 = folder_->files;
    Label5 = folder_->progress;
    Text2 = named(new QPlainTextEdit(QString::fromLatin1(kTableList)), "Text2");
    Text2->setReadOnly(true);
    Text1 = named(new QLineEdit, "Text1");
    Text1->setReadOnly(true);
    Command2 = screenButton(QStringLiteral("XL"), "Command2");
    Command1 = screenButton(QStringLiteral("Show File Records"), "Command1");

    kit::addCaptioned(grid, 0, 0, "Exch", Combo2);
    kit::addCaptioned(grid, 0, 2, "Report Files", Combo1);
    grid->addWidget(Text3, 1, 1, 1, 5);
    kit::addCaptioned(grid, 2, 0, "Date", Text4);
    grid->addWidget(new QLabel(QStringLiteral("File Imp")), 3, 0);
    grid->addWidget(Text5, 3, 1, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Data Folder")), 4, 0);
    grid->addWidget(Dir1, 4, 1, 1, 4);
    grid->addWidget(Drive1, 4, 5);
    grid->addWidget(file1, 5, 1, 1, 3);
    kit::addCaptioned(grid, 5, 4, "Tables->", Text2);
    grid->addWidget(Text1, 6, 1);
    grid->addWidget(Label5, 6, 2, 1, 4);
    grid->setColumnStretch(3, 1);
    top->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    kit::addButtonsRight(buttons, {{Command6, "Import", "Command6"}, {Command3, "Exit", "Command3"}});
    top->addLayout(buttons);
    Grid1 = kit::addGrid(top);
    kit::onLeave(Text4, [this] { Text4_LostFocus(); });
    connect(Combo2, &QComboBox::activated, this, &AllocationReportFile::Combo2_Click);
    connect(Combo1, &QComboBox::activated, this, &AllocationReportFile::Combo1_Click);
    connect(Command6, &QPushButton::clicked, this, &AllocationReportFile::Command6_Click);
    connect(Command1, &QPushButton::clicked, this, &AllocationReportFile::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &AllocationReportFile::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &AllocationReportFile::Command3_Click);
    exitOnEscape(this, [this] { Command3_Click(); });
    resize(900, 700);
    kit::guarded(session_, [this] { Form_Load(); });
}

void AllocationReportFile::Form_Load()
{
    ensureAllocationTables(session_);
    Text4->setText(GetServerDate(session_).toString(QStringLiteral("dd-MM-yyyy")));
    Dir1->setText(QDir::toNativeSeparators(startFolder(session_)));
    Dir1_Change();
}

void AllocationReportFile::Combo2_Click()
{
    Combo1->clear();
    Combo1->addItems(allocationReports(Combo2->currentText()));
    Combo1->setCurrentIndex(-1);
}

void AllocationReportFile::Combo1_Click()
{
    Text3->setText(expectedFileNames(session_, Combo2->currentText(), Combo1->currentText()));
}

void AllocationReportFile::Text4_LostFocus()
{
    kit::guarded(session_, [this] { ValidateDateTextBox(session_, *Text4); });
}

void AllocationReportFile::Dir1_Change() { folder_->showFolder(); }

void AllocationReportFile::Command6_Click()
{
    if (!Command6->isEnabled()) return;
    if (!kit::allowedToImport(session_, menuKey(), Right::Add)) return;
    kit::HeldButtons held{Command6, Command1, Command2, Command3};
    kit::guarded(session_, [this] {
        AllocationImportOptions o;
        o.exchange = Combo2->currentText();
        o.report = Combo1->currentText();
        kit::readOptionalDate(session_, *Text4, QStringLiteral("Date"));
        o.dateText = Text4->text();
        o.folder = Dir1->text();
        o.pathShown = [this](const QString& path) { Text5->setText(path); };
        o.progress = [this](const QString& file, qint64 before, qint64 row) {
            Text1->setText(QString::number(before));
            Label5->setText(QStringLiteral("%1-%2").arg(file).arg(row));
            Label5->repaint();
        };
        const AllocationImportResult r = importAllocationFiles(session_, o);
        if (r.outcome == AllocationImportOutcome::DateMissing || r.outcome == AllocationImportOutcome::WrongDate)
            Text4->setFocus();
        else if (r.outcome == AllocationImportOutcome::FolderMissing)
            Dir1->setFocus();
    });
}

void AllocationReportFile::Command1_Click()
{
    kit::guarded(session_, [this] {
        const QDate date = kit::readDate(session_, *Text4, QStringLiteral("Date"));
        Result counts = allocationRecordCounts(session_, date);
        FillGridFromRecordset(counts, *Grid1);
        if (Grid1->cols() > 4) Grid1->setColumnFormat(4, QStringLiteral("0"));
        if (Grid1->rows() <= Grid1->fixedRows())
            tellNoDataFound(session_.ui(), QStringLiteral("the imported file records of ") + kit::dateText(date));
    });
}

void AllocationReportFile::Command2_Click()
{
    kit::guarded(session_, [this] {
        if (Grid1->rows() <= Grid1->fixedRows()) {
            tellNoDataToExport(session_.ui(), QStringLiteral("the file records: press Show File Records for a date with imported files"));
            return;
        }
        const QString path = QDir(session_.programFolder())
                                 .filePath(GetServerDate(session_).toString(QStringLiteral("ddMMyyyy")) +
                                           QStringLiteral(".csv"));
        Grid1->exportToCsv(path, true, false);
        session_.ui().message(QStringLiteral("File Successfully Exported : ") + QDir::toNativeSeparators(path),
                              QStringLiteral("Message"), Icon::Information);
    });
}

void AllocationReportFile::Command3_Click() { close(); }

QWidget* openAllocationReportFile(Session& session, QWidget* parent)
{
    if (!kit::allowedToImport(session, menuKey(), Right::View)) return nullptr;
    auto* screen = new AllocationReportFile(session, parent);
    showNewWindow(screen);
    return screen;
}

}  // namespace tamvex::allocation
