#include "platform/ui/ReportText.h"

#include <cmath>

#include "platform/io/BatchWriter.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportLayout.h"

namespace tamvex {

int TextPageSetup::charsPerLine() const { return std::max(1, int(std::floor(charsPerInch * lineWidthInches + 1e-9))); }

void forEachReportTextLine(const Report& report, const TextPageSetup& setup, const std::function<void(const QString&)>& line)
{
    const int width = setup.charsPerLine();
    const ReportLayout layout(report, report.columnBands ? width : 0);
    const std::vector<ReportPage> pages = layout.paginate(setup.linesPerPage);
    int page = 0;
    for (const ReportPage& p : pages)
        for (int band = 0; band < layout.bandCount(); ++band) {
            bool first = page > 0;  // the page's first line starts with a form feed
            ++page;
            auto put = [&](const QString& text) {
                if (first) {
                    first = false;
                    line(QLatin1Char('\f') + text.left(width));
                } else {
                    line(text.left(width));
                }
            };
            for (const ReportLine& l : layout.pageHeader(page, width, band)) put(l.text);
            for (int i = p.first; i < p.end; ++i) put(layout.body(band)[size_t(i)].text);
        }
}

BatchText batchReportText(const Report& report, const TextPageSetup& setup)
{
    Windows1252Lines lines;
    bool encoded = true;
    forEachReportTextLine(report, setup, [&](const QString& line) { encoded = encoded && lines.add(line); });
    if (encoded) return {lines.take(), {}, true};
    return {{}, reportText(report, setup), false};
}

QString reportText(const Report& report, const TextPageSetup& setup)
{
    QString out;
    forEachReportTextLine(report, setup, [&](const QString& line) {
        out += line;
        out += QLatin1Char('\n');
    });
    return out;
}

void writeReportText(const Report& report, const TextPageSetup& setup, const QString& path)
{
    const QString text = reportText(report, setup);
    TextFile file(path, Encoding::Windows1252, LineEnd::CrLf);
    file.write(text);
    file.commit();
}

}  // namespace tamvex
