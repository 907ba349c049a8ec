// The PMLA contract file import and the volume-share and turnover lists.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/SessionFixture.h"
#include "statements/pmla/Pmla.h"
#include "support/InsertRow.h"

namespace tamvex::statements::pmla {
namespace {

const QDate kDay(2024, 3, 1), kDay2(2024, 3, 4);

class Pmla : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        for (const char* code : {"C1", "C2", "CNSE"})
            test::insertRow(db(), "SYSADM.PARTYMST", {{"PAR_CODE", code}, {"ITAXNO", QString("PAN") + code}, {"GROSS_INCOME", 500000.0}});
        test::insertRow(db(), "SYSADM.SHAREMST", {{"SH_CODE", "S1"}, {"SH_NAME", "Scrip One"}, {"ISINCODE", "INE001"}});
    }
    QString file(const QByteArray& text)
    {
        const QString path = tmp_.filePath("f.csv");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
        return path;
    }
    ImportResult import(const char* kind, const QByteArray& text, const char* date = "01-03-2024")
    {
        return importContracts(s(), {kind, file(text), date, {}});
    }
    std::vector<QStringList> rows(Result r, const QStringList& columns)
    {
        std::vector<QStringList> out;
        while (r.next()) {
            QStringList row;
            for (const QString& c : columns) row << r.row().text(c);
            out.push_back(row);
        }
        return out;
    }
    void trade(const char* code, const QDate& d, double qty, const char* sett = "N2024001", double rate = 10)
    {
        test::insertRow(db(), "SYSADM.TRNMAST", {{"TRN_CLIENTCD", code}, {"TRN_DATE", d}, {"TRN_SCRIP", "S1"}, {"TRN_QTY", qty},
                                                 {"TRN_DELVSETTNO", sett}, {"TRN_MKTRATE", rate}});
    }
    void foTrade(const char* code, const QDate& d, const char* name, const char* type, double strike, double qty, const char* status = "11")
    {
        for (const char* t : {"SYSADM.FOTRNMAST_SUMM", "SYSADM.FOTRNMAST"})
            test::insertRow(db(), t, {{"CLIENTCODE", code}, {"TRADE_DATE", d}, {"SYMBOL", "NIFTY"}, {"SECURITYNAME", name},
                                      {"INSTRUMENT_TYPE", QString(type).startsWith("FX") ? "FUTIDX" : "OPTIDX"},
                                      {"OPTIONTYPE", type}, {"STRIKEPRICE", strike}, {"TRN_QTY", qty}, {"TRADEPRICE", 100.0},
                                      {"TRADESTATUS", status}});
    }
    QTemporaryDir tmp_;
};

const QByteArray kFutures =
    "CONTRACT_D,PREVIOUS_S,OPEN_PRICE,HIGH_PRICE,LOW_PRICE,CLOSE_PRIC,SETTLEMENT,NET_CHANGE,OI_NO_CON,TRADED_QUA,TRD_NO_CON,TRADED_VAL\r\n"
    "FUTIDXNIFTY28-MAR-2024,1,2,3,4,5,6,7,8,1000,11,12\r\n"
    "\r\n"
    "FUTIDXBANK28-MAR-2024,1,2,3,4,5,6,7,8,0,11,12\r\n"
    "FUTSTKABC28-MAR-2024,1,2,3,4,5,6,7,8, 50,11,12\r\n";

TEST_P(Pmla, ImportKeepsTradedContractsOfTheDayAndKind)
{
    QStringList counters;
    const ImportResult fo = importContracts(s(), {"FO", file(kFutures), "01-03-2024", [&](qint64 n) { counters << QString::number(n); }});
    ASSERT_TRUE(fo.imported);
    EXPECT_EQ(fo.rows, 2);
    EXPECT_EQ(fo.counter, 4);  // the header and three contract lines, the empty one not counted
    EXPECT_EQ(counters.last(), "4");
    EXPECT_EQ(ui().messages.back().text, "File imported Successfully\n3 lines read, 2 rows stored, 1 skipped (line 4).");
    const QString options =
        "H\nOPTIDXNIFTY28-MAR-2024CE22000,1,2,3,4,5,6,7,5,0,0,21,22,23\nOPTIDXNIFTY28-MAR-2024PE21000,1,2,3,4,5,6,7,0,90,1,21,22,23\n";
    ASSERT_TRUE(import("OP", options.toUtf8()).imported);
    const auto stored = rows(db().query("SELECT EXCH, CONTRACT_D, TRADED_QUA, TRADED_VAL, UNDRLNG_ST, PREMIUM_TR FROM SYSADM.PMLA_IMP"
                                        " ORDER BY EXCH, CONTRACT_D"),
                             {"EXCH", "CONTRACT_D", "TRADED_QUA", "TRADED_VAL", "UNDRLNG_ST", "PREMIUM_TR"});
    const std::vector<QStringList> want{{"FO", "FUTIDXNIFTY28MAR2024", "1000", "12", "", ""},
                                        {"FO", "FUTSTKABC28MAR2024", "50", "12", "", ""},
                                        {"OP", "OPTIDXNIFTY28MAR2024CE22000", "0", "", "21", "23"}};
    EXPECT_EQ(stored, want);
    // The same day and kind again: only the second file's rows; the options stay.
    ASSERT_TRUE(import("FO", "H\nFUTIDXNIFTY28-MAR-2024,1,2,3,4,5,6,7,8,7,11,12\n").imported);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PMLA_IMP WHERE EXCH = 'FO'").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PMLA_IMP WHERE EXCH = 'OP'").toInt(), 1);
    // Bad lines change nothing and name the line; so do a missing file and date.
    const struct {
        const char* kind;
        QByteArray text;
        const char* date;
        const char* said;
    } bad[] = {{"OP", kFutures, "01-03-2024", "f.csv, line 2: the line has 12 fields where an options file has 14: it looks like a futures file"},
               {"FO", "H\nOPTIDXNIFTY28-MAR-2024CE22000,1,2,3,4,5,6,7,5,0,0,21,22,23\n", "01-03-2024",
                "f.csv, line 2: the line has 14 fields where a futures file has 12: it looks like an options file"},
               {"FO", "H\nX,1,2,3,4,5,6,7,8,9,abc,12\n", "01-03-2024", "f.csv, line 2, Number of Trades: \"abc\" is not a number"},
               // A thousands comma shifts no field; numbers beyond their column, NaN and exponents are refused.
               {"FO", "H\nX,1,2,3,4,5,6,7,8,1,000,11,12\n", "01-03-2024", "f.csv, line 2, Traded Quantity: \"1,000\" is a number written with a thousands comma"},
               {"FO", "H\nX,1,2,3,4,5,6,7,8,\"1,000\",11,12\n", "01-03-2024", "f.csv, line 2, Traded Quantity: \"1,000\" is not a number"},
               {"FO", "H\nX,1,2,3,4,5,6,7,8,9,11,12345678901234567890\n", "01-03-2024", "f.csv, line 2, Traded Value: \"12345678901234567890\""},
               {"FO", "H\nX,NaN,2,3,4,5,6,7,8,9,11,12\n", "01-03-2024", "f.csv, line 2, Previous Settlement: \"NaN\" is not a number"},
               {"FO", "H\nX,1,2,3,4,5,6,7,8,1e3,11,12\n", "01-03-2024", "f.csv, line 2, Traded Quantity: \"1e3\" is not a number"},
               {"FO", "H\n-,1,2,3,4,5,6,7,8,9,11,12\n", "01-03-2024", "f.csv, line 2, Contract: is blank"},
               // No data line: the day's rows stay.
               {"FO", "H\n", "01-03-2024", "f.csv has no data lines: nothing was imported"},
               {"FO", "", "01-03-2024", "f.csv has no data lines: nothing was imported"},
               {"FO", "\n\n\n", "01-03-2024", "f.csv has no data lines: nothing was imported"},
               {"FO", "H\n", "", "Date is  Missing "},
               {"FO", "H\n", "31-02-2024", "Invalid Date"}};
    for (const auto& b : bad) {
        EXPECT_FALSE(import(b.kind, b.text, b.date).imported);
        EXPECT_TRUE(ui().messages.back().text.startsWith(b.said)) << ui().messages.back().text.toStdString();
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PMLA_IMP").toInt(), 2);
    }
    EXPECT_FALSE(importContracts(s(), {"FO", tmp_.filePath("none.csv"), "01-03-2024", {}}).imported);
    EXPECT_EQ(ui().messages.back().text, "File Name is  Missing or Invalid!");
    // Lines of contracts not traded alone empty the day's kind.
    ASSERT_TRUE(import("FO", "H\nFUTIDXNIFTY28-MAR-2024,1,2,3,4,5,6,7,8,0,11,12\n").imported);
    EXPECT_EQ(ui().messages.back().text, "File imported Successfully\n1 line read, 0 rows stored, 1 skipped (line 2).");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PMLA_IMP").toInt(), 1);
}

TEST(PmlaNumbers, LeadingNumber)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {{"12", 12}, {"  7.5x", 7.5}, {"-3", -3}, {"abc", 0}, {"", 0}, {".5", 0.5}};
    for (const auto& c : cases) EXPECT_EQ(leadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
    EXPECT_EQ(exportFileName("01-04-2024"), "PMLA_01042024.xls");
}

TEST_P(Pmla, Report1CashVariants)
{
    trade("C1", kDay, 100);
    trade("C1", kDay, -100);
    trade("C2", kDay, 50);
    trade("C2", kDay, 49.999, "B2024001");
    trade("CNSE", kDay, 10);
    db().exec("INSERT INTO SYSADM.RATEFILE (RATE_CODE, RDATE, NET_TRDQTY, TRADES) VALUES ('S1', :D, 600, 1000)", {{"D", kDay}});
    db().exec("INSERT INTO SYSADM.CLGRATE (CLG_SCRIPCD, CDATE, NO_OF_SHRS) VALUES ('S1', :D, 400)", {{"D", kDay}});
    const QStringList cols{"CODE", "TRN_QTY", "SHR", "TRADE_PER"};
    ReportOptions o{"ALLCAP", kDay, kDay, {}, {}};
    // Standard: net quantities against TRADES.
    std::vector<QStringList> got = rows(report1(s(), o), cols);
    std::sort(got.begin(), got.end());
    std::vector<QStringList> want{{"C1", "0", "1000", "0"}, {"C2", "99.999", "1000", "9.9999"}, {"CNSE", "10", "1000", "1"}};
    EXPECT_EQ(got, want);
    o.volText = "9.9999";
    EXPECT_EQ(rows(report1(s(), o), cols).size(), 1u);
    o.volText = "10";
    EXPECT_TRUE(rows(report1(s(), o), cols).empty());
    o.volText.clear();
    o.scope = "NSE";
    got = rows(report1(s(), o), cols);
    std::sort(got.begin(), got.end());
    want = {{"C1", "0", "1000", "0"}, {"C2", "50", "1000", "5"}, {"CNSE", "10", "1000", "1"}};
    EXPECT_EQ(got, want);
    o.volText = "5";
    EXPECT_EQ(rows(report1(s(), o), cols), (std::vector<QStringList>{{"C2", "50", "1000", "5"}}));
    // The firm variant: both sides count, against NET_TRDQTY + NO_OF_SHRS; the excluded code left out.
    s().gCompanyName = "KAVRO BROKING";
    o = {"ALLCAP", kDay, kDay, {}, "C1"};
    EXPECT_EQ(rows(report1(s(), o), cols), (std::vector<QStringList>{{"C1", "200", "1000", "20"}}));
    o.code.clear();
    for (const QStringList& r : rows(report1(s(), o), cols)) EXPECT_NE(r[0], "CNSE");
    // No market quantity: the firm counts against 1, the standard list leaves the share empty.
    db().exec("DELETE FROM SYSADM.RATEFILE");
    db().exec("DELETE FROM SYSADM.CLGRATE");
    o.code = "C2";
    o.scope = "NSE";
    EXPECT_EQ(rows(report1(s(), o), cols), (std::vector<QStringList>{{"C2", "50", "0", "5000"}}));
    s().gCompanyName = "MERIDIAN";
    EXPECT_EQ(rows(report1(s(), o), cols), (std::vector<QStringList>{{"C2", "50", "", ""}}));
    o.volText = "x";
    EXPECT_THROW(report1(s(), o), std::invalid_argument);
}

TEST_P(Pmla, Report1DerivativesMatchTheDaysContracts)
{
    foTrade("C1", kDay, "FUTIDXNIFTY28MAR2024", "FX", 0, 20);
    foTrade("C1", kDay, "FUTIDXNIFTY28MAR2024", "FX", 0, -30);
    foTrade("C1", kDay2, "FUTIDXNIFTY28MAR2024", "FX", 0, 5);  // no import that day
    foTrade("C2", kDay, "FUTIDXNIFTY28MAR2024", "FX", 0, 1, "BF");
    foTrade("C2", kDay, "OPTIDXNIFTY28MAR2024", "CE", 22000, 4);
    foTrade("C2", kDay, "OPTIDXNIFTY28MAR2024", "PE", 21000.5, 9);
    ASSERT_TRUE(import("FO", "H\nFUTIDX-NIFTY-28MAR2024,1,2,3,4,5,6,7,8,1000,11,12\n").imported);
    ASSERT_TRUE(import("OP", "H\nOPTIDXNIFTY28MAR2024CE22000,1,2,3,4,5,6,7,8,200,1,21,22,23\n"
                             "OPTIDXNIFTY28MAR2024PE21000.5,1,2,3,4,5,6,7,8,0,1,21,22,23\n").imported);
    const QStringList cols{"CLIENTCODE", "TRADE_DATE", "OPTIONTYPE", "TRN_QTY", "CONTRACT", "TRADE_PER"};
    ReportOptions o{"FOFUT", kDay, kDay2, {}, {}};
    EXPECT_EQ(rows(report1(s(), o), cols), (std::vector<QStringList>{{"C1", "2024-03-01", "FX", "50", "1000", "5"}}));
    o.scope = "FOOPT";
    // A contract whose day traded nothing has an empty share instead of a division by zero.
    EXPECT_EQ(rows(report1(s(), o), cols), (std::vector<QStringList>{{"C2", "2024-03-01", "CE", "4", "200", "2"},
                                                                    {"C2", "2024-03-01", "PE", "9", "0", ""}}));
    o.volText = "2";
    o.code = "C2";
    EXPECT_EQ(rows(report1(s(), o), cols).size(), 1u);
}

TEST_P(Pmla, Report2SumsEachClientsTurnoverOfThePeriod)
{
    trade("C1", kDay, 100, "N1", 10);
    trade("C1", kDay2, -50, "N1", 20);
    trade("C9", kDay, 100, "N1", 10);  // no master row
    trade("CNSE", kDay, 100, "N1", 10);
    foTrade("C1", kDay, "FUTIDXNIFTY28MAR2024", "FX", 0, -3);
    foTrade("C2", kDay, "FUTIDXNIFTY28MAR2024", "FX", 0, 2);
    foTrade("C2", kDay, "FUTIDXNIFTY28MAR2024", "FX", 0, 2, "CF");
    db().exec("UPDATE SYSADM.FOTRNMAST SET FMULTIPLIER = 25 WHERE CLIENTCODE = 'C2'");
    test::insertRow(db(), "SYSADM.STNMAST", {{"STN_CODE", "N"}, {"ACCODE", "C2"}});
    test::insertRow(db(), "SYSADM.TRNMAST", {{"TRN_CLIENTCD", "C2"}, {"TRN_DATE", kDay}, {"TRN_QTY", 1.0}, {"TRN_MKTRATE", 1.0}});
    const QStringList cols{"CODE", "PANNO", "TURN"};
    ReportOptions o{"ALLCAP", kDay, kDay2, {}, {}};
    EXPECT_EQ(rows(report2(s(), o), cols), (std::vector<QStringList>{{"C1", "PANC1", "2300"}, {"C2", "PANC2", "5000"}}));
    o.code = "C1";
    o.to = kDay;
    EXPECT_EQ(rows(report2(s(), o), cols), (std::vector<QStringList>{{"C1", "PANC1", "1300"}}));
}

TAMVEX_ON_ENGINES(Pmla);

}  // namespace
}  // namespace tamvex::statements::pmla
