// NCDEX trade files: buy and sell rows of a trade, a one-sided trade, defaults for empty
// option type and strike, quoted fields, and a folder whose bad files leave nothing of
// themselves while the good one lands, with a summary per file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/SessionFixture.h"
#include "exchange_files/ncdex/NcdexTradeImport.h"
#include "support/Printers.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::ncdex;

namespace {

// One trade line of 45 fields; `change` sets fields by position (from 1).
QByteArray trade(std::initializer_list<std::pair<int, const char*>> change = {})
{
    QStringList f(45);
    f[0] = "NCDEX00112345";
    f[1] = "15 Jan 2025 10:15:22";
    f[4] = "FUTCOM";
    f[5] = "GUARSEED";
    f[6] = "20-Feb-2025";
    f[10] = "TM01";
    f[11] = "TM02";
    f[12] = "5400.5";
    f[13] = "15 Jan 2025 10:15:22";
    f[14] = "10";
    f[20] = " CP1 ";
    f[22] = "CP2";
    f[30] = "U1";
    f[31] = "U2";
    f[32] = "ORD1";
    f[33] = "ORD2";
    f[34] = "c1";
    f[35] = "c2";
    f[43] = "CT1";
    f[44] = "CT2";
    for (const auto& [pos, value] : change) f[pos - 1] = value;
    return f.join(',').toLatin1() + "\r\n";
}

const char* kNcdexRows = "SELECT TRADENO, TRADE_DATE, SECURITYNAME, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, TRADEPRICE, NETPRICE,"
                    " TRADE_TIME, TRN_QTY, UNIT, BUYSELLIND, TMID, USERID, ORDERNO, ORGCLIENTID, CPCODE, CTCLID, EXCHANGE,"
                    " TRADESTATUS, BOOKTYPE, MKT_TYPE, OPENCLOSFLAG, TRN_BROK, CLIENTCODE"
                    " FROM SYSADM.NCDEX_TR02_TEMP ORDER BY TRADENO, BUYSELLIND";

}  // namespace

class NcdexTradeImport : public test::SessionDbTest {
protected:
    QString put(const char* name, const QByteArray& body)
    {
        QFile f(QDir(tmp_.path()).filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(body);
        return f.fileName();
    }
    QTemporaryDir tmp_;
};

TEST_P(NcdexTradeImport, EachTradeGivesItsBuyAndSellRows)
{
    // A row of separators alone, as a sheet writes an empty row, is passed over.
    put("a.txt", trade() + QByteArray(44, ',') + "\r\n" + trade({{1, "NCDEX00199999"}, {12, "  "}, {8, "12.5"}, {9, "CE"}, {7, "\"20 FEB 2025\""}}));
    const auto results = importNcdexFolder(s(), {tmp_.path()});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].imported) << results[0].message.toStdString();
    EXPECT_EQ(folderSummary(results), "a.txt: Trade Imported Successfully (2 lines read, 2 buy, 1 sell rows)\nFile imported Successfully");
    EXPECT_EQ(test::tableRows(db(), kNcdexRows),
              QStringList({"12345|2025-01-15|FUTCOMGUARSEED20FEB2025|2025-02-20|0|FF|5400.5|5400.5|10:15:22|10|10|1|TM01|U1|ORD1|C1|CP1|CT1|NCDEX|11|RL|01|OPEN|0|~",
                           "12345|2025-01-15|FUTCOMGUARSEED20FEB2025|2025-02-20|0|FF|5400.5|5400.5|10:15:22|-10|-10|2|TM02|U2|ORD2|C2|CP2|CT2|NCDEX|11|RL|01|OPEN|0|~",
                           "99999|2025-01-15|FUTCOMGUARSEED20 FEB 2025|2025-02-20|12.5|CE|5400.5|5400.5|10:15:22|10|10|1|TM01|U1|ORD1|C1|CP1|CT1|NCDEX|11|RL|01|OPEN|0|~"}));
}

TEST_P(NcdexTradeImport, ABadFileLeavesNothingOfItselfAndTheSummarySaysSo)
{
    put("1good.txt", trade());
    put("2baddate.txt", trade() + trade({{2, "15/13/2025 10:00:00"}}));
    put("3badquote.txt", trade() + trade({{6, "\"GUAR"}}));
    put("4badqty.txt", trade({{15, "1O"}}));
    put("5empty.txt", "");
    const auto results = importNcdexFolder(s(), {tmp_.path()});
    ASSERT_EQ(results.size(), 5u);
    const QStringList lines = folderSummary(results).split('\n');
    ASSERT_EQ(lines.size(), 5);  // no "File imported Successfully" over the aborted files
    EXPECT_EQ(lines[0], "1good.txt: Trade Imported Successfully (1 lines read, 1 buy, 1 sell rows)");
    EXPECT_EQ(lines[1], "2baddate.txt: import Aborted: 2baddate.txt, line 2, Trade Date: \"15/13/2025 10:00:00\" is not a date (dd Mon yyyy)");
    EXPECT_EQ(lines[2], "3badquote.txt: import Aborted: 3badquote.txt, line 2: field 6 opens a quote that is never closed");
    EXPECT_EQ(lines[3], "4badqty.txt: import Aborted: 4badqty.txt, line 1, Quantity: \"1O\" is not a number");
    EXPECT_EQ(lines[4], "5empty.txt: import Aborted: 5empty.txt has no data lines: nothing was imported");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.NCDEX_TR02_TEMP").toLongLong(), 2);
    EXPECT_EQ(folderSummary({}), "The folder holds no file: nothing was imported.");
}

TEST_P(NcdexTradeImport, ImportingTheSameTradesAgainReplacesThem)
{
    put("a.txt", trade() + trade({{1, "NCDEX00199999"}, {12, ""}}));
    put("b.txt", trade({{1, "NCDEX00177777"}}));
    ASSERT_EQ(importNcdexFolder(s(), {tmp_.path()}).size(), 2u);
    const QStringList first = test::tableRows(db(), kNcdexRows);
    ASSERT_EQ(first.size(), 5);
    // The same folder again: the rows are the same, not doubled, and the summary says so.
    const auto again = importNcdexFolder(s(), {tmp_.path()});
    EXPECT_EQ(folderSummary(again), "a.txt: Trade Imported Successfully (2 lines read, 2 buy, 1 sell rows, 3 rows of an earlier import replaced)\n"
                                    "b.txt: Trade Imported Successfully (1 lines read, 1 buy, 1 sell rows, 2 rows of an earlier import replaced)\n"
                                    "File imported Successfully");
    EXPECT_EQ(test::tableRows(db(), kNcdexRows), first);
    // A corrected price replaces the trade; the same number on another day is another trade.
    put("a.txt", trade({{13, "5401"}}) + trade({{2, "16 Jan 2025 10:00:00"}}));
    EXPECT_TRUE(importNcdexFile(s(), QDir(tmp_.path()).filePath("a.txt")).imported);
    EXPECT_EQ(test::tableRows(db(), "SELECT TRADENO, TRADE_DATE, BUYSELLIND, TRADEPRICE FROM SYSADM.NCDEX_TR02_TEMP"
                                    " ORDER BY TRADENO, TRADE_DATE, BUYSELLIND"),
              QStringList({"12345|2025-01-15|1|5401", "12345|2025-01-15|2|5401", "12345|2025-01-16|1|5400.5",
                           "12345|2025-01-16|2|5400.5", "77777|2025-01-15|1|5400.5", "77777|2025-01-15|2|5400.5",
                           "99999|2025-01-15|1|5400.5"}));
}

TEST_P(NcdexTradeImport, AFieldThatDoesNotFitRefusesTheFileNamingIt)
{
    const struct {
        int field;
        const char* value;
        const char* said;  // after "x.txt: import Aborted: x.txt, line 1"
    } cases[] = {
        {13, "1,234.50", ", Trade Price: \"1,234.50\" is a number written with a thousands comma"},
        {2, "15 Jan 2025 10:15:22x", ", Trade Date: \"15 Jan 2025 10:15:22x\" is not a date (dd Mon yyyy)"},
        {14, "15 Jan 2025 10:15:22x", ", Trade Time: \"15 Jan 2025 10:15:22x\" is not a date and time (dd Mon yyyy hh:mm:ss)"},
        {14, "10:15:22", ", Trade Time: \"10:15:22\" is not a date and time (dd Mon yyyy hh:mm:ss)"},
        {13, "NaN", ", Trade Price: \"NaN\" is not a number"},
        {15, "12345678901234567890", ", Quantity: \"12345678901234567890\" does not fit its column (at most 12 digits before the point)"},
        {8, "0x10", ", Strike Price: \"0x10\" is not a number"},
        {1, "NCDEX001", ", Trade No: is blank"},
        {35, "C123456789012345678901", ", Buy Client Code: \"C123456789012345678901\" is longer than 20 characters"},
        {7, "31 Feb 2025", ", Expiry Date: \"31 Feb 2025\" is not a date (dd Mon yyyy)"},
    };
    for (const auto& c : cases) {
        const QString path = put("x.txt", trade({{c.field, c.value}}));
        const NcdexFileResult r = importNcdexFile(s(), path);
        EXPECT_FALSE(r.imported) << c.value;
        EXPECT_EQ(folderSummary({r}), QString("x.txt: import Aborted: x.txt, line 1%1").arg(c.said));
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.NCDEX_TR02_TEMP").toLongLong(), 0) << c.value;
    }
    // A line cut before its client codes is no trade; one that ends after them is.
    const QList<QByteArray> fields = trade().trimmed().split(',');
    const QString cut = put("x.txt", fields.mid(0, 22).join(',') + "\r\n");
    EXPECT_EQ(folderSummary({importNcdexFile(s(), cut)}),
              "x.txt: import Aborted: x.txt, line 1: the line has 22 fields where its layout has 45 (at least 36)");
    EXPECT_TRUE(importNcdexFile(s(), put("y.txt", fields.mid(0, 36).join(',') + "\r\n")).imported);
}

TAMVEX_ON_ENGINES(NcdexTradeImport);
