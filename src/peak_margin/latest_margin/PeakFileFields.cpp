#include "peak_margin/latest_margin/PeakFileFields.h"

#include <QRegularExpression>

namespace tamvex::peak {

void refuseLongerLine(const kit::FieldLine& line, int count)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?[0-9][0-9.]*\\s*$"));
    for (int n = count + 1; n <= line.count(); ++n)
        if (number.match(line.raw(n)).hasMatch())
            line.refuse(QStringLiteral("the line has %1 fields where its layout has %2 (a number written \"1,234.50\"?)")
                            .arg(line.count())
                            .arg(count));
}

}  // namespace tamvex::peak
