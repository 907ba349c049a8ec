#include "platform/ui/WaitWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/Twips.h"

namespace tamvex {

FrmWait::FrmWait(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmWait"));
    setModal(true);
    setFixedSize(twipsToPixels(4680, screenDpiX(this)), twipsToPixels(840, screenDpiY(this)));

    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Please Wait"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(13.5);
    Label1->setFont(f);
    layout->addWidget(Label1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &FrmWait::Timer1_Timer);
}

void FrmWait::awaitedFinished()
{
    finished_ = true;
    if (ticked_ && isVisible()) unload();
}

void FrmWait::Timer1_Timer()
{
    ticked_ = true;
    if (finished_) unload();
}

void FrmWait::unload()
{
    Timer1->stop();
    closing_ = true;
    accept();
    closing_ = false;
}

void FrmWait::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        move(area.center() - rect().center());
    }
    ticked_ = false;
    Timer1->start();
}

void FrmWait::hideEvent(QHideEvent* event)
{
    Timer1->stop();
    QDialog::hideEvent(event);
}

void FrmWait::keyPressEvent(QKeyEvent* event)
{
    event->ignore();  // the user cannot close the window
}

void FrmWait::closeEvent(QCloseEvent* event)
{
    if (closing_) event->accept();
    else event->ignore();
}

void FrmWait::reject()
{
    if (closing_) QDialog::reject();
}

}  // namespace tamvex
