// MCX concentration margin: the client-level and detail workbooks (crores to rupees, client
// resolution, symbol averages, the firm's own member), refusals that change nothing, and the
// posting with its reversal and deletion.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/SessionFixture.h"
#include "firms/zarvo/conc/ConcMargin.h"
#include "platform/io/WorkbookWriter.h"
#include "platform/io/XlsxPackage.h"
#include "support/RefuseInserts.h"
#include "support/TableRows.h"

namespace tamvex::zarvo::conc {
namespace conc_margin_test {

const QDate kDay(2024, 6, 14);

// Rows as one text, so that a failure shows them.
std::string lines(const QStringList& rows) { return rows.join(QLatin1Char('\n')).toStdString(); }

class ConcMargin : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('C001', 'ONE'), ('C002', 'TWO'), ('C003', 'THREE'),"
                  " ('C001DM', 'ONE DAILY MARGIN')");
        db().exec("INSERT INTO SYSADM.PARTYMST_FIXES (PARTY_CD, EXCHANGE, SHORTCODE, DAILYMARGINACCOUNTCODE) VALUES"
                  " ('C001', 'MCX', 'S1', 'C001DM'), ('C002', 'MCX', 'S2', NULL), ('C002', 'NCDEX', 'S1', NULL)");
        db().exec("INSERT INTO SYSADM.TMMASTER (TMID, EXCHANGE, CLIENTID) VALUES ('TM9', 'MCX', 'C003'), ('TM8', 'NCDEX', 'C002')");
        s().settings().setValue(QLatin1String(kOwnTmSetting), QStringLiteral("OWN"));
    }

    QString workbook(const QString& name, const std::vector<QVariantList>& rows)
    {
        const QString path = QDir(dir_.path()).filePath(name);
        WorkbookWriter w(path);
        w.addSheet(QStringLiteral("Sheet1"));
        for (const QVariantList& r : rows) w.writeRow(r);
        w.close();
        return path;
    }
    // The workbook with the stored number `from` of its sheet written `to` ("1e309", "NaN"),
    // as another program may store it.
    QString rawNumber(const QString& name, const std::vector<QVariantList>& rows, const QByteArray& from, const QByteArray& to)
    {
        const QString plain = workbook(QStringLiteral("plain.xlsx"), rows);
        QByteArray sheet = xlsx::ZipReader(plain).read(QStringLiteral("xl/worksheets/sheet1.xml"));
        EXPECT_TRUE(sheet.contains("<v>" + from + "</v>")) << sheet.toStdString();
        sheet.replace("<v>" + from + "</v>", "<v>" + to + "</v>");
        const QString path = QDir(dir_.path()).filePath(name);
        xlsx::writeCopy(plain, path, {{QStringLiteral("xl/worksheets/sheet1.xml"), sheet}}, {}, {});
        return path;
    }
    // A client-level row: member in column 4, code in 5, crores in 13.
    static QVariantList cli(const QVariant& a, const QString& tm, const QString& code, const QVariant& crores)
    {
        return {a, {}, {}, tm, code, {}, {}, {}, {}, {}, {}, {}, crores};
    }
    // A detail row: clearing member 2, member 4, code 5, symbol 6, side 7, NP 8, unit 9, crores 10.
    static QVariantList det(const QString& cm, const QString& tm, const QString& code, const QString& symbol, const QVariant& np,
                            double rupees)
    {
        return {QStringLiteral("1"), cm, {}, tm, code, symbol, QStringLiteral("L"), np, QStringLiteral("KGS"), rupees / 1e7};
    }
    QString detailFile(const std::vector<QVariantList>& rows, const QString& name = QStringLiteral("CONC_14062024.xlsx"))
    {
        std::vector<QVariantList> all{{QStringLiteral("SR"), QStringLiteral("CM"), {}, QStringLiteral("TM")}};
        all.insert(all.end(), rows.begin(), rows.end());
        return workbook(name, all);
    }
    ConcOutcome import(const QString& type, const QString& path, const QString& basis = QStringLiteral("SHORT"), bool del = false)
    {
        ConcImportOptions o;
        o.fileType = type;
        o.basis = basis;
        o.date = kDay;
        o.path = path;
        o.deleteImport = del;
        return importConc(s(), o);
    }
    QStringList conc(const QString& type)
    {
        return test::tableRows(db(), "SELECT TMID, ACTUALCODE, CLIENTCD, MARGIN FROM SYSADM.FOMARGIN_CONC WHERE FILETYPE = :T"
                                     " ORDER BY CLIENTCD NULLS FIRST, ACTUALCODE",
                               {{"T", type}});
    }
    QTemporaryDir dir_;
};

TEST_P(ConcMargin, ClientFileLoadsRupeesAndResolvesClients)
{
    const QString path = workbook(QStringLiteral("MCX_CONC_CLI_14062024.xlsx"),
                                  {cli("SR", "TM", "CODE", "MARGIN"),        // heading: no number
                                   cli(1, "TM1", "S1", 0.0000123456),        // short code of C001
                                   {},                                       // empty row
                                   cli(2, "TM1", "S2", "0"),                 // zero amount
                                   cli(3, "TM9", "NOSUCH", 0.00002),         // member mapped to C003
                                   cli(4, "TM7", "", 0.000001),              // stays unresolved
                                   cli(5, "TM1", "S1", "0.00001 crore"),     // leading number
                                   cli({}, "TM1", "S2", 5)});                // after the last row of column A
    const ConcOutcome out = import(kClientFile, path);
    EXPECT_EQ(out.message, "Margin File Imported Successfully\n5 rows read, 4 stored, 1 skipped (zero margin: row 4).");
    EXPECT_EQ(out.title, "Message");
    EXPECT_EQ(out.rows, 4);
    EXPECT_EQ(lines(conc("CONC_CLI")), lines(QStringList({"TM7|~|~|10", "TM1|S1|C001|123.46", "TM1|S1|C001|100", "TM9|NOSUCH|C003|200"})));

    // ACTUAL: the file's code must be a client code; the member still maps the rest.
    const QString actual = workbook(QStringLiteral("A_14062024.xlsx"),
                                    {cli(1, "TM1", "C002", 0.00001), cli(2, "TM9", "S1", 0.00001)});
    EXPECT_EQ(import(kClientFile, actual, QStringLiteral("ACTUAL")).rows, 2);
    EXPECT_EQ(lines(conc("CONC_CLI")), lines(QStringList({"TM1|C002|C002|100", "TM9|S1|C003|100"})));
}

TEST_P(ConcMargin, RefusedFilesChangeNothing)
{
    ASSERT_EQ(import(kClientFile, workbook(QStringLiteral("K_14062024.xlsx"), {cli(1, "TM1", "S1", 0.00001)})).rows, 1);
    const QStringList before = conc("CONC_CLI");
    db().exec("INSERT INTO SYSADM.PARTYMST_FIXES (PARTY_CD, EXCHANGE, SHORTCODE) VALUES ('C003', 'MCX', 'S9'), ('C002', 'MCX', 'S9')");
    const struct {
        QString type, name;
        std::vector<QVariantList> rows;
        QString said;
    } cases[] = {
        {kClientFile, "K_14062024.xls", {cli(1, "TM1", "S2", 1)}, "File Does not Belong to Give Date!"},
        {kClientFile, "K_13062024.xlsx", {cli(1, "TM1", "S2", 1)}, "File Does not Belong to Give Date!"},
        {kClientFile, "L_14062024.xlsx", {cli(1, "TM1", "S2", 1), cli(2, "TM1", "S9", 1)},
         "Row 2: the short code S9 belongs to more than one client; nothing was imported."},
        {kClientFile, "M_14062024.xlsx", {cli(1, "TM1", QString(21, 'X'), 1)},
         "M_14062024.xlsx, sheet Sheet1, cell E1, Client Code: \"XXXXXXXXXXXXXXXXXXXXX\" is longer than 20 characters;"
         " nothing was imported."},
        {kDetailFile, "CONC_14062024.xlsx", {{}, det("CM", "TM1", "S1", "GOLD", "ten", 100)},
         "CONC_14062024.xlsx, sheet Sheet1, cell H3, Net Position: \"ten\" is not a number; nothing was imported."},
        // Margins that are no number of rupees the column can hold: never dropped, never stored.
        {kClientFile, "N_14062024.xlsx", {cli(1, "TM1", "S1", 1), cli(2, "TM1", "S2", qInf())},
         "N_14062024.xlsx, sheet Sheet1, cell M2, Margin: is blank; nothing was imported."},
        {kClientFile, "N_14062024.xlsx", {cli(1, "TM1", "S1", 1), cli(2, "TM1", "S2", QVariant())},
         "N_14062024.xlsx, sheet Sheet1, cell M2, Margin: is blank; nothing was imported."},
        {kClientFile, "N_14062024.xlsx", {cli(1, "TM1", "S1", "1e309")},
         "N_14062024.xlsx, sheet Sheet1, cell M1, Margin: \"1e309\" is not a number; nothing was imported."},
        {kClientFile, "N_14062024.xlsx", {cli(1, "TM1", "S1", 1), cli(2, "TM1", "S1", "NaN")},
         "N_14062024.xlsx, sheet Sheet1, cell M2, Margin: \"NaN\" is not a number; nothing was imported."},
        {kClientFile, "N_14062024.xlsx", {cli(1, "TM1", "S1", 1e7)},
         "N_14062024.xlsx, sheet Sheet1, cell M1, Margin: \"10000000\" does not fit its column (at most 6 digits before the"
         " point); nothing was imported."},
        {kDetailFile, "CONC_14062024.xlsx", {det("CM", "TM1", "S1", "GOLD", 1, 100), det("CM", "TM1", "S1", "GOLD", "1.2.3", 100)},
         "CONC_14062024.xlsx, sheet Sheet1, cell H3, Net Position: \"1.2.3\" is not a number; nothing was imported."},
        {kDetailFile, "CONC_14062024.xlsx", {det("CM", "TM1", "S1", "GOLD", QVariant(), 100)},
         "CONC_14062024.xlsx, sheet Sheet1, cell H2, Net Position: is blank; nothing was imported."},
        // A row that names no one, a heading alone, no rows at all.
        {kClientFile, "N_14062024.xlsx", {cli(1, "", "", 1)},
         "N_14062024.xlsx, sheet Sheet1, cell E1, Client Code: is blank, and so is the member; nothing was imported."},
        {kClientFile, "N_14062024.xlsx", {cli("SR", "TM", "CODE", "MARGIN")}, "N_14062024.xlsx has no data lines: nothing was imported"},
        {kDetailFile, "CONC_14062024.xlsx", {}, "CONC_14062024.xlsx has no data lines: nothing was imported"},
    };
    for (const auto& c : cases) {
        const QString path = c.type == kDetailFile ? detailFile(c.rows, c.name) : workbook(c.name, c.rows);
        const ConcOutcome out = import(c.type, path);
        EXPECT_EQ(out.message, c.said) << c.name.toStdString();
        EXPECT_EQ(out.title, "Validate");
        EXPECT_EQ(lines(conc("CONC_CLI")), lines(before)) << c.name.toStdString();
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.FOMARGIN_CONC_DETAIL").toLongLong(), 0);
    }
    // Numbers stored out of range or as NaN by another program.
    const struct {
        QString type;
        QByteArray stored;
        QString said;
    } raw[] = {
        {kClientFile, "1e309", "R_14062024.xlsx, sheet Sheet1, cell M2, Margin: \"1e309\" is not a number; nothing was imported."},
        {kClientFile, "NaN", "R_14062024.xlsx, sheet Sheet1, cell M2, Margin: \"nan\" is not a number; nothing was imported."},
        {kDetailFile, "NaN", "R_14062024.xlsx, sheet Sheet1, cell J2, Margin: \"nan\" is not a number; nothing was imported."},
        {kDetailFile, "-1e309", "R_14062024.xlsx, sheet Sheet1, cell J2, Margin: \"-1e309\" is not a number; nothing was imported."},
    };
    for (const auto& c : raw) {
        const bool detail = c.type == kDetailFile;
        const std::vector<QVariantList> rows =
            detail ? std::vector<QVariantList>{{"SR"}, {"1", "CM", {}, "TM1", "S1", "GOLD", "L", 1, "KGS", 7.5e77}}
                   : std::vector<QVariantList>{cli(1, "TM1", "S1", 1), cli(2, "TM1", "S2", 7.5e77)};
        const ConcOutcome out = import(c.type, rawNumber(QStringLiteral("R_14062024.xlsx"), rows, "7.5e+77", c.stored));
        EXPECT_EQ(out.message, c.said) << c.stored.toStdString();
        EXPECT_EQ(lines(conc("CONC_CLI")), lines(before));
    }
    // Margins worked out from the rows that their columns cannot hold: nothing is written.
    const struct {
        std::vector<QVariantList> rows;
        const char* said;
    } worked[] = {
        {{det("CM", "TM1", "S1", "GOLD", 0.001, 9e12), det("CM", "TM1", "S1", "GOLD", 0, 9e12)},
         "The average margin of GOLD per unit of net position does not fit its column (AVG); nothing was imported."},
        {{det("CM", "TM1", "S1", "GOLD", 999999999, 9e12), det("CM", "TM9", "S1", "GOLD", 1, 9e12)},
         "The margin of client C001 does not fit its column (MARGIN); nothing was imported."},
    };
    for (const auto& w : worked) {
        const ConcOutcome out = import(kDetailFile, detailFile(w.rows));
        EXPECT_EQ(out.message, w.said);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.FOMARGIN_CONC_DETAIL").toLongLong(), 0);
    }
    // A workbook of no bytes holds no row.
    const QString empty = QDir(dir_.path()).filePath(QStringLiteral("Z_14062024.xlsx"));
    QFile(empty).open(QIODevice::WriteOnly);
    for (const char* type : {kClientFile, kDetailFile}) {
        const ConcOutcome out = import(QLatin1String(type), empty);
        EXPECT_EQ(out.message, "Z_14062024.xlsx has no data lines: nothing was imported");
        EXPECT_EQ(out.title, "Validate");
        EXPECT_EQ(lines(conc("CONC_CLI")), lines(before));
    }
    // A row the database refuses: said with the file's name, the date's rows kept.
    test::refuseInserts(db(), "SYSADM", "FOMARGIN_CONC", "NEW.TMID = 'TMX'");
    const ConcOutcome refused =
        import(kClientFile, workbook(QStringLiteral("X_14062024.xlsx"), {cli(1, "TM1", "S1", 1), cli(2, "TMX", "S2", 1)}));
    EXPECT_EQ(refused.message, "X_14062024.xlsx: the database could not store this line; nothing of this file was stored");
    EXPECT_EQ(refused.title, "Validate");
    EXPECT_EQ(lines(conc("CONC_CLI")), lines(before));
    // A margin shown with separators reads without them.
    EXPECT_EQ(import(kClientFile, workbook(QStringLiteral("K_14062024.xlsx"), {cli(1, "TM1", "S1", "1,234.5")})).rows, 1);
    EXPECT_EQ(lines(conc("CONC_CLI")), lines(QStringList({"TM1|S1|C001|12345000000"})));

    // No own member set: the detail import is refused; the client-level one needs none.
    s().settings().setValue(QLatin1String(kOwnTmSetting), QString());
    EXPECT_EQ(import(kDetailFile, detailFile({det("CM", "TM1", "S1", "GOLD", 1, 1)})).message,
              "The firm's own trading-member id at MCX is not set (setting Firms/ZarvoMcxOwnTmId).");
    // Another exchange: nothing at all.
    ConcImportOptions other;
    other.exchange = QStringLiteral("NCDEX");
    other.date = kDay;
    EXPECT_TRUE(importConc(s(), other).message.isEmpty());
}

TEST_P(ConcMargin, DetailFileAveragesPerSymbolAndLeavesTheOwnMemberOut)
{
    ASSERT_EQ(import(kClientFile, workbook(QStringLiteral("K_14062024.xlsx"), {cli(1, "TM1", "S2", 0.00001)})).rows, 1);
    const std::vector<QVariantList> rows{
        det("CM", "OWN", "S1", "GOLD", 10, 300),   // own member: average only
        det("CM", "TM1", "S1", "GOLD", -25, 100),  // GOLD: 400 / 40 = 10
        det("CM", "TM1", "S1", "GOLD", 5, 0),
        det("0", "TM1", "S1", "GOLD", 1000, 1e6),  // clearing member "0": skipped
        det("CM", "TM1", "S2", "SILVER", 2, 50),   // SILVER: 100 / 8 = 12.5
        det("CM", "TM7", "ZZ", "SILVER", -2, 30),  // unresolved
        det("CM", "", "S2", "SILVER", 4, 20),       // no member: average, no position
        det("CM", "TM1", "S1", "ZINC", 0, 10),      // ZINC: no net position at all
        det("CM", "TM1", "S2", "ZINC", 0, 10),
    };
    for (int pass = 0; pass < 2; ++pass) {  // the second import replaces the first
        const ConcOutcome out = import(kDetailFile, detailFile(rows));
        EXPECT_EQ(out.message, "Margin File Imported Successfully\nNo average for ZINC: their net positions add up to 0."
                               "\n9 rows read, 8 stored, 1 skipped (clearing member 0: row 5).");
        EXPECT_EQ(out.rows, 8);
    }
    // C001: GOLD 25 + 5 = 30 x 10 = 300; C002: SILVER 2 x 12.5 = 25; unresolved: 25.
    EXPECT_EQ(lines(conc("CONC")), lines(QStringList({"~|~|~|25", "~|~|C001|300", "~|~|C002|25"})));
    EXPECT_EQ(lines(conc("CONC_CLI")), lines(QStringList({"TM1|S2|C002|100"})));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.FOMARGIN_CONC_DETAIL").toLongLong(), 8);
    EXPECT_EQ(lines(test::tableRows(db(), "SELECT TMID, ACTUALCODE, SYMBOL, NP, AVG, CONC FROM SYSADM.FOMARGIN_CONC_CALC"
                                    " ORDER BY SYMBOL, TMID, NP")), lines(QStringList({"OWN|S1|GOLD|10|10|100", "TM1|S1|GOLD|5|10|50", "TM1|S1|GOLD|25|10|250", "TM1|S2|SILVER|2|12.5|25",
                           "TM7|ZZ|SILVER|2|12.5|25"})));

    // Delete: the detail import goes, the client-level one stays.
    EXPECT_EQ(import(kDetailFile, {}, QStringLiteral("SHORT"), true).message, "Import Deleted Successfully\n16 row(s) deleted.");
    EXPECT_TRUE(import(kDetailFile, {}, QStringLiteral("SHORT"), true).message.endsWith(": nothing was deleted."));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.FOMARGIN_CONC_DETAIL").toLongLong()
                  + db().scalar("SELECT COUNT(*) FROM SYSADM.FOMARGIN_CONC_CALC").toLongLong(),
              0);
    EXPECT_EQ(lines(conc("CONC")), lines(QStringList()));
    EXPECT_EQ(lines(conc("CONC_CLI")), lines(QStringList({"TM1|S2|C002|100"})));
}

class ConcPosting : public ConcMargin {
protected:
    void margins(const QDate& day, const std::vector<std::pair<QString, double>>& rows, const QString& type = "CONC_CLI")
    {
        for (const auto& [code, margin] : rows)
            db().exec("INSERT INTO SYSADM.FOMARGIN_CONC (WDATE, EXCHANGE, CLIENTCD, MARGIN, FILETYPE) VALUES (:D, 'MCX', :C, :M, :T)",
                      {{"D", day}, {"C", code}, {"M", margin}, {"T", type}});
    }
    ConcOutcome post(const QDate& day, const QDate& reverse, bool del = false, const QDate& posting = {})
    {
        ConcPostOptions o;
        o.date = day;
        o.postingDate = posting.isValid() ? posting : day;
        o.reverseDate = reverse;
        o.deletePosting = del;
        return postConc(s(), o);
    }
    QStringList ledger(const QDate& wdate)
    {
        return test::tableRows(db(), "SELECT PARTY_CD, DEBIT, CREDIT, NARR, ETAX_CLIENT, TR_DATE, VALUE_DATE, BILLNO, SCRIPCD,"
                                     " TRN_TYPE, MARGINFLAG, SEGMENT FROM SYSADM.PARTYTRN WHERE WDATE = :W ORDER BY CONTROLNO",
                               {{"W", wdate}});
    }
};

TEST_P(ConcPosting, PostsLegsAndReversesThePreviousRunOnly)
{
    const QDate prev(2024, 6, 13);
    margins(prev, {{"C002", 40}});
    ASSERT_EQ(post(prev, QDate(2024, 6, 12)).message, "Posting successfully completed");
    margins(kDay, {{"C001", 100}, {"C002", 0}, {"NEW9", 7}});
    margins(kDay, {{"C001", 25.5}}, "CONC");
    const ConcOutcome out = post(kDay, prev);
    EXPECT_EQ(out.message, "Posting successfully completed\nNot in the client master, not posted: NEW9");
    EXPECT_TRUE(out.title.isEmpty());
    EXPECT_EQ(lines(ledger(kDay)), lines(QStringList({"C001DM|125.5|0|MCX CONC Margin 14-06-2024|~|2024-06-14|2024-06-14|F&OMarg|F&OMAR|M|CONC|MCXCOM",
                           "CONMARG|0|125.5|Margin For:C001(14-06-2024)(CONC)|C001|2024-06-14|2024-06-14|F&OMarg|F&OMAR|M|CONC|MCXCOM",
                           "C002|0|40|MCX Rev Margin For:13-06-2024(CONC)|~|2024-06-13|2024-06-14|F&OMarg|F&OMAR|M|CONC|MCXCOM",
                           "CONMARG|40|0|MCX Rev Margin For:13-06-2024(CONC)|~|2024-06-13|2024-06-14|F&OMarg|F&OMAR|M|CONC|MCXCOM"})));
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN").toLongLong(), 6);

    // The next day reverses the legs of the 14th, not its reversal rows.
    const QDate next(2024, 6, 17);
    post(next, kDay);
    EXPECT_EQ(lines(test::tableRows(db(), "SELECT PARTY_CD, DEBIT, CREDIT FROM SYSADM.PARTYTRN WHERE WDATE = :W ORDER BY CONTROLNO",
                              {{"W", next}})), lines(QStringList({"C001DM|0|125.5", "CONMARG|125.5|0"})));

    // A second run is refused; a delete removes the run and lets it post again.
    const QStringList before = ledger(kDay);
    EXPECT_EQ(post(kDay, prev).message, "Margin Already Posted for this Date!");
    EXPECT_EQ(lines(ledger(kDay)), lines(before));
    EXPECT_EQ(post(kDay, prev, true).message, QString("Margin Posting Cancelled!\n%1 ledger row(s) deleted.").arg(before.size()));
    EXPECT_TRUE(ledger(kDay).isEmpty());
    EXPECT_EQ(post(kDay, prev, true).message, "No CONC margin posting of 14-06-2024 for MCX: nothing was cancelled.");
    EXPECT_EQ(ledger(next).size(), 2);
    EXPECT_EQ(post(kDay, prev).message.section('\n', 0, 0), "Posting successfully completed");
    EXPECT_EQ(lines(ledger(kDay)), lines(before));
}

TEST_P(ConcPosting, RunIsKnownByItsPostingDate)
{
    margins(kDay, {{"C002", 10}});
    const QDate posting(2024, 6, 15);
    post(kDay, posting, false, posting);  // reverse date = posting date: the run nets to zero
    EXPECT_EQ(lines(test::tableRows(db(), "SELECT PARTY_CD, SUM(DEBIT) - SUM(CREDIT), COUNT(*) FROM SYSADM.PARTYTRN"
                                    " WHERE WDATE = :W GROUP BY PARTY_CD ORDER BY PARTY_CD",
                              {{"W", posting}})), lines(QStringList({"C002|0|2", "CONMARG|0|2"})));
    EXPECT_EQ(post(kDay, posting, false, posting).message, "Margin Already Posted for this Date!");
    EXPECT_EQ(post(kDay, posting, true, posting).message, "Margin Posting Cancelled!\n4 ledger row(s) deleted.");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 0);
}

TEST_P(ConcPosting, BlankClientRefusesAndNothingIsWritten)
{
    const QDate prev(2024, 6, 13);
    margins(prev, {{"C002", 40}});
    post(prev, QDate(2024, 6, 12));
    margins(kDay, {{"C001", 100}, {"", 5}});
    EXPECT_EQ(post(kDay, prev).message, "Blank Client Codes Exists!");
    EXPECT_TRUE(ledger(kDay).isEmpty());
    // No margin at all: the previous run is still reversed.
    db().exec("DELETE FROM SYSADM.FOMARGIN_CONC WHERE WDATE = :D", {{"D", kDay}});
    EXPECT_EQ(post(kDay, prev).message, "Posting successfully completed");
    EXPECT_EQ(ledger(kDay).size(), 2);
    // The control account of the parameters.
    db().exec("INSERT INTO SYSADM.PARA (EXCHANGE) VALUES ('MCX')");
    EXPECT_EQ(concControlAccount(s(), "MCX"), "CONMARG");
    db().exec("UPDATE SYSADM.PARA SET CODLYMARGINCONTROL = 'MCXCTL'");
    EXPECT_EQ(concControlAccount(s(), "MCX"), "MCXCTL");
}

TAMVEX_ON_ENGINES(ConcMargin);
TAMVEX_ON_ENGINES(ConcPosting);

}  // namespace conc_margin_test

}  // namespace tamvex::zarvo::conc
