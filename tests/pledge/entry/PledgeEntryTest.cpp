// Pledge and release pairs, the holdings and open pledges they move, the document numbers,
// then the entry screen from its menu entry.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "PledgeEntryFixture.h"
#include "core/screen/ScreenSupport.h"
#include "platform/ui/EditGrid.h"
#include "pledge/entry/PledgeEntry.h"
#include "pledge/entry/PledgeEntryScreen.h"
#include "support/Controls.h"

namespace tamvex::test::pledgetest {
namespace {

using namespace pledge;

TEST(PledgeTransferCell, ZeroAboveTheFreeStockOrNotAboveZero)
{
    const struct {
        double free, transfer, qty;
        bool post;
    } cases[] = {{100, 40, 40, true}, {100, 100, 100, true}, {100, 101, 0, false}, {100, 0, 0, false}, {100, -5, 0, false},
                 {0, 1, 0, false}};
    for (const auto& c : cases) {
        const TransferCell cell = transferCell(c.free, c.transfer);
        EXPECT_EQ(cell.qty, c.qty) << c.free << " " << c.transfer;
        EXPECT_EQ(cell.post, c.post) << c.free << " " << c.transfer;
    }
}

class PledgeEntry : public PledgeEntryDbTest {
protected:
    QStringList pairs()
    {
        return tableRows(db(), "SELECT SCROLLNO, TRXTYPE, CLIENTCD, CLIENTTO, SCRIPCD, ISINCODE, DEBIT, CREDIT, DPCODE, ACNO, CLIENTDP,"
                               " AGR_NO, DOC_NO, SR_NO, DDATE, SCROLLDATE, SETTNO FROM SYSADM.DEMATLGR WHERE SCROLLNO IS NOT NULL"
                               " ORDER BY CONTROLNO, TRXTYPE");
    }
    // Each posted pair's two rows share a control number that no other pair has.
    void expectOneNumberPerPair(qint64 pairsWritten)
    {
        const auto rows = db().rows("SELECT CONTROLNO, COUNT(*) FROM SYSADM.DEMATLGR WHERE SCROLLNO IS NOT NULL GROUP BY CONTROLNO");
        EXPECT_EQ(qint64(rows.size()), pairsWritten);
        for (const Row& r : rows) EXPECT_EQ(r.i64(1), 2) << r.i64(0);
    }
    QStringList holdingRows(const QString& code = "BEN01", const QDate& day = jun(10))
    {
        QStringList out;
        for (const Holding& h : holdings(s(), code, day))
            out << QStringLiteral("%1|%2|%3|%4|%5").arg(h.scripCd, h.shName, h.isin).arg(h.freeQty).arg(h.pledgedQty);
        return out;
    }
};

TEST_P(PledgeEntry, PledgeAndReleasePairsMoveTheHoldings)
{
    EXPECT_EQ(holdingRows(), (QStringList{"S1|ALPHA LTD|INE000A01011|900|0", "S2|BETA LTD|INE000B01012|50|0",
                                          "S3|GAMMA LTD|INE000C01013|0|40"}));
    EXPECT_TRUE(holdingRows("").isEmpty());

    // Two scrips pledged; a line of quantity 0 moves nothing.
    EXPECT_EQ(postPairs(db(), "SYSADM", PairKind::Pledge, accounts(),
                        {{"S1", "INE000A01011", 300, "D1", "7"}, {"S2", "INE000B01012", 0, "D1", "7"}, {"S2", "INE000B01012", 20, "", ""}}),
              2);
    EXPECT_EQ(pairs(), (QStringList{
                           "PLCR|B|BEN01|C1|S1|INE000A01011|0|300|10000001|20000001|IN301111|AG1|D1|7|2024-06-10|2024-06-15|~",
                           "PLCR|L|BEN01|C1|S1|INE000A01011|300|0|20000001|10000001|IN300999|AG1|D1|7|2024-06-10|2024-06-15|~",
                           "PLCR|B|BEN01|C1|S2|INE000B01012|0|20|10000001|20000001|IN301111|AG1|~|~|2024-06-10|2024-06-15|~",
                           "PLCR|L|BEN01|C1|S2|INE000B01012|20|0|20000001|10000001|IN300999|AG1|~|~|2024-06-10|2024-06-15|~"}));
    expectOneNumberPerPair(2);
    EXPECT_EQ(holdingRows(), (QStringList{"S1|ALPHA LTD|INE000A01011|600|300", "S2|BETA LTD|INE000B01012|30|20",
                                          "S3|GAMMA LTD|INE000C01013|0|40"}));
    // Not seen before its date.
    EXPECT_EQ(holdingRows("BEN01", jun(9)).first(), "S1|ALPHA LTD|INE000A01011|900|0");

    // The release pair mirrors it: the "L" credit and the "B" debit.
    EXPECT_EQ(postPairs(db(), "SYSADM", PairKind::Release, accounts(jun(11)), {{"S1", "INE000A01011", 100, "D1", "7"}}), 1);
    EXPECT_EQ(pairs().mid(4), (QStringList{
                                  "PLUNREL|B|BEN01|C1|S1|INE000A01011|100|0|10000001|20000001|IN301111|AG1|D1|7|2024-06-11|2024-06-15|~",
                                  "PLUNREL|L|BEN01|C1|S1|INE000A01011|0|100|20000001|10000001|IN300999|AG1|D1|7|2024-06-11|2024-06-15|~"}));
    expectOneNumberPerPair(3);
    EXPECT_EQ(holdingRows("BEN01", jun(11)).first(), "S1|ALPHA LTD|INE000A01011|700|200");
}

TEST_P(PledgeEntry, AFailedPostingWritesNothing)
{
    // The second pair is refused: the first is not kept.
    EXPECT_THROW(postPairs(db(), "SYSADM", PairKind::Pledge, accounts(),
                           {{"S1", "INE000A01011", 10, "", ""}, {"S2", "INE000B01012", -5, "", ""}}),
                 DbError);
    EXPECT_THROW(postPairs(db(), "SYSADM", PairKind::Pledge, accounts(),
                           {{"S1", "INE000A01011", 10, "", ""}, {"S2", "INE000B01012", 5, QString(26, 'X'), ""}}),
                 DbError);
    EXPECT_TRUE(pairs().isEmpty());
}

TEST_P(PledgeEntry, PostingsRefuseWhatTheBalancesDoNotHold)
{
    const auto refused = [&](const std::function<void()>& post) {
        EXPECT_THROW(post(), kit::Refusal);
        EXPECT_TRUE(pairs().isEmpty());
    };
    // 50 S2 free on the 10th: two lines of 30 are above it; no quantity is no pledge.
    refused([&] { postPledges(s(), accounts(), {{"S2", "INE000B01012", 30, "", ""}, {"S2", "INE000B01012", 30, "", ""}}); });
    refused([&] { postPledges(s(), accounts(), {{"S1", "INE000A01011", 10, "", ""}, {"S3", "INE000C01013", 0, "", ""}}); });
    refused([&] { postPledges(s(), accounts(), {{"S3", "INE000C01013", 1, "", ""}}); });  // only pledged
    EXPECT_EQ(postPledges(s(), accounts(), {{"S2", "INE000B01012", 50, "D", "1"}}), 1);

    // The open pledge of serial 1, document D holds 50: 60 is refused, 50 released, then nothing is left.
    ReleaseFilter f;
    f.date = jun(11);
    const std::vector<PairLine> release{{"S2", "INE000B01012", 50, "D", "1"}};
    EXPECT_THROW(postReleases(s(), accounts(jun(11)), {{"S2", "INE000B01012", 60, "D", "1"}}, f), kit::Refusal);
    EXPECT_THROW(postReleases(s(), accounts(jun(11)), {{"S2", "INE000B01012", 0, "D", "1"}}, f), kit::Refusal);
    EXPECT_THROW(postReleases(s(), accounts(jun(11)), {{"S2", "INE000B01012", 5, "OTHER", "1"}}, f), kit::Refusal);
    EXPECT_EQ(postReleases(s(), accounts(jun(11)), release, f), 1);
    EXPECT_THROW(postReleases(s(), accounts(jun(11)), release, f), kit::Refusal);  // a second Save
    EXPECT_EQ(pairs().size(), 4);
}

TEST_P(PledgeEntry, AccountListsAndLookups)
{
    EXPECT_EQ(accountNumbers(s(), AccountList::Beneficiary), (QStringList{kBene, "10000002"}));
    EXPECT_EQ(accountNumbers(s(), AccountList::Pledgee), (QStringList{kPledgee, "10000002"}));
    EXPECT_EQ(accountOwner(s(), AccountList::Beneficiary, kBene).clientCd, "BEN01");
    EXPECT_EQ(accountOwner(s(), AccountList::Pledgee, kPledgee).dpCode, "IN301111");
    EXPECT_EQ(accountOwner(s(), AccountList::Pledgee, kBene).clientCd, "");  // not a pledge account
    EXPECT_EQ(accountOwner(s(), AccountList::Beneficiary, "30000001").clientCd, "");
}

TEST_P(PledgeEntry, DocumentNumbersAndOpenPledges)
{
    postPairs(db(), "SYSADM", PairKind::Pledge, accounts(), {{"S1", "INE000A01011", 300, "", "7"}, {"S2", "INE000B01012", 20, "", "8"}});
    ledger("BEN01", "S1", jun(10), 0, "L");  // an "L" row without a debit is listed but never updated
    db().exec("UPDATE SYSADM.DEMATLGR SET DEBIT = NULL WHERE SCROLLNO IS NULL AND DDATE = :D AND TRXTYPE = 'L'", {{"D", jun(10)}});
    std::vector<PledgeRow> rows = pledgeRowsOn(s(), jun(10));
    ASSERT_EQ(rows.size(), 3u);
    std::vector<DocNumber> docs;
    for (const PledgeRow& r : rows) docs.push_back({r.controlNo, r.scripCd, r.stock, r.scripCd == "S1" ? "DOC-" + r.scripCd : ""});
    const PledgeRow& s2 = *std::find_if(rows.begin(), rows.end(), [](const PledgeRow& r) { return r.scripCd == "S2"; });
    docs.push_back({s2.controlNo, "S9", s2.stock, "WRONG"});  // the row no longer holds what was shown
    EXPECT_EQ(updateDocNumbers(s(), docs), 1);
    EXPECT_EQ(tableRows(db(), "SELECT TRXTYPE, SCRIPCD, DOC_NO FROM SYSADM.DEMATLGR WHERE DOC_NO IS NOT NULL"),
              QStringList{"L|S1|DOC-S1"});  // the "B" row of the pair keeps its number
    EXPECT_TRUE(pledgeRowsOn(s(), jun(11)).empty());

    // Open pledges by serial, scrip and document number; a partial release keeps the rest listed.
    postPairs(db(), "SYSADM", PairKind::Release, accounts(jun(11)), {{"S1", "INE000A01011", 100, "DOC-S1", "7"},
                                                                     {"S2", "INE000B01012", 20, "", "8"}});
    ReleaseFilter f;
    f.date = jun(11);
    const auto open = [&](const ReleaseFilter& filter) {
        QStringList out;
        for (const OpenPledge& p : openPledges(s(), filter)) out << QStringLiteral("%1|%2|%3|%4").arg(p.srNo, p.docNo, p.scripCd).arg(p.qty);
        return out;
    };
    EXPECT_EQ(open(f), (QStringList{"7|DOC-S1|S1|200", "||S3|40"}));
    f.date = jun(10);
    EXPECT_EQ(open(f), (QStringList{"7|DOC-S1|S1|300", "8||S2|20", "||S3|40"}));
    f.agreementNo = "AG1";
    f.toBene = kPledgee;
    f.fromBene = kBene;
    EXPECT_EQ(open(f), (QStringList{"7|DOC-S1|S1|300", "8||S2|20"}));
    f.docNo = "DOC-S1";
    EXPECT_EQ(open(f), QStringList{"7|DOC-S1|S1|300"});
    f.docNo.clear();
    f.srNo = "8";
    EXPECT_EQ(open(f), QStringList{"8||S2|20"});
    f.srNo.clear();
    f.toBene = "99999999";
    EXPECT_TRUE(open(f).isEmpty());
}

TAMVEX_ON_ENGINES(PledgeEntry);

}  // namespace
}  // namespace tamvex::test::pledgetest
