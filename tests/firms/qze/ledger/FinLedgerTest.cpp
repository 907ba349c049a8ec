// The client financial ledger statement: the six sections with their opening balances and
// period entries, the code range, and the report laid out from the rows.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/SessionFixture.h"
#include "firms/qze/ledger/FinLedger.h"
#include "platform/ui/ReportLayout.h"
#include "platform/ui/ReportPages.h"
#include "support/Printers.h"

namespace tamvex::qze::ledger::test_ledger {
namespace {

const QDate kFrom(2024, 6, 1), kTo(2024, 6, 30);

class FinLedger : public tamvex::test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        db().exec("INSERT INTO SYSADM.PARAMETERS (FINDAY_INDISC) VALUES (NULL)");
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, BRANCHIND, PAR_ADD1, PAR_ADD2, FOLINKCODE, MARGINACCOUNT,"
                  " FODAILYDIFFCODE, FODAILYMARGINCODE) VALUES ('C1', 'ONE', NULL, 'L1', 'L2', 'FO1', 'BMC1', 'C1', 'LIM1'),"
                  " ('C2', 'TWO', 'B2', NULL, 'X', 'FO1', NULL, NULL, NULL), ('FO1', 'LINK', 'B2', NULL, NULL, NULL, NULL, NULL, NULL)");
        const Binds d{{"O", QDate(2023, 4, 1)}, {"A", QDate(2024, 6, 5)}, {"L", QDate(2024, 7, 2)}};
        db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, VALUE_DATE, NARR, SEGMENT, SCRIPCD, DEBIT, CREDIT) VALUES"
                  " ('C1', :O, :O, 'OLD', 'NSE', NULL, 0, 100), ('C1', :O, :O, 'OLD', 'BSE', NULL, 40, 40),"
                  " ('C1', :O, :O, 'OLD', 'ZZZ', NULL, 10, 0), ('C1', :O, :O, 'MAR', 'NFO', 'F&OMAR', 5, 0),"
                  " ('C1', :O, :O, 'CDS', 'NSE', 'CDSMAR', 0, 999), ('C1', :A, :A, 'BILL', 'NSE', NULL, 25, 0),"
                  " ('C1', :A, NULL, 'NOVD', 'NSE', NULL, 0, 7), ('C1', :A, :A, NULL, 'NSE', NULL, -3, 0),"
                  " ('C1', :A, :A, 'ZERO', 'NSE', NULL, 0, 0), ('C1', :A, :A, 'CDS', 'NSE', 'CDSMAR', 0, 50),"
                  " ('C1', :L, :L, 'LATER', 'NSE', NULL, 1, 0), ('FO1', :A, :A, 'FOLINK', NULL, NULL, 0, 60),"
                  " ('BMC1', :O, :O, 'BMC', 'NSE', NULL, 0, 11), ('LIM1', :A, :A, 'LIM', 'NFO', NULL, 2, 0)",
                  d);
    }
    QStringList rows(const FinLedgerOptions& o)
    {
        const FinLedgerQuery q = finLedgerQuery(s(), o);
        Result rs = db().query(q.sql, q.binds);
        EXPECT_EQ(rs.columns().size(), 23);
        QStringList out;
        const QStringList want{"REPORDER", "PARTY_CD", "BRANCHIND", "SEGMENT", "WDATE", "NARR", "DEBIT", "CREDIT", "TOTAL"};
        while (rs.next()) {
            QStringList cells;
            for (const QString& w : want) {
                const int i = int(rs.columns().indexOf(w));
                cells << (rs.row().isNull(i) ? QStringLiteral("~") : rs.row().text(i));
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_P(FinLedger, SectionsOfAClientWithItsLinkedAccounts)
{
    QStringList c1{
        // Own account: openings per stored segment (BSE nets 0; an unknown segment is labelled
        // CAPITAL NSE), then the period (zero entries, CDSMAR entries and later ones left out).
        "A|C1|HO|CAPITAL NSE|2024-06-01|Opening Bal|0|100|100", "A|C1|HO|CAPITAL NSE|2024-06-01|Opening Bal|10|0|-10",
        "A|C1|HO|CAPITAL NSE|2024-06-05|BILL(05-06-2024)|25|0|-25", "A|C1|HO|CAPITAL NSE|2024-06-05|NOVD()|0|7|7",
        "A|C1|HO|CAPITAL NSE|2024-06-05|(05-06-2024)|3|0|3",
        "B|C1|HO|FUTURE MARGIN|2024-06-01|Opening Bal|5|0|-5",
        // F&O link without a segment, BMC link, limit link.
        "C|C1|HO|MARGIN_FNO_|2024-06-05|FOLINK(05-06-2024)|0|60|60",
        "D|C1|HO|BRANCH_BMC_NSE|2024-06-01|Opening Bal|0|11|11",
        // Its own code as the MG02 link: every entry of it again, CDSMAR and margin ones included.
        "E|C1|HO|MARGIN_CASH_NFO|2024-06-01|Opening Bal|5|0|-5", "E|C1|HO|MARGIN_CASH_NSE|2024-06-01|Opening Bal|0|1099|1099",
        "E|C1|HO|MARGIN_CASH_NSE|2024-06-05|BILL(05-06-2024)|25|0|-25", "E|C1|HO|MARGIN_CASH_NSE|2024-06-05|NOVD()|0|7|7",
        "E|C1|HO|MARGIN_CASH_NSE|2024-06-05|(05-06-2024)|3|0|3", "E|C1|HO|MARGIN_CASH_NSE|2024-06-05|CDS(05-06-2024)|0|50|50",
        "E|C1|HO|MARGIN_CASH_ZZZ|2024-06-01|Opening Bal|10|0|-10",
        "F|C1|HO|BRANCH_LIMIT_MARGIN|2024-06-05|LIM(05-06-2024)|2|0|-2",
    };
    QStringList got = rows({kFrom, kTo, "C1", "C1"});
    // Sections, labels and dates in order, openings first; rows that tie on them in any order.
    QStringList keys;
    for (const QString& line : got) keys << line.section('|', 0, 0) + line.section('|', 3, 4) + (line.contains("Opening") ? "0" : "1");
    QStringList sortedKeys = keys;
    std::stable_sort(sortedKeys.begin(), sortedKeys.end());
    EXPECT_EQ(keys, sortedKeys);
    got.sort();
    c1.sort();
    EXPECT_EQ(got, c1);
}

TEST_P(FinLedger, CodeRangeAndDates)
{
    struct Case {
        const char* from;
        const char* to;
        QDate toDate;
        QStringList parties;
    } cases[] = {
        {"", "", kTo, {"C1", "C2", "FO1"}},    // every account
        {"", "C1", kTo, {"C1", "C2", "FO1"}},  // no from code: no filter
        {"C2", "FO1", kTo, {"C2", "FO1"}},
        {"C2", "", kTo, {}},                   // a from code with an empty to code
    };
    for (const Case& c : cases) {
        QStringList parties;
        for (const QString& r : rows({kFrom, c.toDate, c.from, c.to})) {
            const QString p = r.section('|', 1, 1);
            if (!parties.contains(p)) parties << p;
        }
        EXPECT_EQ(parties, c.parties) << c.from << '-' << c.to;
    }
    // C2 shares C1's F&O link; without a to date only openings remain.
    EXPECT_EQ(rows({kFrom, kTo, "C2", "C2"}), (QStringList{"C|C2|B2|MARGIN_FNO_|2024-06-05|FOLINK(05-06-2024)|0|60|60"}));
    for (const QString& r : rows({kFrom, QDate(), "C1", "C1"})) EXPECT_TRUE(r.contains("Opening Bal")) << r.toStdString();
    EXPECT_EQ(rows({QDate(2024, 7, 3), kTo, "C1", "C1"}).filter("LATER").size(), 0);
    EXPECT_THROW(rows({QDate(), kTo, "", ""}), std::invalid_argument);
}

TEST_P(FinLedger, TheReportCarriesDiscDaysFooterAndRunningBalance)
{
    EXPECT_EQ(discDays(s()), 30);
    EXPECT_EQ(ledgerFooter(s()), "");
    db().exec("UPDATE SYSADM.PARAMETERS SET FINDAY_INDISC = 7");
    db().exec("INSERT INTO SYSADM.REPORTMSG (REPORTTYPE, REPORTFOOTER) VALUES ('Other', 'NO'), ('Financial Ledger', 'E&OE')");
    std::unique_ptr<Report> r = ShowfinBook(s(), {kFrom, kTo, "C1", "C1"});
    ASSERT_EQ(r->rows().size(), 16u);
    EXPECT_EQ(r->rows().front().at(r->fieldIndex("DISC_DAY")).toInt(), 7);
    EXPECT_EQ(r->footerLines, QStringList{"E&OE"});
    EXPECT_EQ(r->paper.sizeMm, QSizeF(240, 350));
    s().settings().setValue("Reports/FinLed Paper", "A4");
    s().settings().setValue("Printers/FinLed", "Office Laser");
    r = ShowfinBook(s(), {kFrom, kTo, "C2", "C2"});
    EXPECT_EQ(r->paper.sizeMm, QSizeF(210, 297));
    EXPECT_EQ(r->printerName, "Office Laser");
    EXPECT_GE(ReportPages(*r).pageCount(), 1);
    db().exec("DELETE FROM SYSADM.PARAMETERS");
    EXPECT_THROW(ShowfinBook(s(), {kFrom, kTo, "", ""}), std::runtime_error);
}

TEST_P(FinLedger, TheNarrationColumnFitsItsLongestText)
{
    std::unique_ptr<Report> r = ShowfinBook(s(), {kFrom, kTo, "C1", "C1"});
    EXPECT_EQ(r->columns[1].width, 40);  // short narrations keep the usual width
    db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, VALUE_DATE, NARR, SEGMENT, DEBIT, CREDIT) VALUES"
              " ('C1', :A, :A, 'BILL FOR SETTLEMENT BG2026181', 'NSE', 12, 0), ('C1', :A, :A, :LONG, 'NSE', 1, 0)",
              {{"A", QDate(2024, 6, 6)}, {"LONG", QString(150, QLatin1Char('N'))}});
    r = ShowfinBook(s(), {kFrom, kTo, "C1", "C1"});
    EXPECT_EQ(r->columns[1].width, 100);  // a very long one is cut at the limit
    db().exec("DELETE FROM SYSADM.PARTYTRN WHERE NARR = :LONG", {{"LONG", QString(150, QLatin1Char('N'))}});
    r = ShowfinBook(s(), {kFrom, kTo, "C1", "C1"});
    const QString bill = "BILL FOR SETTLEMENT BG2026181(06-06-2024)";
    EXPECT_EQ(r->columns[1].width, bill.size());
    const ReportLayout layout(*r);
    EXPECT_TRUE(std::any_of(layout.body().begin(), layout.body().end(), [&](const ReportLine& l) { return l.text.contains(bill); }));
}

TAMVEX_ON_ENGINES(FinLedger);

}  // namespace
}  // namespace tamvex::qze::ledger::test_ledger
