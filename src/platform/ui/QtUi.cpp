#include "platform/ui/QtUi.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>

#include "platform/ui/ScreenRun.h"

namespace tamvex {

namespace {

QMessageBox::Icon boxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::Information;
}

QWidget* owner() { return QApplication::activeWindow(); }

// What a title bar needs besides the title: the window icon and the three buttons.
constexpr int kTitleBarExtras = 120;

}  // namespace

void fitTitle(QMessageBox& box)
{
    // The box sizes itself to its text; the window manager cuts a longer title ("Ta… x").
    QFont f = box.font();
    f.setBold(true);
    const int wanted = QFontMetrics(f).horizontalAdvance(box.windowTitle()) + kTitleBarExtras;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

namespace {

// Progress values as int: large totals are scaled down.
int scaled(qint64 value, qint64 total)
{
    if (total <= 1000000) return int(value);
    return int(value * 1000000 / total);
}

}  // namespace

QtUi::QtUi() = default;

QtUi::~QtUi()
{
    if (progress_) delete progress_.data();
    if (wait_) delete wait_.data();
    if (waitExpiry_) delete waitExpiry_.data();
}

void QtUi::message(const QString& text, const QString& title, Icon icon)
{
    QMessageBox box(boxIcon(icon), titleOrDefault(title), text, QMessageBox::Ok, owner());
    fitTitle(box);
    box.exec();
}

Answer QtUi::question(const QString& text, const QString& title, Buttons buttons, Icon icon)
{
    QMessageBox::StandardButtons set = QMessageBox::Yes | QMessageBox::No;
    if (buttons == Buttons::YesNoCancel) set |= QMessageBox::Cancel;
    QMessageBox box(boxIcon(icon), titleOrDefault(title), text, set, owner());
    if (buttons == Buttons::YesNoDefaultNo) box.setDefaultButton(QMessageBox::No);
    fitTitle(box);
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::No;
    }
}

QString QtUi::openFile(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(owner(), caption, folder, filter);
}

QString QtUi::saveFile(const QString& caption, const QString& path, const QString& filter)
{
    return QFileDialog::getSaveFileName(owner(), caption, path, filter);
}

QString QtUi::folder(const QString& caption, const QString& start)
{
    return QFileDialog::getExistingDirectory(owner(), caption, start);
}

void QtUi::progressStart(const QString& text, qint64 total)
{
    if (!progress_) {
        progress_ = new QProgressDialog(owner());
        progress_->setCancelButton(nullptr);
        progress_->setWindowModality(Qt::ApplicationModal);
        progress_->setMinimumDuration(300);
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
        progress_->setWindowTitle(applicationTitle());
        QObject::connect(progress_, &QProgressDialog::canceled, progress_, [] { ScreenRun::requestStopInnermost(); });
    }
    // A screen's run stops at its next step; other progress cannot be stopped.
    stoppable_ = ScreenRun::anyRunning();
    if (stoppable_) progress_->setCancelButtonText(QStringLiteral("Stop"));
    else progress_->setCancelButton(nullptr);
    total_ = total;
    progress_->setLabelText(text);
    progress_->setRange(0, scaled(total, total));
    progress_->setValue(0);
    QApplication::processEvents();
}

void QtUi::progressShown(qint64 done)
{
    if (!progress_) return;
    progress_->setValue(scaled(std::min(done, total_), total_));
    // The dialog is modal: of the user's input only its "Stop" gets through.
    QApplication::processEvents(stoppable_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void QtUi::progressFinish()
{
    if (!progress_) return;
    progress_->reset();
    progress_->hide();
}

void QtUi::busy(bool on)
{
    if (on) {
        if (!QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
}

void QtUi::waiting(const QString& text)
{
    if (!wait_) {
        wait_ = new QProgressDialog(owner());
        wait_->setCancelButton(nullptr);
        wait_->setWindowModality(Qt::NonModal);
        wait_->setMinimumDuration(0);
        wait_->setRange(0, 0);  // no steps: a busy bar
        wait_->setWindowTitle(applicationTitle());
        wait_->setMinimumWidth(420);
    }
    if (!waitExpiry_) {
        waitExpiry_ = new QTimer;
        waitExpiry_->setSingleShot(true);
        QObject::connect(waitExpiry_, &QTimer::timeout, [this] { waitOver(); });
    }
    wait_->setLabelText(text);
    wait_->show();
    wait_->raise();  // above the run's own progress box
    waitExpiry_->start(3000);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtUi::waitOver()
{
    if (waitExpiry_) waitExpiry_->stop();
    if (wait_) wait_->hide();
}

}  // namespace tamvex
