#include "platform/ui/DosPrint.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/io/NewFiles.h"
#include "platform/io/OutsideProgram.h"
#include "platform/io/TextFile.h"
#include "platform/ui/ReportLayout.h"
#include "platform/ui/ReportOutput.h"
#include "platform/ui/ReportText.h"

namespace tamvex {

namespace {

constexpr double kMaxPoints = 11;
constexpr double kMinPoints = 4;
constexpr double kMarginMm = 10;
constexpr double kLineSpacing = 1.15;  // line height per point of type

QFont textFont(double points)
{
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setPointSizeF(points);
    f.setKerning(false);
    return f;
}

using Page = std::vector<QString>;

std::vector<Page> textPages(const QString& text)
{
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    std::vector<Page> pages;
    const QStringList parts = plain.split(QLatin1Char('\f'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QStringList lines = parts[i].split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the last line's end
        if (lines.isEmpty() && i > 0 && i == parts.size() - 1) break;         // a form feed at the very end
        pages.emplace_back(lines.begin(), lines.end());
    }
    return pages;
}

struct TextType {
    double points = kMaxPoints;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// The larger type of the two ways the paper can turn.
TextType fitType(const QPageSize& paper, int chars, int lines, double advancePerPoint)
{
    TextType best{0, QPageLayout::Portrait};
    for (QPageLayout::Orientation o : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        const QPageLayout layout(paper, o, QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
        const QRectF room = layout.paintRect(QPageLayout::Point);
        const double points = std::min({kMaxPoints, room.width() / (std::max(chars, 1) * advancePerPoint),
                                        room.height() / (std::max(lines, 1) * kLineSpacing)});
        if (points > best.points + 1e-9) best = {points, o};
    }
    best.points = std::max(best.points, kMinPoints);
    return best;
}

}  // namespace

QString readPrintText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("The file %1 could not be read: %2").arg(path, file.errorString()));
    return decodeWindows1252(file.readAll());
}

int paintTextPages(const QString& text, QPagedPaintDevice& device)
{
    std::vector<Page> pages = textPages(text);
    if (pages.empty()) pages.emplace_back();
    int chars = 20;
    int lines = 1;
    for (const Page& p : pages) {
        lines = std::max(lines, int(p.size()));
        for (const QString& line : p) chars = std::max(chars, int(line.size()));
    }
    const double dpiX = device.logicalDpiX();
    const double advancePerPoint =
        QFontMetricsF(textFont(100), &device).horizontalAdvance(QLatin1Char('0')) * 72.0 / dpiX / 100.0;
    const TextType type = fitType(device.pageLayout().pageSize(), chars, lines, std::max(advancePerPoint, 0.3));
    if (!device.setPageLayout(QPageLayout(device.pageLayout().pageSize(), type.orientation,
                                          QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter)))
        throw ReportError(QStringLiteral("The paper could not be set up for the text."));

    QPainter painter;
    if (!painter.begin(&device)) throw ReportError(QStringLiteral("The text could not be started on the device."));
    const QFont font = textFont(type.points);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF fm(font, &device);
    const double dpiY = device.logicalDpiY();
    const double lineHeight = std::max(fm.lineSpacing(), type.points * kLineSpacing * dpiY / 72.0);
    const double roomHeight = device.pageLayout().paintRect(QPageLayout::Point).height() * dpiY / 72.0;
    const int linesPerSheet = std::max(1, int(std::floor(roomHeight / lineHeight + 1e-6)));
    int painted = 0;
    auto sheet = [&] {
        if (painted > 0 && !device.newPage()) {
            painter.end();
            throw ReportError(QStringLiteral("A new page could not be started."));
        }
        ++painted;
    };
    for (const Page& p : pages) {
        sheet();
        double y = fm.ascent();
        int onSheet = 0;
        for (const QString& line : p) {
            if (onSheet == linesPerSheet) {
                sheet();
                y = fm.ascent();
                onSheet = 0;
            }
            if (!line.isEmpty()) painter.drawText(QPointF(0, y), line);
            y += lineHeight;
            ++onSheet;
        }
    }
    if (!painter.end()) throw ReportError(QStringLiteral("The text could not be finished on the device."));
    return painted;
}

void printText(const QString& text, const QString& printerName, const QString& docName)
{
    QPrinter printer(QPrinter::HighResolution);
    choosePrinter(printer, printerName);
    printer.setDocName(docName);
    if (!printer.isValid()) throw ReportError(QStringLiteral("The printer could not be opened."));
    paintTextPages(text, printer);
}

void writeTextPdf(const QString& text, const QString& path, const QString& title)
{
    writePrivatePdf(path, title, [&](QPdfWriter& writer) {
        writer.setPageSize(QPageSize(QPageSize::A4));
        paintTextPages(text, writer);
    });
}

void DosPrint(const Report& report, const TextPageSetup& setup, const QString& textPath, const PrintCommand& command)
{
    if (command.program.trimmed().isEmpty())
        throw ReportError(QStringLiteral("No print command is set in the settings."));
    try {
        writeReportText(report, setup, textPath);
    } catch (const TextFileError& e) {
        throw ReportError(e.text());
    }
    runPrintCommand(command, textPath);
}

void runPrintCommand(const PrintCommand& command, const QString& path)
{
    if (command.program.trimmed().isEmpty())
        throw ReportError(QStringLiteral("No print command is set in the settings."));
    const ProgramResult r = OutsideProgram(command.program, command.arguments + QStringList{path})
                                .setTimeoutMs(command.timeoutMs)
                                .run();
    if (!r.succeeded()) {
        QString why = r.error;
        if (why.isEmpty()) why = QStringLiteral("exit code %1").arg(r.exitCode);
        const QString err = QString::fromLocal8Bit(r.err).trimmed();
        if (!err.isEmpty()) why += QStringLiteral(": ") + err;
        throw ReportError(QStringLiteral("The print command %1 failed (%2).").arg(command.program, why));
    }
}

}  // namespace tamvex
