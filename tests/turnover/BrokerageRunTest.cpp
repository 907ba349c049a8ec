// The run of a settlement: what the recalculation touches, the repairs of negative net rates
// and the Vandu paisa, the refusals, the duplicate stop that changes nothing, the summary
// rebuilt alike on every run, and two workstations on one settlement.
#include <gtest/gtest.h>

#include <QThread>
#include <thread>

#include "BrokerageFixture.h"
#include "core/rules/ReplaceRows.h"
#include "turnover/brokerage/BrokerageRun.h"
#include "turnover/brokerage/BrokerageSetup.h"
#include "turnover/brokerage/SameDayClients.h"
#include "turnover/brokerage/TradeSummary.h"

using namespace tamvex;
using namespace tamvex::brokerage;

class BrokerageRun : public test::BrokerageDbTest {
protected:
    void exampleClient(const char* code, const char* kind = "C")
    {
        client(code, kind);
        slab({code, 0.5, 0.05, 1, 0.02, 10});
    }
    RunReport settlementRun(const SettlementOptions& o, const RunHooks& hooks = {})
    {
        BrokerageRunOptions r;
        r.settlement = o;
        return runBrokerage(s(), r, QStringLiteral("N"), hooks);
    }
};

TEST_P(BrokerageRun, OnlyTheTradesInScopeAreRecalculated)
{
    exampleClient("C1");
    exampleClient("C2");
    exampleClient("IGN");
    exampleClient("CNSE");
    exec("UPDATE SYSADM.STNMAST SET MEMBERFLAG = 'Y'");
    trade({"C1", 100, 250, "A"});
    trade({"C1", 100, 250, "B"});
    trade({"C2", 100, 250, "A"});
    trade({"NOMASTER", 100, 250, "A"});
    trade({"IGN", 100, 250, "A"});
    trade({"CNSE", 100, 250, "A"});                                                  // the member's own account
    trade({"C1", 100, 250, "P", kSett, QDate(2024, 6, 10), "I", 40});               // partly delivered
    trade({"C1", 100, 250, "Q", kSett, QDate(2024, 6, 10), "I", {}, "P1"});         // posted
    trade({"C1", 100, 250, "R", kSett, QDate(2024, 6, 10), nullptr});               // not institutional
    trade({"C1", 100, 250, "S", "NN2024101"});                                      // another settlement
    // A delivery trade of the client priced before, in another scrip.
    exec("UPDATE SYSADM.TRNMAST SET TRN_BROKTYPE = 'DL', BROKRECAL = 'Y' WHERE TRN_SCRIP = 'B'");
    SettlementOptions o = settlementOptions();
    o.client = "C1";
    o.ignoredClients = {"IGN", "", ""};
    o.scrip = "A";
    bROK_DATARANGE(s(), o);
    EXPECT_EQ(priced("C1", "A"), "1.250|251.2500|125.00|Y");
    // Scrip B of the client is not reset, yet the slab pass prices every delivery trade of the client.
    EXPECT_EQ(priced("C1", "B"), "1.250|251.2500|125.00|Y");
    for (const char* scrip : {"P", "Q", "R", "S"}) EXPECT_EQ(priced("C1", scrip), "0.090|250.0000|9.00|~") << scrip;
    EXPECT_EQ(priced("C2", "A"), "0.090|250.0000|9.00|~");
    o.client.clear();
    o.scrip.clear();
    bROK_DATARANGE(s(), o);
    EXPECT_EQ(priced("C2", "A"), "1.250|251.2500|125.00|Y");
    // A client without a master row is reset but gets no terms.
    EXPECT_EQ(priced("NOMASTER", "A"), "0.000|250.0000|0.00|~");
    EXPECT_EQ(priced("IGN", "A"), "0.090|250.0000|9.00|~");
    EXPECT_EQ(priced("CNSE", "A"), "0.090|250.0000|9.00|~");
    // "Same Day" prices nothing.
    exec("UPDATE SYSADM.TRNMAST SET TRN_BROK = 7 WHERE TRN_CLIENTCD = 'C2'");
    o.type = BrokerageType::SameDay;
    EXPECT_FALSE(bROK_DATARANGE(s(), o).passRan);
    EXPECT_EQ(priced("C2", "A"), "1.250|251.2500|7.00|Y");
}

TEST_P(BrokerageRun, ACustodialSettlementAtPelkoRunsOnTheCustodialBook)
{
    s().gCompanyName = QStringLiteral("PELKO SECURITIES");
    settlement("NZ2024100", QDate(2024, 6, 10));
    client("C1");
    // An "NZ" settlement keeps its own slab station code.
    slab({"C1", 0.5, 0.05, 1, 0.02, 10, QDate(2024, 4, 1), QDate(2025, 3, 31), "NZ"});
    trade({"C1", 100, 250, "A", "NZ2024100"}, "TRNMAST_CUST");
    trade({"C1", 100, 250, "A", "NZ2024100"});
    const SettlementSetup setup = settlementSetup(s(), "NZ2024100", "N", FirmList::LostFocus);
    EXPECT_EQ(setup.periodFrom, QDate(2024, 6, 10));
    ASSERT_EQ(setup.tradeTable, "TRNMAST_CUST");
    EXPECT_EQ(settlementSetup(s(), "NZ2024100", "Y", FirmList::LostFocus).tradeTable, "TRNMAST");
    SettlementOptions o = settlementOptions("NZ2024100");
    o.tradeTable = setup.tradeTable;
    bROK_DATARANGE(s(), o);
    EXPECT_EQ(priced("C1", "A", "TRNMAST_CUST"), "1.250|251.2500|125.00|Y");
    EXPECT_EQ(priced("C1", "A"), "0.090|250.0000|9.00|~");
    EXPECT_EQ(test::tableRows(db(), "SELECT TRN_CLIENTCD, TRN_QTY, TRN_BROK FROM SYSADM.TRNMAST_SUMM"), QStringList{"C1|100|125"});
}

TEST_P(BrokerageRun, TheSameDayListNamesClientsWithASameDaySlabOnTheTradeDate)
{
    for (const char* code : {"SD1", "SD2", "SD3"}) client(code);
    slab({"SD1", 1, 1, 1, 1, 1, QDate(2024, 6, 1), QDate(2024, 6, 30), "NN", "SD"});
    slab({"SD2", 1, 1, 1, 1, 1, QDate(2024, 6, 11), QDate(2024, 6, 30), "NN", "SD"});  // not yet valid
    slab({"SD3", 1, 1, 1, 1, 1, QDate(2024, 6, 1), QDate(2024, 6, 30), "NN", "DL"});   // a delivery line
    for (const char* code : {"SD1", "SD2", "SD3"}) trade({code, 10, 100, "A"});
    trade({"SD1", 10, 100, "B", kSett, QDate(2024, 6, 11)});
    SettlementOptions o = settlementOptions();
    EXPECT_TRUE(sameDayClients(s(), o).isEmpty());
    o.type = BrokerageType::SameDay;
    EXPECT_EQ(sameDayClients(s(), o), (QStringList{"SD1", "SD1"}));
    o.ignoredClients = {"SD1"};
    EXPECT_TRUE(sameDayClients(s(), o).isEmpty());
}

TEST_P(BrokerageRun, NegativeNetRatesGetTheSmallestBrokerageAndVanduAPaisa)
{
    struct Case {
        const char* company;
        const char* kind;  // null: no STAXFILE row
        double qty;
        const char* priced;
    };
    // A unit brokerage of 0.60 on a rate of 0.50.
    const Case cases[] = {
        {"NAVKAR", "C", -1, "0.001|0.4990|0.00|Y"},
        {"NAVKAR", "C", -5, "0.001|0.4990|0.01|Y"},
        {"NAVKAR", "C", -4, "0.001|0.4990|0.00|Y"},
        {"NAVKAR", "P", 1, "0.001|0.4990|0.00|Y"},
        {"NAVKAR", "P", -1, "0.600|1.1000|-0.60|Y"},
        {"NAVKAR", nullptr, -1, "0.600|-0.1000|0.60|Y"},
        {"VANDU", "C", -1, "0.001|0.4990|0.01|Y"},
        {"VANDU", "C", -5, "0.001|0.4990|0.01|Y"},
        {"VANDU", "P", 1, "0.001|0.4990|-0.01|Y"},
        {"VANDU", nullptr, -1, "0.600|-0.1000|0.60|Y"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString code = QStringLiteral("R%1").arg(++n);
        client(code, c.kind);
        slab({qPrintable(code), 0, 0.60, 0, 0.60, 0});
    }
    for (const char* company : {"NAVKAR", "VANDU"}) {
        exec("DELETE FROM SYSADM.TRNMAST");
        n = 0;
        for (const Case& c : cases) {
            const QString code = QStringLiteral("R%1").arg(++n);
            if (qstrcmp(c.company, company) == 0) trade({qPrintable(code), c.qty, 0.50, "A"});
        }
        s().gCompanyName = QString::fromLatin1(company) + QStringLiteral(" SHARES");
        bROK_DATARANGE(s(), settlementOptions());
        n = 0;
        for (const Case& c : cases) {
            const QString code = QStringLiteral("R%1").arg(++n);
            if (qstrcmp(c.company, company) == 0) {
                EXPECT_EQ(priced(code, "A"), c.priced) << company << " " << qPrintable(code);
            }
        }
    }
}

TEST_P(BrokerageRun, LockedDatesAndPostedTradesAtVanduAreRefused)
{
    exampleClient("C1");
    trade({"C1", 100, 250, "A"});
    trade({"C1", 100, 250, "B", kSett, QDate(2024, 6, 10), "I", 30});  // partly delivered
    const QStringList before = books();
    exec("UPDATE SYSADM.PARA SET LOCKDATENEW = :D", {{"D", QDate(2024, 6, 10)}});
    EXPECT_EQ(bROK_DATARANGE(s(), settlementOptions()).outcome, SettlementOutcome::Locked);
    exec("UPDATE SYSADM.PARA SET LOCKDATENEW = NULL");
    // Elsewhere a partly delivered trade is only summed; at Vandu it stops the settlement.
    s().gCompanyName = QStringLiteral("VANDU SHARES");
    EXPECT_EQ(bROK_DATARANGE(s(), settlementOptions()).outcome, SettlementOutcome::Posted);
    EXPECT_EQ(books(), before);
    EXPECT_EQ(ui().messageTexts(),
              (QStringList{"Data is Locked for this date! Contact ADMIN to Release Lock ",
                           "Transactions are Posted for this Settno! Posting must be Cancelled to delete! "}));
    EXPECT_EQ(ui().messages[0].icon, Icon::Critical);
    s().gCompanyName = QStringLiteral("NAVKAR SHARES");
    EXPECT_EQ(bROK_DATARANGE(s(), settlementOptions()).outcome, SettlementOutcome::Calculated);
    EXPECT_EQ(priced("C1", "A"), "1.250|251.2500|125.00|Y");
    EXPECT_EQ(priced("C1", "B"), "0.090|250.0000|9.00|~");
}

TEST_P(BrokerageRun, TheClosingTextCountsWhatWasCalculated)
{
    exampleClient("C1");
    trade({"C1", 100, 250, "A"});
    trade({"C1", 100, 250, "B", kSett, QDate(2024, 6, 10), "I", 30});  // partly delivered
    struct Case {
        const char *company, *lock, *said, *title;
    };
    for (const Case& c : {Case{"VANDU SHARES", "", "Nothing was calculated\n\nLeft unchanged: NN2024100 (Transactions are Posted)", "Validate"},
                          Case{"NAVKAR SHARES", "2024-06-10", "Nothing was calculated\n\nLeft unchanged: NN2024100 (Data is Locked)", "Validate"},
                          Case{"NAVKAR SHARES", "", "Brokerage Calculation Completed Successfully\n\n1 settlement(s) calculated", "Message"}}) {
        s().gCompanyName = QString::fromLatin1(c.company);
        exec("UPDATE SYSADM.PARA SET LOCKDATENEW = :D",
             {{"D", QString(c.lock).isEmpty() ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(QDate::fromString(c.lock, Qt::ISODate))}});
        const QStringList before = books();
        BrokerageRunOptions o;
        o.settlement = settlementOptions();
        ui().clearShown();
        const RunReport report = runBrokerage(s(), o, "N");
        EXPECT_EQ(ui().messageTexts().last(), c.said) << c.company << c.lock;
        EXPECT_EQ(ui().messages.back().title, c.title);
        if (report.calculated() == 0) EXPECT_EQ(books(), before);
    }
    EXPECT_EQ(priced("C1", "A"), "1.250|251.2500|125.00|Y");
}

TEST_P(BrokerageRun, DuplicateTermsLeaveTheSettlementUntouchedAndAreNamedAtTheEnd)
{
    // The date's settlements: NN with a client holding two different own slabs, NG priced.
    settlement("NG2024100", QDate(2024, 6, 10));
    exampleClient("C1");
    client("D1");
    slab({"D1", 0.5, 0.05, 1, 0.02, 10});
    slab({"D1", 0.6, 0.05, 1, 0.02, 10});
    trade({"C1", 100, 250, "A"});
    trade({"D1", 100, 250, "A"});
    trade({"C1", 100, 250, "A", "NG2024100"});
    exec("INSERT INTO SYSADM.TRNMAST_SUMM (TRN_CLIENTCD, TRN_SCRIP, TRN_SETTNO, TRN_QTY, TRN_BROK, TRN_CENTRE) VALUES"
         " ('C1', 'A', 'NN2024100', 100, 9, 'I')");
    BrokerageRunOptions o;
    o.dateBasis = true;
    o.date = QDate(2024, 6, 10);
    o.stationCode = "N";
    QStringList shown, listed;
    RunHooks hooks;
    hooks.starting = [&](const SettlementOptions& so) { shown << so.settNo + QLatin1Char('|') + so.tradeTable; };
    hooks.duplicates = [&](const QStringList& codes) { listed << codes; };
    const RunReport report = runBrokerage(s(), o, "N", hooks);
    EXPECT_EQ(shown, (QStringList{"NG2024100|TRNMAST", "NN2024100|TRNMAST"}));
    EXPECT_EQ(listed, QStringList{"D1"});
    EXPECT_EQ(ui().messageTexts(), (QStringList{"Duplicate Record", "Brokerage Calculation Completed Successfully\n\n"
                                                                    "1 settlement(s) calculated\n\n"
                                                                    "Left unchanged: NN2024100 (Duplicate Record)"}));
    // NG was calculated; NN is as it was, summary included.
    EXPECT_EQ(test::tableRows(db(), "SELECT TRN_SETTNO, BROKRECAL, TRN_BROK FROM SYSADM.TRNMAST WHERE TRN_CLIENTCD = 'C1'"
                                    " ORDER BY TRN_SETTNO"),
              (QStringList{"NG2024100|Y|125", "NN2024100|~|9"}));
    EXPECT_EQ(test::tableRows(db(), "SELECT TRN_CLIENTCD, TRN_BROK FROM SYSADM.TRNMAST_SUMM WHERE TRN_SETTNO = 'NN2024100'"),
              QStringList{"C1|9"});
    EXPECT_EQ(test::tableRows(db(), "SELECT TRN_CLIENTCD, BROKRECAL, TRN_BROKTYPE FROM SYSADM.TRNMAST WHERE TRN_SETTNO = 'NN2024100'"
                                    " ORDER BY TRN_CLIENTCD"),
              (QStringList{"C1|~|NN", "D1|~|NN"}));
}

TEST_P(BrokerageRun, AFailedStatementRollsTheSettlementBack)
{
    exampleClient("C1");
    trade({"C1", 100, 250, "A"});
    const QStringList before = test::tableRows(db(), "SELECT BROKROUND, TRN_BROK, BROKRECAL, TRN_BROKTYPE FROM SYSADM.TRNMAST");
    exec("DROP TABLE SYSADM.TRNMAST_SUMM");
    EXPECT_THROW(settlementRun(settlementOptions()), DbError);
    EXPECT_EQ(test::tableRows(db(), "SELECT BROKROUND, TRN_BROK, BROKRECAL, TRN_BROKTYPE FROM SYSADM.TRNMAST"), before);
    EXPECT_TRUE(ui().messageTexts().isEmpty());
}

TEST_P(BrokerageRun, TheSummaryKeepsBuysAndSalesApartAndARerunGivesTheSameRows)
{
    exampleClient("C1");
    exampleClient("C2");
    trade({"C1", 100, 250, "A"});
    trade({"C1", 50, 260, "A"});
    trade({"C1", -30, 255, "A"});
    trade({"C1", 20, 250, "B", kSett, QDate(2024, 6, 10), "I", 5});  // partly delivered: summed, not priced
    trade({"C1", 0, 250, "Z"});                                       // no quantity: no average
    trade({"C1", 10, 250, "N", kSett, QDate(2024, 6, 10), nullptr});  // not institutional: left out
    trade({"C2", 10, 100, "A"});
    const QString summary = "SELECT TRN_CLIENTCD, TRN_SCRIP, TRN_QTY, TRN_BALQTY, ROUND(TRN_MKTRATE, 6), ROUND(TRN_NETRATE, 6),"
                            " ROUND(TRN_BROK, 2), TRN_BROKTYPE, TRN_SLNO FROM SYSADM.TRNMAST_SUMM ORDER BY TRN_CLIENTCD, TRN_SCRIP, TRN_QTY";
    bROK_DATARANGE(s(), settlementOptions());
    const QStringList once = test::tableRows(db(), summary);
    EXPECT_EQ(once, (QStringList{"C1|A|-30|-30|255|253.72|38.4|DL|1", "C1|A|150|150|253.333333|254.6|190|DL|1",
                                 "C1|B|20|5|250|250|9|NN|1", "C1|Z|0|0|~|~|0|DL|1", "C2|A|10|10|100|100.5|5|DL|1"}));
    bROK_DATARANGE(s(), settlementOptions());
    EXPECT_EQ(test::tableRows(db(), summary), once);
    // A selective client rebuilds that client's rows only.
    exec("UPDATE SYSADM.TRNMAST_SUMM SET TRN_BROK = 1 WHERE TRN_CLIENTCD = 'C2'");
    SettlementOptions one = settlementOptions();
    one.client = "C1";
    bROK_DATARANGE(s(), one);
    EXPECT_EQ(test::tableRows(db(), "SELECT TRN_BROK FROM SYSADM.TRNMAST_SUMM WHERE TRN_CLIENTCD = 'C2'"), QStringList{"1"});
    EXPECT_EQ(test::tableRows(db(), "SELECT COUNT(*) FROM SYSADM.TRNMAST_SUMM WHERE TRN_CLIENTCD = 'C1'"), QStringList{"4"});
}

TEST_P(BrokerageRun, ASecondWorkstationWaitsForTheSettlementAndOneSummaryStays)
{
    exampleClient("C1");
    trade({"C1", 100, 250, "A"});
    trade({"C1", -50, 250, "B"});
    bROK_DATARANGE(s(), settlementOptions());
    const QString summary = "SELECT TRN_CLIENTCD, TRN_SCRIP, TRN_QTY, TRN_BROK FROM SYSADM.TRNMAST_SUMM ORDER BY TRN_SCRIP";
    const QStringList once = test::tableRows(db(), summary);
    ASSERT_EQ(once.size(), 2);
    auto other = workstation();
    {
        Transaction tx(s().db());
        RowReplace(s(), {QStringLiteral("the brokerage calculation"), QLatin1String(kSett)}).lock(summaryTable(s()), kSett);
        bool done = false;
        std::thread b([&] {
            bROK_DATARANGE(other->session, settlementOptions());
            done = true;
        });
        QThread::msleep(1500);
        EXPECT_FALSE(done);
        tx.commit();
        b.join();
        EXPECT_TRUE(done);
    }
    ASSERT_FALSE(other->ui.waits.isEmpty());
    EXPECT_EQ(other->ui.waits.first(), waitSaid("the brokerage calculation", kSett));
    EXPECT_EQ(test::tableRows(db(), summary), once);
}

TAMVEX_ON_ENGINES(BrokerageRun);
