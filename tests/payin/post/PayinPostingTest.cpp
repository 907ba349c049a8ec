#include "PayinPostFixture.h"
#include "core/schema/SecuritiesTables.h"
#include "payin/payin_post/PayinPosting.h"

namespace tamvex::test {
namespace {

using payin_post::PostOptions;

TEST_P(PayinPostTest, OlderLayoutPostsAPairPerRowAfterTheConfirmation)
{
    insertRow(db(), "SYSADM.PARAMETERS", {{"BEN_DEFAULT", "CUSPA"}});
    pay("C1", "X", 100, 100, 60, {{"SCROLLNO", "S1"}, {"TRFBAL", 60}, {"REF_SETTNO", "N"}});
    pay("C1", "X", 100, 100, 60, {{"SCROLLNO", "S2"}, {"TRFBAL", 40}, {"REF_SETTNO", "N"}});
    pay("C2", "Y", 10, 10, 10, {{"SCROLLNO", "S3"}, {"TRFBAL", 0}});        // nothing to post
    pay("C2", "X", 10, 10, 10, {{"SCROLLNO", "S4"}, {"TRFBAL", 5}, {"TRFFLAG", "Y"}});  // posted before
    const PostOptions o{.settNo = kPaySett, .execDate = kExec, .earlyPayin = true};

    // Cancel writes nothing.
    ui().answer(Answer::No);
    auto r = payin_post::UpdateDematLedger(s(), o);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(ui().questions.at(0), (Shown{"Demat Ledger Successfully Updated!", "Confirm", Icon::Question}));
    EXPECT_TRUE(ledgerRows().isEmpty());
    EXPECT_EQ(payRows("TRFFLAG").join(","), "~,~,Y,~");

    ui().answer(Answer::Yes);
    r = payin_post::UpdateDematLedger(s(), o);
    EXPECT_EQ(r.pairs, 2);
    // Each pair: the settlement row on the Exec. Date, the holding row the day before.
    EXPECT_EQ(ledgerRows(), (QStringList{
                                "C1|~|~|X|60|0|2024-03-31|2024-03-31|S1|C|PP|IN300200|10000001|~|INX000000001|~|N|E",
                                "C1|~|NN2024001|X|0|60|2024-04-01|2024-04-01|S1|C|PP|IN300200|10000001|~|INX000000001|~|N|E",
                                "C1|~|~|X|40|0|2024-03-31|2024-03-31|S2|C|PP|IN300200|10000001|~|INX000000001|~|N|E",
                                "C1|~|NN2024001|X|0|40|2024-04-01|2024-04-01|S2|C|PP|IN300200|10000001|~|INX000000001|~|N|E"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.DEMATLGR").toInt(), 2);
    EXPECT_EQ(payRows("TRFFLAG, ACTYPE").join(","), "Y|P,Y|P,Y|~,~|~");

    // A second run posts nothing, and still asks.
    ui().answer(Answer::Yes);
    r = payin_post::UpdateDematLedger(s(), o);
    EXPECT_EQ(r.pairs, 0);
    EXPECT_EQ(ui().questions.size(), 3u);
    EXPECT_EQ(ledgerRows().size(), 4);
}

TEST_P(PayinPostTest, NewerLayoutPostsToTheMarketAndValuesAtTheSaleRate)
{
    pay("C1", "X", 10, 10, 10, {{"SCROLLNO", "S1"}, {"TRFBAL", 10}, {"REF_SETTNO", "C"}});
    pay("C2", "X", 10, 10, 10, {{"SCROLLNO", "S2"}, {"TRFBAL", 4}, {"REF_SETTNO", "Z"}});
    insertRow(db(), "SYSADM.SUBCLIENT", {{"CLIENTCD", "CUSPA"}, {"BENTYPE", "POOL"}});
    // C1 sold 10 at 100 and 10 at 110 and bought 5: average 105 over a net sale; C2 bought more.
    for (const auto& [client, qty, rate] : {std::tuple{"C1", -10, 100}, {"C1", -10, 110}, {"C1", 5, 105}, {"C2", 5, 50}})
        insertRow(db(), "SYSADM.TRNMAST", {{"TRN_CLIENTCD", client}, {"TRN_SCRIP", "X"}, {"TRN_SETTNO", kPaySett},
                                           {"TRN_QTY", qty}, {"TRN_MKTRATE", rate}, {"TRN_BROKTYPE", "DL"}});
    ensureTable(db(), "SYSADM", kCusaRate);
    // Another settlement's rate stays.
    insertRow(db(), "SYSADM.CUSA_RATE", {{"CODE", "C9"}, {"SCRIP", "X"}, {"SETTNO", "NN2024000"}, {"AVJ", 1}});
    const PostOptions o{.settNo = kPaySett, .execDate = kExec, .processAllBene = true, .dematNew = true};
    const auto r = payin_post::UpdateDematLedger(s(), o);
    EXPECT_EQ(r.pairs, 2);
    EXPECT_TRUE(ui().questions.empty());
    EXPECT_EQ(ledgerRows("SYSADM.DEMATLGR", "CLIENTCD, CLIENTTO, SETTNO, DEBIT, CREDIT, DDATE, TRXTYPE, DPCODE, REMARK, CUSPA_VALUE"),
              (QStringList{"CMKT|C1|NN2024001|10|0|2024-04-01|P|CDSLACCT|CUS|~",
                           "C1|C1|NN2024001|0|10|2024-04-01|C|CDSLACCT|CUS|1050",
                           "CMKT|C2|NN2024001|4|0|2024-04-01|P|20000002|CUS|~",
                           "C2|C2|NN2024001|0|4|2024-04-01|C|20000002|CUS|~"}));
    EXPECT_EQ(tableRows(db(), "SELECT CODE, SETTNO, AVJ FROM SYSADM.CUSA_RATE ORDER BY SETTNO"),
              (QStringList{"C9|NN2024000|1", "C1|NN2024001|105"}));
    EXPECT_EQ(payRows("ACTYPE").join(","), "P,P");
}

TEST_P(PayinPostTest, PostingRefusesBeforeWriting)
{
    pay("C1", "X", 10, 10, 10, {{"TRFBAL", 10}});  // no scroll number
    struct Case {
        const char* name;
        PostOptions options;
        QString company;
        QString said;
    };
    const std::vector<Case> cases{
        {"ben code", {.settNo = kPaySett, .execDate = kExec}, "KAVRO SHARES", "Ben Code is required."},
        {"settlement", {.execDate = kExec}, "DEMO", "Settlement No is Missing!"},
        {"date", {.settNo = kPaySett}, "DEMO", "Execution Date is Missing!"},
        {"scroll", {.settNo = kPaySett, .execDate = kExec}, "DEMO",
         "These rows have no Scroll No and cannot be posted:\nC1 X"},
    };
    for (const Case& c : cases) {
        s().gCompanyName = c.company;
        ui().clearShown();
        payin_post::UpdateDematLedger(s(), c.options);
        EXPECT_EQ(ui().messageTexts(), QStringList{c.said}) << c.name;
        EXPECT_TRUE(ui().questions.empty()) << c.name;
    }
    EXPECT_TRUE(ledgerRows().isEmpty());
}

TEST_P(PayinPostTest, CusaLedgerTakesThePairsUnvalued)
{
    pay("C1", "X", 10, 10, 10, {{"SCROLLNO", "S1"}, {"TRFBAL", 10}});
    insertRow(db(), "SYSADM.TRNMAST", {{"TRN_CLIENTCD", "C1"}, {"TRN_SCRIP", "X"}, {"TRN_SETTNO", kPaySett},
                                       {"TRN_QTY", -10}, {"TRN_MKTRATE", 100}, {"TRN_BROKTYPE", "DL"}});
    payin_post::UpdateDematLedger(s(), {.settNo = kPaySett, .execDate = kExec, .processAllBene = true,
                                        .cusaLedger = true, .dematNew = true});
    EXPECT_TRUE(ledgerRows().isEmpty());
    EXPECT_EQ(ledgerRows("SYSADM.DEMATLGR_CUSA", "CLIENTCD, CUSPA_VALUE"), (QStringList{"CMKT|~", "C1|~"}));
}

// Delete of a posting run: which pairs go and which rows become unposted again.
TEST_P(PayinPostTest, DeleteRemovesTheSettlementsPairsOnly)
{
    struct Case {
        const char* name;
        bool dematNew;
        QString settNo;
        QString refNo;
        std::deque<Answer> answers;
        QStringList said;
        QString ledgerLeft;  // scroll numbers of the pairs left
        QString flags;       // TRFFLAG of S1, S2, S3 (S3 of another settlement)
    };
    const std::vector<Case> cases{
        {"older: one scroll of the date", false, kPaySett, "S1", {Answer::Yes}, {"Data Deleted Successfully"},
         "S2,S2,S1,S1", "~,Y,Y"},
        {"older: nothing matches", false, kPaySett, "S9", {Answer::Yes}, {"Data Deleted Successfully"},
         "S1,S1,S2,S2,S1,S1", "Y,Y,Y"},
        {"newer: the settlement's run", true, kPaySett, "S9", {Answer::Yes}, {"Data Deleted Successfully"}, "S1,S1",
         "~,~,Y"},
        {"newer: no settlement", true, "", "PAYIN", {Answer::Yes}, {"Data Deleted Successfully"}, "S1,S1,S2,S2,S1,S1",
         "Y,Y,Y"},
        {"answer no", true, kPaySett, "PAYIN", {Answer::No}, {}, "S1,S1,S2,S2,S1,S1", "Y,Y,Y"},
        {"no reference", true, kPaySett, "", {Answer::Yes}, {"Refrence is Missing!"}, "S1,S1,S2,S2,S1,S1", "Y,Y,Y"},
    };
    for (const Case& c : cases) {
        db().exec("DELETE FROM SYSADM.DEMATLGR");
        db().exec("DELETE FROM SYSADM.BENPAYIN");
        pay("C1", "X", 10, 10, 10, {{"SCROLLNO", "S1"}, {"TRFBAL", 10}});
        pay("C1", "X", 10, 10, 10, {{"SCROLLNO", "S2"}, {"TRFBAL", 10}});
        pay("C1", "X", 10, 10, 10, {{"SCROLLNO", "S1"}, {"TRFBAL", 10}, {"SETTNO", "NN2024009"}});
        for (const QString& sett : {kPaySett, QStringLiteral("NN2024009")})
            payin_post::UpdateDematLedger(s(), {.settNo = sett, .execDate = kExec, .processAllBene = true, .dematNew = c.dematNew});
        ui().clearShown();
        ui().answers = c.answers;
        const auto r = payin_post::DeletePayinRun(
            s(), {.settNo = c.settNo, .execDate = kExec, .refNo = c.refNo, .dematNew = c.dematNew});
        EXPECT_FALSE(r.failed) << c.name;
        EXPECT_EQ(ui().messageTexts(), c.said) << c.name;
        EXPECT_EQ(tableRows(db(), "SELECT SCROLLNO FROM SYSADM.DEMATLGR ORDER BY CONTROLNO, CREDIT").join(","), c.ledgerLeft)
            << c.name;
        EXPECT_EQ(tableRows(db(), "SELECT TRFFLAG FROM SYSADM.BENPAYIN ORDER BY SETTNO, SCROLLNO").join(","), c.flags) << c.name;
    }
}

}  // namespace
}  // namespace tamvex::test

namespace tamvex::test {
namespace {

TEST_P(PayinPostTest, DeleteThatFailsChangesNothing)
{
    pay("C1", "X", 10, 10, 10, {{"SCROLLNO", "S1"}, {"TRFBAL", 10}});
    payin_post::UpdateDematLedger(s(), {.settNo = kPaySett, .execDate = kExec, .processAllBene = true, .dematNew = true});
    db().exec("ALTER TABLE SYSADM.BENPAYIN RENAME COLUMN TRFFLAG TO TRFFLAG_GONE");
    ui().answer(Answer::Yes);
    const auto r = payin_post::DeletePayinRun(s(), {.settNo = kPaySett, .execDate = kExec, .refNo = "PAYIN", .dematNew = true});
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(ledgerRows().size(), 2);
    EXPECT_FALSE(ui().messageTexts().contains("Data Deleted Successfully"));
}

}  // namespace
}  // namespace tamvex::test
