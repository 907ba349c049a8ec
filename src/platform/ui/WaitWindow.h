// The "Please Wait" window: borderless, modal, closed by itself when what it waits for
// has finished (a signal, or a QFuture), but never before its first timer tick.
//
//   FrmWait w;  w.SLNO = 1;  w.waitFor(&request, &Request::finished);  w.exec();
#pragma once

#include <QDialog>
#include <QFuture>
#include <QFutureWatcher>

class QLabel;
class QTimer;

namespace tamvex {

class FrmWait : public QDialog {
    Q_OBJECT
public:
    explicit FrmWait(QWidget* parent = nullptr);

    qint16 SLNO = 0;  // what is awaited: 1, the SMS request of the client e-mail screen

    QLabel* Label1;
    QTimer* Timer1;  // 1000 ms, running while the window is shown

    // Closes the window once `signal` of `sender` has been emitted.
    template <typename Sender, typename Signal>
    void waitFor(const Sender* sender, Signal signal)
    {
        connect(sender, signal, this, &FrmWait::awaitedFinished);
    }
    // Closes the window once the future has finished (also when it already has).
    template <typename T>
    void waitFor(const QFuture<T>& future)
    {
        auto* watcher = new QFutureWatcher<T>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, &FrmWait::awaitedFinished);
        watcher->setFuture(future);
    }

    bool isFinished() const { return finished_; }

public slots:
    void awaitedFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private slots:
    void Timer1_Timer();

private:
    void unload();

    bool finished_ = false;
    bool ticked_ = false;
    bool closing_ = false;
};

}  // namespace tamvex
