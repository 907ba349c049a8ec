#include "platform/ui/ReportText.h"

#include <cmath>

#include "platform/io/TextFile.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportLayout.h"

namespace tamvex {

int TextPageSetup::charsPerLine() const { return std::max(1, int(std::floor(charsPerInch * lineWidthInches + 1e-9))); }

QString reportText(const Report& report, const TextPageSetup& setup)
{
    const int width = setup.charsPerLine();
    const ReportLayout layout(report, report.columnBands ? width : 0);
    const std::vector<ReportPage> pages = layout.paginate(setup.linesPerPage);
    QString out;
    int page = 0;
    for (const ReportPage& p : pages)
        for (int band = 0; band < layout.bandCount(); ++band) {
            if (page > 0) out += QLatin1Char('\f');
            ++page;
            for (const ReportLine& line : layout.pageHeader(page, width, band)) {
                out += line.text.left(width);
                out += QLatin1Char('\n');
            }
            for (int i = p.first; i < p.end; ++i) {
                out += layout.body(band)[size_t(i)].text.left(width);
                out += QLatin1Char('\n');
            }
        }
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
