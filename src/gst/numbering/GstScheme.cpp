#include "gst/numbering/GstNumberingOptions.h"

namespace tamvex::gst {

void SCHEME(GstScheme& scheme, GstPostingType type, const QString& comboText)
{
    using B = GstScheme::Bills;
    if (type == GstPostingType::Other) {
        if (comboText == QLatin1String("OTH"))
            scheme = {B::Oth, QStringLiteral("OTH")};
        else
            scheme = {B::OthPrefix, comboText};
        return;
    }
    if (type != GstPostingType::Separate) return;
    if (comboText == QLatin1String("DEMAT"))
        scheme = {B::Demat, QStringLiteral("DC")};
    else if (comboText == QLatin1String("PENALTY(FO)"))
        scheme = {B::PenaltyFo, QStringLiteral("PNL")};
    else if (comboText == QLatin1String("PENALTY(CURR)") || comboText == QLatin1String("PENALTY(COM)"))
        scheme = {B::PenaltyExch, QStringLiteral("PND")};
}

}  // namespace tamvex::gst
