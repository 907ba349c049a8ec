// Show: the date's report rows as grid text, the Segment filter, the firm rules of Ilvar and
// Jaxmor, and the clearing-member and commodity listings; on both engines.
#include <gtest/gtest.h>

#include "DailyFixture.h"
#include "daily_collateral/screens/ReportDisplay.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::cells;
using tamvex::test::DailyDbTest;
using tamvex::test::ReportRow;

class DailyDisplay : public DailyDbTest {
protected:
    const QDate day = d("2024-06-03");
    QStringList list(ReportScreen screen, const QString& segments = {}, bool newBox = false)
    {
        QStringList rows;
        ShowRequest r;
        r.screen = screen;
        r.date = day;
        r.segments = segments;
        r.newBox = newBox;
        r.tmPan = "AAACM1234K";
        listReportRows(s(), r, [&](const QString& row) { rows << row; });
        rows.sort();
        return rows;
    }
    // Grid column n of the row whose UCC column or party is `key`.
    static QString cell(const QStringList& rows, int n, const QString& key)
    {
        for (const QString& r : rows)
            if (r.contains(key)) return cells(r).at(n - 1);
        return "<no row>";
    }
    void master(const char* code, const QVariant& cpcode, const char* pan)
    {
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, CPCODE, ITAXNO) VALUES (:C, :P, :I)",
                  {{"C", code}, {"P", cpcode}, {"I", pan}});
    }
};

TEST_P(DailyDisplay, PlainRowsAsTheGridShowsThem)
{
    ReportRow client("C1", "CM", {{10, 1500.50}, {11, 0.0}, {12, -20.25}, {52, "NON MTF"}, {65, "12.5"}});
    client.cmpan = "CMPAN0001";
    client.tmpan = "TMPAN0001";
    client.clpan = "ABCDE1234F";
    finalRow(day, client);
    ReportRow pro("PRO1", "FO", {{10, 7.0}});
    pro.actype = "P";
    finalRow(day, pro);
    finalRow(d("2024-06-04"), ReportRow("OTHERDAY", "CM"));

    const QStringList rows = list(ReportScreen::Daily65);
    ASSERT_EQ(rows.size(), 2);
    const QStringList c1 = cells(rows[1]);
    ASSERT_EQ(c1.size(), 65);
    EXPECT_EQ(c1.mid(0, 9), (QStringList{"03-06-2024", "CMPAN0001", "TMPAN0001", "", "", "ABCDE1234F", "C", "CM", "C1"}));
    EXPECT_EQ(c1[9], "1500.5");
    EXPECT_EQ(c1[10], "0");
    EXPECT_EQ(c1[11], "-20.25");
    EXPECT_EQ(c1[12], "");  // A13 empty
    EXPECT_EQ(c1[51], "NON MTF");
    EXPECT_EQ(c1[64], "12.5");
    // The TM's own row shows no UCC code.
    EXPECT_EQ(cells(rows[0]).mid(6, 3), (QStringList{"P", "FO", ""}));
    // The old screen lists 51 fields.
    EXPECT_EQ(cells(list(ReportScreen::Daily51)[0]).size(), 51);
}

TEST_P(DailyDisplay, SegmentFilterTakesTheStoredCodesAsTyped)
{
    for (const char* exch : {"CM", "FO", "MCX", "NCDEX", "BCOM"}) finalRow(day, ReportRow(QStringLiteral("C_") + exch, exch));
    struct Case {
        ReportScreen screen;
        const char* segments;
        QStringList shown;  // column 8 of the rows, sorted by party
    };
    for (const Case& c : {
             Case{ReportScreen::Daily65, "", {"BCOM", "CM", "FO", "MCX", "NCDEX"}},
             Case{ReportScreen::Daily65, "MCX,NCDEX", {"CO", "CO"}},
             Case{ReportScreen::Daily65, "MCX, NCDEX", {"CO"}},
             Case{ReportScreen::Daily65, "CO", {}},
             Case{ReportScreen::Daily65, "FO,", {"FO"}},
             Case{ReportScreen::Daily65, "fo", {}},
             Case{ReportScreen::ReportNew, "", {"CM", "CO", "CO", "CO", "FO"}},
         }) {
        QStringList got;
        for (const QString& r : list(c.screen, c.segments)) got << cells(r).at(7);
        EXPECT_EQ(got, c.shown) << c.segments;
    }
}

TEST_P(DailyDisplay, IlvarRules)
{
    s().gCompanyName = "ILVAR CAPITAL";
    master("C1", "CP77", "CPPAN7777X");
    master("C2", QVariant(), "C2PAN");
    ReportRow cpRow("C1", "FO", {{12, 100.0}, {22, 9.0}, {30, 1.0}, {38, 2.0}, {46, 30.0}, {48, 20.0}, {52, "MTF"}});
    cpRow.cpcode = "STORED";
    cpRow.clpan = "C1PAN";
    cpRow.cppan = "OLDCPPAN";
    finalRow(day, cpRow);
    ReportRow sameClientCm("C1", "CM", {{12, 100.0}, {46, 30.0}, {48, 20.0}});
    sameClientCm.cpcode = "STORED";
    sameClientCm.ucc = "U1CM";
    finalRow(day, sameClientCm);
    finalRow(day, ReportRow("C2", "FO", {{12, 40.0}, {46, 30.0}, {48, 20.0}, {38, 5.0}}));
    finalRow(day, ReportRow("C2", "CD", {{12, 100.0}, {48, 20.0}}));  // A46 empty counts as 0
    finalRow(day, ReportRow("NOMASTER", "CM", {{12, 1.0}}));

    const QStringList rows = list(ReportScreen::Daily65);
    ASSERT_EQ(rows.size(), 4);  // the code without a client master entry is not shown
    const auto row = [&](const char* exch, const char* party) {
        for (const QString& r : rows) {
            const QStringList c = cells(r);
            if (c[7] == exch && c[8] == party) return c;
        }
        return QStringList();
    };
    // The custodial participant's F&O row.
    const QStringList cp = row("FO", "");
    ASSERT_EQ(cp.size(), 65);
    EXPECT_EQ(cp.mid(3, 3), (QStringList{"CP77", "CPPAN7777X", ""}));  // CP code, CP PAN, client PAN
    EXPECT_EQ(cp[8], "");                                               // UCC
    EXPECT_EQ(cp[21], "0");                                             // A22
    EXPECT_EQ(cp[29], "100");                                           // A30 = A12
    EXPECT_EQ(cp[37], "50");                                            // A38
    EXPECT_EQ(cp[51], "NON MTF");
    // The same client's CM row: no CP code even when one is stored; A22 computed.
    const QStringList cm = row("CM", "U1CM");
    EXPECT_EQ(cm[3], "");
    EXPECT_EQ(cm[21], "50");
    // Not a CP row: A22 never below 0, A38 as stored.
    const QStringList c2 = row("FO", "C2");
    EXPECT_EQ(c2[21], "0");
    EXPECT_EQ(c2[37], "5");
    EXPECT_EQ(row("CD", "C2")[21], "80");
}

TEST_P(DailyDisplay, JaxmorRulesOnTheOldScreen)
{
    s().gCompanyName = "JAXMOR SEC";
    master("C1", "CP77", "CPPAN7777X");
    master("PRO1", QVariant(), "PROPAN");
    ReportRow cpRow("C1", "FO", {{22, 9.0}, {46, 1.0}, {47, 2.0}, {48, 4.0}});
    cpRow.tmpan = "TMPAN";
    finalRow(day, cpRow);
    ReportRow pro("PRO1", "CM", {{22, 9.0}});
    pro.actype = "P";
    pro.tmpan = "TMPAN";
    finalRow(day, pro);
    const QStringList rows = list(ReportScreen::Daily51);
    ASSERT_EQ(rows.size(), 2);
    const QStringList cp = cells(rows[0]), p = cells(rows[1]);
    EXPECT_EQ(cp.mid(2, 4), (QStringList{"", "CP77", "CPPAN7777X", ""}));
    EXPECT_EQ(cp[8], "");
    EXPECT_EQ(cp[21], "0");
    EXPECT_EQ(cp[29], "7");
    EXPECT_EQ(p[2], "TMPAN");
    EXPECT_EQ(p[8], "PRO1");  // the TM's own row keeps its UCC code here
    EXPECT_EQ(p[21], "9");
    // Jaxmor's rules are the old screen's only.
    EXPECT_EQ(cells(list(ReportScreen::Daily65)[0])[8], "C1");
}

TEST_P(DailyDisplay, ClearingMemberAndCommodityListings)
{
    ReportRow rep("Z1", "NCDEX", {{10, 5.0}});
    rep.cmpan = "CMPAN";
    rep.tmpan = "TMPAN";
    report(kEnDailyRep, day, rep);
    ReportRow newRow("Z2", "FO", {{10, 6.0}});
    newRow.tmpan = "TMPAN2";
    report(kEnDailyReport, day, newRow);
    finalRow(day, ReportRow("FINAL", "CM"));

    s().gCompanyName = "ZARVO SEC";
    const QStringList cm = list(ReportScreen::Daily65);
    ASSERT_EQ(cm.size(), 1);
    EXPECT_EQ(cells(cm[0]).mid(0, 9), (QStringList{"03-06-2024", "AAACM1234K", "TMPAN", "", "", "", "C", "NCDEX", "Z1"}));
    const QStringList cmNew = list(ReportScreen::Daily65, {}, true);
    ASSERT_EQ(cmNew.size(), 1);
    EXPECT_EQ(cells(cmNew[0]).at(2), "TMPAN2");
    // Report New lists the final table whatever the firm.
    EXPECT_EQ(cells(list(ReportScreen::ReportNew)[0]).at(8), "FINAL");

    s().gCompanyName = "MERIDIAN";
    s().gDbMode = "COM";
    const QStringList com = list(ReportScreen::Daily51, "NCDEX");
    ASSERT_EQ(com.size(), 1);
    EXPECT_EQ(cells(com[0]).mid(0, 9), (QStringList{"03-06-2024", "CMPAN", "AAACM1234K", "", "", "", "C", "CO", "Z1"}));
    EXPECT_EQ(cells(com[0]).size(), 51);
}

TAMVEX_ON_ENGINES(DailyDisplay);
