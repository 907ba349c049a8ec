// The daily stamp duty posting: turnover over the three trade books, the four-level rate and
// cap lookup, the ledger pairs and the replacement of the date's posting.
#include <gtest/gtest.h>

#include "core/SessionFixture.h"
#include "postings/stamp_duty/StampDutyPosting.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::stamp;

class StampPosting : public test::SessionDbTest {
protected:
    const QDate day{2024, 12, 5};
    void SetUp() override
    {
        SessionDbTest::SetUp();
        const char* clients[][3] = {{"C1", "BR1", "27"}, {"C2", "", "27"},   {"C3", "BR9", "07"},
                                    {"C4", "BR1", "27"}, {"C5", "BR9", ""}, {"C6", "BR9", "33"}};
        for (const auto& c : clients)
            db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, BRANCHIND, STATECODE) VALUES (:C, :B, :S)",
                      {{"C", QString::fromLatin1(c[0])}, {"B", QString::fromLatin1(c[1])}, {"S", QString::fromLatin1(c[2])}});
        struct Rate {
            const char* type;
            const char* code;
            QVariant rate, cap;
            const char* exchange;
        };
        for (const Rate& r : {Rate{"CLIENT", "C4", 0.2, {}, "NSE"}, Rate{"CLIENT", "C1", 5.0, 1.0, "BSE"},
                              Rate{"BRANCH", "BR1", 0.015, 100.0, "NSE"}, Rate{"BRANCH", "HO", 0.01, 50.0, nullptr},
                              Rate{"STATE", "07", 0.005, 20.0, "NSE"}, Rate{"STATE", "DEF", 0.002, {}, "NSE"},
                              Rate{"CLIENT", "ZZZZZZ", 0.003, 1000.0, "NSE"}})
            db().exec("INSERT INTO SYSADM.TAXMASTER (TAXTYPE, CODETYPE, EXCHANGE, CLIENTCD, TAXPER, MAX_TAX, DATEFROM, DATETO)"
                      " VALUES ('STAMPDUTY', :T, :E, :C, :P, :M, :F, :U)",
                      {{"T", QString::fromLatin1(r.type)}, {"E", QString::fromLatin1(r.exchange)},
                       {"C", QString::fromLatin1(r.code)}, {"P", r.rate}, {"M", r.cap},
                       {"F", QDate(2024, 1, 1)}, {"U", QDate(2024, 12, 31)}});
    }
    void cash(const char* client, double qty, double rate, const QDate& d)
    {
        db().exec("INSERT INTO SYSADM.TRNMAST (TRN_CLIENTCD, TRN_DATE, TRN_QTY, TRN_MKTRATE) VALUES (:C, :D, :Q, :R)",
                  {{"C", QString::fromLatin1(client)}, {"D", d}, {"Q", qty}, {"R", rate}});
    }
    void derivative(const char* table, const char* client, double qty, double price, const char* status)
    {
        db().exec(QStringLiteral("INSERT INTO SYSADM.%1 (CLIENTCODE, TRADE_DATE, TRN_QTY, TRADEPRICE, TRADESTATUS)"
                                 " VALUES (:C, :D, :Q, :P, :S)").arg(QLatin1String(table)),
                  {{"C", QString::fromLatin1(client)}, {"D", day}, {"Q", qty}, {"P", price}, {"S", QString::fromLatin1(status)}});
    }
    QStringList ledger()
    {
        return test::tableRows(db(), "SELECT PARTY_CD, NARR, DEBIT, CREDIT, BILLNO, ETAX_CLIENT, TRN_TYPE, TRN_FLAG, SETTNO,"
                                     " SEGMENT, WDATE, TR_DATE, VALUE_DATE FROM SYSADM.PARTYTRN WHERE WDATE = :D"
                                     " ORDER BY NVL(ETAX_CLIENT, PARTY_CD), ETAX_CLIENT NULLS FIRST",
                               {{"D", day}});
    }
    QStringList amounts()
    {
        return test::tableRows(db(), "SELECT PARTY_CD, DEBIT FROM SYSADM.PARTYTRN WHERE ETAX_CLIENT IS NULL ORDER BY PARTY_CD");
    }
};

TEST_P(StampPosting, LevelsRatesAndCaps)
{
    // One lakh each: a purchase and a sale of the same size add up; F&O and currency count
    // without their brought- and carried-forward rows; another day never counts.
    cash("C1", 500, 100, day);
    cash("C1", -500, 100, day);
    cash("C1", 1000, 100, day.addDays(1));
    derivative("FOTRNMAST", "C4", -1000, 100, "11");
    derivative("FOTRNMAST", "C4", 1000, 100, "BF");
    derivative("FOTRNMAST", "C4", 1000, 100, "CF");
    derivative("CUTRNMAST", "C2", 1000, 100, "11");
    for (const char* c : {"C3", "C5", "C6"}) cash(c, 1000, 100, day);
    cash("ZZ9", 10, 10, day);  // no client master row

    QStringList unknown;
    QStringList got;
    for (const auto& d : stampDuties(s(), day, &unknown))
        got << QStringLiteral("%1|%2|%3|%4|%5").arg(d.client).arg(d.turnover).arg(d.rate).arg(d.cap).arg(d.amount, 0, 'f', 2);
    EXPECT_EQ(got, (QStringList{
                       "C1|100000|0.015|100|15.00",  // branch row (the BSE client row does not count)
                       "C2|100000|0.01|50|10.00",    // no branch: "HO"
                       "C3|100000|0.005|20|5.00",    // state row
                       "C4|100000|0.2|100|100.00",   // client rate, branch cap
                       "C5|100000|0.002|1000|2.00",  // no state: "DEF" rate, default cap
                       "C6|100000|0.003|1000|3.00",  // default row
                   }));
    EXPECT_EQ(unknown, QStringList{"ZZ9"});

    // No row on any level: rate and cap 0, so every duty is 0.00 and nothing is posted.
    db().exec("DELETE FROM SYSADM.TAXMASTER");
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE) VALUES ('STAMPCTRL')");
    EXPECT_EQ(postStampDuty(s(), {"05-12-2024", "STAMPCTRL"}), StampPostOutcome::Nothing);
    EXPECT_EQ(amounts(), QStringList{});
    EXPECT_EQ(ui().messageTexts().mid(ui().messageTexts().size() - 2),
              (QStringList{"No duty above 0.00 on 05-12-2024: nothing was posted (6 skipped (0.00))",
                           "Not posted, no client master row: ZZ9"}));
}

TEST_P(StampPosting, PostingPairsAndRepost)
{
    cash("C1", 1000, 100, day);
    cash("C4", 1000, 100, day);
    cash("C1", 1000, 100, {2024, 12, 15});
    EXPECT_EQ(postStampDuty(s(), {"", "K"}), StampPostOutcome::Refused);
    EXPECT_EQ(ui().messageTexts().last(), "Date is Missing");
    EXPECT_EQ(postStampDuty(s(), {"05-12-2024", " "}), StampPostOutcome::Refused);
    EXPECT_EQ(ui().messageTexts().last(), "ControlCode is Missing");

    // A control code outside the client master is refused by name, nothing posted.
    EXPECT_EQ(postStampDuty(s(), {"05-12-2024", "STAMPCTRL"}), StampPostOutcome::Refused);
    EXPECT_EQ(ui().messageTexts().last(), "Control Code STAMPCTRL is not an account of the client master: nothing was posted.");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 0);
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE) VALUES ('STAMPCTRL')");

    qint64 pairs = 0;
    EXPECT_EQ(postStampDuty(s(), {"05-12-2024", "STAMPCTRL"}, &pairs), StampPostOutcome::Posted);
    EXPECT_EQ(pairs, 2);
    EXPECT_EQ(ui().messageTexts().last(), "Posted Successfully\n2 clients debited, 115.00 credited to STAMPCTRL");
    const QString tail = "|N|N|N|NSE|2024-12-05|2024-12-05|2024-12-05";
    const QStringList first = ledger();
    EXPECT_EQ(first, (QStringList{"C1|Stampduty Posting-(05-12-2024)|15|0|STAMP/C1-512|~" + tail,
                                  "STAMPCTRL|StampDuty Posting-(05-12-2024)|0|15|STAMP/C1-512|C1" + tail,
                                  "C4|Stampduty Posting-(05-12-2024)|100|0|STAMP/C4-512|~" + tail,
                                  "STAMPCTRL|StampDuty Posting-(05-12-2024)|0|100|STAMP/C4-512|C4" + tail}));
    // Each pair has a control number of its own, on both its rows.
    EXPECT_EQ(test::tableRows(db(), "SELECT COUNT(DISTINCT CONTROLNO), COUNT(DISTINCT CONCAT(CONTROLNO, NVL(ETAX_CLIENT, PARTY_CD)))"
                                    " FROM SYSADM.PARTYTRN"),
              QStringList{"2|2"});

    // Another date stands beside it; the same date again replaces its rows only.
    postStampDuty(s(), {"15-12-2024", "STAMPCTRL"});
    EXPECT_EQ(test::tableRows(db(), "SELECT DISTINCT BILLNO FROM SYSADM.PARTYTRN WHERE WDATE = :D", {{"D", QDate(2024, 12, 15)}}),
              QStringList{"STAMP/C1-1512"});
    db().exec("DELETE FROM SYSADM.TRNMAST WHERE TRN_CLIENTCD = 'C4'");
    postStampDuty(s(), {"05-12-2024", "STAMPCTRL"});
    EXPECT_EQ(ledger().mid(0, 2), first.mid(0, 2));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 4);
    // A code whose bill number would not fit the ledger is refused before anything changes.
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE) VALUES ('LONGCODE0123456789AB')");
    cash("LONGCODE0123456789AB", 100000, 1, {2024, 12, 15});
    EXPECT_EQ(postStampDuty(s(), {"15-12-2024", "STAMPCTRL"}), StampPostOutcome::Refused);
    EXPECT_TRUE(ui().messageTexts().last().endsWith(": LONGCODE0123456789AB"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE WDATE = :D", {{"D", QDate(2024, 12, 15)}}).toLongLong(), 2);
    // A day without trades says so and leaves its earlier posting.
    db().exec("DELETE FROM SYSADM.TRNMAST");
    EXPECT_EQ(postStampDuty(s(), {"05-12-2024", "STAMPCTRL"}), StampPostOutcome::Nothing);
    EXPECT_EQ(ui().messageTexts().last(), "No trades on 05-12-2024: nothing was posted");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 4);
}

TEST_P(StampPosting, ZeroDutiesGetNoPairAndTheLastTradeDayIsFound)
{
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE) VALUES ('STAMPCTRL')");
    cash("C1", 1000, 100, day);
    cash("C4", 1, 0, day);  // turnover 0: duty 0.00
    qint64 pairs = 0;
    EXPECT_EQ(postStampDuty(s(), {"05-12-2024", "STAMPCTRL"}, &pairs), StampPostOutcome::Posted);
    EXPECT_EQ(pairs, 1);
    EXPECT_EQ(ui().messageTexts().last(), "Posted Successfully\n1 client debited, 15.00 credited to STAMPCTRL, 1 skipped (0.00)");
    EXPECT_EQ(amounts(), QStringList{"C1|15"});
    db().exec("DELETE FROM SYSADM.TRNMAST WHERE TRN_CLIENTCD = 'C1'");
    EXPECT_EQ(postStampDuty(s(), {"05-12-2024", "STAMPCTRL"}), StampPostOutcome::Nothing);
    EXPECT_EQ(ui().messageTexts().last(), "No duty above 0.00 on 05-12-2024: nothing was posted (1 skipped (0.00))");
    EXPECT_EQ(amounts(), QStringList{"C1|15"});  // the earlier posting stays

    // The screen's date: the last day with trades in any book, on or before the day asked.
    derivative("FOTRNMAST", "C2", 1, 10, "N");
    cash("C2", 1, 1, {2024, 12, 20});
    EXPECT_EQ(lastTradeDate(s(), {2024, 12, 19}), day);
    EXPECT_EQ(lastTradeDate(s(), {2024, 12, 31}), QDate(2024, 12, 20));
    EXPECT_FALSE(lastTradeDate(s(), {2024, 12, 4}).isValid());
}

TAMVEX_ON_ENGINES(StampPosting);
