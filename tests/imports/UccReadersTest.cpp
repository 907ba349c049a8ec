// The client registration readers: the rows each layout gives (status mappings, the BSE
// segment flags, quotes in the NCDEX file), re-import of a date, and rollback on a bad line.
#include <gtest/gtest.h>

#include <map>

#include "ImportFixture.h"
#include "core/import/ImportFields.h"
#include "imports/ucc/UccReaders.h"

using namespace tamvex;
using tamvex::test::ImportTest;

namespace {

using Reader = kit::ImportStatus (*)(Session&, const kit::ImportRequest&);

using tamvex::test::fields;

QString nse(const QString& seg, const QString& code, const QString& status)
{
    return fields(84, '|', {{1, seg}, {2, code}, {5, "PAN" + code}, {11, "e@x.in"}, {32, "98"}, {40, "BANK1"}, {52, "IN30"},
                            {60, "04"}, {84, status}});
}

QString bse(const QString& code, const char* cash, const char* fo, const char* cd, const char* com)
{
    return fields(93, '|', {{1, "I"}, {6, code}, {7, "PAN"}, {18, "m@x.in"}, {19, "97"}, {27, "1001"}, {28, "IN30"},
                            {36, "BK"}, {46, "03"}, {47, cash}, {77, fo}, {79, cd}, {93, com}});
}

QString mcx(const QString& code, const QString& status)
{
    return fields(73, ',', {{1, code}, {4, "PAN"}, {10, "c@x.in"}, {25, "96"}, {31, "BK"}, {43, "DP"}, {55, "02"}, {73, status}});
}

}  // namespace

class UccReaders : public ImportTest {
protected:
    QStringList ucc(const QDate& date = QDate(2024, 6, 15))
    {
        return rows("SELECT CODE, EXCH, FILETYPE, SEG, ACTIVE, PANNO, EMAIL, MOBILENO, BANKAC, DEMATACNO, INCOMERNG"
                    " FROM SYSADM.UCC_CODE WHERE TDATE = :D ORDER BY CODE, EXCH, SEG",
                    {{"D", date}});
    }
};

TEST_P(UccReaders, WhatEachLayoutGives)
{
    const struct {
        const char* name;
        Reader reader;
        QStringList file;
        QStringList expected;  // CODE|EXCH|FILETYPE|SEG|ACTIVE|PAN|EMAIL|MOBILE|BANK|DEMAT|INCOME
        qint64 records;
    } cases[] = {
        {"NSE segments and statuses",
         &UCCCODE,
         {"10|UCC|90123", nse("C", "A1", "A"), nse("F", "A2", "C"), nse("X", "A3", "I"), nse("CO", "A4", "A"), nse("S", "A5", ""),
          nse("CM", "A6", "A"), "90|5"},
         {"A1|NSE|C|CM|Y|PANA1|e@x.in|98|BANK1|IN30|04", "A2|NSE|F|FO|C|PANA2|e@x.in|98|BANK1|IN30|04",
          "A3|NSE|X|CD|N|PANA3|e@x.in|98|BANK1|IN30|04", "A4|NSE|CO|NCOM|Y|PANA4|e@x.in|98|BANK1|IN30|04",
          "A5|NSE|S|SLB|N|PANA5|e@x.in|98|BANK1|IN30|04"},
         8},
        {"BSE segment flags",
         &UCCCODE_BSE,
         {"H|6123", bse("B1", "N", "Y", "Y", "N"), bse("B2", "Y", "Y", "N", "Y"), bse("B3", "Y", "N", "Y", "N"),
          bse("B4", "N", "N", "N", "Y"), bse("B5", "Y", "Y", "Y", "Y"),
          fields(93, '|', {{1, "I"}, {6, "B6"}, {47, "Y"}, {27, "1006"}})},
         {"B1|BSE|I|CM|N|PAN|m@x.in|97|BK|IN301001|03",
          "B2|BFO|I|FO|Y|PAN|m@x.in|97|BK|IN301001|03", "B2|BSE|I|BCOM|Y|PAN|m@x.in|97|BK|IN301001|03",
          "B2|BSE|I|CM|Y|PAN|m@x.in|97|BK|IN301001|03",
          "B3|BSE|I|CM|Y|PAN|m@x.in|97|BK|IN301001|03", "B3|BSE-SX|I|CD|Y|PAN|m@x.in|97|BK|IN301001|03",
          "B4|BSE|I|BCOM|Y|PAN|m@x.in|97|BK|IN301001|03", "B4|BSE|I|CM|N|PAN|m@x.in|97|BK|IN301001|03",
          "B5|BFO|I|FO|Y|PAN|m@x.in|97|BK|IN301001|03", "B5|BSE|I|BCOM|Y|PAN|m@x.in|97|BK|IN301001|03",
          "B5|BSE|I|CM|Y|PAN|m@x.in|97|BK|IN301001|03", "B5|BSE-SX|I|CD|Y|PAN|m@x.in|97|BK|IN301001|03",
          "B6|BSE|I|CM|Y|~|~|~|~|1006|~"},
         7},
        {"MCX statuses, first line never stored",
         &UCCCODE_MCX,
         {mcx("HEAD", "1"), mcx("M1", "2"), mcx("M2", "1"), mcx("M3", "0"), mcx("M4", "")},
         {"M1|MCX|M|MCX|N|PAN|c@x.in|96|BK|DP|02", "M2|MCX|M|MCX|Y|PAN|c@x.in|96|BK|DP|02",
          "M3|MCX|M|MCX|Y|PAN|c@x.in|96|BK|DP|02", "M4|MCX|M|MCX|Y|PAN|c@x.in|96|BK|DP|02"},
         4},
        {"NCDEX comma: quotes and blanks",
         &UCCCODE_EXCHNCDEX,
         {"header", fields(57, ',', {{4, "\" N1 \""}, {57, "\"A\""}}), fields(57, ',', {{4, "N2"}, {57, " A"}}),
          fields(57, ',', {{4, "N3"}, {57, "A"}})},
         {"N1|NCDEX|N|NCDEX|Y|~|~|~|~|~|~", "N2|NCDEX|N|NCDEX|N|~|~|~|~|~|~", "N3|NCDEX|N|NCDEX|Y|~|~|~|~|~|~"},
         3},
        {"NCDEX pipe: every client active",
         &UCCCODE_NCDEX,
         {"1|2|HEAD", "1|00123|P1|NAME", "2|00123|P2"},
         {"P1|NCDEX|N|NCDEX|Y|~|~|~|~|~|~", "P2|NCDEX|N|NCDEX|Y|~|~|~|~|~|~"},
         2},
        {"ICEX", &UCCCODE_ICEX, {"a|b|HEAD", "1|2|I1|x"}, {"I1|ICEX|N|ICEX|Y|~|~|~|~|~|~"}, 1},
        {"MSEI capital market statuses",
         &UCCCODE_MSEICM,
         {"header", fields(73, ',', {{1, "S1"}, {73, "1"}}), fields(73, ',', {{1, "S2"}, {73, "2"}}),
          fields(73, ',', {{1, "S3"}})},
         {"S1|MSEICM|N|MSEICM|Y|~|~|~|~|~|~", "S2|MSEICM|N|MSEICM|N|~|~|~|~|~|~", "S3|MSEICM|N|MSEICM|N|~|~|~|~|~|~"},
         3},
        {"MSEI currency", &UCCCODE_MSEICD, {"header", fields(73, ',', {{1, "D1"}, {73, "1"}})},
         {"D1|MSEICD|N|MSEICD|Y|~|~|~|~|~|~"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("DELETE FROM SYSADM.UCC_CODE");
        records_.clear();
        ui().clearShown();
        EXPECT_EQ(c.reader(s(), request(file("ucc.txt", c.file))), kit::ImportStatus::Imported);
        EXPECT_EQ(ucc(), c.expected);
        EXPECT_EQ(records_.back(), c.records);
        EXPECT_EQ(ui().messages, std::vector<Shown>{test::imported(c.records, c.expected.size())});
    }
}

TEST_P(UccReaders, ReimportReplacesTheDateOfItsExchangesOnly)
{
    const QString first = file("nse1.txt", {nse("C", "A1", "A"), nse("F", "A1", "A")});
    ASSERT_EQ(UCCCODE(s(), request(first)), kit::ImportStatus::Imported);
    ASSERT_EQ(UCCCODE(s(), request(first, "14-06-2024")), kit::ImportStatus::Imported);
    ASSERT_EQ(UCCCODE_MCX(s(), request(file("mcx.txt", {"h", mcx("M1", "1")}))), kit::ImportStatus::Imported);
    db().exec("INSERT INTO SYSADM.UCC_CODE (CODE, EXCH, TDATE, SEG, ACTIVE) VALUES ('X9', 'NSE', :D, 'CM', 'Y')",
              {{"D", QDate(2024, 6, 15)}});
    ASSERT_EQ(UCCCODE(s(), request(file("nse2.txt", {nse("C", "A2", "A")}))), kit::ImportStatus::Imported);
    EXPECT_EQ(rows("SELECT CODE, EXCH, SEG FROM SYSADM.UCC_CODE WHERE TDATE = :D ORDER BY CODE", {{"D", QDate(2024, 6, 15)}}),
              (QStringList{"A2|NSE|CM", "M1|MCX|MCX"}));
    EXPECT_EQ(rows("SELECT CODE, SEG FROM SYSADM.UCC_CODE WHERE TDATE = :D ORDER BY SEG", {{"D", QDate(2024, 6, 14)}}),
              (QStringList{"A1|CM", "A1|FO"}));

    // BSE replaces its commodity rows too, kept under "BSE".
    ASSERT_EQ(UCCCODE_BSE(s(), request(file("b1.txt", {bse("B1", "Y", "Y", "Y", "Y")}))), kit::ImportStatus::Imported);
    ASSERT_EQ(UCCCODE_BSE(s(), request(file("b2.txt", {bse("B2", "Y", "N", "N", "N")}))), kit::ImportStatus::Imported);
    EXPECT_EQ(rows("SELECT CODE, EXCH, SEG FROM SYSADM.UCC_CODE WHERE EXCH LIKE 'B%' ORDER BY CODE"), QStringList{"B2|BSE|CM"});
}

TEST_P(UccReaders, ABadLineLeavesTheDateAsItWas)
{
    ASSERT_EQ(UCCCODE(s(), request(file("ok.txt", {nse("C", "A1", "A")}))), kit::ImportStatus::Imported);
    const QStringList before = ucc();
    const struct {
        const char* name;
        Reader reader;
        QStringList file;
        QString error;  // empty: "nothing imported"; "-": no data lines
    } cases[] = {
        {"a short NSE line of a taken segment", &UCCCODE, {nse("C", "A2", "A"), "C|A3|x"},
         "bad.txt, line 2: field 84 is missing (the line has 3 fields)"},
        {"a code too long for its column", &UCCCODE, {nse("C", "A2", "A"), nse("C", "A2345678901234567890123456", "A")},
         "bad.txt, line 2, Client Code: \"A2345678901234567890123456\" is longer than 25 characters"},
        {"a blank code", &UCCCODE, {nse("C", "A2", "A"), nse("C", " ", "A")}, "bad.txt, line 2, Client Code: is blank"},
        {"a blank MCX code", &UCCCODE_MCX, {"h", mcx("", "1")}, "bad.txt, line 2, Client Code: is blank"},
        {"an email of 10 MB", &UCCCODE, {nse("C", "A2", "A").replace("e@x.in", QString(10 << 20, 'e'))},
         "bad.txt, line 1, Email: \"eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee...\" is longer than 50 characters"},
        {"an NCDEX quote left open", &UCCCODE_EXCHNCDEX, {"h", fields(57, ',', {{4, "\"N1"}, {57, "A"}})},
         "bad.txt, line 2: field 4 opens a quote that is never closed"},
        {"an MCX trailer line", &UCCCODE_MCX, {"h", mcx("M1", "1"), "TOTAL,1"}, "bad.txt, line 3: field 73 is missing (the line has 2 fields)"},
        {"an MCX line of blanks", &UCCCODE_MCX, {"h", "   "}, "bad.txt, line 2: field 73 is missing (the line has 1 fields)"},
        {"only headers and trailers", &UCCCODE, {"10|UCC", "90|0"}, ""},
        {"an empty file", &UCCCODE_BSE, {}, "-"},
        {"blank lines alone", &UCCCODE, {"", ""}, "-"},
        {"a header alone", &UCCCODE_ICEX, {"a|b|HEAD"}, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui().clearShown();
        const QString f = file("bad.txt", c.file);
        if (c.error == "-") {
            EXPECT_EQ(c.reader(s(), request(f)), kit::ImportStatus::NothingImported);
            EXPECT_EQ(ui().messages, (std::vector<Shown>{{kit::noDataLinesText(f), "Validate", Icon::Information}}));
        } else if (!c.error.isEmpty()) {
            EXPECT_EQ(importError([&] { c.reader(s(), request(f)); }).left(200), c.error);
        } else {
            EXPECT_EQ(c.reader(s(), request(f)), kit::ImportStatus::NothingImported);
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_EQ(ui().messages[0].title, "Validate");
        }
        EXPECT_EQ(ucc(), before);
    }
}

TEST_P(UccReaders, NcdexLayoutFollowsTheFirm)
{
    s().gCompanyName = "JORLA COMMODITIES LTD";
    EXPECT_TRUE(ncdexPipeLayout(s()));
    s().gCompanyName = "NAVKAR SHARES LTD";
    EXPECT_FALSE(ncdexPipeLayout(s()));
    s().gCompanyName = "jorla";
    EXPECT_FALSE(ncdexPipeLayout(s()));
}

TEST_P(UccReaders, CustomFileReplacesEveryDateItCarries)
{
    auto custom = [&](const QString& date) {
        db().exec("INSERT INTO SYSADM.UCC_CODE (CODE, EXCH, TDATE, SEG, ACTIVE) VALUES ('OLD', :E, :D, :S, 'Y')",
                  {{"E", "NSE"}, {"D", QDate::fromString(date, "dd-MM-yyyy")}, {"S", "CM"}});
    };
    custom("14-06-2024");
    custom("13-06-2024");
    db().exec("INSERT INTO SYSADM.UCC_CODE (CODE, EXCH, TDATE, SEG, ACTIVE) VALUES ('KEEP', 'BSE', :D, 'CM', 'Y')",
              {{"D", QDate(2024, 6, 14)}});
    const QString f = file("custom.csv", {"CODE,EXCH,TDATE,SEG,ACTIVE", "C1,BSE,14-06-2024,CM,Y", "C2,NSE,12-06-2024,CM,N",
                                          "C3,NSE,14-06-2024,CM, "});
    kit::ImportRequest r = request(f, "");  // the frame's date is not used
    EXPECT_EQ(UCCCODE_CUSTOM(s(), r, "CM", "NSE"), kit::ImportStatus::Imported);
    EXPECT_EQ(rows("SELECT TDATE, CODE, EXCH, SEG, ACTIVE, FILETYPE FROM SYSADM.UCC_CODE ORDER BY TDATE, CODE"),
              (QStringList{"2024-06-12|C2|NSE|CM|N|~", "2024-06-13|OLD|NSE|CM|Y|~", "2024-06-14|C1|NSE|CM|Y|~",
                           "2024-06-14|C3|NSE|CM| |~", "2024-06-14|KEEP|BSE|CM|Y|~"}));
    EXPECT_EQ(records_.back(), 3);

    // The checks before anything is read.
    const struct {
        QString seg, exch, file;
        Shown message;
    } refused[] = {
        {"CM", "NSE", path("none.csv"), test::kFileMissing},
        {"", "NSE", f, {"Segment is missing,", "Validate", Icon::Information}},
        {"CM", "", f, {"Echange is missing,", "Validate", Icon::Information}},
    };
    for (const auto& c : refused) {
        ui().clearShown();
        EXPECT_NE(UCCCODE_CUSTOM(s(), request(c.file), c.seg, c.exch), kit::ImportStatus::Imported);
        EXPECT_EQ(ui().messages, std::vector<Shown>{c.message});
    }
    const QString bad = file("bad.csv", {"h", "C9,NSE,12-06-2024,CM,Y", "C9,NSE,31-13-2024,CM,Y"});
    EXPECT_EQ(importError([&] { UCCCODE_CUSTOM(s(), request(bad), "CM", "NSE"); }),
              "bad.csv, line 3, Date: \"31-13-2024\" is not a date (dd-mm-yyyy or d-m-yyyy)");
    EXPECT_EQ(importError([&] { UCCCODE_CUSTOM(s(), request(file("bad.csv", {"h", ",NSE,12-06-2024,CM,Y"})), "CM", "NSE"); }),
              "bad.csv, line 2, Client Code: is blank");
    EXPECT_EQ(count("UCC_CODE"), 5);
}

TAMVEX_ON_ENGINES(UccReaders);
