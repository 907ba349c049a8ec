// The report window: one report in the viewer `crv`, menu "Options" > "Print" (Ctrl+P)
// and "Save as PDF"; Print goes to the report's printer (else the window's default one,
// else the system's), and when that printer is missing it says so and offers the PDF.
// The caller sets the caption to the report's title, gives `crv` the report, asks it to
// view the report and shows the window modally (exec()); it opens maximized.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QAction;
class QMenu;
class QMenuBar;

namespace tamvex {

class ReportViewer;
class Ui;

// Placement of the viewer by the window's outer size, in twips: top 50; height the
// window's height less 420 when the window is higher than 420 (otherwise unchanged);
// width the window's width less 100.
struct ViewerPlacement {
    int top = 0;
    std::optional<int> height;
    int width = 0;
};
ViewerPlacement placeViewer(int windowWidthTwips, int windowHeightTwips);

class FrmMG13 : public QDialog {
    Q_OBJECT
public:
    explicit FrmMG13(Ui& ui, QWidget* parent = nullptr);

    ReportViewer* crv;
    QMenuBar* menuBar;
    QMenu* mnu_option;
    QAction* mnu_print;
    QAction* mnu_pdf;

    // Where "Save as PDF" proposes to write (the program folder).
    void setPdfFolder(const QString& folder) { pdfFolder_ = folder; }
    // The printer of a report that names none (the installation's; empty: the system's default).
    void setDefaultPrinter(const QString& printer) { defaultPrinter_ = printer; }

    int exec() override;  // shown maximized

public slots:
    void mnu_print_Click();
    void mnu_pdf_Click();
    void Form_Resize();  // places `crv` by the sizing rule

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Ui& ui_;
    QWidget* client_;
    QString pdfFolder_;
    QString defaultPrinter_;
};

}  // namespace tamvex
