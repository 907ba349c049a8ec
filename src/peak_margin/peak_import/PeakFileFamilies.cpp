#include "peak_margin/peak_import/PeakFileFamilies.h"

namespace tamvex::peak {

namespace {

// Characters a to b of a name, counted from 1.
QString chars(const QString& name, int a, int b) { return name.mid(a - 1, b - a + 1); }

// The segment each profile writes; an empty text: the profile does not read the family.
struct Segments {
    const char* cap;
    const char* com;
    const char* latest;
};

const char* segmentOf(const Segments& s, Profile p)
{
    switch (p) {
    case Profile::PeakCap: return s.cap;
    case Profile::PeakCom: return s.com;
    case Profile::LatestMargin: return s.latest;
    }
    return "";
}

// The NSE families (currency, commodity, cash, F&O): "<P>_MG12"/"<P>_MG18" are member-level,
// "<P>_MG13" client-level with the member code at characters 10-14 of the name.
bool nseKind(const QString& name, QChar prefix, FileFamily& f)
{
    const QString head = name.left(6);
    const QString p = QString(prefix) + QStringLiteral("_MG");
    if (head == p + QStringLiteral("12") || head == p + QStringLiteral("18")) {
        f.fileType = QStringLiteral("CM");
        f.tmField = 1;
        return true;
    }
    if (head == p + QStringLiteral("13")) {
        f.fileType = QStringLiteral("TM");
        f.codeField = 1;
        f.tmCode = chars(name, 10, 14);
        return true;
    }
    return false;
}

}  // namespace

QString snapshotNumber(const QString& name) { return name.right(6).left(2); }

std::optional<FileFamily> fileFamily(const QString& name, Profile profile, const FamilyCodes& codes)
{
    FileFamily f;
    f.fileNo = snapshotNumber(name);
    const bool com = profile == Profile::PeakCom;
    auto take = [&](int family, const Segments& segments) {
        const char* segment = segmentOf(segments, profile);
        if (!*segment) return false;
        f.family = family;
        f.segment = QString::fromLatin1(segment);
        return true;
    };
    auto nse = [&](int family, QChar prefix, const Segments& segments, int amount) -> std::optional<FileFamily> {
        if (!take(family, segments)) return std::nullopt;
        f.amountField = amount;
        f.nameDate = name.right(16).left(8);
        if (family == 11 && codes.newPeak && profile == Profile::PeakCap && name.size() == 27) {
            f.fileNo = QStringLiteral("06");
            f.nameDate = name.right(12).left(8);
            f.amountField = 8;
        }
        if (!nseKind(name, prefix, f)) return std::nullopt;
        return f;
    };
    auto member = [&](int tmField, int amount) {
        f.fileType = QStringLiteral("CM");
        f.tmField = tmField;
        f.amountField = amount;
        return f;
    };
    auto client = [&](int codeField, int amount) {
        f.fileType = QStringLiteral("TM");
        f.codeField = codeField;
        f.amountField = amount;
    };

    if (!com && name.startsWith(QLatin1Char('X')))
        return nse(1, QLatin1Char('X'), {"NSE-SX", "", "CD"}, 6);
    if (!codes.mcxMember.isEmpty() && name.startsWith(QStringLiteral("MCX_PeakMargin") + codes.mcxMember)) {
        take(2, {"MCXCO", "MCX", "MCX"});
        f.lineDate = com;
        return member(3, 7);
    }
    if (name.startsWith(QLatin1String("MCX"))) {
        take(3, {"MCXCO", "MCX", "MCX"});
        f.lineDate = com;
        f.tmField = 3;
        client(4, 8);
        return f;
    }
    if (!com && name.startsWith(QLatin1String("BCXIntraday_MGCM"))) {
        take(4, {"BCOM", "", "BCOM"});
        return member(1, 6);
    }
    if (!com && name.startsWith(QLatin1String("BCXIntraday_MGTM"))) {
        take(5, {"BCOM", "", "BCOM"});
        f.tmCode = chars(name, 18, 21);
        client(1, 6);
        return f;
    }
    if (name.startsWith(QLatin1String("BFX_Intraday_MGTM"))) {
        if (!take(6, {"", "", "CD"})) return std::nullopt;
        f.tmCode = chars(name, 19, 22);
        client(1, 8);
        return f;
    }
    if (name.startsWith(QLatin1String("Margin"))) {
        take(7, {"ICEX", "ICEX", "ICEX"});
        f.dropFirst = true;
        return member(3, 7);
    }
    if (name.startsWith(QLatin1String("NCCL_CM"))) {
        take(8, {"NCDEX", "NCDEX", "NCDEX"});
        f.dropFirst = true;
        member(1, 4);
        f.amountField2 = 5;
        return f;
    }
    if (name.startsWith(QLatin1String("NCCL_M"))) {
        take(9, {"NCDEX", "NCDEX", "NCDEX"});
        f.dropFirst = true;
        f.tmCode = chars(name, 17, 21);
        client(1, 4);
        f.amountField2 = 5;
        return f;
    }
    if (com) return std::nullopt;
    if (name.startsWith(QLatin1String("O_"))) return nse(10, QLatin1Char('O'), {"NCOM", "", "NCOM"}, 7);
    if (name.startsWith(QLatin1String("C_"))) return nse(11, QLatin1Char('C'), {"NSE", "", "CM"}, 7);
    if (name.startsWith(QLatin1String("F_"))) return nse(12, QLatin1Char('F'), {"NFO", "", "FO"}, 7);
    if (name.startsWith(QLatin1String("EQ")) && take(13, {"", "", "CM"})) {
        f.tmCode = chars(name, 10, 14);
        client(1, 9);
        return f;
    }
    if (name.startsWith(QLatin1String("FO")) && take(14, {"", "", "FO"})) {
        f.tmCode = chars(name, 10, 14);
        client(1, 9);
        return f;
    }
    return std::nullopt;
}

}  // namespace tamvex::peak
