// The frame "Export" of the Margin Detail screen: the exchange, its reporting file and the
// buttons that write the reporting file, the HTML statements and show the printed statement.
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "daily_margin/DailyMarginScreen.h"
#include "daily_margin/statements/HtmlStatements.h"
#include "daily_margin/statements/MarginStatementView.h"
#include "daily_margin/statements/ReportingFiles.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"

namespace tamvex::dmargin {

// A default name "C:\\NAME.CSV" as the file it writes: NAME.CSV in the program folder.
QString DailyMarginScreen::exportFileShown(const QString& name) const
{
    const QString path = reportingFilePath(session_, name);
    return path.isEmpty() ? name : QDir::toNativeSeparators(path);
}

QWidget* DailyMarginScreen::exportFrame()
{
    auto* frame = named(new QGroupBox(QStringLiteral("Export")), "Frame1");
    auto* g = new QGridLayout(frame);
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems({QStringLiteral("NFO"), QStringLiteral("NSE"), QStringLiteral("NSESX"), QStringLiteral("MCX"),
                      QStringLiteral("NCDEX"), QStringLiteral("NCOM"), QStringLiteral("BCOM")});
    Text5 = named(new QLineEdit(exportFileShown(QStringLiteral("C:\\MARGIN.CSV"))), "Text5");
    kit::addCaptioned(g, 0, 0, "Exchange", Combo1);
    kit::addCaptioned(g, 0, 2, "Export File", Text5);
    g->setColumnStretch(3, 1);
    Command5 = screenButton(QStringLiteral("Export(HTML)"), "Command5");
    Command6 = screenButton(QStringLiteral("View"), "Command6");
    Command7 = screenButton(QStringLiteral("Export"), "Command7");
    int col = 4;
    for (QPushButton* b : {Command5, Command6, Command7}) g->addWidget(b, 0, col++);
    connect(Command5, &QPushButton::clicked, this, &DailyMarginScreen::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &DailyMarginScreen::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &DailyMarginScreen::Command7_Click);
    return frame;
}

void DailyMarginScreen::Command5_Click()
{
    ScreenRun run(this);
    kit::guarded(session_, [&] { exportHtmlStatements(session_, kit::dateText(marginDate()), [&] { run.step(); }); });
}

void DailyMarginScreen::Command6_Click()
{
    kit::guarded(session_, [this] { viewMarginStatement(session_, kit::dateText(marginDate()), this); });
}

void DailyMarginScreen::Command7_Click()
{
    ScreenRun run(this);
    kit::guarded(session_, [this] {
        ReportingFileOptions o;
        o.day = marginDate();
        o.exchange = Combo1->currentText();
        o.earlierScreen = earlier_;  // the earlier screen's MARGIN_EXP
        if (reportingLayout(o.exchange, o.earlierScreen) == ReportingLayout::None)
            throw kit::Refusal(QStringLiteral("No reporting file layout for exchange %1.").arg(o.exchange));
        o.path = reportingFilePath(session_, Text5->text());
        if (o.path.isEmpty()) {
            Text5->setFocus();
            throw kit::Refusal(QStringLiteral("Export File is Missing!"));
        }
        requireMarginDay(o.day);
        const QString what = QStringLiteral("%1 on %2").arg(o.exchange, Text1->text());
        const QStringList lines = reportingFileLines(session_, o);
        if (lines.isEmpty()) return tellNoDataToExport(session_.ui(), what);
        if (!mayReplace(session_.ui(), o.path)) return;
        writeReportingFile(o.path, lines);
        Text5->setText(QDir::toNativeSeparators(o.path));
        session_.ui().message(QStringLiteral("File Exported Successfully\n\n%1\n%2 line(s) written")
                                  .arg(QDir::toNativeSeparators(o.path))
                                  .arg(lines.size()),
                              QStringLiteral("Message"), Icon::Information);
    });
}

}  // namespace tamvex::dmargin
