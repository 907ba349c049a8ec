// Turnover over one lakh: the one-lakh test on sale and purchase each, per date or
// consolidated, rate 0, the firm's own accounts, exchange and branch choices, the row's
// texts, "report.txt" and an empty list.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/SessionFixture.h"
#include "platform/ui/Report.h"
#include "registers/RegisterTestData.h"
#include "registers/turnover/TurnoverOneLakh.h"

using namespace tamvex;
using namespace tamvex::registers;

namespace {

const QDate kD1(2024, 3, 5), kD2(2024, 3, 6);

QStringList listed(const std::vector<TurnoverRow>& rows)
{
    QStringList out;
    for (const TurnoverRow& t : rows)
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(t.code, t.tradeDate.toString("dd-MM-yyyy"), QString::number(t.sale, 'f', 2),
                        QString::number(t.purchase, 'f', 2), QString::number(t.netDiff, 'f', 2));
    return out;
}

}  // namespace

class TurnoverOneLakh : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        db().exec("INSERT INTO SYSADM.STNMAST (STN_CODE, STN_NAME, ACCODE) VALUES ('N', 'NSE', 'OWNN'), ('B', 'BSE', 'OWNB'),"
                  " ('M', 'MCX', NULL)");
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, PAR_ADD1, PAR_ADD2, PAR_ADD3, PAR_ADD4, CITY, STATE, PINCODE,"
                  " ITAXNO, FATHER_NAME, BRANCHIND) VALUES"
                  " ('A100', 'EXACT LAKH SELLER WITH A NAME LONGER THAN 35', '1 MAIN ROAD', NULL, 'AREA', NULL, 'PUNE', 'MH', '411001',"
                  " 'ABCDE1234F', 'FATHER ONE', NULL),"
                  " ('B200', 'JUST UNDER', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'BR1'),"
                  " ('C300', 'CONSOLIDATED ONLY', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'BR1'),"
                  " ('OWNN', 'OWN NSE', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
                  " ('OWNB', 'OWN BSE', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
        const char* insert =
            "INSERT INTO SYSADM.TRNMAST (TRN_CLIENTCD, TRN_DATE, TRN_QTY, TRN_MKTRATE, TRN_DELVSETTNO) VALUES (:C, :D, :Q, :R, :S)";
        struct Trade {
            const char* client;
            QDate date;
            double qty, rate;
            const char* sett;
        } trades[] = {
            {"A100", kD1, -40, 2500, "NN1"},      // sale exactly 1,00,000
            {"A100", kD1, 1, 0, "NN1"},           // rate 0: counts nowhere
            {"B200", kD1, -1, 99999.99, "NN1"},   // 99999.99 of each: not listed
            {"B200", kD1, 1, 99999.99, "NN1"},
            {"C300", kD1, 600, 100, "BG1"},       // 60000 + 50000 bought over two dates
            {"C300", kD2, 500, 100, "NN2"},
            {"OWNN", kD1, 10000, 100, "NN1"},     // the firm's own accounts
            {"OWNB", kD1, 10000, 100, "BG1"},
        };
        for (const Trade& t : trades)
            db().exec(insert, {{"C", t.client}, {"D", t.date}, {"Q", t.qty}, {"R", t.rate}, {"S", t.sett}});
    }
    static TurnoverOptions all(bool consolidated = false)
    {
        TurnoverOptions o;
        o.from = kD1;
        o.to = kD2;
        o.allExchanges = true;
        o.consolidated = consolidated;
        return o;
    }
};

TEST_P(TurnoverOneLakh, EachTurnoverReachesOneLakhByItself)
{
    EXPECT_EQ(listed(turnoverRows(s(), all())), QStringList{"A100|05-03-2024|100000.00|0.00|-100000.00"});
    EXPECT_EQ(listed(turnoverRows(s(), all(true))),
              (QStringList{"A100||100000.00|0.00|-100000.00", "C300||0.00|110000.00|110000.00"}));
}

TEST_P(TurnoverOneLakh, RowCarriesNameAddressPanAndReference)
{
    const std::vector<TurnoverRow> rows = turnoverRows(s(), all());
    ASSERT_EQ(rows.size(), 1u);
    const TurnoverRow& t = rows[0];
    EXPECT_EQ(t.name, "EXACT LAKH SELLER WITH A NAME LONGE");
    EXPECT_EQ(t.address, "1 MAIN ROAD  AREA  PUNE MH");
    EXPECT_EQ(t.pincode, "411001");
    EXPECT_EQ(t.pan, "ABCDE1234F");
    EXPECT_EQ(t.fatherName, "FATHER ONE");
    EXPECT_EQ(t.billNo, "DLV/A100-0503");
    EXPECT_TRUE(turnoverRows(s(), all(true))[0].billNo.isEmpty());
}

TEST_P(TurnoverOneLakh, ExchangeAndBranchChoices)
{
    struct Case {
        const char* what;
        bool allExchanges;
        QString station, branch;
        bool exclude;
        QStringList codes;
    } cases[] = {
        {"NSE only", false, "N", {}, false, {"A100"}},  // C300's 50000 on the NSE does not reach a lakh
        {"BSE only", false, "B", {}, false, {}},
        {"branch BR1", true, {}, "BR1", false, {"C300"}},
        {"all but BR1", true, {}, "BR1", true, {"A100"}},
        {"HO is no branch", true, {}, "HO", false, {"A100"}},
        {"all but HO", true, {}, "HO", true, {"C300"}},
        {"hostile branch", true, {}, "BR1' OR '1'='1", false, {}},
    };
    for (const Case& c : cases) {
        TurnoverOptions o = all(true);
        o.allExchanges = c.allExchanges;
        o.stationCode = c.station;
        o.branch = c.branch;
        o.excludeBranch = c.exclude;
        QStringList codes;
        for (const TurnoverRow& t : turnoverRows(s(), o)) codes << t.code;
        EXPECT_EQ(codes, c.codes) << c.what;
    }
}

TEST_P(TurnoverOneLakh, ReportAndItsTextFile)
{
    const TurnoverOptions o = all(true);
    const Report r = turnoverReport(s(), o, turnoverRows(s(), o));
    EXPECT_EQ(r.title, "TurnOver Report(Above 1 Lac)");
    EXPECT_EQ(test::reportRows(r, {"TRN_CLIENTCD", "TURN_SALE", "TURN_PUR", "NET_DIFF", "TRN_DATE", "BILLNO"}),
              (QStringList{"A100|100000|0|-100000|~|", "C300|0|110000|110000|~|"}));
    EXPECT_DOUBLE_EQ(test::reportSum(r, "TURN_PUR"), 110000.00);

    const QString path = exportTurnover(s(), o);
    EXPECT_EQ(path, QDir(s().programFolder()).filePath("report.txt"));
    const QByteArray text = test::fileBytes(path);
    EXPECT_TRUE(text.contains("TurnOver Report(Above 1 Lac)"));
    EXPECT_TRUE(text.contains("110000.00"));
    EXPECT_TRUE(text.contains("\r\n"));
    EXPECT_LE(text.split('\f').front().count("\r\n"), 60);
}

TEST_P(TurnoverOneLakh, AnEmptyListSaysSoAndWritesNothing)
{
    TurnoverOptions o = all();
    o.from = o.to = QDate(2023, 1, 2);
    EXPECT_TRUE(exportTurnover(s(), o).isEmpty());
    EXPECT_EQ(ui().messageTexts(), QStringList{"No Record Found!"});
    EXPECT_FALSE(QFile::exists(QDir(s().programFolder()).filePath("report.txt")));
}

TAMVEX_ON_ENGINES(TurnoverOneLakh);
