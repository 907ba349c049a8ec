// The client margin (NMASS) file into EN_NMASS: name checks, the two layouts, new clients
// against clients the date's segment already holds, bad lines, and the previous bill date.
#include <gtest/gtest.h>

#include "MessageLeads.h"

#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "imports/ImportFixture.h"
#include "core/import/ImportFields.h"
#include "peak_margin/latest_margin/ClientMarginImport.h"

using namespace tamvex;
using namespace tamvex::peak;

namespace {
const QDate kDay(2024, 6, 15);
const QString kCmName = QStringLiteral("CMMrgnDtlsLevel3_CM_15062024.csv");
const QString kFoName = QStringLiteral("ClientMargin_FO_15062024.csv");
}  // namespace

class ClientMarginImport : public test::ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        ensureTable(s(), daily::kEnNmass);
    }
    NmassImportResult run(const QString& fileName, const QString& segment) { return importClientMargin(s(), request(fileName), segment); }
    QStringList nmass()
    {
        return rows("SELECT WDATE, SEGMENT, CODE, CASH, NONCASH, TOTAL_MARGIN, FILENAME, ACTUAL_CODE FROM SYSADM.EN_NMASS"
                    " ORDER BY WDATE, SEGMENT, CODE, CASH");
    }
};

TEST(ClientMarginFileName, TellsLayoutAndDate)
{
    struct Case {
        const char* name;
        const char* segment;
        NmassFileFit fit;
    };
    const Case cases[] = {
        {"CMMrgnDtlsLevel3_CM_15062024.csv", "CM", NmassFileFit::Fits},
        {"CMMrgnDtlsLevel3_CM_X_15062024.CSV", "CM", NmassFileFit::Fits},
        {"ClientMargin_FO_15062024.csv", "FO", NmassFileFit::Fits},
        {"ClientMargin_CD_15062024.csv", "CD", NmassFileFit::Fits},
        {"ClientMargin_FO_15062024.csv", "CM", NmassFileFit::WrongFile},
        {"ClientMargin_CD_15062024.csv", "FO", NmassFileFit::WrongFile},
        {"clientmargin_FO_15062024.csv", "FO", NmassFileFit::WrongFile},
        // Only 15 characters are compared: three-letter segments never fit.
        {"ClientMargin_MCX_15062024.csv", "MCX", NmassFileFit::WrongFile},
        {"CMMrgnDtlsLevel3_CM_16062024.csv", "CM", NmassFileFit::WrongDate},
        {"ClientMargin_FO_15062024.txt1", "FO", NmassFileFit::WrongDate},
    };
    for (const Case& c : cases) EXPECT_EQ(nmassFileFit(c.name, c.segment, kDay), c.fit) << c.name << " " << c.segment;
}

TEST_P(ClientMarginImport, AddsNewClientsAndUpdatesKnownOnes)
{
    // C1 is known on the date's CM rows (its cash stays); C1 of FO and of another date stay apart.
    db().exec("INSERT INTO SYSADM.EN_NMASS (WDATE, CODE, CASH, NONCASH, TOTAL_MARGIN, FILENAME, SEGMENT, ACTUAL_CODE) VALUES"
              " (:D, 'C1', 50, 1, 1, 'resp.csv', 'CM', 'A1'), (:D, 'C1', 7, 7, 7, 'f', 'FO', NULL),"
              " (:E, 'C1', 8, 8, 8, 'f', 'CM', NULL)",
              {{"D", kDay}, {"E", kDay.addDays(-1)}});
    const QStringList lines{
        "CM,MEM,TM,TMN,HEAD,1,1,0,0,0,1,0,0,0",  // first line dropped even as a client line
        "",
        "All amounts in Rs.,,,,",
        "CM1,Mem One,TM1,Member,C1,100,20.5,0,0,0,300.25,0,0,0",
        "CM1,Mem One,TM1,Member,C2,10,2,0,0,0,30,0,0,0",
        "Total,,,,,1,2,3,4,5,6,7,8,9",  // the exchange's total: no client
        "CM1,Mem One,TM1,Member,C2,11,3,0,0,0,31",  // again in the file: updates its new row
    };
    records_.clear();
    EXPECT_EQ(run(file(kCmName, lines), "CM").status, kit::ImportStatus::Imported);
    EXPECT_EQ(ui().messageTexts(), QStringList{"File imported Successfully\nClient margin file: " + kCmName + "\n5 lines read, 3 rows stored, 2 skipped (lines 3, 6)."});
    ASSERT_FALSE(records_.empty());
    EXPECT_EQ(records_.back(), 5);  // the note line is counted with the clients
    const QStringList afterCm{"2024-06-14|CM|C1|8|8|8|f|~",
                              "2024-06-15|CM|C1|50|20.5|300.25|resp.csv|A1",
                              "2024-06-15|CM|C2|10|3|31|" + kCmName + "|~",
                              "2024-06-15|FO|C1|7|7|7|f|~"};
    EXPECT_EQ(nmass(), afterCm);

    // The other layout takes the total from field 11; a second run changes nothing. Without a
    // heading of the layout, a field past the layout is ignored.
    const QString fo = file(kFoName, {"h", "CM1,M,TM1,T,C1,5,6,1,2,3,4,99,0,0,0,0,REMARK", "CM1,M,TM1,T,C9,5,6,1,2,3,4,12.5"});
    for (int i = 0; i < 2; ++i) EXPECT_EQ(run(fo, "FO").status, kit::ImportStatus::Imported);
    QStringList all = afterCm;
    all.replace(3, "2024-06-15|FO|C1|7|6|99|f|~");
    all << "2024-06-15|FO|C9|5|6|12.5|" + kFoName + "|~";
    EXPECT_EQ(nmass(), all);
}

TEST_P(ClientMarginImport, RefusedFilesAndBadLinesChangeNothing)
{
    db().exec("INSERT INTO SYSADM.EN_NMASS (WDATE, CODE, CASH, NONCASH, TOTAL_MARGIN, SEGMENT) VALUES (:D, 'C1', 1, 2, 3, 'CM')",
              {{"D", kDay}});
    const QStringList before = nmass();
    struct Case {
        QString name;
        QStringList lines;
        QString error;  // ImportError text start; empty: refused or nothing imported
        kit::ImportStatus status;
        QString message;
    };
    const QString good = "CM1,M,TM1,T,C1,1,2,0,0,0,3";
    const Case cases[] = {
        {kCmName, {"h", good, "CM1,M,TM1,T,C2,1,abc,0,0,0,3"}, "line 3, Non Cash: \"abc\" is not a number", {}, {}},
        {kCmName, {"h", good, "CM1,M,TM1,T,C2,1,2,0,0,0"}, "line 3: the line has 10 fields where its layout has 11", {}, {}},
        // A heading short of the layout: a number written "1,234.50" is still found.
        {kCmName, {"h", "CM1,M,TM1,T,C2,1,234.50,2,0,0,0,3,0,0,0"}, "line 2, Amount: \"1,234.50\" is a number written with a thousands comma", {}, {}},
        {kCmName, {"h", "CM1,M,TM1,T,C3,1,2,5,100.25,0,0,3,0,0,0"}, "line 2, Amount: \"5,100.25\"", {}, {}},
        {kCmName, {"h", "CM1,M,TM1,T,ABCDEFGHIJKLMNOPQRSTUVWXYZ,1,2,0,0,0,3"}, "line 2, Client Code", {}, {}},
        {kCmName, {"h"}, {}, kit::ImportStatus::NothingImported, kit::noDataLinesText(kCmName)},
        {kCmName, {"h", "", "All amounts in Rs."}, {}, kit::ImportStatus::NothingImported, kit::nothingImportedText("client margin") + "\n1 line read, 0 rows stored, 1 skipped (line 3)."},
        {kFoName, {"h", good}, {}, kit::ImportStatus::Refused, "Wrong File Selected!"},
        {"CMMrgnDtlsLevel3_CM_14062024.csv", {"h", good}, {}, kit::ImportStatus::Refused, "File doesn't belong to Given Date!"},
    };
    for (const Case& c : cases) {
        ui().clearShown();
        try {
            const NmassImportResult r = run(file(c.name, c.lines), "CM");
            EXPECT_TRUE(c.error.isEmpty()) << c.error.toStdString();
            EXPECT_EQ(r.status, c.status) << c.name.toStdString();
            EXPECT_EQ(r.dateRefused, c.message.startsWith("File doesn't"));
            EXPECT_EQ(ui().messageTexts(), QStringList{c.message});
        } catch (const kit::ImportError& e) {
            EXPECT_TRUE(e.text().contains(c.error)) << e.text().toStdString();
        }
        EXPECT_EQ(nmass(), before);
    }
    EXPECT_EQ(run(path(kCmName + "x"), "CM").status, kit::ImportStatus::FileMissing);
    EXPECT_EQ(nmass(), before);
}

TEST_P(ClientMarginImport, PreviousBillDate)
{
    db().exec("INSERT INTO SYSADM.FOBILL (CLIENTID, BDATE) VALUES ('A', :A), ('B', :A), ('A', :B), ('A', :C)",
              {{"A", QDate(2024, 6, 12)}, {"B", QDate(2024, 6, 13)}, {"C", kDay}});
    EXPECT_EQ(previousBillDate(s(), kDay), QDate(2024, 6, 13));
    EXPECT_EQ(previousBillDate(s(), QDate(2024, 6, 13)), QDate(2024, 6, 12));
    EXPECT_FALSE(previousBillDate(s(), QDate(2024, 6, 12)).isValid());
    EXPECT_FALSE(previousBillDate(s(), QDate()).isValid());
}

TAMVEX_ON_ENGINES(ClientMarginImport);
