#include <QThread>
#include <atomic>
#include <thread>

#include "PayinPostFixture.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/shared_tables/SecuritiesTables.h"
#include "payin/payin_edit/PayinCalc.h"
#include "payin/payin_post/PayinPosting.h"

namespace tamvex::test {
namespace {

using payin_post::PostOptions;

TEST_P(PayinPostTest, OlderLayoutPostsAPairPerRowAfterTheConfirmation)
{
    insertRow(db(), "SYSADM.PARAMETERS", {{"BEN_DEFAULT", "CUSPA"}});
    owes("C1", "X", 100);
    owes("C2", "X", 10);
    pay("C1", "X", 100, 100, 60, {{"SCROLLNO", "S1"}, {"TRFBAL", 60}, {"REF_SETTNO", "N"}});
    pay("C1", "X", 100, 100, 60, {{"SCROLLNO", "S2"}, {"TRFBAL", 40}, {"REF_SETTNO", "N"}});
    pay("C2", "Y", 10, 10, 10, {{"SCROLLNO", "S3"}, {"TRFBAL", 0}});        // nothing to post
    pay("C2", "X", 10, 10, 10, {{"SCROLLNO", "S4"}, {"TRFBAL", 5}, {"TRFFLAG", "Y"}});  // posted before
    const PostOptions o{.settNo = kPaySett, .execDate = kExec, .earlyPayin = true};

    // Cancel writes nothing.
    ui().answer(Answer::No);
    auto r = payin_post::UpdateDematLedger(s(), o);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(ui().questions.at(0), (Shown{"Update the demat ledger?", "Confirm", Icon::Question}));
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(ledgerRows().isEmpty());
    EXPECT_EQ(payRows("TRFFLAG").join(","), "~,~,Y,~");

    ui().answer(Answer::Yes);
    r = payin_post::UpdateDematLedger(s(), o);
    EXPECT_EQ(r.pairs, 2);
    EXPECT_EQ(ui().messages.back().text, "Demat Ledger Successfully Updated! 2 pairs posted.");
    // Each pair: the settlement row on the Exec. Date, the holding row the day before.
    EXPECT_EQ(ledgerRows(), (QStringList{
                                "C1|~|~|X|60|0|2024-03-31|2024-03-31|S1|C|PP|IN300200|10000001|~|INX000000001|~|N|E",
                                "C1|~|NN2024001|X|0|60|2024-04-01|2024-04-01|S1|C|PP|IN300200|10000001|~|INX000000001|~|N|E",
                                "C1|~|~|X|40|0|2024-03-31|2024-03-31|S2|C|PP|IN300200|10000001|~|INX000000001|~|N|E",
                                "C1|~|NN2024001|X|0|40|2024-04-01|2024-04-01|S2|C|PP|IN300200|10000001|~|INX000000001|~|N|E"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.DEMATLGR").toInt(), 2);
    EXPECT_EQ(payRows("TRFFLAG, ACTYPE").join(","), "Y|P,Y|P,Y|~,~|~");

    // A second run posts nothing, still asks, and says so.
    ui().answer(Answer::Yes);
    r = payin_post::UpdateDematLedger(s(), o);
    EXPECT_EQ(r.pairs, 0);
    EXPECT_EQ(ui().questions.size(), 3u);
    EXPECT_EQ(ui().messages.back().text, payin_post::kNothingToPost);
    EXPECT_EQ(ledgerRows().size(), 4);
}

TEST_P(PayinPostTest, NewerLayoutPostsToTheMarketAndValuesAtTheSaleRate)
{
    owes("C1", "X", 10);
    owes("C2", "X", 10);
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
    owes("C1", "X", 10, kPaySett, "SYSADM.DEMATLGR_CUSA");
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
        QString before{};    // run on the posted rows before the Delete
        QDate date = kExec;  // "Exec. Date"
    };
    const QString both = "Data Deleted Successfully\n2 pay-in pairs deleted (4 ledger rows), 2 work rows unposted.";
    const std::vector<Case> cases{
        {"older: one scroll of the date", false, kPaySett, "S1", {Answer::Yes},
         {"Data Deleted Successfully\n1 pay-in pair deleted (2 ledger rows), 1 work row unposted."}, "S2,S2,S1,S1", "~,Y,Y"},
        // No pair of the reference: the date's pairs are named by scroll number and offered.
        {"older: the date's pairs, declined", false, kPaySett, "PAYIN", {Answer::Yes, Answer::No}, {}, "S1,S1,S2,S2,S1,S1",
         "Y,Y,Y"},
        {"older: the date's pairs, taken", false, kPaySett, "PAYIN", {Answer::Yes, Answer::Yes}, {both}, "S1,S1", "~,~,Y"},
        {"older: nothing posted that day", false, kPaySett, "S1", {Answer::Yes},
         {"Nothing to delete: settlement NN2024001 has no pay-in pair posted on 02-04-2024."}, "S1,S1,S2,S2,S1,S1", "Y,Y,Y", {},
         kExec.addDays(1)},
        {"newer: the settlement's run", true, kPaySett, "S9", {Answer::Yes}, {both}, "S1,S1", "~,~,Y"},
        // A work row whose client leg is gone, or is another client's, stays posted.
        {"newer: a row without its pair", true, kPaySett, "PAYIN", {Answer::Yes},
         {"Data Deleted Successfully\n2 pay-in pairs deleted (3 ledger rows), 1 work row unposted."}, "S1,S1", "~,Y,Y",
         "DELETE FROM SYSADM.DEMATLGR WHERE MKTTO = 'PP' AND SCROLLNO = 'S2' AND TRXTYPE = 'C'"},
        {"newer: a pair of another client", true, kPaySett, "PAYIN", {Answer::Yes},
         {"Data Deleted Successfully\n2 pay-in pairs deleted (4 ledger rows), 1 work row unposted."}, "S1,S1", "~,Y,Y",
         "UPDATE SYSADM.DEMATLGR SET CLIENTCD = 'C2' WHERE MKTTO = 'PP' AND SCROLLNO = 'S2' AND TRXTYPE = 'C'"},
        {"newer: deleted already", true, kPaySett, "PAYIN", {Answer::Yes},
         {"Nothing to delete: settlement NN2024001 has no pay-in pair (remark CUS) in DEMATLGR."}, "S1,S1", "Y,Y,Y",
         "DELETE FROM SYSADM.DEMATLGR WHERE SETTNO = 'NN2024001'"},
        {"newer: no settlement", true, "", "PAYIN", {Answer::Yes}, {"Settlement No is Missing!"}, "S1,S1,S2,S2,S1,S1", "Y,Y,Y"},
        {"answer no", true, kPaySett, "PAYIN", {Answer::No}, {}, "S1,S1,S2,S2,S1,S1", "Y,Y,Y"},
        {"no reference", true, kPaySett, "", {Answer::Yes}, {"Refrence is Missing!"}, "S1,S1,S2,S2,S1,S1", "Y,Y,Y"},
    };
    for (const Case& c : cases) {
        db().exec("DELETE FROM SYSADM.DEMATLGR");
        db().exec("DELETE FROM SYSADM.BENPAYIN");
        pay("C1", "X", 10, 10, 10, {{"SCROLLNO", "S1"}, {"TRFBAL", 10}});
        pay("C1", "X", 10, 10, 10, {{"SCROLLNO", "S2"}, {"TRFBAL", 10}});
        pay("C1", "X", 10, 10, 10, {{"SCROLLNO", "S1"}, {"TRFBAL", 10}, {"SETTNO", "NN2024009"}});
        owes("C1", "X", 20);
        owes("C1", "X", 10, "NN2024009");
        for (const QString& sett : {kPaySett, QStringLiteral("NN2024009")})
            payin_post::UpdateDematLedger(s(), {.settNo = sett, .execDate = kExec, .processAllBene = true, .dematNew = c.dematNew});
        if (!c.before.isEmpty()) db().exec(c.before);
        ui().clearShown();
        ui().answers = c.answers;
        const auto r = payin_post::DeletePayinRun(
            s(), {.settNo = c.settNo, .execDate = c.date, .refNo = c.refNo, .dematNew = c.dematNew});
        EXPECT_FALSE(r.failed) << c.name;
        EXPECT_TRUE(ui().answers.empty()) << c.name;
        EXPECT_EQ(ui().messageTexts(), c.said) << c.name;
        EXPECT_EQ(tableRows(db(), "SELECT SCROLLNO FROM SYSADM.DEMATLGR WHERE MKTTO = 'PP' ORDER BY CONTROLNO, CREDIT").join(","),
                  c.ledgerLeft)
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
    owes("C1", "X", 10);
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

namespace tamvex::test {
namespace {

// What the ledger says a client still owes limits each posting: the rows of C1 and X are
// posted in scroll order up to it, the rest cut (0: not posted, left unposted).
TEST_P(PayinPostTest, PostingStopsAtWhatTheClientStillOwes)
{
    struct Ledger {
        const char* trxType;
        const char* clientCd;
        const char* clientTo;
        double debit, credit;
        QVariant scrollDate;
    };
    struct Case {
        const char* name;
        QString settNo;
        std::vector<Ledger> ledger;
        QString rowsAfter;  // SCROLLNO, TRFBAL, TRFFLAG of S1 and S2 (6 each before)
        qint64 pairs, cut;
        QString said;
    };
    const std::vector<Case> cases{
        {"owes both", kPaySett, {{"C", "C1", "", 12, 0, {}}}, "S1|6|Y,S2|6|Y", 2, 0,
         "Demat Ledger Successfully Updated! 2 pairs posted."},
        {"owes less than both", kPaySett, {{"C", "C1", "", 10, 0, {}}}, "S1|6|Y,S2|4|Y", 2, 1,
         "Demat Ledger Successfully Updated! 2 pairs posted; 1 row cut to what its client still owes."},
        {"posted before counts", kPaySett, {{"C", "C1", "", 12, 0, {}}, {"C", "C1", "", 0, 9, {}}}, "S1|3|Y,S2|0|~", 1, 2,
         "Demat Ledger Successfully Updated! 1 pair posted; 2 rows cut to what their clients still owe."},
        {"owed through a B row", kPaySett, {{"B", "POOL", "C1", 7, 0, {}}}, "S1|6|Y,S2|1|Y", 2, 1,
         "Demat Ledger Successfully Updated! 2 pairs posted; 1 row cut to what its client still owes."},
        {"owes nothing", kPaySett, {{"C", "C1", "", 5, 5, {}}}, "S1|0|~,S2|0|~", 0, 2, payin_post::kNothingToPost},
        {"no obligation at all", kPaySett, {}, "S1|0|~,S2|0|~", 0, 2, payin_post::kNothingToPost},
        {"scroll-date family", "NW2024001",
         {{"C", "C1", "", 8, 0, {}}, {"C", "C1", "", 0, 1, QDate(2024, 3, 30)}}, "S1|6|Y,S2|1|Y", 2, 1,
         "Demat Ledger Successfully Updated! 2 pairs posted; 1 row cut to what its client still owes."},
    };
    for (const Case& c : cases) {
        db().exec("DELETE FROM SYSADM.DEMATLGR");
        db().exec("DELETE FROM SYSADM.BENPAYIN");
        for (const Ledger& l : c.ledger) {
            std::map<QString, QVariant> r{{"CLIENTCD", l.clientCd}, {"SCRIPCD", "X"}, {"SETTNO", c.settNo}, {"TRXTYPE", l.trxType},
                                          {"DEBIT", l.debit}, {"CREDIT", l.credit}, {"SCROLLDATE", l.scrollDate}};
            if (*l.clientTo) r["CLIENTTO"] = l.clientTo;
            insertRow(db(), "SYSADM.DEMATLGR", r);
        }
        for (const char* scroll : {"S1", "S2"})
            pay("C1", "X", 12, 12, 6, {{"SETTNO", c.settNo}, {"SCROLLNO", scroll}, {"TRFBAL", 6}});
        ui().clearShown();
        ui().answer(Answer::Yes);
        const auto r = payin_post::UpdateDematLedger(s(), {.settNo = c.settNo, .execDate = kExec});
        EXPECT_FALSE(r.failed) << c.name;
        EXPECT_EQ(r.pairs, c.pairs) << c.name;
        EXPECT_EQ(r.cut, c.cut) << c.name;
        EXPECT_EQ(ui().messageTexts().join("/").toStdString(), c.said.toStdString()) << c.name;
        EXPECT_EQ(payRows("SCROLLNO, TRFBAL, TRFFLAG").join(","), c.rowsAfter) << c.name;
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMATLGR WHERE MKTTO = 'PP'").toInt(), 2 * c.pairs) << c.name;
    }
}

// Two workstations post the same obligation from rows of two receipt dates: the second waits
// for the first's lock, then finds nothing owed and posts nothing.
TEST_P(PayinPostTest, ASecondWorkstationDoesNotPostWhatTheFirstPosted)
{
    owes("C1", "X", 6);
    pay("C1", "X", 6, 10, 10, {{"SCROLLNO", "S1"}, {"TRFBAL", 6}, {"DDATE", QDate(2024, 3, 29)}});
    auto other = workstation();
    other->ui.answer(Answer::Yes);
    payin_post::PostResult second;
    {
        // The first workstation's run: under the settlement's lock it posts the 6 from a row of
        // another receipt date, and has not committed yet.
        Transaction tx(s().db());
        RowReplace replace(s(), {QStringLiteral("Update Demat Ledger"), kPaySett});
        payin::lockPayinSettlement(replace, s(), kPaySett);
        insertRow(s().db(), "SYSADM.DEMATLGR", {{"CLIENTCD", "C1"}, {"SCRIPCD", "X"}, {"SETTNO", kPaySett}, {"TRXTYPE", "C"},
                                                {"DEBIT", 0}, {"CREDIT", 6}, {"MKTTO", "PP"}, {"DDATE", kExec}});
        std::atomic<bool> done = false;
        std::thread b([&] {
            second = payin_post::UpdateDematLedger(other->session, {.settNo = kPaySett, .execDate = kExec});
            done = true;
        });
        QThread::msleep(1500);
        EXPECT_FALSE(done);
        tx.commit();
        b.join();
    }
    EXPECT_FALSE(other->ui.waits.isEmpty());
    EXPECT_FALSE(second.failed);
    EXPECT_EQ(second.pairs, 0);
    EXPECT_EQ(other->ui.messageTexts(), QStringList{payin_post::kNothingToPost});
    EXPECT_EQ(db().scalar("SELECT SUM(CREDIT) FROM SYSADM.DEMATLGR WHERE MKTTO = 'PP' AND CLIENTCD = 'C1'").toDouble(), 6);
    EXPECT_EQ(payRows("TRFBAL, TRFFLAG"), QStringList{"0|~"});
}

}  // namespace
}  // namespace tamvex::test
