// The clearing statement of both segments: Calc's sums, filters and non-zero test, the
// reports and their CSV files, the three clearing file imports and the option-value posting.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/SessionFixture.h"
#include "exchange_files/clearing/ClearingReport.h"
#include "platform/db/Sequences.h"
#include "support/Golden.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::clearing;
using tamvex::test::tableRows;

namespace {

const QDate kDay(2024, 6, 14);
const char* kDayText = "14-06-2024";

}  // namespace

class ClearingReport : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        s().gCurrLink = "CURR";
        s().gCurrDbUser = "CURR";
        s().gUserId = "clerk";
        s().gCompanyName = "DEMO BROKING, LTD";
    }
    static QString schemaOf(Segment seg) { return seg == Segment::FO ? "SYSADM" : "CURR"; }
    void client(const QString& code, const QString& name, const QVariant& cpcode = {},
                const QString& group = "Sundry Debtors/Creditors")
    {
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, GROUPCODE, CPCODE) VALUES (:C, :N, :G, :P)",
                  {{"C", code}, {"N", name}, {"G", group}, {"P", cpcode}});
    }
    void ledger(Segment seg, const QString& code, const QDate& d, const QVariant& credit, const QVariant& debit,
                const QVariant& type = {})
    {
        db().exec(QString("INSERT INTO %1.PARTYTRN (PARTY_CD, WDATE, CREDIT, DEBIT, TRN_TYPE) VALUES (:C, :D, :CR, :DR, :T)")
                      .arg(schemaOf(seg)),
                  {{"C", code}, {"D", d}, {"CR", credit}, {"DR", debit}, {"T", type}});
    }
    void margin(Segment seg, const QString& code, const QString& exch, double init, double expo, double cryst,
                const QVariant& delv)
    {
        ensureScreenTables(s(), seg);  // the delivery margin column is the program's own
        db().exec(QString("INSERT INTO %1.%2 (WDATE, CLIENTCD, EXCHANGE, INITMARGIN, MTMVALUE, MTMLOSS, DELVMGN)"
                          " VALUES (:D, :C, :X, :I, :E, :L, :V)")
                      .arg(schemaOf(seg), seg == Segment::FO ? "FOMARGIN" : "CUMARGIN"),
                  {{"D", kDay}, {"C", code}, {"X", exch}, {"I", init}, {"E", expo}, {"L", cryst}, {"V", delv}});
    }
    void bill(Segment seg, const QString& code, const QString& exch, double gross, double net)
    {
        db().exec(QString("INSERT INTO %1.%2 (BDATE, CLIENTID, EXCHANGE, GROSSAMT, NETAMT) VALUES (:D, :C, :X, :G, :N)")
                      .arg(schemaOf(seg), seg == Segment::FO ? "FOBILL" : "CUBILL"),
                  {{"D", kDay}, {"C", code}, {"X", exch}, {"G", gross}, {"N", net}});
    }
    void collateral(Segment seg, const QString& code, const QString& instr, double value)
    {
        ensureScreenTables(s(), seg);
        db().exec(QString("INSERT INTO %1.EN_GSEC (WDATE, CODE, ACTUALCODE, INSTR, FINAL_VAL) VALUES (:D, :C, :C, :I, :V)")
                      .arg(schemaOf(seg)),
                  {{"D", kDay}, {"C", code}, {"I", instr}, {"V", value}});
    }
    void optionValue(Segment seg, const QString& code, double cash)
    {
        ensureScreenTables(s(), seg);
        db().exec(QString("INSERT INTO %1.EN_OPVAL (WDATE, CODE, CASH) VALUES (:D, :C, :V)").arg(schemaOf(seg)),
                  {{"D", kDay}, {"C", code}, {"V", cash}});
    }
    QStringList stored(Segment seg)
    {
        return tableRows(db(), QString("SELECT CLIENTCD, EXCH, BAL, GSEC, MF, GROSS, TAX, NET_MTM, INIT, EXPO, CRYST, DELV,"
                                       " OPVAL, FREE_NET FROM %1.EN_CLEARING WHERE WDATE = :D ORDER BY CLIENTCD, EXCH")
                                   .arg(schemaOf(seg)),
                         {{"D", kDay}});
    }
    // A small statement: A with every source, B collateral and option value only, C with a
    // second exchange, D margined with empty delivery margins, E outside the client group.
    void statement(Segment seg)
    {
        const QString word = seg == Segment::FO ? "NFO" : "NSE";
        const QString other = seg == Segment::FO ? "BFO" : "MCX";
        client("A", "ALPHA");
        client("B", "BETA");
        client("C", "GAMMA");
        client("D", "DELTA");
        client("E", "EPSILON", {}, "Sundry Creditors");
        ledger(seg, "A", kDay.addDays(-3), 1000, {});
        ledger(seg, "A", kDay, 50, {});            // an empty debit: the credit still counts
        ledger(seg, "A", kDay, {}, 25, "B");
        ledger(seg, "A", kDay, 300, {}, "M");      // "M" rows never count
        ledger(seg, "A", kDay.addDays(1), 500, {}); // after the date
        margin(seg, "A", "NFO" == word ? "NFO" : "NSE", 100, 20, 7, {});
        bill(seg, "A", word, 40, 35);
        collateral(seg, "A", "GSEC", 200);
        collateral(seg, "A", "MF", 30);
        optionValue(seg, "A", 15);
        collateral(seg, "B", "GSEC", 500);
        optionValue(seg, "B", 60);
        ledger(seg, "C", kDay, 10, {});
        margin(seg, "C", other, 5, 0, -3, 2);
        margin(seg, "D", word, 10, 0, 0, {});
        margin(seg, "D", word, 4, 0, 0, {});
        margin(seg, "E", word, 10, 0, 0, 1);
    }
};

TEST_P(ClearingReport, CalcSumsEachSourceAndKeepsCrystallisedOutOfTheClosingValue)
{
    for (const Segment seg : {Segment::FO, Segment::Currency}) {
        SCOPED_TRACE(seg == Segment::FO ? "F&O" : "currency");
        db().exec("DELETE FROM SYSADM.PARTYMST");
        statement(seg);
        qint64 rows = 0;
        ASSERT_EQ(showdata_bal(s(), seg, kDayText, &rows), Outcome::Done);
        const QString w = seg == Segment::FO ? "NFO" : "NSE", other = seg == Segment::FO ? "BFO" : "MCX";
        // A: BAL 1000 + 50 - 25; FREE_NET (1025 + 200 + 30 + 35) - (100 + 20 + 0 + 15) = 1155.
        EXPECT_EQ(stored(seg), QStringList({"A|" + w + "|1025|200|30|40|5|35|100|20|7|0|15|1155",
                                            "C|" + other + "|0|0|0|0|0|0|5|0|-3|2|0|-7",
                                            "C|" + w + "|10|0|0|0|0|0|0|0|0|0|0|10",
                                            "D|" + w + "|0|0|0|0|0|0|14|0|0|0|0|-14"}));
        EXPECT_EQ(rows, 4);
        EXPECT_EQ(ui().messageTexts().last(), "Successfully Calculated");
        // A second Calc of the date replaces the rows.
        ASSERT_EQ(showdata_bal(s(), seg, kDayText), Outcome::Done);
        EXPECT_EQ(stored(seg).size(), 4);
        for (const char* t : {"PARTYTRN", "EN_GSEC", "EN_OPVAL"}) db().exec(QString("DELETE FROM %1.%2").arg(schemaOf(seg), t));
        db().exec(QString("DELETE FROM %1.%2").arg(schemaOf(seg), seg == Segment::FO ? "FOMARGIN" : "CUMARGIN"));
        db().exec(QString("DELETE FROM %1.%2").arg(schemaOf(seg), seg == Segment::FO ? "FOBILL" : "CUBILL"));
    }
}

TEST_P(ClearingReport, CalcThatFindsNothingKeepsTheEarlierRows)
{
    statement(Segment::FO);
    ASSERT_EQ(showdata_bal(s(), Segment::FO, kDayText), Outcome::Done);
    db().exec("UPDATE SYSADM.PARTYMST SET GROUPCODE = 'Other'");
    ui().clearShown();
    EXPECT_EQ(showdata_bal(s(), Segment::FO, kDayText), Outcome::Nothing);
    EXPECT_EQ(stored(Segment::FO).size(), 4);
    EXPECT_TRUE(ui().messageTexts().last().contains("nothing was stored"));
    EXPECT_EQ(showdata_bal(s(), Segment::FO, "31-02-2024"), Outcome::Refused);
}

TEST_P(ClearingReport, TheCurrencyTwinWithoutACurrencyBackOfficeRefusesAndTouchesTheOwnersTablesNot)
{
    statement(Segment::FO);
    ASSERT_EQ(showdata_bal(s(), Segment::FO, kDayText), Outcome::Done);
    s().gCurrLink.clear();
    s().gCurrDbUser.clear();
    ui().clearShown();
    EXPECT_EQ(showdata_bal(s(), Segment::Currency, kDayText), Outcome::Refused);
    EXPECT_EQ(ui().messages.back().title, "Validate");
    EXPECT_TRUE(ui().messageTexts().last().contains("No currency back office is configured"));
    EXPECT_EQ(stored(Segment::FO).size(), 4);  // the F&O day's rows stay as they were
    ReportOptions o;
    o.segment = Segment::Currency;
    o.dateText = kDayText;
    EXPECT_EQ(exportReport(s(), o), Outcome::Refused);
}

TEST_P(ClearingReport, ExportWritesTheReportUnderItsNameAndRefusesAnEmptyOne)
{
    statement(Segment::FO);
    ASSERT_EQ(showdata_bal(s(), Segment::FO, kDayText), Outcome::Done);
    QString path;
    ASSERT_EQ(exportReport(s(), {Segment::FO, Report::Margin, kDayText, ""}, &path), Outcome::Done);
    EXPECT_TRUE(path.endsWith("/Cl_Daily_Margin_14062024.csv")) << path.toStdString();
    QFile got(path), want(test::goldenPath("exchange_files/clearing", "Cl_Daily_Margin_14062024.csv"));
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    ASSERT_TRUE(want.open(QIODevice::ReadOnly)) << want.fileName().toStdString();
    EXPECT_EQ(got.readAll(), want.readAll());
    EXPECT_EQ(ui().messageTexts().last(), "File Successfully Exported : " + path);

    // The client filter narrows the code reports, never the collateral list.
    ASSERT_EQ(exportReport(s(), {Segment::FO, Report::NetLiquidity, kDayText, "C"}, &path), Outcome::Done);
    QFile net(path);
    ASSERT_TRUE(net.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(net.readAll()).split("\r\n", Qt::SkipEmptyParts);
    EXPECT_EQ(lines.mid(2), QStringList({"WDATE,CLIENTCD,PAR_NAME,EXCH,BAL,GSEC,MF,GROSS,TAX,NET_MTM,NET_BAL",
                                         "14-06-2024,C,GAMMA,BFO,0.00,0.00,0.00,0.00,0.00,0.00,0.00",
                                         "14-06-2024,C,GAMMA,NFO,10.00,0.00,0.00,0.00,0.00,0.00,10.00"}));
    const ReportQuery coll = reportQuery(s(), {Segment::FO, Report::Collateral, kDayText, "A"});
    EXPECT_EQ(db().rows(coll.sql, coll.binds).size(), 3u);

    ui().clearShown();
    EXPECT_EQ(exportReport(s(), {Segment::FO, Report::Margin, "13-06-2024", ""}, &path), Outcome::Nothing);
    EXPECT_FALSE(QFile::exists(s().programFolder() + "/Cl_Daily_Margin_13062024.csv"));
    EXPECT_EQ(exportReport(s(), {Segment::FO, Report::OptionValue, kDayText, ""}), Outcome::Nothing);
}

TEST_P(ClearingReport, ExportNames)
{
    struct Case {
        Segment seg;
        Report report;
        const char* code;
        const char* name;
    };
    const Case cases[] = {
        {Segment::FO, Report::Margin, "", "Cl_Daily_Margin_14062024.csv"},
        {Segment::FO, Report::Margin, "A1", "Cl_Daily_MarginA1_14062024.csv"},
        {Segment::FO, Report::NetLiquidity, "A1", "Cl_Daily_NetLiquidityA1_14062024.csv"},
        {Segment::FO, Report::Collateral, "A1", "Cl_Collateral_14062024.csv"},
        {Segment::FO, Report::OptionValue, "", "Cl_Option_Value_14062024.csv"},
        {Segment::Currency, Report::Margin, "A1", "Curr_Cl_Daily_MarginA1_14062024.csv"},
        {Segment::Currency, Report::Collateral, "", "Curr_Cl_Collateral_14062024.csv"},
        {Segment::FO, Report::Margin, "../X", "Cl_Daily_Margin__X_14062024.csv"},
    };
    for (const Case& c : cases) EXPECT_EQ(exportFileName({c.seg, c.report, kDayText, c.code}), c.name) << c.name;
}

// ------------------------------------------------------------------------------- imports

class ClearingImport : public ClearingReport {
protected:
    QString file(const QString& name, const QByteArray& text)
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }
    Outcome import(Segment seg, FileType type, const QString& path, qint64* rows = nullptr)
    {
        return importClearingFile(s(), {seg, type, path, kDayText}, rows);
    }
    QTemporaryDir dir_;
};

TEST_P(ClearingImport, CollateralSectionsAndCodeMapping)
{
    client("A", "ALPHA", "CPA");
    client("B", "BETA");
    const QString row = ",GSEC,IN001,GS,10,99.5,995,10,895.5,Y,Y,10,895.5,0,,,,%1";
    const QByteArray text = QString("Tm Code,heading in the first line\n"
                                    "T1,X" + row.arg(1) + "\n"
                                    "tm code,Client,Instr\n"
                                    "T1,CPA" + row.arg(895.5) + "\n"
                                    "T1,B,MF,IN002,MF,5,10,50,0,50,Y,Y,5,50,0,,,,50\n"
                                    "T1,ZZ" + row.arg(7) + "\n"
                                    "T1,A,,IN003\n"
                                    "\n"
                                    "T1,A" + row.arg(2) + "\n"
                                    "TM CODE\n"
                                    ",A" + row.arg(3) + "\n")
                                .toLatin1();
    qint64 rows = 0;
    ASSERT_EQ(import(Segment::FO, FileType::SecPlg, file("SEC_PLG.csv", text), &rows), Outcome::Done);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(tableRows(db(), "SELECT ACTUALCODE, CODE, INSTR, FINAL_VAL FROM SYSADM.EN_GSEC ORDER BY ACTUALCODE"),
              QStringList({"B|B|MF|50", "CPA|A|GSEC|895.5", "ZZ|~|GSEC|7"}));
    EXPECT_EQ(ui().messageTexts().last(), "File imported Successfully\n3 lines read, 3 rows stored, 2 skipped (lines 7, 11).");
    // No heading at all: nothing stored, the date's rows kept, and said so.
    ASSERT_EQ(import(Segment::FO, FileType::SecPlg, file("none.csv", "x\nT1,A,GSEC\n"), &rows), Outcome::Nothing);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(ui().messageTexts().last(), "none.csv has no data lines: nothing was imported");
    EXPECT_EQ(tableRows(db(), "SELECT COUNT(*) FROM SYSADM.EN_GSEC"), QStringList{"3"});
    // A section's line with a number written "1,234.5" or no client code: refused, the rows kept.
    const struct {
        QString line;
        const char* said;
    } bad[] = {
        {"T1,B,MF,IN002,MF,5,10,1,234.5,0,50,Y,Y,5,50,0,,,,50", "SEC_PLG.csv, line 3, GROSS: \"1,234.5\" is a number written with a thousands comma"},
        {"T1,,GSEC" + row.arg(1).mid(5), "SEC_PLG.csv, line 3, ACTUALCODE: is blank"},
        {"T1,B,MF,IN002,MF,5,10,NaN,0,50,Y,Y,5,50,0,,,,50", "SEC_PLG.csv, line 3, GROSS: \"NaN\" is not a number"},
    };
    for (const auto& c : bad) {
        EXPECT_EQ(import(Segment::FO, FileType::SecPlg, file("SEC_PLG.csv", ("h\nTM CODE\n" + c.line + "\n").toLatin1())), Outcome::Refused);
        EXPECT_EQ(ui().messageTexts().last(), QString("%1. Nothing was imported.").arg(c.said));
        EXPECT_EQ(tableRows(db(), "SELECT COUNT(*) FROM SYSADM.EN_GSEC"), QStringList{"3"});
    }
}

TEST_P(ClearingImport, BadLineKeepsTheOldRows)
{
    client("A", "ALPHA");
    ASSERT_EQ(import(Segment::FO, FileType::OptvalSumm, file("OPVAL_14062024.csv", "CM1,TM1,A,12.5\n")), Outcome::Done);
    struct Case {
        QByteArray text;
        const char* said;
    };
    const Case cases[] = {
        {"CM1,TM1,A,1\nCM1,TM1,A\n", "OPVAL_14062024.csv, line 2: the line has 3 fields where its layout has 4"},
        {"CM1,TM1,A,1\n\nCM1,TM1,A,x1\n", "OPVAL_14062024.csv, line 3, CASH: \"x1\" is not a number"},
        {"CM1,TM1,ABCDEFGHIJKLMNOPQRSTU,1\n", "OPVAL_14062024.csv, line 1, CODE: \"ABCDEFGHIJKLMNOPQRSTU\" is longer than 20 characters"},
        {"CM1,TM1,,1\n", "OPVAL_14062024.csv, line 1, CODE: is blank"},
        {"CM1,TM1,A,1,234.50\n", "OPVAL_14062024.csv, line 1, CASH: \"1,234.50\" is a number written with a thousands comma"},
        {"CM1,TM1,A,inf\n", "OPVAL_14062024.csv, line 1, CASH: \"inf\" is not a number"},
        {"CM1,TM1,A,12345678901234567890\n", "OPVAL_14062024.csv, line 1, CASH: \"12345678901234567890\" does not fit its column"},
        {QByteArray("CM1,TM1,A,\0" "1\n", 12), "OPVAL_14062024.csv, line 1: "},
        {"\n\n", "OPVAL_14062024.csv has no data lines: nothing was imported"},
    };
    for (const Case& c : cases) {
        ui().clearShown();
        EXPECT_NE(import(Segment::FO, FileType::OptvalSumm, file("OPVAL_14062024.csv", c.text)), Outcome::Done);
        ASSERT_FALSE(ui().messageTexts().isEmpty());
        EXPECT_TRUE(ui().messageTexts().last().startsWith(c.said)) << ui().messageTexts().last().toStdString();
        EXPECT_TRUE(ui().messageTexts().last().endsWith("othing was imported.") || ui().messageTexts().last().endsWith("nothing was imported"));
        EXPECT_EQ(tableRows(db(), "SELECT CODE, CASH FROM SYSADM.EN_OPVAL"), QStringList({"A|12.5"}));
    }
    // Two clients whose clearing code is one: refused, naming it.
    client("A2", "ALPHA TWO", "A");
    EXPECT_EQ(import(Segment::FO, FileType::OptvalSumm, file("OPVAL_14062024.csv", "CM1,TM1,A,9\n")), Outcome::Refused);
    EXPECT_TRUE(ui().messageTexts().last().contains("the client code A matches several clients"));
    EXPECT_EQ(tableRows(db(), "SELECT CODE, CASH FROM SYSADM.EN_OPVAL"), QStringList({"A|12.5"}));
}

TEST_P(ClearingImport, OptionValueFilesAndTheirDates)
{
    client("A", "ALPHA", "CPA");
    const QByteArray detail = "CM1,TM1,CPA,OPTIDX,NIFTY,27-jun-2024,22000,CE,1,2,3,4,-150.25,5,6\n"
                              "CM1,TM1,NOPE,OPTIDX,NIFTY,27-06-2024,22000,PE,1,2,3,4,0,5,6,\n";
    // The F&O screen refuses a file named for another date before touching its table.
    EXPECT_EQ(import(Segment::FO, FileType::OptvalDetail, file("OPVAL_DT_13062024.csv", detail)), Outcome::Refused);
    EXPECT_EQ(ui().messageTexts().last(), "File doesn't belong to Given Date!");
    EXPECT_EQ(import(Segment::FO, FileType::OptvalDetail, file("OPVAL_DT_14062024.csv", detail)), Outcome::Done);
    EXPECT_EQ(tableRows(db(), "SELECT CODE, EXPDATE, OP, AMOUNT, TOT_AMT FROM SYSADM.EN_OPVAL_DT ORDER BY OP"),
              QStringList({"A|2024-06-27|CE|-150.25|6", "~|2024-06-27|PE|0|6"}));
    // The currency screen imports it whatever date its name carries, into the currency owner's table.
    EXPECT_EQ(import(Segment::Currency, FileType::OptvalDetail, file("OPVAL_DT_13062024.csv", detail)), Outcome::Done);
    EXPECT_EQ(tableRows(db(), "SELECT CODE FROM CURR.EN_OPVAL_DT ORDER BY OP"), QStringList({"A", "~"}));
    EXPECT_EQ(import(Segment::FO, FileType::OptvalDetail, file("OPVAL_DT_14062024.csv",
                                                               "CM1,TM1,CPA,OPTIDX,NIFTY,31-13-2024,1,CE,1,2,3,4,5,6,7\n")),
              Outcome::Refused);
    EXPECT_TRUE(ui().messageTexts().last().contains("OPVAL_DT_14062024.csv, line 1, Expiry Date: \"31-13-2024\" is not a date"));
    EXPECT_EQ(import(Segment::FO, FileType::OptvalSumm, dir_.filePath("missing.csv")), Outcome::Refused);
    EXPECT_EQ(ui().messageTexts().last(), "File Name is  Missing or Invalid!");
}

// ------------------------------------------------------------------------------- posting

class OptvalPosting : public ClearingReport {
protected:
    void detail(Segment seg, const QVariant& code, const QVariant& amount)
    {
        ensureTable(db(), schemaOf(seg), kEnOpvalDt);
        db().exec(QString("INSERT INTO %1.EN_OPVAL_DT (WDATE, CODE, AMOUNT) VALUES (:D, :C, :A)").arg(schemaOf(seg)),
                  {{"D", kDay}, {"C", code}, {"A", amount}});
    }
    Outcome post(Segment seg, bool del = false, const QString& control = "OPTCTRL", const QString& postDate = "17-06-2024")
    {
        return OPTVAL_MgnPost(s(), {seg, kDayText, postDate, control, del});
    }
    QStringList legs(Segment seg)
    {
        return tableRows(db(), QString("SELECT PARTY_CD, DEBIT, CREDIT, BILLNO, NARR, ETAX_CLIENT, WDATE, TR_DATE, VALUE_DATE,"
                                       " SETTNO, TRN_TYPE, SCRIPCD, MARGINFLAG, SEGMENT FROM %1.PARTYTRN"
                                       " ORDER BY CONTROLNO, ETAX_CLIENT NULLS FIRST")
                                   .arg(schemaOf(seg)));
    }
};

TEST_P(OptvalPosting, PostsOnePairPerClientWithTheTotalsSign)
{
    client("P", "PLUS");
    client("M", "MINUS");
    client("Z", "ZERO");
    detail(Segment::FO, "P", 100.125);
    detail(Segment::FO, "P", 20);
    detail(Segment::FO, "M", -75.5);
    detail(Segment::FO, "Z", 10);
    detail(Segment::FO, "Z", -10);
    detail(Segment::FO, "Z", QVariant());
    detail(Segment::FO, "X", 5);  // no such client: left out
    ASSERT_EQ(post(Segment::FO), Outcome::Done);
    EXPECT_EQ(ui().messageTexts().last(), "Posting successfully completed");
    const QString tail = "|2024-06-17|2024-06-14|2024-06-14|F|F|OPTVAL|OPTVAL|NFO";
    EXPECT_EQ(legs(Segment::FO),
              QStringList({"M|0|75.5|OPTVAL-M|NFOOPTVAL Margin 14-06-2024|~" + tail,
                           "OPTCTRL|75.5|0|OPTVAL-M|OPTVAL Margin For:M(14-06-2024)(OPTVAL)|M" + tail,
                           "P|120.13|0|OPTVAL-P|NFOOPTVAL Margin 14-06-2024|~" + tail,
                           "OPTCTRL|0|120.13|OPTVAL-P|OPTVAL Margin For:P(14-06-2024)(OPTVAL)|P" + tail,
                           "Z|0|0|OPTVAL-Z|NFOOPTVAL Margin 14-06-2024|~" + tail,
                           "OPTCTRL|0|0|OPTVAL-Z|OPTVAL Margin For:Z(14-06-2024)(OPTVAL)|Z" + tail}));
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN").toInt(), 3);

    // Posted once per posting date; Delete Posting removes the run, after which it posts again.
    ui().clearShown();
    EXPECT_EQ(post(Segment::FO), Outcome::Refused);
    EXPECT_EQ(ui().messageTexts().last(), "OptVal Already Posted for this Date!");
    EXPECT_EQ(legs(Segment::FO).size(), 6);
    db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, BILLNO, SEGMENT, MARGINFLAG, CREDIT) VALUES"
              " ('P', '2024-06-17', 'OTHER', 'NFO', 'OPTVAL', 1)");
    EXPECT_EQ(post(Segment::FO, true), Outcome::Done);
    EXPECT_EQ(ui().messageTexts().last(), "Margin Posting Cancelled!\n6 ledger row(s) deleted.");
    EXPECT_EQ(tableRows(db(), "SELECT BILLNO FROM SYSADM.PARTYTRN"), QStringList({"OTHER"}));
    EXPECT_EQ(post(Segment::FO, true), Outcome::Refused);
    EXPECT_EQ(ui().messageTexts().last(), "No OPTVAL margin posting of 17-06-2024: nothing was cancelled.");
    EXPECT_EQ(post(Segment::FO), Outcome::Done);
    EXPECT_EQ(legs(Segment::FO).size(), 7);
}

TEST_P(OptvalPosting, RefusalsWriteNothing)
{
    client("P", "PLUS");
    detail(Segment::FO, "P", 10);
    detail(Segment::FO, QVariant(), 0);  // an unmapped code blocks the date even at 0
    struct Case {
        const char* control;
        const char* postDate;
        const char* said;
    };
    const Case cases[] = {{"OPTCTRL", "17-06-2024", "Blank Client Codes Exists!"},
                          {" ", "17-06-2024", "Control Code is Missing"},
                          {"OPTCTRL", "", "Posting Date is Missing"},
                          {"OPTCTRL", "32-06-2024", "Posting Date is Missing or Invalid"}};
    for (const Case& c : cases) {
        EXPECT_EQ(post(Segment::FO, false, c.control, c.postDate), Outcome::Refused) << c.said;
        EXPECT_EQ(ui().messageTexts().last(), c.said);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toInt(), 0);
    }
}

TEST_P(OptvalPosting, CurrencyPostsToItsOwnLedgerForItsOwnClients)
{
    if (!sequences::exists(db(), "CURR", "SYSDBSEQUENCE")) sequences::create(db(), "CURR", "SYSDBSEQUENCE");
    db().exec("INSERT INTO CURR.CUPARTYMST (PAR_CODE, PAR_NAME) VALUES ('P', 'PLUS')");
    client("P", "PLUS");
    client("Q", "OWNER ONLY");
    detail(Segment::Currency, "P", -12.345);
    detail(Segment::Currency, "Q", 40);  // not in the currency client master: left out
    ASSERT_EQ(post(Segment::Currency), Outcome::Done);
    const QString tail = "|2024-06-17|2024-06-14|2024-06-14|F|F|OPTVAL|OPTVAL|NFO";
    EXPECT_EQ(legs(Segment::Currency),
              QStringList({"P|0|12.35|OPTVAL-P|NFOOPTVAL Margin 14-06-2024|~" + tail,
                           "OPTCTRL|12.35|0|OPTVAL-P|OPTVAL Margin For:P(14-06-2024)(OPTVAL)|P" + tail}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toInt(), 0);
}

TAMVEX_ON_ENGINES(ClearingReport);
TAMVEX_ON_ENGINES(ClearingImport);
TAMVEX_ON_ENGINES(OptvalPosting);
