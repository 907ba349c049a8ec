// Ad-hoc charges: the staged lines and their clients, refused files that change nothing, the
// pairs of a posting (debits and credits netted on one client leg, one control leg per control
// account), re-posting and cancelling per date and exchange, and the blank-code check that
// comes before any delete.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/SessionFixture.h"
#include "firms/zarvo/charges/AdhocCharges.h"
#include "support/InsertRow.h"
#include "support/TableRows.h"

namespace tamvex::zarvo::charges::test_adhoc {

namespace {

// A charge line of 20 fields: date, code, contract fields 4 and 5, narrations 8 and 20, type,
// amount and posting date.
QString line(const QString& code, const QString& narr, const QString& type, const QString& amt, const QString& contract = {},
             const QString& date = "15072021", const QString& pdate = "16072021")
{
    QStringList f(20);
    f[0] = date;
    f[2] = code;
    f[3] = contract;
    f[7] = "FEE";
    f[8] = type;
    f[16] = amt;
    f[18] = pdate;
    f[19] = narr;
    return f.join(',');
}

const char* kLegs = "SELECT PARTY_CD, WDATE, NARR, DEBIT, CREDIT, BILLNO, ETAX_CLIENT, EXCHANGE, SEGMENT, TRN_TYPE, SCRIPCD,"
                    " TR_DATE, USERID, CBILLNO FROM SYSADM.PARTYTRN ORDER BY EXCHANGE, BILLNO, PARTY_CD, DEBIT";

std::string rows(const QStringList& l)
{
    return l.join('\n').toStdString();
}

}  // namespace

class AdhocCharges : public tamvex::test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        s().gUserId = "clerk";
        for (const char* c : {"C0001", "C0002", "EPC", "MCXMTM"})
            tamvex::test::insertRow(db(), "SYSADM.PARTYMST", {{"PAR_CODE", c}});
        tamvex::test::insertRow(db(), "SYSADM.PARTYMST_FIXES", {{"PARTY_CD", "C0002"}, {"EXCHANGE", "MCX"}, {"SHORTCODE", "MC2"}});
        tamvex::test::insertRow(db(), "SYSADM.PARTYMST_FIXES", {{"PARTY_CD", "C0001"}, {"EXCHANGE", "NCDEX"}, {"SHORTCODE", "MC2"}});
    }
    QString file(const QStringList& lines)
    {
        const QString path = QDir(s().programFolder()).filePath("adhoc.csv");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write((lines.join("\r\n") + "\r\n").toUtf8());
        return path;
    }
    std::optional<int> import(const QStringList& lines, const QString& exchange = "MCX")
    {
        return importAdhocCharges(s(), {"15-07-2021", exchange, "EPC", file(lines)});
    }
    QStringList staged()
    {
        return tamvex::test::tableRows(db(), "SELECT EXCHANGE, TDATE, CLIENTCODE, ACTUALCODE, PDATE, NARR, AMT, AMTTYPE, CONTRA"
                                             " FROM SYSADM.ADHOC_CHRG ORDER BY EXCHANGE, ACTUALCODE, AMT");
    }
    QStringList said()
    {
        QStringList out;
        for (const auto& m : ui().messages)
            out << m.text;
        ui().messages.clear();
        return out;
    }
};

TEST_P(AdhocCharges, ImportStagesLinesAndResolvesClients)
{
    EXPECT_EQ(import({line("C0001", "ANNUAL FEE", "D", "100"), line("MC2", "CREDIT", "C", "30.456", "X"),
                      line("NOSUCH", "FEE", "", "5"), ""}),
              3);
    EXPECT_EQ(said(), QStringList{"File imported Successfully\n3 lines read, 3 rows stored."});
    EXPECT_EQ(rows(staged()), rows({
                            "MCX|2021-07-15|C0001|C0001|2021-07-16|ANNUAL FEE FEE|100|D|EPC",
                            // the exchange's short code, a contract field: the MTM control account
                            "MCX|2021-07-15|C0002|MC2|2021-07-16|CREDIT FEE|30.46|C|MCXMTM",
                            "MCX|2021-07-15|~|NOSUCH|2021-07-16|FEE FEE|5|~|EPC",
                        }));
    // NCDEX's file of the date is staged beside MCX's; importing MCX again replaces only MCX's.
    EXPECT_EQ(import({line("MC2", "N", "D", "7")}, "NCDEX"), 1);
    EXPECT_EQ(import({line("C0001", "AGAIN", "D", "1")}), 1);
    EXPECT_EQ(rows(staged()), rows({"MCX|2021-07-15|C0001|C0001|2021-07-16|AGAIN FEE|1|D|EPC",
                                     "NCDEX|2021-07-15|C0001|MC2|2021-07-16|N FEE|7|D|EPC"}));
}

TEST_P(AdhocCharges, RefusedFilesChangeNothing)
{
    import({line("C0001", "KEEP", "D", "100")});
    said();
    const QStringList before = staged();
    const struct {
        QStringList lines;
        std::string message;
    } cases[] = {
        // The line and what it holds are named: another day, a heading, a date that is none.
        {{line("C0001", "A", "D", "1"), "DATE,CODE,HEADING"},
         "File Doesn't Belong to given date\nadhoc.csv, line 2, Charge Date: \"DATE\" is not a date (ddmmyyyy)."},
        {{line("C0001", "A", "D", "1", {}, "14072021")},
         "File Doesn't Belong to given date\nadhoc.csv, line 1: the line is of 14-07-2021, the Date box of 15-07-2021."},
        {{line("C0001", "A", "D", "1", {}, "31022021")},
         "File Doesn't Belong to given date\nadhoc.csv, line 1, Charge Date: \"31022021\" is not a date (ddmmyyyy)."},
        {{QString(10 * 1024 * 1024, 'x')},
         "File Doesn't Belong to given date\nadhoc.csv, line 1, Charge Date: \"" + std::string(40, 'x') + "...\" is not a date (ddmmyyyy)."},
        {{line("C0001", "A", "D", "1"), "15072021,x,C0001"},
         "adhoc.csv, line 2: the line has 3 fields where its layout has 20. Nothing was imported."},
        {{line("C0001", "A", "D", "abc")}, "adhoc.csv, line 1, Amount: \"abc\" is not a number. Nothing was imported."},
        {{line("C0001", "A", "D", "1", {}, "15072021", "31022021")},
         "adhoc.csv, line 1, Posting Date: \"31022021\" is not a date (ddmmyyyy). Nothing was imported."},
        {{line(QString(21, 'X'), "A", "D", "1")},
         "adhoc.csv, line 1, Client Code: \"XXXXXXXXXXXXXXXXXXXXX\" is longer than 20 characters. Nothing was imported."},
        {{line("", "A", "D", "1")}, "adhoc.csv, line 1, Client Code: is blank. Nothing was imported."},
        {{line("C0001", "A", "D", "1,234.50")},
         "adhoc.csv, line 1, Amount: \"1,234.50\" is a number written with a thousands comma. Nothing was imported."},
        // A spreadsheet quotes a cell it shows with separators: the field is the amount, refused.
        {{line("C0001", "A", "D", "\"1,234.50\"")},
         "adhoc.csv, line 1, Amount: \"1,234.50\" is not a number. Nothing was imported."},
        {{line("C0001", "A", "D", "NaN")}, "adhoc.csv, line 1, Amount: \"NaN\" is not a number. Nothing was imported."},
        {{line("C0001", "A", "D", "1234567890123")},
         "adhoc.csv, line 1, Amount: \"1234567890123\" does not fit its column (at most 12 digits before the point). Nothing was imported."},
        {{line("C0001", "A", "DEBIT-TYPE-X", "1")},
         "adhoc.csv, line 1, Amount Type: \"DEBIT-TYPE-X\" is longer than 10 characters. Nothing was imported."},
        // Nothing but blank lines, or nothing at all.
        {{"", " "}, "adhoc.csv has no data lines: nothing was imported"},
        {{}, "adhoc.csv has no data lines: nothing was imported"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(import(c.lines)) << c.message;
        EXPECT_EQ(rows(said()), c.message);
        EXPECT_EQ(staged(), before) << c.message;
    }
    EXPECT_FALSE(importAdhocCharges(s(), {"15-07-2021", "MCX", "EPC", "/no/such/file.csv"}));
    EXPECT_EQ(said(), QStringList{"File Name is  Missing or Invalid!"});
    // A short code that two clients share on the exchange cannot be resolved.
    tamvex::test::insertRow(db(), "SYSADM.PARTYMST_FIXES", {{"PARTY_CD", "C0001"}, {"EXCHANGE", "MCX"}, {"SHORTCODE", "MC2"}});
    EXPECT_FALSE(import({line("MC2", "A", "D", "1")}));
    EXPECT_EQ(said(), QStringList{"The short code MC2 belongs to more than one client on MCX. Nothing was imported."});
    EXPECT_EQ(staged(), before);
}

TEST_P(AdhocCharges, PostingNetsTheClientLegAndSplitsControlLegs)
{
    import({line("C0001", "ANNUAL FEE", "D", "100"), line("C0001", "ANNUAL FEE", "C", "30", "X"),
            line("C0002", "ZERO", "D", "0")});
    EXPECT_EQ(postAdhocCharges(s(), {"15-07-2021", "MCX", false}), 3);
    EXPECT_EQ(rows(tamvex::test::tableRows(db(), kLegs)),
              rows({
                  "C0001|2021-07-16|ANNUAL FEE FEE-C0001(15-07-2021)|100|30|ADHOC-C0001|~|MCX|MCXCOM|F|COM|2021-07-15|CLERK|ADHOC",
                  "EPC|2021-07-16|ANNUAL FEE FEE-C0001(15-07-2021)|0|100|ADHOC-C0001|C0001|MCX|MCXCOM|F|COM|2021-07-15|CLERK|ADHOC",
                  "MCXMTM|2021-07-16|ANNUAL FEE FEE-C0001(15-07-2021)|30|0|ADHOC-C0001|C0001|MCX|MCXCOM|F|COM|2021-07-15|CLERK|ADHOC",
              }));
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN").toLongLong(), 1);
    EXPECT_EQ(said(), QStringList({"File imported Successfully\n3 lines read, 3 rows stored.", "ADHOC Posted Successfully: 3 ledger rows"}));

    // NCDEX posts on its own; a refused re-post of MCX keeps it; a confirmed one replaces only MCX's.
    import({line("MC2", "N", "D", "7")}, "NCDEX");
    postAdhocCharges(s(), {"15-07-2021", "NCDEX", false});
    ui().answer(Answer::No);
    EXPECT_FALSE(postAdhocCharges(s(), {"15-07-2021", "MCX", false}));
    ui().answer(Answer::Yes);
    EXPECT_EQ(postAdhocCharges(s(), {"15-07-2021", "MCX", false}), 3);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 5);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE EXCHANGE = 'NCDEX' AND SEGMENT = 'NCDEXCOM'").toLongLong(), 2);
    EXPECT_EQ(ui().questions.size(), 2u);
    EXPECT_EQ(ui().questions[0].text, "ADHOC already Posted!,Do you Want to RePost?");

    // Cancelling MCX leaves NCDEX and the staged rows.
    said();
    EXPECT_EQ(postAdhocCharges(s(), {"15-07-2021", "MCX", true}), 3);
    EXPECT_EQ(said(), QStringList{"ADHOC Posting for 15-07-2021 Cancelled Successfully\n3 ledger row(s) deleted."});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 2);
    EXPECT_EQ(staged().size(), 4);
    // Cancelled already: said so, nothing else goes.
    EXPECT_EQ(postAdhocCharges(s(), {"15-07-2021", "MCX", true}), 0);
    EXPECT_EQ(said(), QStringList{"No ADHOC posting of 15-07-2021 for MCX: nothing was cancelled."});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 2);
}

// A blank client code (even on a zero amount) refuses the posting before the earlier posting
// is deleted; a date with nothing staged posts nothing.
TEST_P(AdhocCharges, BlankCodesBlockBeforeAnythingIsDeleted)
{
    import({line("C0001", "FEE", "D", "10")});
    postAdhocCharges(s(), {"15-07-2021", "MCX", false});
    import({line("C0001", "FEE", "D", "10"), line("NOSUCH", "Z", "D", "0")});
    said();
    ui().answer(Answer::Yes);
    EXPECT_FALSE(postAdhocCharges(s(), {"15-07-2021", "MCX", false}));
    EXPECT_EQ(said(), QStringList{"Blank Client Codes Exist in ADHOC Records!."});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 2);

    EXPECT_FALSE(postAdhocCharges(s(), {"16-07-2021", "MCX", false}));
    EXPECT_EQ(said(), QStringList{"No ADHOC charge of 16-07-2021 is imported: nothing was posted."});
    EXPECT_FALSE(postAdhocCharges(s(), {"31-02-2021", "MCX", false}));
    EXPECT_EQ(said(), QStringList{"Invalid Date"});
}

TAMVEX_ON_ENGINES(AdhocCharges);

}  // namespace tamvex::zarvo::charges::test_adhoc
