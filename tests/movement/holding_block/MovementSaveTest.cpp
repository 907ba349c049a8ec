// "Save": the moves, the detail and summary log rows in one transaction, and the POA ids
// stamped from the depositories' POA records.
#include "MovementFixture.h"
#include "core/schema/OwnTable.h"
#include "movement/holding_block/MovementSave.h"
#include "platform/db/Ddl.h"

namespace tamvex::test::movementtest {

using namespace movement;

class MovementSaveTest : public MovementTest {
protected:
    static MovementRow row(const QString& client, const QString& scripCd, double qty, double rate, double haircut,
                           double shortfall, const QString& acNo = "00000001")
    {
        MovementRow r;
        r.client = client;
        r.scrip = scripCd;
        r.scripName = "SCRIP " + scripCd;
        r.dpId = "12081600";
        r.clientId = acNo;
        r.isin = "INE" + scripCd;
        r.trfQty = qty;
        r.fullValue = qty * rate;
        r.countedValue = qty * rate * haircut / 100;
        r.shortfall = shortfall;
        return r;
    }
    SaveOptions options(bool poa = false)
    {
        SaveOptions o;
        o.holdingDate = kHolding;
        o.execDate = QDate(2024, 6, 15);
        o.exchange = "NSE";
        o.target = {"IN300999", "10002000", "PLG-NSE"};
        o.poaInclude = poa;
        return o;
    }
    std::vector<QStringList> moves()
    {
        return rowsOf("SELECT SCROLLNO, DDATE, CLIENTCD, DPCODE, CLIENTTO, CLIENTDP, ACNO, SCRIPCD, ISINCODE, DEBIT,"
                               " CREDIT, SCROLLDATE, TRXTYPE, MKTTO, POAID FROM SYSADM.DEMATLGR_POA ORDER BY CONTROLNO");
    }
};

TEST_P(MovementSaveTest, MovesDetailsAndOneSummaryPerClient)
{
    const std::vector<MovementRow> rows{row("C1", "A", 84, 100.125, 60, 10000), row("C1", "B", 50, 200, 80, 10000),
                                        row("C2", "A", 0, 100, 60, 500), row("C3", "A", 3, 100, 50, 500.5)};
    const SaveResult r = saveFoMarginMoves(s(), options(), rows);
    EXPECT_EQ(r.moves, 3);
    EXPECT_EQ(r.details, 3);
    EXPECT_EQ(r.summaries, 2);
    EXPECT_EQ(moves(), (std::vector<QStringList>{
                           {"MGNTRF", "2024-06-14", "PLG-NSE", "10002000", "C1", "12081600", "00000001", "A", "INEA", "84", "0",
                            "2024-06-15", "B", "PO", ""},
                           {"MGNTRF", "2024-06-14", "PLG-NSE", "10002000", "C1", "12081600", "00000001", "B", "INEB", "50", "0",
                            "2024-06-15", "B", "PO", ""},
                           {"MGNTRF", "2024-06-14", "PLG-NSE", "10002000", "C3", "12081600", "00000001", "A", "INEA", "3", "0",
                            "2024-06-15", "B", "PO", ""}}));
    const auto controls = rowsOf("SELECT CONTROLNO FROM SYSADM.DEMATLGR_POA ORDER BY CONTROLNO");
    EXPECT_EQ(controls[1][0].toLongLong(), controls[0][0].toLongLong() + 1);
    // 84 x 100.125 x 60 % = 5046.30; 84 x 100.125 = 8410.50.
    EXPECT_EQ(rowsOf("SELECT CODE, SCRIP, EXCHANGE, TYPE, QTY, RATE, STOCKVALUE, SECURITY_MOVE, SHORTAGE, SCRIPNAME, ISIN"
                              " FROM SYSADM.RMS_STATUS_DETAIL ORDER BY CODE, SCRIP"),
              (std::vector<QStringList>{
                  {"C1", "A", "NSE", "FO Margin Movement", "84", "100.125", "8410.5", "5046.3", "10000", "SCRIP A", "INEA"},
                  {"C1", "B", "NSE", "FO Margin Movement", "50", "200", "10000", "8000", "10000", "SCRIP B", "INEB"},
                  {"C3", "A", "NSE", "FO Margin Movement", "3", "100", "300", "150", "500.5", "SCRIP A", "INEA"}}));
    EXPECT_EQ(rowsOf("SELECT WDATE, CODE, EXCHANGE, TYPE, SECURITY_MOVE, STOCKVALUE, SHORTAGE, NET_SHORT"
                              " FROM SYSADM.RMS_STATUS ORDER BY CODE"),
              (std::vector<QStringList>{{"2024-06-14", "C1", "NSE", "FO Margin Movement", "13046.3", "18410.5", "10000", "-3046.3"},
                                        {"2024-06-14", "C3", "NSE", "FO Margin Movement", "150", "300", "500.5", "350.5"}}));
}

TEST_P(MovementSaveTest, NothingToMoveWritesNothingAndAFailureLeavesNoHalfSave)
{
    EXPECT_EQ(saveFoMarginMoves(s(), options(), {row("C1", "A", 0, 10, 50, 100)}).moves, 0);
    ensureMovementTable(s());
    db().exec("DROP TABLE SYSADM.RMS_STATUS");
    EXPECT_THROW(saveFoMarginMoves(s(), options(), {row("C1", "A", 5, 10, 50, 100)}), DbError);
    EXPECT_TRUE(moves().empty());
    EXPECT_TRUE(rowsOf("SELECT CODE FROM SYSADM.RMS_STATUS_DETAIL").empty());
}

TEST_P(MovementSaveTest, PoaIdsFromTheCdslThenTheNsdlRecords)
{
    // Without the depositories' databases nothing is stamped, and the save goes through.
    const SaveResult none = saveFoMarginMoves(s(), options(true), {row("C1", "A", 5, 10, 50, 100)});
    EXPECT_EQ(none.unreachable, QStringList({"OLDCDSL", "OLDNSDL"}));
    EXPECT_EQ(moves().at(0).at(14), "");

    db().ensureOwner("OLDCDSL");
    db().ensureOwner("OLDNSDL");
    ddl::createTable(db(), "OLDCDSL", "VW_CLIENT_POA_TELVAN", "CLIENT_CODE VARCHAR2(16), MASTER_POA VARCHAR2(20)");
    ddl::createTable(db(), "OLDNSDL", "VW_CLIENT_POA_TELVAN", "BENEF_ACCNO VARCHAR2(20), POA_ID NUMBER(12)");
    insert("OLDCDSL.VW_CLIENT_POA_TELVAN", {{"CLIENT_CODE", "1208160000000001"}, {"MASTER_POA", "2201000000012345"}});
    insert("OLDCDSL.VW_CLIENT_POA_TELVAN", {{"CLIENT_CODE", "1208160000000002"}, {"MASTER_POA", "2201000000099999"}});
    insert("OLDNSDL.VW_CLIENT_POA_TELVAN", {{"BENEF_ACCNO", " 10000001 "}, {"POA_ID", qint64(1234)}});
    insert("OLDNSDL.VW_CLIENT_POA_TELVAN", {{"BENEF_ACCNO", "10000002"}, {"POA_ID", qint64(123456789)}});
    insert("OLDNSDL.VW_CLIENT_POA_TELVAN", {{"BENEF_ACCNO", "00000001"}, {"POA_ID", qint64(7)}});
    // A move of another kind and one of another day keep no POA id.
    insert("SYSADM.DEMATLGR_POA", {{"DDATE", kHolding}, {"MKTTO", "BN"}, {"CLIENTDP", "12081600"}, {"ACNO", "00000001"}, {"CONTROLNO", -2}});
    insert("SYSADM.DEMATLGR_POA", {{"DDATE", kReport}, {"MKTTO", "PO"}, {"CLIENTDP", "12081600"}, {"ACNO", "00000001"}, {"CONTROLNO", -1}});
    const SaveResult r = saveFoMarginMoves(
        s(), options(true), {row("C2", "A", 5, 10, 50, 100, "10000001"), row("C3", "A", 5, 10, 50, 100, "10000002"),
                             row("C4", "A", 5, 10, 50, 100, "10000003")});
    EXPECT_TRUE(r.unreachable.isEmpty());
    EXPECT_EQ(r.poaStamped, 3);  // the earlier save's move too
    EXPECT_EQ(rowsOf("SELECT MKTTO, DDATE, ACNO, POAID FROM SYSADM.DEMATLGR_POA ORDER BY CONTROLNO"),
              (std::vector<QStringList>{{"BN", "2024-06-14", "00000001", ""},
                                        {"PO", "2024-06-13", "00000001", ""},
                                        {"PO", "2024-06-14", "00000001", "2201000000012345"},
                                        {"PO", "2024-06-14", "10000001", "00001234"},
                                        {"PO", "2024-06-14", "10000002", "12345678"},
                                        {"PO", "2024-06-14", "10000003", ""}}));
}

TAMVEX_ON_ENGINES(MovementSaveTest);

}  // namespace tamvex::test::movementtest
