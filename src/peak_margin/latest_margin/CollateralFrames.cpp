#include "peak_margin/latest_margin/CollateralFrames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/import/ImportSamples.h"
#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/latest_margin/LatestMarginScreen.h"
#include "peak_margin/latest_margin/ClientMarginImport.h"
#include "peak_margin/latest_margin/CollateralFileImport.h"
#include "peak_margin/latest_margin/SegmentAllocationImport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"

namespace tamvex::peak {

namespace {

const QStringList kSegments{QStringLiteral("CM"),   QStringLiteral("FO"),    QStringLiteral("CD"),  QStringLiteral("MCX"),
                            QStringLiteral("NCDEX"), QStringLiteral("ICEX"), QStringLiteral("NCOM"), QStringLiteral("BCOM"),
                            QStringLiteral("SLB"),  QStringLiteral("BSECM"), QStringLiteral("BSEFO")};

}  // namespace

FileAreaFrame::FileAreaFrame(Session& session, QString menuKey, QWidget* screen, const QString& caption, const Names& n)
    : QGroupBox(caption), session_(session), menuKey_(std::move(menuKey)), screen_(screen)
{
    grid_ = new QGridLayout(this);
    date_ = kit::dateBox(session_, n.date, false, 0);
    file_ = named(new QLineEdit, n.file);
    picker_ = screenButton(QStringLiteral("..."), n.picker);
    segment_ = named(new QComboBox, n.segment);
    segment_->addItems(kSegments);
    segment_->setCurrentIndex(0);
    import_ = screenButton(QStringLiteral("Import"), n.import);
    exit_ = screenButton(QStringLiteral("Exit(Esc)"), n.exit);
    records_ = named(new QLineEdit, n.records);
    records_->setReadOnly(true);
    kit::addCaptioned(grid_, 0, 0, "Date", date_);
    kit::addCaptioned(grid_, 0, 2, "Segment", segment_);
    grid_->addWidget(new QLabel(QStringLiteral("File Name")), 1, 0);
    grid_->addWidget(file_, 1, 1, 1, 3);
    grid_->addWidget(picker_, 1, 4);
    // The buttons stay last: a frame's own rows go between (rows 2 to 8).
    constexpr int buttonRow = 9;
    grid_->addWidget(import_, buttonRow, 1);
    grid_->addWidget(exit_, buttonRow, 2);
    grid_->addWidget(new QLabel(QStringLiteral("Records")), buttonRow, 3);
    grid_->addWidget(records_, buttonRow, 4);
    grid_->setColumnStretch(1, 1);
    date_->setText(session_.today().toString(QStringLiteral("dd-MM-yyyy")));
    kit::onLeave(date_, [this] {
        kit::guarded(session_, [this] {
            ValidateDateTextBox(session_, *date_);
            if (dateLeft_) dateLeft_();
        });
    });
    connect(picker_, &QPushButton::clicked, this, [this] { pickFile(file_); });
    connect(exit_, &QPushButton::clicked, this, [this] { screen_->close(); });
}

bool FileAreaFrame::mayImport() { return import_->isEnabled() && kit::allowedToImport(session_, menuKey_, Right::Add); }

void FileAreaFrame::focusFile() { file_->setFocus(); }

void FileAreaFrame::pickFile(QLineEdit* box)
{
    const QString path = session_.ui().openFile({}, kit::importDialogFolder(session_), QString::fromLatin1(kit::kImportDialogFilter));
    if (!path.isEmpty()) box->setText(path);
}

void FileAreaFrame::importFromBoxes(const std::function<void(const kit::ImportRequest&)>& import, const QLineEdit* file)
{
    if (!mayImport()) return;
    kit::HeldButtons held{import_};
    ScreenRun run(screen_);
    kit::guarded(session_, [&] {
        kit::readOptionalDate(session_, *date_, QStringLiteral("Date"));
        import({date_->text(), (file ? file : file_)->text(), [this, &run](qint64 n) {
                    records_->setText(QString::number(n));
                    run.step(QEventLoop::ExcludeUserInputEvents);
                }});
    });
}

CollateralFrame::CollateralFrame(Session& session, QString menuKey, QWidget* screen)
    : FileAreaFrame(session, std::move(menuKey), screen, QStringLiteral("Colleteral Imp"),
                    {"Text8", "Text7", "Command8", "Combo5", "Command7", "Command5", "Text6"})
{
    setObjectName(QStringLiteral("CollateralImp"));
    Check1 = named(new QCheckBox(QStringLiteral("TM")), "Check1");
    Check2 = named(new QCheckBox(QStringLiteral("NEW")), "Check2");
    grid_->addWidget(Check1, 2, 1);
    grid_->addWidget(Check2, 2, 2);
    connect(import_, &QPushButton::clicked, this, &CollateralFrame::Command7_Click);
}

void CollateralFrame::Command7_Click()
{
    importFromBoxes([this](const kit::ImportRequest& request) {
        const kit::ImportStatus status =
            importCollateralFile(session_, {request, segment_->currentText(), Check1->isChecked(), Check2->isChecked()});
        if (status == kit::ImportStatus::FileMissing) focusFile();
    });
}

SegmentAllocationFrame::SegmentAllocationFrame(Session& session, QString menuKey, QWidget* screen)
    : FileAreaFrame(session, std::move(menuKey), screen, QStringLiteral("SA files"),
                    {"Text10", "Text11", "Command9", "Combo1", "Command10", "Command11", "Text12"})
{
    setObjectName(QStringLiteral("SaFiles"));
    connect(import_, &QPushButton::clicked, this, &SegmentAllocationFrame::Command10_Click);
}

void SegmentAllocationFrame::Command10_Click()
{
    importFromBoxes([this](const kit::ImportRequest& request) {
        if (importSegmentAllocation(session_, request, segment_->currentText()) == kit::ImportStatus::FileMissing) focusFile();
    });
}

NmassFrame::NmassFrame(Session& session, QString menuKey, QWidget* screen)
    : FileAreaFrame(session, std::move(menuKey), screen, QStringLiteral("NMASS files"),
                    {"Text15", "Text14", "Command14", "Combo2", "Command13", "Command12", "Text13"})
{
    setObjectName(QStringLiteral("NmassFiles"));
    Text19 = named(new QLineEdit, "Text19");
    Text19->setMaxLength(10);
    kit::addCaptioned(grid_, 2, 0, "Prev Date", Text19);
    // After the date check: a text that is no date finds nothing and leaves the box.
    dateLeft_ = [this] {
        const QDate prev = previousBillDate(session_, QDate::fromString(date_->text(), QStringLiteral("dd-MM-yyyy")));
        if (prev.isValid()) Text19->setText(prev.toString(QStringLiteral("dd-MM-yyyy")));
    };
    addResponseParts();
    addMg13Parts();
    connect(import_, &QPushButton::clicked, this, &NmassFrame::Command13_Click);
}

void NmassFrame::Command13_Click()
{
    // Each filled box in turn; an import that stops does not stop the next.
    if (!mayImport()) return;
    if (!kit::guarded(session_, [this] { kit::readOptionalDate(session_, *date_, QStringLiteral("Date")); })) return;
    if (file_->text().isEmpty() && Text16->text().isEmpty() && Text17->text().isEmpty() && Text18->text().isEmpty()) {
        session_.ui().message(QStringLiteral("Nothing imported: choose a file in File Name, ASMOTM File, Response File or MG13 File"),
                              QStringLiteral("Validate"));
        focusFile();
        return;
    }
    if (!file_->text().isEmpty()) importNmass();
    if (!Text16->text().isEmpty()) importAsmOtm();
    if (!Text17->text().isEmpty()) importResponse();
    if (!Text18->text().isEmpty()) importMg13();
}

void NmassFrame::importNmass()
{
    importFromBoxes([this](const kit::ImportRequest& request) {
        const NmassImportResult result = importClientMargin(session_, request, segment_->currentText());
        if (result.dateRefused)
            date_->setFocus();
        else if (result.status == kit::ImportStatus::FileMissing || result.status == kit::ImportStatus::Refused)
            focusFile();
    });
}

void addCollateralFrames()
{
    daily::addLatestMarginArea(QStringLiteral("Colleteral Imp"), [](Session& session, const QString& menuKey, QWidget* screen) -> QWidget* {
        return new CollateralFrame(session, menuKey, screen);
    });
    daily::addLatestMarginArea(QStringLiteral("SA files"), [](Session& session, const QString& menuKey, QWidget* screen) -> QWidget* {
        return new SegmentAllocationFrame(session, menuKey, screen);
    });
    daily::addLatestMarginArea(QStringLiteral("NMASS files"), [](Session& session, const QString& menuKey, QWidget* screen) -> QWidget* {
        return new NmassFrame(session, menuKey, screen);
    });
}

}  // namespace tamvex::peak
