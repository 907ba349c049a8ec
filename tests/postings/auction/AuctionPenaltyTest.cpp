// The auction penalty: Show's rates and filters, and the posting with its GST split, invoice
// numbers from the GST invoice register, repost, one-client scope, deletion and all-or-nothing
// failure.
#include <gtest/gtest.h>

#include "core/SessionFixture.h"
#include "core/schema/work_tables/SecuritiesWorkTables.h"
#include "core/schema/work_tables/TempTable.h"
#include "core/session/Settings.h"
#include "postings/auction/AuctionPenalty.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::auction;

class AuctionPenalty : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        s().settings().setValue(kTradingMemberCodeKey, "TMOWN");
        // A1, A3, A4: branch TM in state 27; A2: branch TMCC in the union territory 07.
        const char* clients[][4] = {{"A1", "TM", "27", "27AAA1"}, {"A2", "TMCC", "07", "07AAA2"}, {"A3", "TM", "24", ""},
                                    {"A4", "TM", "27", ""},       {"B1", "HO", "27", ""},       {"TMOWN", "TM", "27", ""},
                                    {"CNSE", "TM", "27", ""},     {"E1", "TM", "", ""}};
        for (const auto& c : clients)
            db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, BRANCHIND, GSTSTATECODE, GSTREGNO) VALUES (:C, :B, :S, :G)",
                      {{"C", QString::fromLatin1(c[0])}, {"B", QString::fromLatin1(c[1])},
                       {"S", QString::fromLatin1(c[2])}, {"G", QString::fromLatin1(c[3])}});
        db().exec("INSERT INTO SYSADM.BRANCHMST (CODE, STCODE) VALUES ('TM', '27'), ('TMCC', '07'), ('NOST', NULL)");
        db().exec("INSERT INTO SYSADM.STATEMST (STATEID, UT) VALUES ('27', 'N'), ('07', 'Y'), ('24', 'N')");
        db().exec("INSERT INTO SYSADM.PARA (DEF_STCODE, FINYRFROM, FINYRTO) VALUES ('27', :F, :T)",
                  {{"F", QDate(2024, 4, 1)}, {"T", QDate(2025, 3, 31)}});
        for (const auto& [code, rate] : {std::pair{"CGST", 9.0}, {"SGST", 9.0}, {"IGST", 18.0}, {"UTT", 9.0}})
            db().exec("INSERT INTO SYSADM.STAXMASTER (TAXCODE, TAXPER, DATEFROM, DATETO, FLAG) VALUES (:C, :R, :F, :T, 'Y')",
                      {{"C", QString::fromLatin1(code)}, {"R", rate}, {"F", QDate(2017, 7, 1)}, {"T", QDate(2099, 12, 31)}});
        db().exec("INSERT INTO SYSADM.SHAREMST (SH_CODE) VALUES ('S1')");
    }
    void trade(const char* client, const QDate& date, const char* sett, const char* delv, double qty, double rate,
               const char* scrip = "S1")
    {
        db().exec("INSERT INTO SYSADM.TRNMAST_SUMM (TRN_CLIENTCD, TRN_SCRIP, TRN_DATE, TRN_SETTNO, TRN_DELVSETTNO, TRN_QTY,"
                  " TRN_MKTRATE) VALUES (:C, :S, :D, :N, :V, :Q, :R)",
                  {{"C", QString::fromLatin1(client)}, {"S", QString::fromLatin1(scrip)}, {"D", date},
                   {"N", QString::fromLatin1(sett)}, {"V", QString::fromLatin1(delv)}, {"Q", qty}, {"R", rate}});
    }
    QStringList shown(const QString& sett)
    {
        QStringList out;
        const auto lines = showPenalty(s(), {sett, "10-06-2024", "NSE"});
        if (!lines) return {"refused"};
        for (const PenaltyLine& l : *lines) out << QStringLiteral("%1|%2|%3").arg(l.exchange, l.client).arg(l.charge, 0, 'f', 2);
        return out;
    }
    // Work-table rows as a Show leaves them, on the session's own connection.
    void work(const char* client, double charge, const char* narr = "Auction Penalty for Dated 10-06-2024-X1")
    {
        ensureTempTable(s().db(), kPledgeTxn);
        s().db().exec("INSERT INTO PLEDGE_TXN (CLIENTCODE, TOT_CHRG, NARR, SEGMENT, GSTREGNO)"
                      " SELECT :C, :A, :N, 'NSE', GSTREGNO FROM SYSADM.PARTYMST WHERE PAR_CODE = :C",
                      {{"C", QString::fromLatin1(client)}, {"A", charge}, {"N", QString::fromLatin1(narr)}});
    }
    PenaltyPostOptions post(const QString& sett = "X1")
    {
        PenaltyPostOptions o;
        o.inputs = {sett, "10-06-2024", "NSE"};
        o.shown = o.inputs;
        o.postDateText = "15-06-2024";
        return o;
    }
    QStringList ledger(const QString& where = "1 = 1")
    {
        return test::tableRows(db(), "SELECT PARTY_CD, NARR, DEBIT, CREDIT, ETAX_CLIENT, BROK, BILLNO, GSTNO, GSTBILLNO,"
                                     " CLIENT_STATECD, DEALING_STATECD, GST_TAXABLE_AMT, P_CGST, P_SGST, P_IGST, P_UTT"
                                     " FROM SYSADM.PARTYTRN WHERE " + where +
                                     " ORDER BY NVL(ETAX_CLIENT, PARTY_CD), PARTY_CD, NARR");
    }
    qint64 count() { return db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(); }
};

TEST_P(AuctionPenalty, ShowRatesAndWhoIsCharged)
{
    const QDate d1(2024, 6, 10), d2(2024, 6, 11);
    struct Case {
        const char* sett;
        const char* delv;
        const char* expected;
    };
    for (const Case& c : {Case{"NC24001", "", "0.60"}, Case{"NN24001", "M24001", "12.00"}, Case{"NN24002", "N24002", "1.20"},
                          Case{"NN24003", "", "1.20"}}) {
        trade("A1", d1, c.sett, c.delv, 100, 10);
        trade("A1", d1, c.sett, c.delv, 50, 4);
        EXPECT_EQ(shown(c.sett), QStringList{QString("NSE|A1|") + c.expected}) << c.sett;
    }
    EXPECT_EQ(test::tableRows(s().db(), "SELECT CLIENTCODE, NQ_TURN, TOT_CHRG, NARR, BILLNO, SEGMENT FROM PLEDGE_TXN"),
              QStringList{"A1|1200|1.2|Auction Penalty for Dated 10-06-2024-NN24003-A1|AUCT-A1/100624|NSE"});

    // Sells, other branches, CNSE and the firm's own code are never charged; a second date is
    // a row of its own; in "NC" a scrip outside the scrip master is left out.
    for (const char* who : {"B1", "CNSE", "TMOWN"}) trade(who, d1, "NC24009", "", 100, 10);
    trade("A2", d1, "NC24009", "", -100, 10);
    trade("A1", d1, "NC24009", "", 1000, 10);
    trade("A1", d2, "NC24009", "", 2000, 10);
    trade("A1", d2, "NC24009", "", 2000, 10, "NOSCRIP");
    trade("A2", d2, "NC24009", "", 1, 1);
    EXPECT_EQ(shown("NC24009"), (QStringList{"NSE|A1|5.00", "NSE|A1|10.00", "NSE|A2|0.00"}));
    trade("A1", d2, "NN24009", "", 2000, 10, "NOSCRIP");
    EXPECT_EQ(shown("NN24009"), QStringList{"NSE|A1|20.00"});
    EXPECT_EQ(shown(""), QStringList{});

    // Without the firm's own code nothing is computed.
    s().settings().setValue(kTradingMemberCodeKey, "");
    EXPECT_EQ(shown("NN24009"), QStringList{"refused"});
    EXPECT_TRUE(ui().messageTexts().last().contains(kTradingMemberCodeKey));
}

TEST_P(AuctionPenalty, PostingSplitsGstByState)
{
    work("A1", 100);   // same state, not a union territory: CGST + SGST
    work("A2", 12.5);  // same union territory: CGST + UTT, 1.125 rounds to 1.12
    work("A3", 100);   // client of 24, dealing state 27: IGST
    work("A4", 0);     // posts 0.01 with taxes of 0.00
    qint64 rows = 0;
    EXPECT_EQ(postPenalty(s(), post(), &rows), PenaltyPostOutcome::Posted);
    EXPECT_EQ(ui().messageTexts().last(),
              QString("Posted Successfully\n4 invoices posted (charges 212.51 before GST), %1 ledger rows").arg(rows));
    EXPECT_EQ(rows, db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong());
    const QString n = "Auction Penalty for Dated 10-06-2024-X1-";
    const QString a1 = "|AUCT-A1/1506/X1|1|AUCT27JUN24/1|27|27";
    EXPECT_EQ(ledger("PARTY_CD = 'A1' OR ETAX_CLIENT = 'A1'"),
              (QStringList{"A1|" + n + "A1|100|0|~|~" + a1 + "|100|9|9|0|0",
                           "A1|CGST-" + n + "A1|9|0|~|~" + a1 + "|~|~|~|~|~",
                           "A1|SGST-" + n + "A1|9|0|~|~" + a1 + "|~|~|~|~|~",
                           "CGST-27|" + n + "A1|0|9|A1|100" + a1 + "|~|~|~|~|~",
                           "GSTPDL|" + n + "A1|0|100|A1|~" + a1 + "|~|~|~|~|~",
                           "SGST-27|" + n + "A1|0|9|A1|100" + a1 + "|~|~|~|~|~"}));
    EXPECT_EQ(test::tableRows(db(), "SELECT PARTY_CD, DEBIT + CREDIT, GSTNO, GSTBILLNO, P_CGST, P_UTT, GSTREG_NO"
                                    " FROM SYSADM.PARTYTRN WHERE PARTY_CD = 'A2' OR ETAX_CLIENT = 'A2' ORDER BY PARTY_CD, NARR").join(" / ").toStdString(),
              (QStringList{"A2|12.5|1|AUCT07JUN24/1|1.12|1.12|07AAA2", "A2|1.12|1|AUCT07JUN24/1|~|~|~",
                           "A2|1.12|1|AUCT07JUN24/1|~|~|~", "CGST-07|1.12|1|AUCT07JUN24/1|~|~|~",
                           "GSTPDL|12.5|1|AUCT07JUN24/1|~|~|~", "UTT-07|1.12|1|AUCT07JUN24/1|~|~|~"}).join(" / ").toStdString());
    EXPECT_EQ(test::tableRows(db(), "SELECT PARTY_CD, DEBIT + CREDIT, GSTNO, P_IGST FROM SYSADM.PARTYTRN"
                                    " WHERE PARTY_CD = 'A3' OR ETAX_CLIENT = 'A3' ORDER BY PARTY_CD, NARR"),
              (QStringList{"A3|100|2|18", "A3|18|2|~", "GSTPDL|100|2|~", "IGST-27|18|2|~"}));
    EXPECT_EQ(test::tableRows(db(), "SELECT PARTY_CD, DEBIT + CREDIT, GSTNO FROM SYSADM.PARTYTRN"
                                    " WHERE PARTY_CD = 'A4' OR ETAX_CLIENT = 'A4' ORDER BY PARTY_CD, NARR"),
              (QStringList{"A4|0.01|3", "A4|0|3", "A4|0|3", "CGST-27|0|3", "GSTPDL|0.01|3", "SGST-27|0|3"}));
    // One control number per client, on all its rows; common columns.
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN").toLongLong(), 4);
    EXPECT_EQ(test::tableRows(db(), "SELECT DISTINCT TRN_TYPE, SETTNO, SEGMENT, EXCHANGE, WDATE, VALUE_DATE FROM SYSADM.PARTYTRN"),
              QStringList{"C|X1|NSE|~|2024-06-15|2024-06-15"});
}

TEST_P(AuctionPenalty, RepostCodeScopeDeletionAndNumbering)
{
    work("A1", 100);
    work("A4", 50);
    PenaltyPostOptions o = post();
    postPenalty(s(), o);
    const QStringList first = ledger();
    ASSERT_EQ(first.size(), 12);
    postPenalty(s(), o);  // reposting replaces, each bill keeps its number
    EXPECT_EQ(ledger(), first);

    // The Code box replaces one client's part only.
    const QVariant a4Control = db().scalar("SELECT MAX(CONTROLNO) FROM SYSADM.PARTYTRN WHERE PARTY_CD = 'A4'");
    o.code = "A1";
    postPenalty(s(), o);
    EXPECT_EQ(count(), 12);
    EXPECT_EQ(db().scalar("SELECT MAX(CONTROLNO) FROM SYSADM.PARTYTRN WHERE PARTY_CD = 'A4'"), a4Control);
    EXPECT_EQ(db().scalar("SELECT MAX(GSTNO) FROM SYSADM.PARTYTRN WHERE PARTY_CD = 'A1'").toLongLong(), 1);
    o.deletePosting = true;
    EXPECT_EQ(postPenalty(s(), o), PenaltyPostOutcome::Deleted);
    EXPECT_EQ(ui().messageTexts().last(), "Deleted Successfully\n6 ledger row(s) deleted.");
    EXPECT_EQ(ledger("PARTY_CD = 'A1' OR ETAX_CLIENT = 'A1'"), QStringList{});
    EXPECT_EQ(count(), 6);
    // Nothing left of A1's part: the Delete says so.
    EXPECT_EQ(postPenalty(s(), o), PenaltyPostOutcome::Refused);
    EXPECT_TRUE(ui().messageTexts().last().startsWith("No auction penalty posting of settlement ")) << ui().messageTexts().last().toStdString();
    EXPECT_TRUE(ui().messageTexts().last().endsWith(" for A1: nothing was deleted.")) << ui().messageTexts().last().toStdString();
    EXPECT_EQ(count(), 6);

    // Refusals change nothing: outside the financial year, before a Show, after the boxes changed.
    o = post();
    o.postDateText = "01-04-2025";
    EXPECT_EQ(postPenalty(s(), o), PenaltyPostOutcome::Refused);
    EXPECT_EQ(ui().messageTexts().last(), "Posting Date should be in Financial Year!");
    o = post();
    o.shown.reset();
    EXPECT_EQ(postPenalty(s(), o), PenaltyPostOutcome::Refused);
    o = post();
    o.inputs.startDateText = "11-06-2024";
    EXPECT_EQ(postPenalty(s(), o), PenaltyPostOutcome::Refused);
    o = post();
    o.code = "A9";  // no charge of that client: the run stays
    EXPECT_EQ(postPenalty(s(), o), PenaltyPostOutcome::Nothing);
    o = post();
    o.controlAc = " ";
    EXPECT_EQ(postPenalty(s(), o), PenaltyPostOutcome::Refused);
    EXPECT_EQ(ui().messageTexts().last(), "Control Code is Missing");
    EXPECT_EQ(count(), 6);
    o = post();
    o.deletePosting = true;
    postPenalty(s(), o);
    EXPECT_EQ(count(), 0);

    // A number stays its bill's: posted again after the deletion, the bills take theirs back;
    // another penalty type continues the serial of the year and state.
    postPenalty(s(), post());
    EXPECT_EQ(db().scalar("SELECT MIN(GSTNO) FROM SYSADM.PARTYTRN WHERE PARTY_CD = 'A1'").toLongLong(), 1);
    postPenalty(s(), post("NC24001"));
    EXPECT_EQ(test::tableRows(db(), "SELECT DISTINCT PARTY_CD, GSTBILLNO FROM SYSADM.PARTYTRN WHERE SETTNO = 'NC24001'"
                                    " AND ETAX_CLIENT IS NULL AND PARTY_CD <> 'GSTPDL' ORDER BY PARTY_CD"),
              (QStringList{"A1|AUCT127JUN24/3", "A4|AUCT127JUN24/4"}));
    EXPECT_EQ(db().scalar("SELECT MIN(BILLNO) FROM SYSADM.PARTYTRN WHERE SETTNO = 'NC24001'").toString(), "AUCT1-A1/1506/NC24001");
}

TEST_P(AuctionPenalty, AClientWithoutDealingStateLeavesTheLedgerUntouched)
{
    work("A1", 100);
    postPenalty(s(), post());
    const QStringList before = ledger();
    db().exec("UPDATE SYSADM.PARA SET DEF_STCODE = NULL");
    db().exec("UPDATE SYSADM.PARTYMST SET BRANCHIND = 'NOST' WHERE PAR_CODE = 'E1'");
    work("A3", 10);
    work("E1", 10);
    work("A4", 10);
    const auto fails = [&](const PenaltyPostOptions& o, const char* named) {
        try {
            postPenalty(s(), o);
            ADD_FAILURE() << "posted";
        } catch (const DbError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(named)) << e.what();
        }
        EXPECT_EQ(ledger(), before);
    };
    fails(post(), "client E1");
    // A bill number longer than the ledger's column.
    db().exec("UPDATE SYSADM.PARTYMST SET BRANCHIND = 'TM' WHERE PAR_CODE = 'E1'");
    work("TMOWN", 10);
    fails(post("X12345678901234"), "AUCT-TMOWN/1506/X12345678901234 of client TMOWN");
}

// The invoice numbers run on through the financial year per dealing state, shared with the
// year's other GST bills; a number posted before is kept; a repost takes no new number.
TEST_P(AuctionPenalty, InvoiceNumbersRunThroughTheYearAndStayTheirBills)
{
    // Another bill of the year in state 27, and an invoice of X1 posted before the register.
    db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, VALUE_DATE, WDATE, BILLNO, GSTNO, GSTBILLNO, DEALING_STATECD)"
              " VALUES ('Z', :D, :D, 'BILL/1', 7, 'BILL27MAY24/7', '27')",
              {{"D", QDate(2024, 5, 20)}});
    db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, VALUE_DATE, WDATE, TRN_TYPE, SEGMENT, SETTNO, BILLNO, NARR, DEBIT,"
              " GST_TAXABLE_AMT, GSTNO, GSTBILLNO, DEALING_STATECD)"
              " VALUES ('A1', :D, :D, 'C', 'NSE', 'X1', 'AUCT-A1/1506/X1', 'Auction Penalty for Dated 10-06-2024-X1-A1', 100,"
              " 100, 2, 'AUCT27JUN24/2', '27')",
              {{"D", QDate(2024, 6, 15)}});
    work("A1", 100);
    work("A4", 50);
    work("A2", 10);
    const auto invoices = [&] {
        return test::tableRows(db(), "SELECT SETTNO, PARTY_CD, VALUE_DATE, GSTNO, GSTBILLNO FROM SYSADM.PARTYTRN"
                                     " WHERE GST_TAXABLE_AMT IS NOT NULL ORDER BY VALUE_DATE, SETTNO, PARTY_CD");
    };
    const auto posted = [&](const char* sett, const char* date) {
        PenaltyPostOptions o = post(sett);
        o.postDateText = date;
        EXPECT_EQ(postPenalty(s(), o), PenaltyPostOutcome::Posted) << sett << " " << date;
    };
    posted("X1", "15-06-2024");
    posted("Y1", "15-01-2025");
    const QStringList year = {"X1|A1|2024-06-15|2|AUCT27JUN24/2", "X1|A2|2024-06-15|1|AUCT07JUN24/1",
                              "X1|A4|2024-06-15|8|AUCT27JUN24/8", "Y1|A1|2025-01-15|9|AUCT27JAN25/9",
                              "Y1|A2|2025-01-15|2|AUCT07JAN25/2", "Y1|A4|2025-01-15|10|AUCT27JAN25/10"};
    EXPECT_EQ(invoices(), year);

    // Reposts, of the whole run and of one client, keep the numbers and draw none.
    const auto sortedLedger = [&] {
        QStringList rows = ledger();
        rows.sort();
        return rows;
    };
    const QStringList ledgerBefore = sortedLedger();
    posted("X1", "15-06-2024");
    PenaltyPostOptions one = post("Y1");
    one.postDateText = "15-01-2025";
    one.code = "A4";
    postPenalty(s(), one);
    EXPECT_EQ(invoices(), year);
    EXPECT_EQ(sortedLedger(), ledgerBefore);
    EXPECT_EQ(test::tableRows(db(), "SELECT FINYEAR, STATECD, LAST_SERIAL FROM SYSADM.GST_INVOICE_SERIAL ORDER BY STATECD"),
              (QStringList{"2024|07|2", "2024|27|10"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.GST_INVOICE_NO").toLongLong(), 6);

    // A new financial year starts its serials again.
    db().exec("UPDATE SYSADM.PARA SET FINYRFROM = :F, FINYRTO = :T", {{"F", QDate(2025, 4, 1)}, {"T", QDate(2026, 3, 31)}});
    posted("Z1", "15-04-2025");
    EXPECT_EQ(invoices().mid(6), (QStringList{"Z1|A1|2025-04-15|1|AUCT27APR25/1", "Z1|A2|2025-04-15|1|AUCT07APR25/1",
                                              "Z1|A4|2025-04-15|2|AUCT27APR25/2"}));
}

TAMVEX_ON_ENGINES(AuctionPenalty);
