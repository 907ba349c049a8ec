// The brokerage screen's rules on settlement numbers: trade book per firm, slab station code,
// forced delivery and the next settlement number.
#include <gtest/gtest.h>

#include "turnover/brokerage/BrokerageRules.h"

using namespace tamvex::brokerage;

TEST(BrokerageRules, TradeBookByFirmBrokOnCustAndSettlementType)
{
    struct Case {
        const char* company;
        const char* brokOnCust;
        const char* settNo;
        FirmList list;
        const char* table;
    };
    const Case cases[] = {
        {"PELKO SECURITIES", "N", "NZ2024001", FirmList::Click, "TRNMAST_CUST"},
        {"PELKO SECURITIES", "Y", "NZ2024001", FirmList::Click, "TRNMAST"},
        {"PELKO SECURITIES", "N", "NN2024001", FirmList::Click, "TRNMAST"},
        {"NAVKAR SHARES", "N", "NZ2024001", FirmList::LostFocus, "TRNMAST"},
        {"XANDER CAPITAL", "N", "NZ2024001", FirmList::Click, "TRNMAST"},
        {"XANDER CAPITAL", "N", "NZ2024001", FirmList::LostFocus, "TRNMAST_CUST"},
        {"XANTOR LTD", "N", "BZ2024001", FirmList::Click, "TRNMAST_CUST"},
        {"VANDU DEALERS", "N", "NZ2024001", FirmList::LostFocus, "TRNMAST_CUST"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tradeTableFor(c.company, c.brokOnCust, c.settNo, c.list), c.table) << c.company << " " << c.settNo;
}

TEST(BrokerageRules, SlabStationCodeDeliveryTypesAndNextSettlement)
{
    struct Case {
        const char* company;
        const char* settNo;
        const char* code;
    };
    const Case cases[] = {
        {"NAVKAR", "NG2024001", "NN"}, {"NAVKAR", "NE2024001", "NN"}, {"NAVKAR", "BG2024001", "BR"},
        {"NAVKAR", "BC2024001", "BR"}, {"NAVKAR", "NP2024001", "NN"}, {"VANDU", "NP2024001", "NZ"},
        {"XANTOR", "NP2024001", "NZ"}, {"XAN", "NP2024001", "NN"},   {"NAVKAR", "NQ2024001", "NA"},
        {"NAVKAR", "NU2024001", "NW"}, {"NAVKAR", "BU2024001", "BO"}, {"NAVKAR", "NA2024001", "NA"},
        {"NAVKAR", "MN2024001", "MN"},
    };
    for (const Case& c : cases) EXPECT_EQ(slabStationCode(c.company, c.settNo), c.code) << c.company << " " << c.settNo;
    for (const char* s : {"NW1", "NU1", "BO1", "BU1"}) EXPECT_TRUE(forcesDelivery(s)) << s;
    for (const char* s : {"NN1", "NG1", "BR1", ""}) EXPECT_FALSE(forcesDelivery(s)) << s;
    EXPECT_EQ(nextSettlementNumber("BR0123"), "BR124");
    EXPECT_EQ(nextSettlementNumber("BR0999"), "BR1000");
}
