// The pay-in screen's files: which rows each selects, golden files, the BATCHNO counter moving
// only with a written file, the BSE copy table replaced with its file as one unit, and the
// refusals that write nothing.
#include <QDir>
#include <QFileInfo>

#include "PayinFilesFixture.h"
#include "core/session/UserRights.h"
#include "payin/payin_files/PayinExportButtons.h"
#include "payin/payin_files/PayinFiles.h"
#include "platform/db/numbers/NumberText.h"
#include "securities/depository/DepositoryRecord.h"

namespace tamvex::test::payinfiles {

using namespace payin_files;

namespace {

PayinBoxes boxes(const QString& sett, const QString& path)
{
    PayinBoxes b;
    b.settNo = sett;
    b.execDate = "15-06-2024";
    b.path = path;
    b.refNo = "PAYIN";
    return b;
}

}  // namespace

class NsdlPayinFiles : public PayinFilesTest {};

TEST_P(NsdlPayinFiles, VariantsMatchTheirGoldenFilesUnderConsecutiveNumbers)
{
    struct Case {
        const char* golden;
        bool early, consolidate, newer;
        const char* ref;
        int records;
    };
    // Consolidated: BEN1/S1 (100), BEN2/S1 (50), BEN1/S2 (25.5), BEN2/S2 (150 of -150).
    const Case cases[] = {
        {"PAYIN_NN_older_consolidated.txt", false, true, false, "PAYIN", 4},
        {"PAYIN_NN_older_rows.txt", false, false, false, "PAYIN", 4},
        {"PAYIN_NN_newer_rows.txt", false, false, true, "4711", 4},
        {"PAYIN_NN_early_consolidated.txt", true, true, false, "PAYIN", 4},
    };
    qint64 number = 57;
    for (const Case& c : cases) {
        PayinBoxes b = boxes("NN24100", out(c.golden));
        b.consolidate = c.consolidate;
        b.newFormat = c.newer;
        b.refNo = c.ref;
        const FileWritten w = c.early ? exportNsdlEarlyPayin(s(), b) : exportNsdlPayin(s(), b);
        EXPECT_EQ(w.lines, c.records) << c.golden;
        EXPECT_EQ(w.batchNo, number++) << c.golden;
        expectGolden(w.path, c.golden);
    }
    EXPECT_EQ(counter(), 61);

    // The Client box keeps one beneficiary code's rows; the trailer totals only those.
    PayinBoxes b = boxes("NN24100", out("ben2.txt"));
    b.client = "BEN2";
    EXPECT_EQ(exportNsdlPayin(s(), b).lines, 2);
    const QStringList lines = QString::fromLatin1(bytes(out("ben2.txt"))).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[3].mid(67, 18), "000000000000200000");
}

TEST_P(NsdlPayinFiles, RefusalsAndEmptySelectionsWriteNothingAndKeepTheCounter)
{
    struct Case {
        const char* name;
        QString sett, execDate, path, ref, client;
        bool newer;
        const char* box;      // a box refusal: the box to focus
        const char* message;  // part of the refusal; empty: nothing qualified
    };
    const QString file = out("never.txt");
    const Case cases[] = {
        {"no exec date", "NN24100", "", file, "PAYIN", "", false, "Text9", "Execution Date is Missing!"},
        {"bad exec date", "NN24100", "31-02-2024", file, "PAYIN", "", false, "Text9", "Invalid Date"},
        {"no path", "NN24100", "15-06-2024", "", "PAYIN", "", false, "Text12", "File Name is Missing!"},
        {"no type code", "NS24100", "15-06-2024", file, "PAYIN", "", false, "", "NS24100"},
        {"ref not a number", "NN24100", "15-06-2024", file, "PAYIN", "", true, "", "Ref No"},
        {"unknown beneficiary", "NN24100", "15-06-2024", file, "PAYIN", "NOBODY", false, "", ""},
        {"unknown settlement", "NX99999", "15-06-2024", file, "PAYIN", "", false, "", ""},
    };
    for (const Case& c : cases) {
        PayinBoxes b = boxes(c.sett, c.path);
        b.execDate = c.execDate;
        b.refNo = c.ref;
        b.client = c.client;
        b.newFormat = c.newer;
        try {
            const FileWritten w = exportNsdlPayin(s(), b);
            EXPECT_EQ(QString(c.message), "") << c.name;
            EXPECT_EQ(w.lines, 0) << c.name;
            EXPECT_TRUE(w.path.isEmpty()) << c.name;
        } catch (const BoxRefusal& r) {
            EXPECT_EQ(r.box(), c.box) << c.name;
            EXPECT_EQ(r.text(), c.message) << c.name;
        } catch (const kit::Refusal& r) {
            EXPECT_EQ(QString(c.box), "") << c.name;
            EXPECT_TRUE(!QString(c.message).isEmpty() && r.text().contains(c.message)) << c.name << ": " << r.text().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(file)) << c.name;
        EXPECT_EQ(counter(), 57) << c.name;
    }

    // Without a BATCHNO row no number can be taken: an error, no file.
    db().exec("DELETE FROM SYSADM.BATCHNO");
    EXPECT_THROW(exportNsdlEarlyPayin(s(), boxes("NN24100", file)), DbError);
    EXPECT_FALSE(QFileInfo::exists(file));
}

TAMVEX_ON_ENGINES(NsdlPayinFiles);

class BseEarlyPayinFile : public PayinFilesTest {
protected:
    std::vector<QStringList> copyRows()
    {
        std::vector<QStringList> rows;
        for (const Row& r : db().rows("SELECT CLIENTCD, SCRIPCD, TRFBAL FROM SYSADM.BR24100 ORDER BY CLIENTCD, SCRIPCD"))
            rows.push_back({r.text(0), r.text(1), plainNumberText(r.num(2))});
        return rows;
    }
};

TEST_P(BseEarlyPayinFile, LinesNameAndCopyTableReplacedWithEachExport)
{
    // One line per allocated record-type-1 row, one symbol per scrip, "ABCD" "DEFG".
    EXPECT_EQ(bseEarlyPayinFileName("3210", "BR24100"), "E321010001.EPN");
    EXPECT_EQ(bseEarlyPayinLine("3210", "ABCDEFG", "ALPH", "C1", 150, 1), "3210ABCDDEFGALPH  C1        0000150");
    EXPECT_EQ(bseEarlyPayinLine("", "2024", "", "", 12.5, 1), "20244"
                                                               "00012.5");
    EXPECT_THROW(bseEarlyPayinLine("3210", "ABCDEFG", "ALPH", "C1", 12345678, 1), depository::DepositoryFileError);
    // Symbol and client cut by characters, not bytes; a control character anywhere is refused.
    EXPECT_EQ(bseEarlyPayinLine("3210", "ABCDEFG", "ÄÖÜABCD", "KÜNDEÄÖÜ123", 5, 1), "3210ABCDDEFGÄÖÜABCKÜNDEÄÖÜ120000005");
    EXPECT_THROW(bseEarlyPayinLine("3210", "ABCDEFG", "ALPH", "C\t1", 5, 1), depository::DepositoryFileError);

    const FileWritten w = exportBseEarlyPayin(s(), boxes("BR24100", {}));
    EXPECT_EQ(w.lines, 4);
    EXPECT_EQ(w.batchNo, 57);
    EXPECT_EQ(QFileInfo(w.path).fileName(), "E321010001.EPN");
    EXPECT_EQ(QFileInfo(w.path).path(), QDir(s().programFolder()).path());
    expectGolden(w.path, "E321010001.EPN");
    EXPECT_EQ(counter(), 58);
    EXPECT_EQ(copyRows().size(), 6u);

    // A second export replaces the copy's rows with the settlement's rows of now.
    db().exec("UPDATE SYSADM.BENPAYIN SET TRFBAL = 7 WHERE SETTNO = 'BR24100' AND CLIENTCD = 'C2'");
    db().exec("DELETE FROM SYSADM.BENPAYIN WHERE SETTNO = 'BR24100' AND CLIENTCD = 'C3'");
    PayinBoxes b = boxes("BR24100", {});
    b.client = "BEN2";  // the beneficiary code, not the client code
    ui().answer(Answer::Yes);  // the file of the first export is there
    const FileWritten again = exportBseEarlyPayin(s(), b);
    EXPECT_EQ(again.lines, 2);
    EXPECT_EQ(again.batchNo, 58);
    EXPECT_EQ(bytes(again.path), "3210ABCDDEFGALPH  C2        0000007\r\n3210ABCDDEFGBETALICLIENTCODE000-150\r\n");
    const std::vector<QStringList> rows = copyRows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2], (QStringList{"C2", "S1", "7"}));
    EXPECT_EQ(counter(), 59);

    // Kept when the user does not want it replaced: the file, its copy and the counter stay.
    ui().answer(Answer::No);
    EXPECT_TRUE(exportBseEarlyPayin(s(), boxes("BR24100", {})).kept);
    EXPECT_EQ(bytes(again.path), "3210ABCDDEFGALPH  C2        0000007\r\n3210ABCDDEFGBETALICLIENTCODE000-150\r\n");
    EXPECT_EQ(copyRows().size(), 5u);
    EXPECT_EQ(counter(), 59);
}

TEST_P(BseEarlyPayinFile, NothingOrAFailedCopyLeavesNoFileAndTheCounter)
{
    const QString file = QDir(s().programFolder()).filePath("E321010001.EPN");
    PayinBoxes b = boxes("BR24100", {});
    b.client = "NOBODY";
    EXPECT_EQ(exportBseEarlyPayin(s(), b).lines, 0);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_THROW(exportBseEarlyPayin(s(), boxes("", {})), BoxRefusal);

    // A table of the settlement's name that is no copy of pay-in rows: refused, nothing done.
    db().exec("CREATE TABLE SYSADM.BR24100 (OTHER VARCHAR(10))");
    EXPECT_THROW(exportBseEarlyPayin(s(), boxes("BR24100", {})), kit::Refusal);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(counter(), 57);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.BR24100").toInt(), 0);
}

TAMVEX_ON_ENGINES(BseEarlyPayinFile);

class PayinCsvFile : public PayinFilesTest {};

TEST_P(PayinCsvFile, RowsAndConsolidatedFormMatchTheirGoldenFiles)
{
    PayinBoxes b = boxes("NN24100", out("PAYIN_NN_rows.csv"));
    b.client = "BEN1";  // does not filter the CSV file
    FileWritten w = exportPayinCsv(s(), b);
    EXPECT_EQ(w.lines, 5);  // every non-zero row, whatever its record type
    expectGolden(w.path, "PAYIN_NN_rows.csv");
    b.consolidate = true;
    b.path = out("PAYIN_NN_consolidated.csv");
    b.refNo = "SLIP9";
    w = exportPayinCsv(s(), b);
    EXPECT_EQ(w.lines, 4);
    expectGolden(w.path, "PAYIN_NN_consolidated.csv");
    EXPECT_EQ(counter(), 57);  // the CSV file takes no number

    const std::pair<const char*, const char*> paths[] = {
        {"/x/PAYIN_NN24100.txt", "/x/PAYIN_NN24100.csv"}, {"/x/PAYIN.CSV", "/x/PAYIN.CSV"}, {"/x/PAYIN", "/x/PAYIN.csv"},
        {"/x/a.b.txt", "/x/a.b.csv"}};
    for (const auto& [typed, written] : paths) EXPECT_EQ(csvExportPath(typed), written) << typed;

    EXPECT_EQ(csvSettlementType("NN24100"), "NORMAL");
    EXPECT_EQ(csvSettlementType("NW24100"), "T2T");
    EXPECT_EQ(csvSettlementType("BR24100"), "");
}

TEST_P(PayinCsvFile, MissingBoxesAndNothingToWrite)
{
    struct Case {
        QString sett, execDate, ref, path;
        const char* box;
        const char* message;
    };
    const QString file = out("never.csv");
    const Case cases[] = {
        {"", "15-06-2024", "PAYIN", file, "Combo1", "Settlement No is Missing!"},
        {"NN24100", "", "PAYIN", file, "Text9", "Execution Date is Missing!"},
        {"NN24100", "15-06-2024", "", file, "Text8", "Reference No is Missing!"},
        {"NN24100", "15-06-2024", "PAYIN", "", "Text12", "File Name is Missing!"},
    };
    for (const Case& c : cases) {
        PayinBoxes b = boxes(c.sett, c.path);
        b.execDate = c.execDate;
        b.refNo = c.ref;
        try {
            exportPayinCsv(s(), b);
            ADD_FAILURE() << c.message;
        } catch (const BoxRefusal& r) {
            EXPECT_EQ(r.box(), c.box);
            EXPECT_EQ(r.text(), c.message);
        }
    }
    db().exec("UPDATE SYSADM.BENPAYIN SET TRFBAL = NULL WHERE SETTNO = 'NN24100' AND TRFBAL > 0");
    db().exec("UPDATE SYSADM.BENPAYIN SET TRFBAL = 0 WHERE SETTNO = 'NN24100' AND TRFBAL < 0");
    EXPECT_EQ(exportPayinCsv(s(), boxes("NN24100", file)).lines, 0);
    EXPECT_FALSE(QFileInfo::exists(file));
}

TAMVEX_ON_ENGINES(PayinCsvFile);

}  // namespace tamvex::test::payinfiles

namespace tamvex::test::payinfiles {

using namespace payin_files;

class PayinExportButtons : public PayinFilesTest {};

TEST_P(PayinExportButtons, EachButtonTellsItsOutcome)
{
    s().gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
    QWidget screen;
    struct Case {
        PayinExport which;
        QString sett, execDate, client;
        std::optional<QString> shown;
        Shown said;                          // no text: nothing is said
        std::optional<Answer> replace = {};  // the answer to "… already exists. Replace it?"
        bool picked = false;                 // the save dialog gave the path
    };
    const QString file = out("PAYIN.txt");
    const QString bse = QDir(s().programFolder()).filePath("E321010001.EPN");
    // The path written and its lines: the four rows of NN24100, and the CSV's fifth (it takes no Client box).
    const auto exported = [](const QString& path, int lines, const char* title = "Message") {
        return Shown{"File Exported Successfully : " + QDir::toNativeSeparators(path) + "\n\n" + QString::number(lines)
                         + " pay-in line(s) written",
                     title};
    };
    const Case cases[] = {
        {PayinExport::NsdlPayin, "NN24100", "15-06-2024", "", std::nullopt, exported(file, 4)},
        {PayinExport::NsdlEarlyPayin, "NN24100", "", "", std::nullopt, {"Execution Date is Missing!", "Validate"}},
        // The CSV file takes the .csv name beside the depository file, which stays as it was.
        {PayinExport::Csv, "NN24100", "15-06-2024", "", QString("NN24100"), exported(out("PAYIN.csv"), 5, "")},
        {PayinExport::NsdlEarlyPayin, "NN24100", "15-06-2024", "", std::nullopt, {}, Answer::No},
        {PayinExport::NsdlEarlyPayin, "NN24100", "15-06-2024", "", std::nullopt, exported(file, 4), std::nullopt, true},
        {PayinExport::BseEarlyPayin, "BR24100", "15-06-2024", "", std::nullopt, exported(bse, 4)},
        {PayinExport::BseEarlyPayin, "BR24100", "15-06-2024", "NOBODY", std::nullopt, {nothingQualified("BR24100"), "Message"}},
        {PayinExport::NsdlPayin, "NN24100", "15-06-2024", "", QString("NW24100"),
         {"The settlement has changed since \"Show\" (NW24100): press \"Show\" again before exporting.", "Validate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said.text.toStdString());
        ui().clearShown();
        PayinBoxes b = boxes(c.sett, file);
        b.execDate = c.execDate;
        b.client = c.client;
        if (c.picked) b.pickedPath = file;
        if (c.replace) ui().answer(*c.replace);
        const QByteArray before = bytes(file);
        runPayinExport(s(), &screen, c.which, b, c.shown);
        EXPECT_EQ(ui().questions.size(), c.replace ? 1u : 0u);
        if (c.replace == Answer::No || c.which == PayinExport::Csv) {
            EXPECT_EQ(bytes(file), before);
        }
        if (c.said.text.isEmpty()) {
            EXPECT_TRUE(ui().messages.empty());
            continue;
        }
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, c.said.text);
        EXPECT_EQ(ui().messages[0].title, c.said.title.isEmpty() ? applicationTitle() : c.said.title);
    }
}

TAMVEX_ON_ENGINES(PayinExportButtons);

}  // namespace tamvex::test::payinfiles
