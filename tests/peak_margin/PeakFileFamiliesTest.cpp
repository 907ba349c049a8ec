// The margin file families: which family, segment, level, fields, snapshot and name date each
// name gives under each profile, and the names that fit none.
#include <gtest/gtest.h>

#include "peak_margin/peak_import/PeakFileFamilies.h"

using namespace tamvex::peak;

namespace {

// family|segment|type|code field|member (field or name)|amount field(s)|snapshot|name date|flags
QString shown(const std::optional<FileFamily>& f)
{
    if (!f) return QStringLiteral("none");
    QString amount = QString::number(f->amountField);
    if (f->amountField2 >= 0) amount += QStringLiteral("+%1").arg(f->amountField2);
    const QString tm = f->tmField >= 0 ? QStringLiteral("f%1").arg(f->tmField) : f->tmCode;
    QString flags;
    if (f->dropFirst) flags += QLatin1Char('H');
    if (f->lineDate) flags += QLatin1Char('L');
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
        .arg(f->family)
        .arg(f->segment, f->fileType, QString::number(f->codeField), tm, amount, f->fileNo, f->nameDate, flags);
}

}  // namespace

TEST(PeakFileFamilies, NamesGiveTheirFamilyUnderEachProfile)
{
    const FamilyCodes cap{QStringLiteral("5555"), false};
    const FamilyCodes newPeak{QStringLiteral("5555"), true};
    const struct {
        const char* name;
        Profile profile;
        FamilyCodes codes;
        const char* expected;
    } cases[] = {
        {"X_MG12_12345_15062024_S01.csv", Profile::PeakCap, cap, "1|NSE-SX|CM|-1|f1|6|01|15062024|"},
        {"X_MG13_CM12345_15062024_S02.csv", Profile::PeakCap, cap, "1|NSE-SX|TM|1|12345|6|02|15062024|"},
        {"X_MG18_12345_15062024_S03.csv", Profile::LatestMargin, cap, "1|CD|CM|-1|f1|6|03|15062024|"},
        {"X_MG02_12345_15062024_S01.csv", Profile::PeakCap, cap, "none"},  // the prefix without a kind
        {"X_MG12_12345_15062024_S01.csv", Profile::PeakCom, cap, "none"},
        {"MCX_PeakMargin5555_15062024_04.csv", Profile::PeakCap, cap, "2|MCXCO|CM|-1|f3|7|04||"},
        {"MCX_PeakMargin5555_15062024_04.csv", Profile::PeakCom, cap, "2|MCX|CM|-1|f3|7|04||L"},
        {"MCX_PeakMargin6666_15062024_04.csv", Profile::PeakCap, cap, "3|MCXCO|TM|4|f3|8|04||"},
        {"MCX_Client_15062024_01.csv", Profile::PeakCom, cap, "3|MCX|TM|4|f3|8|01||L"},
        {"BCXIntraday_MGCM_1234_01.csv", Profile::PeakCap, cap, "4|BCOM|CM|-1|f1|6|01||"},
        {"BCXIntraday_MGTM_1234_01.csv", Profile::PeakCap, cap, "5|BCOM|TM|1|1234|6|01||"},
        {"BCXIntraday_MGTM_1234_01.csv", Profile::PeakCom, cap, "none"},
        {"BFX_Intraday_MGTM_4321_02.csv", Profile::LatestMargin, cap, "6|CD|TM|1|4321|8|02||"},
        {"BFX_Intraday_MGTM_4321_02.csv", Profile::PeakCap, cap, "none"},
        {"Margin_ICEX_15062024_01.csv", Profile::PeakCom, cap, "7|ICEX|CM|-1|f3|7|01||H"},
        {"NCCL_CM_15062024_01.csv", Profile::PeakCap, cap, "8|NCDEX|CM|-1|f1|4+5|01||H"},
        {"NCCL_MARGIN_TM__77777_01.csv", Profile::PeakCap, cap, "9|NCDEX|TM|1|77777|4+5|01||H"},
        {"O_MG13_CM12345_15062024_S01.csv", Profile::PeakCap, cap, "10|NCOM|TM|1|12345|7|01|15062024|"},
        {"C_MG12_12345_15062024_S01.csv", Profile::LatestMargin, cap, "11|CM|CM|-1|f1|7|01|15062024|"},
        {"C_MG13_CM12345_15062024.csv", Profile::PeakCap, cap, "11|NSE|TM|1|12345|7|24|345_1506|"},
        {"C_MG13_CM12345_15062024.csv", Profile::PeakCap, newPeak, "11|NSE|TM|1|12345|8|06|15062024|"},
        {"C_MG02_12345_15062024.csv", Profile::PeakCap, cap, "none"},
        {"F_MG18_12345_15062024_S05.csv", Profile::PeakCap, cap, "12|NFO|CM|-1|f1|7|05|15062024|"},
        {"EQ_MG13_X12345_01.csv", Profile::LatestMargin, cap, "13|CM|TM|1|12345|9|01||"},
        {"FO_MG13_X12345_01.csv", Profile::LatestMargin, cap, "14|FO|TM|1|12345|9|01||"},
        {"EQ_MG13_12345_01.csv", Profile::PeakCap, cap, "none"},
        {"readme.txt", Profile::PeakCap, cap, "none"},
        {"c_mg12_12345_15062024_S01.csv", Profile::LatestMargin, cap, "none"},  // names are case-sensitive
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(fileFamily(QString::fromLatin1(c.name), c.profile, c.codes)), QLatin1String(c.expected)) << c.name;

    // Without a member code no name is the member file: it reads as a client file.
    EXPECT_EQ(shown(fileFamily(QStringLiteral("MCX_PeakMargin5555_01.csv"), Profile::PeakCap, {})),
              "3|MCXCO|TM|4|f3|8|01||");
}
