// ord 11 to 18: the securities valued for the date and the collateral items of SUPERVISION.
#include "supervision/trial/TrialComposer.h"

namespace tamvex::trial {

void collateralLines(Composer& c)
{
    auto valued = [&](int ord, const char* label, const char* table) {
        c.add(QStringLiteral("SELECT %1 AS ORD, '%2' AS GR, '#' AS CODE, '#' AS NAME, SUM(S.STOCKVAL) AS BAL FROM %3 S"
                             " WHERE S.WDATE = :ASON")
                  .arg(ord)
                  .arg(QLatin1String(label), c.t(table)));
    };
    if (!c.options().secCodeCc.isEmpty()) valued(11, "SEC-CC", "SEC_CC");
    if (!c.options().secCodeCm.isEmpty()) valued(16, "SEC-CM", "SEC_CM");

    const bool com = c.commodity();
    const std::pair<const char*, const char*> items[] = {
        {"COL-CC", com ? "1, 2" : "1, 2, 10, 11"}, {"COL-CM", "5"}, {"MF-CC", com ? "3, 4" : "3, 4, 12, 13, 14"},
        {"MF-CM", "6"}, {"SEC-CM", "7"}, {"BG", "8"}, {"SEC-CC", "9"}};
    int ord = 12;
    for (const auto& [label, list] : items)
        c.add(QStringLiteral("SELECT %1 AS ORD, '%2' AS GR, '#' AS CODE, '#' AS NAME, SUM(S.AMOUNT) AS BAL FROM %3 S"
                             " WHERE S.WDATE = :ASON AND S.ORD IN (%4)")
                  .arg(ord++)
                  .arg(QLatin1String(label), c.t("SUPERVISION"), QLatin1String(list)));
}

}  // namespace tamvex::trial
