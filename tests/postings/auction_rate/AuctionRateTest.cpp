// Auction rates: the shortfall per client and scrip (type C and B parts, "NW" settlements,
// MKT rows, closing before clearing rates), the settlement lookup, a Save that replaces only
// what its Show covered and refuses cells that are not numbers, the provision and reversal
// runs (absolute sums, bill numbers, one control number per pair, reposts replacing), and the
// screen opened from the main menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
#include <thread>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "core/schema/shared_tables/AuctionRateTable.h"
#include "core/screen/Refusal.h"
#include "platform/ui/EditGrid.h"
#include "postings/PostingsScreens.h"
#include "postings/auction_rate/AuctionRate.h"
#include "postings/auction_rate/AuctionRateScreen.h"
#include "support/Controls.h"
#include "support/MenuScreens.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::auction_rate;
using tamvex::test::control;

namespace {

void addAuctionMasters(Db& db)
{
    db.exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('C1', 'CLIENT ONE'), ('C2', 'CLIENT TWO'),"
            " ('C3', 'CLIENT THREE'), ('MKT', 'MARKET'), ('CMKT', 'C MARKET')");
    db.exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_NAME) VALUES ('S1', 'SCRIP ONE'), ('S2', 'SCRIP TWO'),"
            " ('S3', 'SCRIP THREE')");
    db.exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM, PAYINDATE) VALUES"
            " ('NN2024050', '2024-03-11', '2024-03-13'), ('NG2024051', '2024-03-12', NULL),"
            " ('NG2024052', '2024-03-14', NULL), ('BG2024053', '2024-03-13', NULL),"
            " ('NG2024049', '2024-03-08', NULL)");
    db.exec("INSERT INTO SYSADM.RATEFILE (RATE_CODE, RATE_SETTNO, CLOS) VALUES ('S1', 'NG2024051', 100.5),"
            " ('S1', 'NG2024049', 1)");
    db.exec("INSERT INTO SYSADM.CLGRATE (CLG_SCRIPCD, CLG_SETTNO, CLG_RATE) VALUES ('S1', 'BG2024053', 99),"
            " ('S2', 'BG2024053', 20.25)");
}

// One DEMATLGR row: settlement, type, CLIENTCD, CLIENTTO, scrip, debit, credit, scroll date.
void aucLgr(Db& db, const char* sett, const char* type, const char* cd, const char* to, const char* scrip, double dr,
         double cr, const QDate& scroll = {})
{
    db.exec("INSERT INTO SYSADM.DEMATLGR (SETTNO, TRXTYPE, CLIENTCD, CLIENTTO, SCRIPCD, DEBIT, CREDIT, SCROLLDATE)"
            " VALUES (:S, :T, :CD, :TO, :SC, :DR, :CR, :SD)",
            {{"S", sett}, {"T", type}, {"CD", cd}, {"TO", to}, {"SC", scrip}, {"DR", dr}, {"CR", cr},
             {"SD", scroll.isValid() ? QVariant(scroll) : QVariant()}});
}

// Rows as one text, a line each, so a difference shows as text.
std::string lines(const QStringList& rows) { return rows.join('\n').toStdString(); }

QStringList aucTexts(const std::vector<ShortfallLine>& lines)
{
    QStringList out;
    for (const ShortfallLine& l : lines)
        out << QStringList{l.code, l.name, l.scrip, l.scripName, QString::number(l.payin), QString::number(l.payout),
                           l.rate ? QString::number(*l.rate) : "-"}
                   .join('|');
    return out;
}

const char* kAucRates = "SELECT CODE, SCRIP, QTY, CLRATE, PRORATE, FINALRATE, AMT, SETTNO FROM SYSADM.AUC_RATE ORDER BY CODE, SCRIP, SETTNO";
const char* kAucLegs = "SELECT PARTY_CD, WDATE, NARR, DEBIT, CREDIT, BILLNO, TRN_TYPE, TR_DATE, VALUE_DATE, TRN_FLAG, SETTNO,"
                    " SEGMENT, ETAX_CLIENT FROM SYSADM.PARTYTRN ORDER BY WDATE, BILLNO, DEBIT, PARTY_CD";

}  // namespace

class AuctionRate : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        addAuctionMasters(db());
        s().gUserId = "clerk";
    }
    ShowOptions show(const char* sett, bool all = false, const char* code = "")
    {
        return {sett, code, "NG2024051", "BG2024053", all};
    }
    void rate(const char* code, const char* scrip, double amt, const char* sett = "NN2024050")
    {
        db().exec("INSERT INTO SYSADM.AUC_RATE (CODE, SCRIP, QTY, AMT, SETTNO) VALUES (:C, :S, -1, :A, :T)",
                  {{"C", code}, {"S", scrip}, {"A", amt}, {"T", sett}});
    }
};

TEST_P(AuctionRate, ShortfallNetsTheTypeCDebitAgainstTypeBCredits)
{
    aucLgr(db(), "NN2024050", "C", "C1", "", "S1", 100, 0);
    aucLgr(db(), "NN2024050", "B", "POOL", "C1", "S1", 0, 40);
    aucLgr(db(), "NN2024050", "C", "C2", "", "S1", 50, 0);  // covered by its B credit
    aucLgr(db(), "NN2024050", "B", "POOL", "C2", "S1", 0, 50);
    aucLgr(db(), "NN2024050", "C", "C3", "", "S2", 10, 0);
    aucLgr(db(), "NN2024050", "B", "POOL", "C3", "S2", 30, 0);  // a B net below 0 is dropped
    aucLgr(db(), "NN2024050", "C", "C3", "", "S3", 0, 5);       // a C net above 0 is dropped
    aucLgr(db(), "NN2024050", "C", "MKT", "", "S1", 500, 0);
    aucLgr(db(), "NN2024050", "B", "POOL", "CMKT", "S1", 0, -10);
    aucLgr(db(), "NN2024050", "C", "NOBODY", "", "S1", 7, 0);  // not in PARTYMST
    aucLgr(db(), "NN2024050", "C", "C1", "", "S9", 7, 0);      // not in SHAREMST
    aucLgr(db(), "NN2024099", "C", "C1", "", "S1", 1000, 0);   // another settlement
    EXPECT_EQ(aucTexts(showShortfall(s(), show("NN2024050"))),
              QStringList({"C1|CLIENT ONE|S1|SCRIP ONE|-60|0|100.5", "C3|CLIENT THREE|S2|SCRIP TWO|-10|0|20.25"}));
    EXPECT_EQ(aucTexts(showShortfall(s(), show("NN2024050", false, "c3"))),
              QStringList({"C3|CLIENT THREE|S2|SCRIP TWO|-10|0|20.25"}));
    // Include All adds the payouts: C3's type C credit in S3 and C2's... none (netted to 0).
    EXPECT_EQ(aucTexts(showShortfall(s(), show("NN2024050", true))),
              QStringList({"C1|CLIENT ONE|S1|SCRIP ONE|-60|0|100.5", "C3|CLIENT THREE|S2|SCRIP TWO|-10|0|20.25",
                           "C3|CLIENT THREE|S3|SCRIP THREE|0|5|-"}));
    // Without a closing rate for the rate settlement the clearing rate counts; without either none.
    ShowOptions other = show("NN2024050");
    other.rateSettNo = "NG2024052";
    EXPECT_EQ(aucTexts(showShortfall(s(), other)).first(), "C1|CLIENT ONE|S1|SCRIP ONE|-60|0|99");
    other.clgSettNo = "";
    EXPECT_EQ(aucTexts(showShortfall(s(), other)).first(), "C1|CLIENT ONE|S1|SCRIP ONE|-60|0|-");
    EXPECT_TRUE(showShortfall(s(), show("")).empty());
}

TEST_P(AuctionRate, NwSettlementsCountScrolledCreditsAndUnscrolledDebits)
{
    const QDate scrolled(2024, 3, 12);
    aucLgr(db(), "NW2024001", "C", "C1", "", "S1", 100, 0);           // no scroll date, debit: -100
    aucLgr(db(), "NW2024001", "C", "C1", "", "S1", 70, 30, scrolled);  // scrolled: only its credit, +30
    aucLgr(db(), "NW2024001", "B", "POOL", "C1", "S1", 50, 20);        // B: only its credit, +20
    aucLgr(db(), "NW2024001", "C", "C2", "", "S2", 0, 10);             // unscrolled without a debit: nothing
    aucLgr(db(), "NW2024001", "C", "C2", "", "S2", 0, 0, scrolled);
    EXPECT_EQ(aucTexts(showShortfall(s(), show("NW2024001"))), QStringList({"C1|CLIENT ONE|S1|SCRIP ONE|-50|0|100.5"}));
}

TEST_P(AuctionRate, SettlementLookupFindsPayInDateAndNextRateSettlements)
{
    const SettlementDates d = settlementLookup(s(), "NN2024050");
    EXPECT_EQ(d.payInDate.value_or("?"), "13-03-2024");
    EXPECT_EQ(d.rateSettNo.value_or("?"), "NG2024051");
    EXPECT_EQ(d.clgSettNo.value_or("?"), "BG2024053");
    const SettlementDates none = settlementLookup(s(), "XX1");
    EXPECT_FALSE(none.payInDate || none.rateSettNo || none.clgSettNo);
    const SettlementDates last = settlementLookup(s(), "NG2024052");
    EXPECT_FALSE(last.rateSettNo || last.clgSettNo);
    EXPECT_FALSE(last.payInDate);
}

TEST_P(AuctionRate, SaveReplacesTheSettlementsRates)
{
    const std::vector<RateRow> all{{"C1", "S1", "-60.00", "100.50", "110.25", "120", },
                                   {"", "S9", "-1", "1", "1", "1"},
                                   {"C2", "S2", "-10.00", "", "", ""},
                                   {"C3", "S1", "-3", "", "2", "4"}};
    EXPECT_EQ(saveRates(s(), {"NN2024050", "", all}), 3);
    rate("C1", "S1", -5, "NN2024051");  // another settlement
    EXPECT_EQ(lines(test::tableRows(db(), kAucRates)), lines(QStringList({"C1|S1|-60|100.5|110.25|120|-6615|NN2024050", "C1|S1|-1|~|~|~|-5|NN2024051",
                           "C2|S2|-10|~|~|~|0|NN2024050", "C3|S1|-3|~|2|4|-6|NN2024050"})));
    // A whole-settlement Save drops the clients it no longer lists.
    saveRates(s(), {"NN2024050", "", {{"C2", "S2", "-10", "1", "1", "1"}, {"C3", "S1", "-3", "", "2", "4"}}});
    EXPECT_EQ(lines(test::tableRows(db(), kAucRates)), lines(QStringList({"C1|S1|-1|~|~|~|-5|NN2024051", "C2|S2|-10|1|1|1|-10|NN2024050",
                           "C3|S1|-3|~|2|4|-6|NN2024050"})));
    // After a Show limited to C1, the settlement holds C1's rows alone; other settlements stay.
    EXPECT_EQ(otherClientsWithRates(s(), "NN2024050", "c1"), 2);
    EXPECT_EQ(otherClientsWithRates(s(), "NN2024050", "C2"), 1);
    EXPECT_EQ(saveRates(s(), {"NN2024050", "c1", {{"C1", "S1", "-60", "100.5", "101", "102"}}}), 1);
    EXPECT_EQ(lines(test::tableRows(db(), kAucRates)), lines(QStringList({"C1|S1|-60|100.5|101|102|-6060|NN2024050", "C1|S1|-1|~|~|~|-5|NN2024051"})));
    EXPECT_EQ(otherClientsWithRates(s(), "NN2024050", "C1"), 0);
    // An empty settlement and an over-long code are refused, changing nothing.
    EXPECT_THROW(saveRates(s(), {" ", "", all}), DbError);
    EXPECT_THROW(saveRates(s(), {"NN2024050", "", {{"C123456789012345678901", "S1", "-1", "1", "1", "1"}}}), DbError);
    EXPECT_EQ(test::tableRows(db(), kAucRates).size(), 2);
}

TEST_P(AuctionRate, SaveRefusesCellsThatAreNotNumbersNamingRowAndCell)
{
    saveRates(s(), {"NN2024050", "", {{"C1", "S1", "-60", "100.5", "110", "120"}}});
    const QStringList before = test::tableRows(db(), kAucRates);
    const struct {
        RateRow row;
        const char* said;
    } cases[] = {
        {{"C2", "S2", "-10", "1", "abc", "1"}, "Row 2, PRO Rate: \"abc\" is not a number"},
        {{"C2", "S2", "-10", "1", "12.5x", "1"}, "Row 2, PRO Rate: \"12.5x\" is not a number"},
        {{"C2", "S2", "-10", "1", "1,010.00", "1"}, "Row 2, PRO Rate: \"1,010.00\" is not a number"},
        {{"C2", "S2", "-10", "nan", "1", "1"}, "Row 2, CL Rate: \"nan\" is not a number"},
        {{"C2", "S2", "-10", "1", "1", "1e2"}, "Row 2, FINAL Rate: \"1e2\" is not a number"},
        {{"C2", "S2", "ten", "1", "1", "1"}, "Row 2, Qty: \"ten\" is not a number"},
    };
    for (const auto& c : cases) {
        // The good first row is not stored either: the whole Save is refused.
        try {
            saveRates(s(), {"NN2024050", "", {{"C1", "S1", "-5", "1", "1", "1"}, c.row}});
            ADD_FAILURE() << c.said;
        } catch (const kit::Refusal& r) {
            EXPECT_EQ(r.text(), c.said);
        }
        EXPECT_EQ(test::tableRows(db(), kAucRates), before) << c.said;
    }
    // A row the Save does not keep (no code, another client's) is not read.
    EXPECT_EQ(saveRates(s(), {"NN2024050", "C1", {{"", "S9", "x", "x", "x", "x"}, {"C2", "S2", "x", "x", "x", "x"},
                                                  {"C1", "S1", "-60.00", "", "101", ""}}}),
              1);
    EXPECT_EQ(lines(test::tableRows(db(), kAucRates)), lines({"C1|S1|-60|~|101|~|-6060|NN2024050"}));
}

// A one-client Save held open on one workstation and a whole-settlement Save on another: the
// second waits and replaces the settlement, never leaving both.
TEST_P(AuctionRate, SavesOfOneSettlementFromTwoWorkstations)
{
    saveRates(s(), {"NN2024050", "", {{"C1", "S1", "-1", "1", "1", "1"}, {"C2", "S1", "-2", "1", "1", "1"}}});
    std::thread first([&] {
        Transaction held(s().db());
        saveRates(s(), {"NN2024050", "C1", {{"C1", "S1", "-5", "1", "1", "1"}}});
        QThread::msleep(1500);
        held.commit();
    });
    QThread::msleep(300);
    auto other = workstation();
    saveRates(other->session, {"NN2024050", "", {{"C3", "S2", "-3", "2", "2", "2"}}});
    first.join();
    EXPECT_EQ(lines(test::tableRows(db(), kAucRates)), lines({"C3|S2|-3|2|2|2|-6|NN2024050"}));
    ASSERT_FALSE(other->ui.waits.isEmpty());
    EXPECT_EQ(other->ui.waits.first(), waitSaid("the auction rate Save", "NN2024050"));
}

TEST_P(AuctionRate, ProvisionPostsAbsoluteSumsPerClientWithOneControlNumberEach)
{
    ensureTable(s(), kAucRate);
    rate("C1", "S1", -1000);
    rate("C1", "S2", -250.50);
    rate("C1", "S3", 0);
    rate("C2", "S1", 0);
    rate("C3", "S1", -7, "NN2024051");
    const PostOptions o{"NN2024050", "05-03-2024", "auc", "20-03-2024"};
    EXPECT_EQ(postProvision(s(), o), 2);
    EXPECT_EQ(lines(test::tableRows(db(), kAucLegs)), lines(QStringList({"AUC|2024-03-05|Auction Prov Posting-(NN2024050)|0|1250.5|AUCPROV/C1-503|N|2024-03-05|2024-03-05|N|NN2024050|NSE|C1",
                           "C1|2024-03-05|Auction Prov Posting-(NN2024050)|1250.5|0|AUCPROV/C1-503|N|2024-03-05|2024-03-05|N|NN2024050|NSE|~",
                           "AUC|2024-03-05|Auction Prov Posting-(NN2024050)|0|0|AUCPROV/C2-503|N|2024-03-05|2024-03-05|N|NN2024050|NSE|C2",
                           "C2|2024-03-05|Auction Prov Posting-(NN2024050)|0|0|AUCPROV/C2-503|N|2024-03-05|2024-03-05|N|NN2024050|NSE|~"})));
    EXPECT_EQ(test::tableRows(db(), "SELECT BILLNO, COUNT(*) FROM SYSADM.PARTYTRN GROUP BY BILLNO, CONTROLNO ORDER BY BILLNO"),
              QStringList({"AUCPROV/C1-503|2", "AUCPROV/C2-503|2"}));
    // Posting again replaces the run; another date adds one beside it.
    postProvision(s(), o);
    postProvision(s(), {"NN2024050", "15-03-2024", "AUC", ""});
    EXPECT_EQ(test::tableRows(db(), "SELECT WDATE, BILLNO, COUNT(*) FROM SYSADM.PARTYTRN GROUP BY WDATE, BILLNO ORDER BY WDATE, BILLNO"),
              QStringList({"2024-03-05|AUCPROV/C1-503|2", "2024-03-05|AUCPROV/C2-503|2", "2024-03-15|AUCPROV/C1-1503|2",
                           "2024-03-15|AUCPROV/C2-1503|2"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN").toLongLong(), 4);
    // No saved rates: the earlier run goes, nothing comes.
    EXPECT_EQ(postProvision(s(), {"NN2024099", "05-03-2024", "AUC", ""}), 0);
}

TEST_P(AuctionRate, ReversalSwapsEachProvisionPairOntoTheReversalDate)
{
    ensureTable(s(), kAucRate);
    rate("C1", "S1", -1000);
    rate("C2", "S1", -20);
    postProvision(s(), {"NN2024050", "15-03-2024", "AUC", ""});
    postProvision(s(), {"NN2024050", "16-03-2024", "AUC", ""});  // another date: not reversed
    const PostOptions o{"NN2024050", "15-03-2024", "", "20-03-2024"};
    EXPECT_EQ(postReversal(s(), o), 2);
    EXPECT_EQ(postReversal(s(), o), 2);  // replaces its own run
    const char* rev = "SELECT PARTY_CD, WDATE, NARR, DEBIT, CREDIT, BILLNO, TR_DATE, VALUE_DATE, SETTNO, SEGMENT, ETAX_CLIENT"
                      " FROM SYSADM.PARTYTRN WHERE BILLNO LIKE 'AUCPROVREV/%' ORDER BY WDATE, PARTY_CD";
    EXPECT_EQ(lines(test::tableRows(db(), rev)), lines(QStringList({"AUC|2024-03-20|Auction Reversal Prov Posting-(NN2024050)|1000|0|AUCPROVREV/AUC-1503|2024-03-15|2024-03-15|NN2024050|NSE|C1",
                           "AUC|2024-03-20|Auction Reversal Prov Posting-(NN2024050)|20|0|AUCPROVREV/AUC-1503|2024-03-15|2024-03-15|NN2024050|NSE|C2",
                           "C1|2024-03-20|Auction Reversal Prov Posting-(NN2024050)|0|1000|AUCPROVREV/C1-1503|2024-03-15|2024-03-15|NN2024050|NSE|~",
                           "C2|2024-03-20|Auction Reversal Prov Posting-(NN2024050)|0|20|AUCPROVREV/C2-1503|2024-03-15|2024-03-15|NN2024050|NSE|~"})));
    // One control number per reversal pair, none shared with the provision.
    EXPECT_EQ(test::tableRows(db(), "SELECT COUNT(*), COUNT(DISTINCT PARTY_CD), SUM(DEBIT) - SUM(CREDIT) FROM SYSADM.PARTYTRN"
                                    " WHERE BILLNO LIKE 'AUCPROVREV/%' GROUP BY CONTROLNO"),
              QStringList({"2|2|0", "2|2|0"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN").toLongLong(), 6);
    // Another reversal date adds a second set; the provision rows stay.
    postReversal(s(), {"NN2024050", "15-03-2024", "", "21-03-2024"});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE BILLNO LIKE 'AUCPROVREV/%'").toLongLong(), 8);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE BILLNO LIKE 'AUCPROV/%'").toLongLong(), 8);
}

TEST_P(AuctionRate, AFailingRunKeepsTheEarlierRun)
{
    ensureTable(s(), kAucRate);
    rate("C1", "S1", -1000);
    const PostOptions o{"NN2024050", "15-03-2024", "AUC", "20-03-2024"};
    postProvision(s(), o);
    postReversal(s(), o);
    // A provision leg without its other leg cannot be reversed as a pair.
    db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, BILLNO, DEBIT, CREDIT, SETTNO) VALUES"
              " ('C9', '2024-03-15', 'AUCPROV/C9-1503', 5, 0, 'NN2024050')");
    bool deleted = false;
    EXPECT_THROW(postReversal(s(), o, &deleted), DbError);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE BILLNO LIKE 'AUCPROVREV/%'").toLongLong(), 2);
    // A code too long for the bill number fails before anything is written.
    rate("C1234567890123456789", "S1", -1);
    EXPECT_THROW(postProvision(s(), o, &deleted), DbError);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE BILLNO LIKE 'AUCPROV/%'").toLongLong(), 3);
}

TEST_P(AuctionRate, RunsRefuseMissingInputsAndChangeNothing)
{
    ensureTable(s(), kAucRate);
    rate("C1", "S1", -10);
    const struct {
        PostOptions o;
        const char *post, *reverse;
    } cases[] = {
        {{"", "", "", ""}, "ControlCode is Missing", "Settno is Missing"},
        {{"", "05-03-2024", "AUC", "20-03-2024"}, "Settno is Missing", "Settno is Missing"},
        {{"NN2024050", "31-02-2024", "AUC", "20-03-2024"}, "Invalid Date", "Invalid Date"},
        {{"NN2024050", " ", "AUC", "20-03-2024"}, "Date is Missing", "Date is Missing"},
        {{"NN2024050", "05-03-2024", "AUC", "2003"}, nullptr, "Invalid Rev Post Date"},
        {{"NN2024050", "05-03-2024", "AUC", ""}, nullptr, "Rev Post Date is Missing"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(postRefusal(s(), c.o).value_or("none"), c.post ? c.post : "none") << c.post;
        EXPECT_EQ(reversalRefusal(s(), c.o).value_or("none"), c.reverse) << c.reverse;
        if (c.post) {
            EXPECT_THROW(postProvision(s(), c.o), DbError);
        }
        EXPECT_THROW(postReversal(s(), c.o), DbError);
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 0);
    EXPECT_EQ(billDayMonth(QDate(2024, 3, 5)), "503");
    EXPECT_EQ(billDayMonth(QDate(2024, 12, 31)), "3112");
}

class AuctionRateScreen : public test::MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerPostingsScreens(registry); }

    // C1 short of 100 S1 and C2 of 10 S2 in NN2024050: the screen opened on it, Shown and Saved.
    QWidget* openWithTwoClientsSaved()
    {
        addAuctionMasters(db());
        aucLgr(db(), "NN2024050", "C", "C1", "", "S1", 100, 0);
        aucLgr(db(), "NN2024050", "C", "C2", "", "S2", 10, 0);
        QWidget* w = openFromMenu("auc_post", "Auc_Rate");
        if (!w) return nullptr;
        control<QLineEdit>(*w, "Text5")->setText("NN2024050");
        static_cast<Auc_Rate*>(w)->Text5_LostFocus();
        control<QPushButton>(*w, "Command1")->click();
        control<QPushButton>(*w, "Command2")->click();
        EXPECT_EQ(lines(test::tableRows(db(), kAucRates)), lines(kBothSaved));
        EXPECT_TRUE(ui().questions.empty());
        return w;
    }
    const QStringList kBothSaved{"C1|S1|-100|100.5|100.5|100.5|-10050|NN2024050", "C2|S2|-10|20.25|20.25|20.25|-202.5|NN2024050"};
};

TEST_P(AuctionRateScreen, ShowsEditsSavesAndPostsFromTheMenu)
{
    addAuctionMasters(db());
    aucLgr(db(), "NN2024050", "C", "C1", "", "S1", 100, 0);
    aucLgr(db(), "NN2024050", "B", "POOL", "C1", "S1", 0, 40);
    aucLgr(db(), "NN2024050", "C", "C2", "", "S2", 10, 0);
    s().settings().setValue(QString::fromLatin1(kControlAcKey), "AUCCTRL");
    QWidget* w = openFromMenu("auc_post", "Auc_Rate");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Auction Rate");
    EXPECT_EQ(control<QLineEdit>(*w, "Text6")->text(), "AUCCTRL");
    auto* screen = static_cast<Auc_Rate*>(w);
    control<QLineEdit>(*w, "Text5")->setText("NN2024050");
    screen->Text5_LostFocus();
    EXPECT_EQ(control<QLineEdit>(*w, "Text1")->text(), "13-03-2024");
    EXPECT_EQ(control<QLineEdit>(*w, "Text2")->text(), "NG2024051");
    EXPECT_EQ(control<QLineEdit>(*w, "Text4")->text(), "BG2024053");
    db().exec("UPDATE SYSADM.PARTYMST SET PAR_NAME = 'SEEMA AGARWAL AND FAMILY HINDU UNDIVIDED FAMILY' WHERE PAR_CODE = 'C1'");
    control<QPushButton>(*w, "Command1")->click();
    auto* grid = control<EditGrid>(*w, "Grid1");
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->cellText(0, 7), "PRO Rate");
    EXPECT_EQ((QStringList{grid->cellText(1, 1), grid->cellText(1, 3), grid->cellText(1, 5), grid->cellText(1, 6),
                           grid->cellText(1, 7), grid->cellText(1, 8)}),
              QStringList({"C1", "S1", "-60.00", "100.50", "100.50", "100.50"}));
    // Names show whole.
    for (int c : {2, 4})
        for (int r = 1; r < grid->rows(); ++r)
            EXPECT_GT(grid->columnWidth(c), grid->view()->fontMetrics().horizontalAdvance(grid->cellText(r, c)))
                << grid->cellText(r, c).toStdString();
    grid->setCellText(1, 7, "110");
    control<QPushButton>(*w, "Command2")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Successfully Update: 2 rate row(s) saved");
    EXPECT_EQ(lines(test::tableRows(db(), kAucRates)),
              lines({"C1|S1|-60|100.5|110|100.5|-6600|NN2024050", "C2|S2|-10|20.25|20.25|20.25|-202.5|NN2024050"}));
    // A PRO Rate that is not a number is refused naming its cell; the saved rates stay.
    grid->setCellText(1, 7, "abc");
    control<QPushButton>(*w, "Command2")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Row 1, PRO Rate: \"abc\" is not a number");
    EXPECT_EQ(ui().messages.back().title, "Validate");
    EXPECT_EQ(lines(test::tableRows(db(), kAucRates)),
              lines({"C1|S1|-60|100.5|110|100.5|-6600|NN2024050", "C2|S2|-10|20.25|20.25|20.25|-202.5|NN2024050"}));
    grid->setCellText(1, 7, "110");
    // A changed SettNo is not saved over what the grid shows.
    control<QLineEdit>(*w, "Text5")->setText("NN2024051");
    control<QPushButton>(*w, "Command2")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Press Show for this SettNo and Code before Save");
    control<QLineEdit>(*w, "Text5")->setText("NN2024050");
    control<QPushButton>(*w, "Command4")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Posted Successfully: 2 pair(s) of legs posted");
    EXPECT_EQ(db().scalar("SELECT SUM(DEBIT) FROM SYSADM.PARTYTRN WHERE PARTY_CD = 'C1'").toDouble(), 6600);
    control<QLineEdit>(*w, "Text7")->setText("200324");
    screen->Text7_LostFocus();
    EXPECT_EQ(control<QLineEdit>(*w, "Text7")->text(), "20-03-2024");
    control<QPushButton>(*w, "Command3")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Posted Successfully: 2 pair(s) of legs posted");
    EXPECT_EQ(db().scalar("SELECT SUM(CREDIT) FROM SYSADM.PARTYTRN WHERE PARTY_CD = 'C1' AND WDATE = '2024-03-20'").toDouble(), 6600);
    // A failing reversal says where it stopped and keeps the earlier one.
    db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, BILLNO, DEBIT, CREDIT, SETTNO) VALUES"
              " ('C9', '2024-03-13', 'AUCPROV/C9-1303', 5, 0, 'NN2024050')");
    control<QPushButton>(*w, "Command3")->click();
    EXPECT_EQ(ui().messageTexts().last(), "The provision AUCPROV/C9-1303 is not a pair of legs at Line No:1:");
    EXPECT_EQ(ui().messages.back().title, "Error");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE WDATE = '2024-03-20'").toLongLong(), 4);
    // Include All hides Save and Posting, not Rev Posting, and lists the payout columns.
    control<QCheckBox>(*w, "Check1")->click();
    EXPECT_FALSE(control<QPushButton>(*w, "Command2")->isVisible());
    EXPECT_FALSE(control<QPushButton>(*w, "Command4")->isVisible());
    EXPECT_TRUE(control<QPushButton>(*w, "Command3")->isVisible());
    control<QPushButton>(*w, "Command1")->click();
    EXPECT_EQ(grid->cellText(0, 6), "Payout Qty");
    // A settlement without saved rates: nothing to post, and said so.
    control<QCheckBox>(*w, "Check1")->click();
    const qint64 legs = db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong();
    control<QLineEdit>(*w, "Text5")->setText("NN2024099");
    control<QPushButton>(*w, "Command4")->click();
    EXPECT_EQ(ui().messageTexts().last(), "No auction amount of this settlement to post: nothing was posted.");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), legs);
    // Without a control account Posting says so first.
    control<QLineEdit>(*w, "Text6")->clear();
    control<QLineEdit>(*w, "Text5")->clear();
    control<QPushButton>(*w, "Command4")->click();
    EXPECT_EQ(ui().messageTexts().last(), "ControlCode is Missing");
    // Show without a settlement says so rather than nothing.
    control<QPushButton>(*w, "Command1")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Settno is Missing");
}

// A Save after a Show of one client keeps that client's rows alone for the settlement: asked
// first while other clients have saved rates; declined, nothing changes.
TEST_P(AuctionRateScreen, OneClientSaveAsksBeforeDroppingTheOtherClientsRates)
{
    QWidget* w = openWithTwoClientsSaved();
    ASSERT_NE(w, nullptr);
    const QStringList& both = kBothSaved;
    control<QLineEdit>(*w, "Text3")->setText("c1");
    control<QPushButton>(*w, "Command1")->click();
    auto* grid = control<EditGrid>(*w, "Grid1");
    ASSERT_EQ(grid->rows(), 2);
    grid->setCellText(1, 7, "110");
    ui().answer(Answer::No);
    control<QPushButton>(*w, "Command2")->click();
    ASSERT_EQ(ui().questions.size(), 1u);
    EXPECT_EQ(ui().questions.back().text,
              "Save keeps only the rates of C1 for settlement NN2024050: the saved rates of 1 other client(s) will be removed. Save?");
    EXPECT_EQ(ui().messageTexts().last(), "Nothing was saved.");
    EXPECT_EQ(lines(test::tableRows(db(), kAucRates)), lines(both));
    ui().answer(Answer::Yes);
    control<QPushButton>(*w, "Command2")->click();
    EXPECT_EQ(ui().questions.size(), 2u);
    EXPECT_EQ(ui().messageTexts().last(), "Successfully Update: 1 rate row(s) saved");
    EXPECT_EQ(lines(test::tableRows(db(), kAucRates)), lines({"C1|S1|-100|100.5|110|100.5|-11000|NN2024050"}));
    // C1's rows alone: saving them again asks nothing.
    control<QPushButton>(*w, "Command2")->click();
    EXPECT_EQ(ui().questions.size(), 2u);
    EXPECT_EQ(ui().messageTexts().last(), "Successfully Update: 1 rate row(s) saved");
}

// Once nothing is short (the shortfall made good), a Save of the empty grid asks and then
// clears the settlement's saved rates, so that the provision no longer posts them; declined,
// nothing changes; with no saved rates it says there is nothing to change.
TEST_P(AuctionRateScreen, AnEmptyGridSaveAsksThenClearsTheSettlementsRates)
{
    QWidget* w = openWithTwoClientsSaved();
    ASSERT_NE(w, nullptr);
    const QStringList& both = kBothSaved;
    control<QLineEdit>(*w, "Text6")->setText("AUCCTRL");

    // The shortfall delivered: Show lists nobody.
    aucLgr(db(), "NN2024050", "C", "C1", "", "S1", 0, 100);
    aucLgr(db(), "NN2024050", "C", "C2", "", "S2", 0, 10);
    control<QPushButton>(*w, "Command1")->click();
    ASSERT_EQ(control<EditGrid>(*w, "Grid1")->rows(), 1);
    ui().answer(Answer::No);
    control<QPushButton>(*w, "Command2")->click();
    ASSERT_EQ(ui().questions.size(), 1u);
    EXPECT_EQ(ui().questions.back().text, "Save clears the saved rates of 2 client(s) of NN2024050?");
    EXPECT_EQ(ui().messageTexts().last(), "Nothing was saved.");
    EXPECT_EQ(lines(test::tableRows(db(), kAucRates)), lines(both));

    ui().answer(Answer::Yes);
    control<QPushButton>(*w, "Command2")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Successfully Update: the saved rates of 2 client(s) of NN2024050 cleared");
    EXPECT_TRUE(test::tableRows(db(), kAucRates).isEmpty());
    control<QPushButton>(*w, "Command4")->click();
    EXPECT_EQ(ui().messageTexts().last(), "No auction amount of this settlement to post: nothing was posted.");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 0);

    // Nothing saved and nothing shown: nothing to change, nothing asked.
    control<QPushButton>(*w, "Command2")->click();
    EXPECT_EQ(ui().questions.size(), 2u);
    EXPECT_EQ(ui().messageTexts().last(), "The grid shows no client of this settlement and it has no saved rates: nothing was changed.");
}

TAMVEX_ON_ENGINES(AuctionRate);
TAMVEX_ON_ENGINES(AuctionRateScreen);
