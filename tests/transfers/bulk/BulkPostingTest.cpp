// Save of the bulk transfer screen: the rows of each mode, the checks of the boxes, and the
// re-check of the holding inside the transaction.
#include <gtest/gtest.h>

#include "transfers/bulk/BulkFixture.h"
#include "transfers/bulk/BulkPosting.h"

using namespace tamvex;
using namespace tamvex::transfers::bulk;

namespace bulk_posting_tests {

using BulkPosting = test::BulkTransferTest;

PostOptions transfer()
{
    PostOptions o;
    o.settNo = "OFBTOB";
    o.trfDate = test::kBulkDay;
    o.from = test::ben1();
    o.to = test::ben2();
    return o;
}

const QString kColumns = "CLIENTCD, CLIENTTO, TRXTYPE, DEBIT, CREDIT, CLIENTDP, ACNO, DPCODE, SCROLLNO, SETTNO, BATCHNO, TRX_FLAG";

TEST_P(BulkPosting, EachModeWritesItsPair)
{
    struct Case {
        const char* name;
        std::function<void(PostOptions&)> set;
        QStringList rows;    // DEMATLGR
        QStringList foRows;  // DEMATLGR_FO
    };
    const Case cases[] = {
        {"between firm accounts", [](PostOptions&) {},
         {"BEN1|C1|B|0|30|12010900|00011111|10000002|OFF-B|OFBTOB||", "BEN2|C1|B|30|0|IN300001|10000002|00011111|OFF-B|OFBTOB||"},
         {}},
        {"batch, BSE, MTF flag",
         [](PostOptions& o) {
             o.batch = true;
             o.exchange = "nse";
             o.mtfTransfer = true;
         },
         {"BEN1|C1|B|0|30|12010900|00011111|10000002|OFF|OFBTOB|88888|MTF", "BEN2|C1|B|30|0|IN300001|10000002|00011111|OFF|OFBTOB|88888|MTF"},
         {}},
        {"to the client's MTF account",
         [](PostOptions& o) {
             o.mtfToClient = true;
             o.mtfClient = "M1";
         },
         {"BEN1|C1|B|0|30|12010900|00011111|10000002|OFF-B|OFBTOB||", "BEN2|M1|B|30|0|IN300001|10000002|00011111|OFF-B|OFBTOB||"},
         {}},
        {"into the F&O ledger",
         [](PostOptions& o) {
             o.fo = true;
             o.foExchange = "NFO";
         },
         {"BEN1|C1|B|0|30|12010900|00011111|10000002|OFF-B|OFBTOB||"},
         {"BEN2|C1|B|30|0|IN300001|10000002|10000002|OFF-B|OFBTOB||"}},
        {"out to the client",
         [](PostOptions& o) {
             o.benToClient = true;
             o.refNo = "R1";
             o.batch = true;
         },
         {"BEN1|C1|B|0|30|IN300001|10000002|00011111|R1|||", "C1|C1|C|30|0|12010900|00011111|11111111|R1|||"},
         {}},
    };
    for (const Case& c : cases) {
        db().exec("DELETE FROM SYSADM.DEMATLGR WHERE MKTTO = 'CC'");
        db().exec("DELETE FROM SYSADM.DEMATLGR_FO");
        PostOptions o = transfer();
        c.set(o);
        ASSERT_TRUE(checkPostOptions(o).ok()) << c.name;
        const PostResult r = postBulkTransfer(s(), o, {{"C1", "S1", "INE001", 80, 30}});
        EXPECT_EQ(r.pairs, 1) << c.name;
        EXPECT_EQ(ledger(kColumns, "MKTTO = 'CC'"), c.rows) << c.name;
        EXPECT_EQ(ledger(kColumns, "1 = 1", "DEMATLGR_FO"), c.foRows) << c.name;
        EXPECT_EQ(count("SELECT COUNT(DISTINCT CONTROLNO) FROM (SELECT CONTROLNO FROM SYSADM.DEMATLGR WHERE MKTTO = 'CC'"
                        " UNION ALL SELECT CONTROLNO FROM SYSADM.DEMATLGR_FO) X"),
                  1)
            << c.name;
        if (!c.foRows.isEmpty()) {
            EXPECT_EQ(ledger("EXCHANGE, MKTTO, DDATE, SCROLLDATE, ISINCODE", "1 = 1", "DEMATLGR_FO"),
                      QStringList({"NFO|CC|2024-06-14|2024-06-14|INE001"}));
        }
    }
}

TEST_P(BulkPosting, PassesOverRowsOutsideTheBalanceAndGivesEachRowItsNumber)
{
    const PostResult r = postBulkTransfer(s(), transfer(),
                                          {{"C1", "S1", "INE001", 80, 80},
                                           {"C2", "S2", "INE002", -5, -5},
                                           {"C3", "S1", "INE001", 30, 31},
                                           {"C3", "S1", "INE001", 30, 0},
                                           {"C3", "S1", "INE001", 30, 12.5}});
    EXPECT_TRUE(r.short_.isEmpty());
    EXPECT_EQ(r.pairs, 2);
    EXPECT_EQ(ledger("CLIENTTO, DEBIT, CREDIT", "MKTTO = 'CC' AND CLIENTCD = 'BEN2'"), QStringList({"C1|80|0", "C3|12.5|0"}));
    EXPECT_EQ(count("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.DEMATLGR WHERE MKTTO = 'CC'"), 2);
    // Nothing to post still succeeds and writes nothing.
    EXPECT_EQ(postBulkTransfer(s(), transfer(), {}).pairs, 0);
}

TEST_P(BulkPosting, RefusesWhatTheAccountNoLongerHolds)
{
    // Another workstation moved 60 of C1's 80 after this one's Show.
    postBulkTransfer(s(), transfer(), {{"C1", "S1", "INE001", 80, 60}});
    const PostResult r = postBulkTransfer(s(), transfer(), {{"C3", "S1", "INE001", 30, 30}, {"C1", "S1", "INE001", 80, 80}});
    EXPECT_EQ(r.pairs, 0);
    EXPECT_EQ(r.short_, QStringList({"C1 S1: holds 20, asked 80"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.DEMATLGR WHERE MKTTO = 'CC'"), 2);
}

TEST_P(BulkPosting, ChecksTheBoxesInOrder)
{
    struct Case {
        std::function<void(PostOptions&)> set;
        const char* message;
        const char* focus;
    };
    const Case cases[] = {
        {[](PostOptions& o) {
             o.settNo = " ";
             o.from = {};
         },
         "Sett No is mandatory.", "Text1"},
        {[](PostOptions& o) {
             o.from = {};
             o.trfDate = {};
         },
         "Client Code is mandatory.\nChoose the From Ben account.", ""},
        {[](PostOptions& o) { o.trfDate = {}; }, "Date is mandatory.", "txtTrfdate"},
        {[](PostOptions& o) { o.benToClient = true; }, "Reference No Is Required.", "Text9"},
        {[](PostOptions& o) { o.to = {}; }, "Benfcode From Code is mandatory.\nChoose the To Ben account.", "Text7"},
        {[](PostOptions& o) {
             o.benToClient = true;
             o.refNo = "R1";
             o.to = {};
         },
         "Benfcode From Code is mandatory.\nChoose the To Ben account.", "Text7"},
        {[](PostOptions& o) { o.mtfToClient = true; }, "MTF TO CLNT Code is Required.", ""},
        {[](PostOptions& o) { o.settNo = "OFBTOB-TOO-LONG-1"; }, "Sett No must be at most 15 characters.", "Text1"},
    };
    for (const Case& c : cases) {
        PostOptions o = transfer();
        c.set(o);
        const PostCheck check = checkPostOptions(o);
        EXPECT_EQ(check.message, c.message);
        EXPECT_EQ(check.focus, c.focus) << c.message;
    }
}

TAMVEX_ON_ENGINES(BulkPosting);

}  // namespace bulk_posting_tests
