// The shared windows: report window, wait window, detail windows and the about box.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPromise>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/io/WorkbookReader.h"
#include "platform/ui/AboutWindow.h"
#include "platform/ui/Detail.h"
#include "platform/ui/DetailWindow.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ReportViewer.h"
#include "platform/ui/ReportWindow.h"
#include "platform/ui/ScriptedUi.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitWindow.h"

using namespace tamvex;

namespace {

// Shows the wait window modally; `during` runs once the window is up. Returns how long
// the window stayed, or -1 when it had to be closed by the safety timer.
qint64 timeWait(FrmWait& w, const std::function<void()>& during = {})
{
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, &w, [&] { w.done(99); });
    safety.start(8000);
    if (during) QTimer::singleShot(0, &w, during);
    QElapsedTimer t;
    t.start();
    const int result = w.exec();
    return result == 99 ? -1 : t.elapsed();
}

}  // namespace

TEST(FrmWait, BorderlessPleaseWaitBox)
{
    FrmWait w;
    EXPECT_EQ(w.SLNO, 0);
    EXPECT_EQ(w.Label1->text(), "Please Wait");
    EXPECT_EQ(w.Timer1->interval(), 1000);
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w.width(), twipsToPixels(4680, screenDpiX(&w)));
    EXPECT_EQ(w.height(), twipsToPixels(840, screenDpiY(&w)));
}

TEST(FrmWait, StaysOneTickWhenTheRequestFinishesAtOnce)
{
    FrmWait w;
    w.SLNO = 1;
    QTimer request;
    request.setSingleShot(true);
    request.setTimerType(Qt::PreciseTimer);
    w.waitFor(&request, &QTimer::timeout);
    const qint64 ms = timeWait(w, [&] { request.start(0); });
    EXPECT_GE(ms, 990);
    EXPECT_LT(ms, 1800);
    EXPECT_TRUE(w.isFinished());
}

TEST(FrmWait, ClosesWhenTheSignalComesAfterTheFirstTick)
{
    FrmWait w;
    w.SLNO = 1;
    QTimer request;
    request.setSingleShot(true);
    request.setTimerType(Qt::PreciseTimer);
    w.waitFor(&request, &QTimer::timeout);
    const qint64 ms = timeWait(w, [&] { request.start(1400); });
    EXPECT_GE(ms, 1390);
    EXPECT_LT(ms, 1900);  // at the signal, not at the next tick
}

TEST(FrmWait, HasNoTimeLimitAndCannotBeClosedByTheUser)
{
    FrmWait w;
    w.SLNO = 1;
    QTimer request;
    request.setSingleShot(true);
    request.setTimerType(Qt::PreciseTimer);
    w.waitFor(&request, &QTimer::timeout);
    bool visibleLate = false;
    const qint64 ms = timeWait(w, [&] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &esc);
        w.close();
        QTimer::singleShot(2300, Qt::PreciseTimer, &w, [&] {
            visibleLate = w.isVisible();
            request.start(0);
        });
    });
    EXPECT_TRUE(visibleLate);
    EXPECT_GE(ms, 2290);
    EXPECT_LT(ms, 3000);
}

TEST(FrmWait, WaitsOnAFuture)
{
    FrmWait w;
    w.SLNO = 1;
    QPromise<void> promise;
    promise.start();
    w.waitFor(promise.future());
    const qint64 ms = timeWait(w, [&] { QTimer::singleShot(200, Qt::PreciseTimer, &w, [&] { promise.finish(); }); });
    EXPECT_GE(ms, 990);
    EXPECT_LT(ms, 1800);
}

TEST(FrmMG13, ViewerPlacementRule)
{
    struct Case {
        int w, h, top;
        std::optional<int> height;
        int width;
    } cases[] = {
        {12000, 9000, 50, 8580, 11900},
        {12000, 421, 50, 1, 11900},
        {12000, 420, 50, std::nullopt, 11900},
        {3000, 100, 50, std::nullopt, 2900},
    };
    for (const Case& c : cases) {
        const ViewerPlacement p = placeViewer(c.w, c.h);
        EXPECT_EQ(p.top, c.top);
        EXPECT_EQ(p.height, c.height) << c.h;
        EXPECT_EQ(p.width, c.width);
    }
}

TEST(FrmMG13, WindowPlacesItsViewerWhenResized)
{
    ScriptedUi ui;
    FrmMG13 w(ui);
    EXPECT_EQ(w.windowTitle(), "Daily Margin Debit/Credit List");
    EXPECT_EQ(w.crv->objectName(), "crv");
    EXPECT_EQ(w.mnu_option->title(), "Options");
    EXPECT_EQ(w.mnu_print->text(), "Print");
    EXPECT_EQ(w.mnu_print->shortcut(), QKeySequence("Ctrl+P"));
    w.setMinimumSize(0, 0);
    w.show();
    w.resize(900, 700);
    QCoreApplication::processEvents();
    const double dx = screenDpiX(&w), dy = screenDpiY(&w);
    auto twipsW = [&] { return int(std::lround(pixelsToTwips(w.frameGeometry().width(), dx))); };
    auto twipsH = [&] { return int(std::lround(pixelsToTwips(w.frameGeometry().height(), dy))); };
    EXPECT_EQ(w.crv->y(), twipsToPixels(50, dy));
    EXPECT_EQ(w.crv->x(), 0);
    EXPECT_EQ(w.crv->width(), twipsToPixels(twipsW() - 100, dx));
    EXPECT_EQ(w.crv->height(), twipsToPixels(twipsH() - 420, dy));

    // A window no higher than 420 twips keeps the viewer's height; width still follows.
    const int heightBefore = w.crv->height();
    w.resize(600, twipsToPixels(400, dy) - (w.frameGeometry().height() - w.height()));
    QCoreApplication::processEvents();
    ASSERT_LE(twipsH(), 420);
    EXPECT_EQ(w.crv->height(), heightBefore);
    EXPECT_EQ(w.crv->width(), twipsToPixels(twipsW() - 100, dx));
    EXPECT_EQ(w.crv->y(), twipsToPixels(50, dy));
}

TEST(FrmMG13, PrintWithoutItsPrinterOffersAPdfFile)
{
    QTemporaryDir dir;
    ScriptedUi ui;
    FrmMG13 w(ui);
    w.setPdfFolder(dir.path());
    Report r;
    r.title = "Pledge Report";
    r.printerName = "No Such Printer 4711";
    r.columns = {{"A", "A", 5, Qt::AlignLeft, "", false}};
    r.setData({"A"}, {{QVariant("x")}});
    w.setWindowTitle(r.title);
    w.crv->setReportSource(r);
    w.crv->viewReport();

    ui.answer(Answer::No);
    w.mnu_print->trigger();
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].text, "The printer \"No Such Printer 4711\" is not installed. Save the report as a PDF file instead?");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // Yes: the save dialog proposes the program folder and the report's title; the file is the user's alone.
    ui.answer(Answer::Yes);
    ui.pick(dir.filePath("pledge"));
    w.mnu_print->trigger();
    EXPECT_TRUE(ui.unexpected.isEmpty()) << ui.unexpected.join('|').toStdString();
    const QString path = dir.filePath("pledge.pdf");
    ASSERT_EQ(ui.messageTexts(), QStringList{"Report saved as PDF : " + path});
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

    // "Save as PDF" at any time; an empty answer to the dialog writes nothing.
    ui.clearShown();
    ui.pick(QString());
    w.mnu_pdf->trigger();
    EXPECT_TRUE(ui.messages.empty());
}

TEST(Detail_data, GridTotalOfAnEmptyDetail)
{
    ScriptedUi ui;
    Detail_data w(ui);
    EXPECT_EQ(w.windowTitle(), "Detail");
    EXPECT_EQ(w.Grid1->cols(), 11);
    EXPECT_EQ(w.Command6->text(), "Export");
    EXPECT_EQ(w.Command4->text(), "Exit(Esc)");
    w.Grid1->setRows(1);
    w.GRIDTOTAL();
    ASSERT_EQ(w.Grid1->rows(), 3);
    for (int c = 1; c < 11; ++c) EXPECT_EQ(w.Grid1->cellText(1, c), "");
    EXPECT_EQ(w.Grid1->cellText(2, 1), "Net :");
    for (int c = 2; c <= 6; ++c) EXPECT_EQ(w.Grid1->cellText(2, c), "");
    EXPECT_EQ(w.Grid1->cellText(2, 7), "0.00");
    EXPECT_EQ(w.Grid1->cellText(2, 8), "0.00");
    for (int c = 1; c <= 8; ++c) EXPECT_TRUE(w.Grid1->isBold(2, c)) << c;
    EXPECT_FALSE(w.Grid1->isBold(2, 9));
    EXPECT_EQ(w.Grid1->cellText(2, 9), "");
}

TEST(Detail_data, GridTotalReadsEachAmountFromItsStart)
{
    ScriptedUi ui;
    Detail_data w(ui);
    w.Grid1->setRows(1);
    w.Grid1->addItem("A\t\t\t\t\t\t1,250.00\tabc");
    w.Grid1->addItem("B\t\t\t\t\t\t-125.50\t10");
    w.Grid1->addItem("C\t\t\t\t\t\t\t 2.255xyz");
    w.GRIDTOTAL();
    ASSERT_EQ(w.Grid1->rows(), 6);
    EXPECT_EQ(w.Grid1->cellText(5, 1), "Net :");
    EXPECT_EQ(w.Grid1->cellText(5, 7), "1124.50");
    EXPECT_EQ(w.Grid1->cellText(5, 8), "12.26");
}

TEST(Detail_data, ExportWritesTheWorkbookAndSaysWhere)
{
    ScriptedUi ui;
    QTemporaryDir dir;
    Detail_data w(ui);
    w.programFolder = dir.path();
    w.Grid1->setRows(1);
    w.Grid1->setCellText(0, 1, "SCRIP");
    w.Grid1->setCellText(0, 7, "STK_FULL");
    w.Grid1->addItem("INFY\t\t\t\t\t\t100.5\t90");
    w.GRIDTOTAL();
    w.Command6->click();
    const QString file = dir.filePath("COLL_DETAIL.xlsx");
    ASSERT_TRUE(QFile::exists(file));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "File Successfully Exported : " + QDir::toNativeSeparators(file));
    EXPECT_EQ(ui.messages[0].title, "Message");
    EXPECT_EQ(ui.messages[0].icon, Icon::Information);
    const SheetCells s = WorkbookReader(file).sheet(0);
    EXPECT_EQ(s.text(1, 1), "SCRIP");
    EXPECT_EQ(s.text(2, 1), "INFY");
    EXPECT_EQ(s.text(4, 1), "Net :");
    // The amounts are numbers a spreadsheet can add, though the grid holds them as text.
    EXPECT_EQ(s.value(4, 7), QVariant(100.5));
    EXPECT_EQ(s.value(2, 7), QVariant(100.5));

    // A folder that cannot be written to is reported as a failure.
    ui.clearShown();
    w.programFolder = dir.filePath("missing/folder");
    w.Command6->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_FALSE(ui.messages[0].text.startsWith("File Successfully Exported"));
    EXPECT_EQ(ui.messages[0].icon, Icon::Critical);
}

TEST(Detail, ShowsTheGridAndCloses)
{
    Detail w;
    EXPECT_EQ(w.windowTitle(), "Detail");
    EXPECT_EQ(w.Grid1->cols(), 11);
    EXPECT_EQ(w.Grid1->rows(), 2);
    EXPECT_EQ(w.width(), twipsToPixels(9420, screenDpiX(&w)));
    w.show();
    w.Command4->click();
    EXPECT_FALSE(w.isVisible());
    Detail& shared = Detail::sharedInstance();
    EXPECT_EQ(&shared, &Detail::sharedInstance());
    delete &shared;
}

TEST(FrmAboutNew, ShowsTheLogoOnlyWhenPresent)
{
    QTemporaryDir dir;
    {
        FrmAboutNew w(dir.path());
        EXPECT_TRUE(w.Picture1->isHidden());
    }
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(dir.filePath("logo.BMP"), "BMP"));
    FrmAboutNew w(dir.path());
    EXPECT_FALSE(w.Picture1->isHidden());
    EXPECT_EQ(w.Picture1->pixmap().size(), QSize(40, 20));
    EXPECT_FALSE(w.Label1->text().isEmpty());
}
