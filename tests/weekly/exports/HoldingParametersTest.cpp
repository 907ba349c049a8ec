// The holding parameters row and the active-client table.
#include "ExportFixture.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "weekly/exports/ActiveClients.h"
#include "weekly/exports/HoldingParameters.h"

namespace tamvex::test {
namespace {

using exports::HoldingParameters;

class HoldingParameterRow : public ExportTest {};

TEST_P(HoldingParameterRow, SaveReplacesTheRowAndLoadReadsItBack)
{
    EXPECT_FALSE(exports::loadHoldingParameters(s()));

    // Every box empty: text columns NULL, flags "0".
    exports::saveHoldingParameters(s(), HoldingParameters{});
    auto row = db().first("SELECT * FROM SYSADM.HOLD_PARA");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isNull("PRO_CODE"));
    EXPECT_TRUE(row->isNull("NSECM"));
    EXPECT_EQ(row->text("IGN_NEGHOLD"), "0");
    EXPECT_EQ(*exports::loadHoldingParameters(s()), HoldingParameters{});

    HoldingParameters p;
    p.proCode = QString(150, QLatin1Char('P'));
    p.bBene = "1208160000001111";
    p.nCpool = "1208160000009999";
    p.epi = "EPI01";
    p.ignNegHold = true;
    p.holdingMst = true;
    EXPECT_EQ(exports::holdingParametersTooLong(p), std::nullopt);
    exports::saveHoldingParameters(s(), p);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.HOLD_PARA").toLongLong(), 1);
    EXPECT_EQ(db().scalar("SELECT IGN_NEGHOLD FROM SYSADM.HOLD_PARA").toString(), "1");
    EXPECT_EQ(*exports::loadHoldingParameters(s()), p);

    p.ignNegHold = false;
    exports::saveHoldingParameters(s(), p);
    EXPECT_EQ(db().scalar("SELECT IGN_NEGHOLD FROM SYSADM.HOLD_PARA").toString(), "0");
}

TEST_P(HoldingParameterRow, TooLongValuesAreNamedByTheirBox)
{
    HoldingParameters p;
    p.proCode = QString(151, QLatin1Char('P'));
    EXPECT_EQ(exports::holdingParametersTooLong(p), QString("Pro Code takes at most 150 characters"));
    p.proCode.clear();
    p.clientId = QString(51, QLatin1Char('1'));
    EXPECT_EQ(exports::holdingParametersTooLong(p), QString("ClientID takes at most 50 characters"));
    p.clientId.clear();
    p.memPanNo = QString(21, QLatin1Char('A'));
    EXPECT_EQ(exports::holdingParametersTooLong(p), QString("Mem PAN.No takes at most 20 characters"));

    // A save the database refuses keeps the earlier row (PostgreSQL enforces the width).
    HoldingParameters saved;
    saved.pro = "PRO01";
    exports::saveHoldingParameters(s(), saved);
    if (engine() == Engine::Postgres) {
        EXPECT_THROW(exports::saveHoldingParameters(s(), p), DbError);
        EXPECT_EQ(*exports::loadHoldingParameters(s()), saved);
    }
}

TEST_P(HoldingParameterRow, ActiveClientsOfTheLastTwelveMonths)
{
    const QDate date = day(2024, 3, 15);
    EXPECT_EQ(exports::yearAgo(date), day(2023, 3, 15));
    EXPECT_EQ(exports::yearAgo(day(2024, 2, 29)), day(2023, 2, 28));
    add("PARTYTRN", {{"PARTY_CD", "EDGE"}, {"WDATE", day(2023, 3, 15)}});
    add("PARTYTRN", {{"PARTY_CD", "OLD"}, {"WDATE", day(2023, 3, 14)}});
    add("PARTYTRN", {{"PARTY_CD", "BOTH"}, {"WDATE", day(2024, 1, 2)}});
    add("PARTYTRN", {{"PARTY_CD", "LATER"}, {"WDATE", day(2024, 3, 16)}});
    add("DEMATLGR", {{"CLIENTCD", "BOTH"}, {"TRXTYPE", "C"}, {"DDATE", day(2024, 2, 2)}});
    add("DEMATLGR", {{"CLIENTCD", "DEMAT"}, {"TRXTYPE", "C"}, {"DDATE", day(2024, 3, 15)}});
    add("DEMATLGR", {{"CLIENTCD", "HOLDING"}, {"TRXTYPE", "B"}, {"DDATE", day(2024, 3, 1)}});
    auto codes = [&] {
        QStringList out;
        for (const Row& r : s().db().rows("SELECT CODE FROM MAXTRDATE ORDER BY CODE")) out << r.text(0);
        return out;
    };
    exports::MAXTRDATE(s(), exports::yearAgo(date), date);
    EXPECT_EQ(codes(), (QStringList{"BOTH", "DEMAT", "EDGE"}));
    // No year-ago date (the box was never left): no client.
    exports::MAXTRDATE(s(), QDate(), date);
    EXPECT_TRUE(codes().isEmpty());
    // The table is the building connection's own.
    EXPECT_FALSE(Catalog(db()).tableExists("SYSADM", "MAXTRDATE"));
}

TAMVEX_ON_ENGINES(HoldingParameterRow);

}  // namespace
}  // namespace tamvex::test
