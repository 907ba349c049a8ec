// Ui on Qt's standard dialogs, parented to the active window.
#pragma once

#include <QPointer>

#include "platform/ui/Ui.h"

class QMessageBox;
class QProgressDialog;
class QTimer;

namespace tamvex {

class QtUi : public Ui {
public:
    QtUi();
    ~QtUi() override;

    void message(const QString& text, const QString& title, Icon icon) override;
    Answer question(const QString& text, const QString& title, Buttons buttons, Icon icon) override;
    QString openFile(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& caption, const QString& path, const QString& filter) override;
    QString folder(const QString& caption, const QString& start) override;
    void progressStart(const QString& text, qint64 total) override;
    void progressFinish() override;
    void busy(bool on) override;
    void waiting(const QString& text) override;
    void waitOver() override;

protected:
    void progressShown(qint64 done) override;

private:
    QPointer<QProgressDialog> progress_;
    QPointer<QProgressDialog> wait_;
    QPointer<QTimer> waitExpiry_;
    qint64 total_ = 0;
    bool stoppable_ = false;  // the progress belongs to a screen run: its "Stop" asks the run to stop
};

// Makes the box at least as wide as its title needs.
void fitTitle(QMessageBox& box);

}  // namespace tamvex
