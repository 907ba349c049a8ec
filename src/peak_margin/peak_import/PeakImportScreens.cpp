#include "peak_margin/peak_import/PeakImportScreens.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/schema/import_tables/PeakMaxNewTable.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "peak_margin/peak_import/FolderBoxes.h"
#include "peak_margin/peak_import/MarginFolderImport.h"
#include "peak_margin/peak_import/PeakSnapshotUpdate.h"
#include "peak_margin/peak_import/PeakTables.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"

namespace tamvex::peak {

namespace {

QString menuKey() { return QString::fromLatin1(kPeakImportMenu); }

}  // namespace

PeakImportBase::PeakImportBase(Session& session, bool newPeak, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), newPeak_(newPeak)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QVBoxLayout(this);
    frame_ = new QGroupBox(QStringLiteral("Manual File Import"));
    grid_ = new QGridLayout(frame_);
    Text1 = kit::dateBox(session_, "Text1", false, 0);
    folder_ = new FolderBoxes(session_, this, "Label2");
    Text5 = folder_->path;
    Dir1 = folder_->dir;
    Drive1 = folder_->drive;
    file1 = folder_->files;
    Label2 = folder_->progress;
    kit::addCaptioned(grid_, 0, 0, "Date", Text1);
    folder_->addRows(grid_, 1, 2);
    grid_->setColumnStretch(1, 1);
    top->addWidget(frame_);
    kit::addButtonRow(top, {{Command6, "Import", "Command6"}, {Command1, "Exit", "Command1"}});
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    connect(Command6, &QPushButton::clicked, this, &PeakImportBase::Command6_Click);
    connect(Command1, &QPushButton::clicked, this, &PeakImportBase::Command1_Click);
    exitOnEscape(this, [this] { Command1_Click(); });
    resize(640, 460);
    kit::guarded(session_, [this] { Form_Load(); });
}

void PeakImportBase::Form_Load()
{
    ensureTable(session_, newPeak_ ? kPeakMaxNew : kPeakMax);
    Text1->setText(session_.today().toString(QStringLiteral("dd-MM-yyyy")));
    Dir1->setText(QDir::toNativeSeparators(marginStartFolder(session_)));
    Dir1_Change();
}

void PeakImportBase::Text1_LostFocus()
{
    kit::guarded(session_, [this] { ValidateDateTextBox(session_, *Text1); });
}

void PeakImportBase::Dir1_Change() { folder_->showFolder(); }

void PeakImportBase::Command6_Click()
{
    if (!Command6->isEnabled()) return;
    if (!kit::allowedToImport(session_, menuKey(), Right::Add)) return;
    kit::HeldButtons held{Command6};
    kit::guarded(session_, [this] {
        FolderImportOptions o;
        o.commodity = session_.gDbMode == QLatin1String("COM");
        o.newPeak = newPeak_;
        o.shortBasis = shortBasis();
        kit::readOptionalDate(session_, *Text1, QStringLiteral("Date"));
        o.dateText = Text1->text();
        folder_->run(o, Text1);
    });
}

void PeakImportBase::Command1_Click() { close(); }

Peak_Imp::Peak_Imp(Session& session, QWidget* parent) : PeakImportBase(session, false, parent)
{
    setObjectName(QStringLiteral("Peak_Imp"));
    setWindowTitle(QStringLiteral("Peak Import"));
    auto* bar = named(new QMenuBar(this), "MenuBar");
    QAction* newPeak = bar->addAction(QStringLiteral("New Peak Imp"));
    newPeak->setObjectName(QStringLiteral("new_peak"));
    static_cast<QVBoxLayout*>(layout())->setMenuBar(bar);
    connect(newPeak, &QAction::triggered, this, &Peak_Imp::new_peak_Click);
}

void Peak_Imp::Peak_Com() { Command6_Click(); }

// A window of its own above the main window, open after this one closes.
void Peak_Imp::new_peak_Click() { openPeakImportNew(session_, parentWidget()); }

FrmPeak_New_Imp::FrmPeak_New_Imp(Session& session, QWidget* parent) : PeakImportBase(session, true, parent)
{
    setObjectName(QStringLiteral("FrmPeak_New_Imp"));
    setWindowTitle(QStringLiteral("Peak Import New"));
    Option1 = named(new QRadioButton(QStringLiteral("Actual")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Short")), "Option2");
    Option1->setChecked(true);
    auto* options = new QHBoxLayout;
    options->addWidget(Option1);
    options->addWidget(Option2);
    options->addStretch();
    grid_->addLayout(options, 5, 1, 1, 3);
    Command2 = screenButton(QStringLiteral("Update"), "Command2");
    grid_->addWidget(Command2, 6, 3);
    connect(Command2, &QPushButton::clicked, this, &FrmPeak_New_Imp::Command2_Click);
}

bool FrmPeak_New_Imp::shortBasis() const { return Option2->isChecked(); }

void FrmPeak_New_Imp::Peak_Com() { Command6_Click(); }

void FrmPeak_New_Imp::Command2_Click()
{
    if (!Command2->isEnabled()) return;
    if (!kit::allowedToImport(session_, menuKey(), Right::Add)) return;
    kit::HeldButtons held{Command2, Command6};
    kit::guarded(session_, [this] {
        kit::readOptionalDate(session_, *Text1, QStringLiteral("Date"));
        updatePeakSnapshots(session_, Text1->text());
    });
}

QWidget* openPeakImport(Session& session, QWidget* parent)
{
    static QPointer<Peak_Imp> open;
    return kit::openImportOnce(session, parent, menuKey(), open);
}

QWidget* openPeakImportNew(Session& session, QWidget* parent)
{
    static QPointer<FrmPeak_New_Imp> open;
    return kit::openImportOnce(session, parent, menuKey(), open);
}

}  // namespace tamvex::peak
