#include "platform/ui/ReportWindow.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QDir>

#include "platform/io/SafeFileName.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportOutput.h"

#include "platform/ui/ReportLayout.h"
#include "platform/ui/ReportViewer.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Ui.h"

namespace tamvex {

ViewerPlacement placeViewer(int windowWidthTwips, int windowHeightTwips)
{
    ViewerPlacement p;
    p.top = 50;
    if (windowHeightTwips > 420) p.height = windowHeightTwips - 420;
    p.width = windowWidthTwips - 100;
    return p;
}

FrmMG13::FrmMG13(Ui& ui, QWidget* parent) : QDialog(parent), ui_(ui)
{
    setObjectName(QStringLiteral("FrmMG13"));
    setWindowTitle(QStringLiteral("Daily Margin Debit/Credit List"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    // No layout: the menu bar and the client area are placed on resize, the viewer by
    // the sizing rule.
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    mnu_option = menuBar->addMenu(QStringLiteral("Options"));
    mnu_option->setObjectName(QStringLiteral("mnu_option"));
    mnu_print = mnu_option->addAction(QStringLiteral("Print"));
    mnu_print->setObjectName(QStringLiteral("mnu_print"));
    mnu_print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    mnu_print->setShortcutContext(Qt::WindowShortcut);
    addAction(mnu_print);
    connect(mnu_print, &QAction::triggered, this, &FrmMG13::mnu_print_Click);
    mnu_pdf = mnu_option->addAction(QStringLiteral("Save as PDF"));
    mnu_pdf->setObjectName(QStringLiteral("mnu_pdf"));
    connect(mnu_pdf, &QAction::triggered, this, &FrmMG13::mnu_pdf_Click);

    client_ = new QWidget(this);
    crv = new ReportViewer(client_);
    crv->setObjectName(QStringLiteral("crv"));
    crv->move(0, 0);
    resize(800, 600);
}

int FrmMG13::exec()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    return QDialog::exec();
}

void FrmMG13::mnu_print_Click()
{
    const Report* report = crv->reportSource();
    if (!report) return;
    const QString printer = report->printerName.trimmed().isEmpty() ? defaultPrinter_.trimmed() : report->printerName;
    if (const QString missing = missingPrinterText(printer); !missing.isEmpty()) {
        if (ui_.question(missing + QStringLiteral(" Save the report as a PDF file instead?"), windowTitle()) ==
            Answer::Yes)
            mnu_pdf_Click();
        return;
    }
    try {
        printReport(*report, printer);
    } catch (const ReportError& e) {
        ui_.message(e.text(), QString(), Icon::Critical);
    }
}

void FrmMG13::mnu_pdf_Click()
{
    const Report* report = crv->reportSource();
    if (!report) return;
    const QString name = safeFileName((report->title.trimmed().isEmpty() ? windowTitle() : report->title.trimmed()) +
                                      QStringLiteral(".pdf"));
    QString path = ui_.saveFile(QStringLiteral("Save as PDF"), pdfFolder_.isEmpty() ? name : QDir(pdfFolder_).filePath(name),
                                QStringLiteral("PDF Files (*.pdf)"));
    if (path.isEmpty()) return;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    try {
        exportReportPdf(*report, path);
        ui_.message(QStringLiteral("Report saved as PDF : ") + QDir::toNativeSeparators(path), QStringLiteral("Message"));
    } catch (const ReportError& e) {
        ui_.message(e.text(), QString(), Icon::Critical);
    }
}

void FrmMG13::Form_Resize()
{
    const QRect outer = frameGeometry();
    const double dx = screenDpiX(this), dy = screenDpiY(this);
    const ViewerPlacement p = placeViewer(int(std::lround(pixelsToTwips(outer.width(), dx))),
                                          int(std::lround(pixelsToTwips(outer.height(), dy))));
    QRect g = crv->geometry();
    g.moveTop(twipsToPixels(p.top, dy));
    if (p.height) g.setHeight(std::max(twipsToPixels(*p.height, dy), 0));
    g.setWidth(std::max(twipsToPixels(p.width, dx), 0));
    crv->setGeometry(g);
}

void FrmMG13::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int bar = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), bar);
    client_->setGeometry(0, bar, width(), std::max(height() - bar, 0));
    Form_Resize();
}

void FrmMG13::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Resize();
}

void FrmMG13::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Resize();
}

}  // namespace tamvex
