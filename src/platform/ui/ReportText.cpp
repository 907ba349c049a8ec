#include "platform/ui/ReportText.h"

#include <cmath>

#include "platform/io/TextFile.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportLayout.h"

namespace tamvex {

int TextPageSetup::charsPerLine() const { return std::max(1, int(std::floor(charsPerInch * lineWidthInches + 1e-9))); }

QString reportText(const Report& report, const TextPageSetup& setup)
{
    const ReportLayout layout(report);
    const int width = setup.charsPerLine();
    const std::vector<ReportPage> pages = layout.paginate(setup.linesPerPage);
    QString out;
    for (size_t p = 0; p < pages.size(); ++p) {
        if (p > 0) out += QLatin1Char('\f');
        for (const ReportLine& line : layout.pageHeader(int(p) + 1, width)) {
            out += line.text.left(width);
            out += QLatin1Char('\n');
        }
        for (int i = pages[p].first; i < pages[p].end; ++i) {
            out += layout.body()[size_t(i)].text.left(width);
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
