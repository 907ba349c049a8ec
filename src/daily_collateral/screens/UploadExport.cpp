#include "daily_collateral/screens/UploadExport.h"

namespace tamvex::daily {

QString uploadFileName(const UploadNameInputs& in)
{
    QString digits = in.toDate;
    digits.remove(QLatin1Char('-'));
    if (in.screen == ReportScreen::Daily65 && in.variableNetworth)
        return QStringLiteral("VARIABLE_NETWORTH_%1.csv").arg(digits);
    if (in.screen != ReportScreen::ReportNew && in.ilvar) return QStringLiteral("%1_%2_01.csv").arg(in.tmPan, digits);
    if (in.screen != ReportScreen::ReportNew && !in.segments.isEmpty())
        return QStringLiteral("%1_%2_Collat_Details_%3_01.csv").arg(in.segments, in.tmPan, digits);
    return QStringLiteral("%1_Collat_Details_%2_01.csv").arg(in.tmPan, digits);
}

}  // namespace tamvex::daily
