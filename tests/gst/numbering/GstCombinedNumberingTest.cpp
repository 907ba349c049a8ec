// "Combine": one number per client, value date and dealing state over the day's charge
// postings, reversals in their own series, missing state codes filled first, the bills of the
// day with "Include Fin. Bills", the currency ledger in the same series, and a failed run
// leaving nothing behind.
#include <QThread>
#include <thread>

#include "core/screen/ScreenSupport.h"
#include "gst/numbering/GstNumberingFixture.h"

namespace tamvex::test::gsttest {

class GstCombinedNumbering : public GstNumberingTest {
protected:
    void SetUp() override
    {
        GstNumberingTest::SetUp();
        insert("SYSADM.BRANCHMST", {{"CODE", "BR1"}, {"STCODE", "29"}});
        insert("SYSADM.BRANCHMST", {{"CODE", "BR2"}});
        for (const char* c : {"A", "C"}) insert("SYSADM.PARTYMST", {{"PAR_CODE", c}, {"BRANCHIND", "BR1"}, {"GSTSTATECODE", "24"}});
        insert("SYSADM.PARTYMST", {{"PAR_CODE", "B"}, {"BRANCHIND", "BR2"}});
    }
    // A client's charge row and its tax row on a tax account.
    void charge(const QString& client, const QDate& day, const QString& bill, const QString& tax = "CGST01",
                const Values& more = {})
    {
        post(client, day, with({{"BILLNO", bill}, {"NARR", "CHARGES"}, {"DEBIT", 100.0}}, more));
        post(tax, day, with({{"BILLNO", bill}, {"NARR", "GST ON CHARGES"}, {"ETAX_CLIENT", client}, {"CREDIT", 18.0}}, more));
    }
    QStringList states()
    {
        return tableRows(db(), "SELECT PARTY_CD, DEALING_STATECD, CLIENT_STATECD FROM SYSADM.PARTYTRN ORDER BY CONTROLNO");
    }
};

TEST_P(GstCombinedNumbering, OneNumberPerClientAndDayReversalsApartStatesFilled)
{
    charge("A", d(10), "DC-1");
    charge("A", d(10), "OTH/1", "SGST01");  // a second bill type of the same day
    charge("B", d(10), "PEN/1", "IGST01");  // branch without a state: the default state
    post("C", d(10), {{"BILLNO", "DC-2"}, {"NARR", "DEMAT"}, {"GSTBILLNO", "OLD"}, {"GSTNO", 7}});  // no tax row that day: kept
    charge("C", d(11), "CNT/1");
    post("A", d(12), {{"BILLNO", "OTH/9"}, {"NARR", "REVERSAL OF CHARGES"}, {"TRN_TYPE", "H"}});
    post("CGST01", d(12), {{"BILLNO", "OTH/9"}, {"NARR", "rev gst"}, {"TRN_TYPE", "H"}, {"ETAX_CLIENT", "A"}});
    post("CGST01", d(10), {{"BILLNO", "DC-1"}, {"ETAX_CLIENT", "A"}, {"GSTBILLNO", "KEEP"}});  // no narration
    post("A", d(10), {{"BILLNO", "DLV/1"}, {"NARR", "BILL"}, {"GSTBILLNO", "KEEP"}});         // not a charge bill
    run(GstPostingType::Combine, d(1), d(30));
    EXPECT_EQ(numbers(), (QStringList{"A|~|INV29APR24/1|1", "CGST01|A|INV29APR24/1|1", "A|~|INV29APR24/1|1",
                                      "SGST01|A|INV29APR24/1|1", "B|~|INV27APR24/1|1", "IGST01|B|INV27APR24/1|1",
                                      "C|~|OLD|7", "C|~|INV29APR24/2|2", "CGST01|C|INV29APR24/2|2", "A|~|IVR29APR24/3|3",
                                      "CGST01|A|IVR29APR24/3|3", "CGST01|A|KEEP|~", "A|~|KEEP|~"}));
    // States filled from the client's branch; the client's GST state where empty.
    const QStringList st = states();
    EXPECT_EQ(st[0], "A|29|24");
    EXPECT_EQ(st[5], "IGST01|27|~");
    EXPECT_EQ(st.last(), "A|~|~");  // outside the bill list
}

TEST_P(GstCombinedNumbering, StatesKeptWhereFilledAndBranchSwitch)
{
    db().exec("UPDATE SYSADM.PARA SET BRANCH_HEADOFF_GST = 'H'");
    charge("A", d(10), "DC-1", "CGST01", {{"DEALING_STATECD", "07"}});
    charge("B", d(10), "DC-2");  // branch without a state and no default under "H"
    run(GstPostingType::Combine, d(1), d(30));
    EXPECT_EQ(numbers(), (QStringList{"A|~|INV07APR24/1|1", "CGST01|A|INV07APR24/1|1", "B|~|INVAPR24/1|1",
                                      "CGST01|B|INVAPR24/1|1"}));
}

TEST_P(GstCombinedNumbering, FinanceBillsTakeTheNumberOfTheirDay)
{
    charge("A", d(10), "FDL/1");
    const Values bill{{"CLIENTID", "A"}, {"DEALING_STATECD", "29"}};
    insert("SYSADM.FOBILL", with(bill, {{"BILLNO", "F1"}, {"BDATE", d(10)}}));
    insert("SYSADM.FOBILL", with(bill, {{"BILLNO", "F2"}, {"BDATE", d(13)}, {"GSTBILLNO", "OLD"}, {"GSTNO1", 4}}));
    insert("SYSADM.FOBILL", {{"CLIENTID", "X"}, {"BILLNO", "F3"}, {"BDATE", d(10)}, {"GSTBILLNO", "KEEP"}});
    insert("SYSADM.SETTFILE", {{"SETTNO", "N2024070"}, {"PERIODFROM", d(10)}});
    insert("SYSADM.DELV100", {{"CLIENTCD", "A"}, {"SETTNO", "N2024070"}, {"BILLNO", "D1"}, {"TDATE", d(12)}});
    run(GstPostingType::Combine, d(1), d(30));  // without the finance bills: neither the row nor the bills
    EXPECT_EQ(numbers(), (QStringList{"A|~|~|~", "CGST01|A|~|~"}));
    EXPECT_EQ(billNumbers("SYSADM.FOBILL"), (QStringList{"A|F1|~|~", "A|F2|OLD|4", "X|F3|KEEP|~"}));
    run(GstPostingType::Combine, d(1), d(30), {}, true);
    EXPECT_EQ(numbers(), (QStringList{"A|~|INV29APR24/1|1", "CGST01|A|INV29APR24/1|1"}));
    EXPECT_EQ(billNumbers("SYSADM.FOBILL"), (QStringList{"A|F1|INV29APR24/1|1", "A|F2|OLD|4", "X|F3|KEEP|~"}));  // F2: no item that day, kept
    // A cash bill takes the number of the first day of its settlement.
    EXPECT_EQ(billNumbers("SYSADM.DELV100", "CLIENTCD"), QStringList{"A|D1|INV29APR24/1|1"});
}

TEST_P(GstCombinedNumbering, CurrencyLedgerSharesTheSeries)
{
    charge("A", d(10), "CNT/7");
    // The currency ledger: A's charge of the day, and D's only there.
    post("A", d(10), {{"BILLNO", "CNT/7"}, {"NARR", "CHARGES"}, {"DEALING_STATECD", "29"}}, "CURR.PARTYTRN");
    post("CGST01", d(10), {{"BILLNO", "CNT/7"}, {"NARR", "GST"}, {"ETAX_CLIENT", "A"}, {"DEALING_STATECD", "29"}},
         "CURR.PARTYTRN");
    post("CGST01", d(9), {{"BILLNO", "CNT/8"}, {"NARR", "GST"}, {"ETAX_CLIENT", "D"}, {"DEALING_STATECD", "29"}},
         "CURR.PARTYTRN");
    run(GstPostingType::Combine, d(1), d(30), {}, false, true);
    EXPECT_EQ(numbers(), (QStringList{"A|~|INV29APR24/2|2", "CGST01|A|INV29APR24/2|2"}));
    EXPECT_EQ(numbers("CURR.PARTYTRN"), (QStringList{"A|~|INV29APR24/2|2", "CGST01|A|INV29APR24/2|2",
                                                     "CGST01|D|INV29APR24/1|1"}));
}

// A client with items in two dealing states on one day: each row takes the item of its own
// state; a row of neither state makes the run refuse, changing nothing.
TEST_P(GstCombinedNumbering, TwoStatesOfOneClientAndDay)
{
    charge("A", d(10), "DC-1", "CGST01", {{"DEALING_STATECD", "27"}});
    charge("A", d(10), "OTH/1", "IGST01", {{"DEALING_STATECD", "29"}});
    run(GstPostingType::Combine, d(1), d(30));
    const QStringList numbered = {"A|~|INV27APR24/1|1", "CGST01|A|INV27APR24/1|1", "A|~|INV29APR24/1|1", "IGST01|A|INV29APR24/1|1"};
    EXPECT_EQ(numbers(), numbered);
    post("A", d(10), {{"BILLNO", "CNT/1"}, {"NARR", "CHARGES"}, {"DEALING_STATECD", "33"}});
    try {
        run(GstPostingType::Combine, d(1), d(30));
        ADD_FAILURE() << "no refusal";
    } catch (const kit::Refusal& e) {
        EXPECT_TRUE(e.text().contains("A 10-04-2024")) << e.text().toStdString();
    }
    EXPECT_EQ(numbers().mid(0, 4), numbered);
}

// A statement that fails late rolls back what the run wrote before it: states, numbers.
TEST_P(GstCombinedNumbering, FailedRunChangesNothing)
{
    charge("A", d(10), "DC-1", "CGST01", {{"GSTBILLNO", "OLD"}});
    gst::GstNumberingOptions o;
    o.type = GstPostingType::Combine;
    o.from = d(1), o.to = d(30);
    o.currLink = "NOSUCH", o.currOwner = "NOSUCH";
    EXPECT_THROW(gst::runGstUpdate(s(), o), DbError);
    EXPECT_EQ(numbers(), (QStringList{"A|~|OLD|~", "CGST01|A|OLD|~"}));
    EXPECT_EQ(states(), (QStringList{"A|~|~", "CGST01|~|~"}));
    run(GstPostingType::Combine, d(1), d(30));  // the connection is usable again; the number given before stays
    EXPECT_EQ(numbers(), (QStringList{"A|~|OLD|~", "CGST01|A|OLD|~"}));
    EXPECT_EQ(states(), (QStringList{"A|29|24", "CGST01|29|24"}));
}

// A second workstation's run waits for the first one's to end (on PostgreSQL for the key of
// the GST numbering), then numbers from the ledger as the first one left it; each works on its
// own work tables.
TEST_P(GstCombinedNumbering, SecondWorkstationWaitsForTheFirst)
{
    charge("A", d(10), "DC-1");
    charge("B", d(11), "DC-2");
    gst::GstNumberingOptions o;
    o.type = GstPostingType::Combine;
    o.from = d(1), o.to = d(30);
    gst::ensureGstNumberTables(s());  // made once, as an upgrade makes them
    auto other = workstation();
    std::thread first([&] {
        Transaction held(s().db());
        gst::runGstUpdate(s(), o);
        QThread::msleep(1200);
        held.commit();
    });
    QThread::msleep(300);
    std::thread second([&] { gst::runGstUpdate(other->session, o); });
    first.join();
    second.join();
    if (engine() == Engine::Postgres) {  // SQLite's write lock serialises the two without a key
        ASSERT_FALSE(other->ui.waits.isEmpty());
        EXPECT_EQ(other->ui.waits.first(), waitSaid("the GST numbering", "01-04-2024 to 30-04-2024"));
    }
    EXPECT_EQ(numbers(), (QStringList{"A|~|INV29APR24/1|1", "CGST01|A|INV29APR24/1|1", "B|~|INV27APR24/1|1",
                                      "CGST01|B|INV27APR24/1|1"}));
}

TAMVEX_ON_ENGINES(GstCombinedNumbering);

}  // namespace tamvex::test::gsttest
