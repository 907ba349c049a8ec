// The custodial participant master import: the layouts of MCX and the other exchanges, the
// removal of the member's own active clients, the replacement of a date's rows, a bad line
// that changes nothing, and the checks and the delete, on both engines.
#include <QFileInfo>
#include <QTemporaryDir>

#include "FinBankFixture.h"
#include "weekly/fin_bank/CpMasterImport.h"

using namespace tamvex;
using namespace tamvex::test::finbank;

namespace {

class FinBankCpImport : public FinBankTest {
protected:
    QString file(const QByteArray& text)
    {
        const QString path = dir_.filePath(QString("cp%1.csv").arg(++files_));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    CpImportResult run(const QString& exchange, const QString& path, const QString& date = "12-08-2024", bool deleting = false)
    {
        ui().clearShown();
        return importCpMaster(s(), {date, exchange, path, deleting});
    }
    QStringList stored(const QString& exchange = "BSE")
    {
        QStringList out;
        for (const Row& r : db().rows("SELECT CATEGORY, CPCODE, CLIENTNAME, PAN, MAINCPCODE FROM SYSADM.EN_CPMASTER"
                                      " WHERE EXCHANGE = :X ORDER BY CPCODE",
                                      {{"X", exchange}}))
            out << QStringList{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4)}.join('|');
        return out;
    }

    QTemporaryDir dir_;
    int files_ = 0;
};

const QByteArray kCpBseFile = "Category,Code,Name,RegNo,PAN,Catg,Margin,Main\r\n"
                            "FPI,CP1,O'Brien Fund,R1,AAAAA1111A,I,Y,CP1\r\n"
                            "\r\n"
                            "FPI, CP2 ,\"Quoted\",R2,AAAAA2222A,II,N,CP1,extra\r\n"
                            "FPI,ABC,Own Client,R3,AAAAA3333A,I,Y,ABC\r\n";

TEST_P(FinBankCpImport, ImportsReplacesAndTakesOutOwnClients)
{
    client("K1", {{"SHORTNM", "ABC"}, {"ACTIVEFLAG", "00100000000000000000"}});  // active in F&O only
    const QString bse = file(kCpBseFile);
    for (int pass = 0; pass < 2; ++pass) {
        const CpImportResult r = run("BSE", bse);
        EXPECT_EQ(r.outcome, CpImportOutcome::Imported);
        EXPECT_EQ(r.counter, 4);  // the header and three records
        EXPECT_EQ(ui().messages.back(), (Shown{"File imported Successfully: 3 lines read, 3 rows stored", "Message", Icon::Information}));
    }
    EXPECT_EQ(stored(), (QStringList{"FPI| CP2 |\"Quoted\"|AAAAA2222A|CP1", "FPI|ABC|Own Client|AAAAA3333A|ABC",
                                     "FPI|CP1|O Brien Fund|AAAAA1111A|CP1"}));
    // As F&O participants the client's code goes.
    run("FO", bse);
    EXPECT_EQ(stored("FO").size(), 2);

    // MCX: code and name only, apostrophes kept.
    run("MCX", file("Code,Name\nM1,D'Souza Trust\n"));
    EXPECT_EQ(stored("MCX"), QStringList{"|M1|D'Souza Trust||"});

    // A header alone imports nothing: the pair keeps its rows, the counter is left.
    const QString headerAlone = file("Category,Code\r\n");
    const CpImportResult empty = run("BSE", headerAlone);
    EXPECT_EQ(empty.outcome, CpImportOutcome::NothingImported);
    EXPECT_EQ(empty.counter, 0);
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{QFileInfo(headerAlone).fileName() + " has no data lines: nothing was imported",
                                                  "Validate", Icon::Information}}));
    EXPECT_EQ(stored().size(), 3);
    EXPECT_EQ(stored("FO").size(), 2);
}

TEST_P(FinBankCpImport, RefusalsChangeNothing)
{
    run("BSE", file(kCpBseFile));
    struct Case {
        const char* name;
        QByteArray text;
        const char* date;
        bool noFile;
        const char* message;
    };
    const Case cases[] = {
        {"too few fields", "H\r\nFPI,CP9,Name\r\n", "12-08-2024", false, "line 2: the line has 3 fields where its layout has 8"},
        {"code too long", "H\nFPI,CP9,N,R,P,C,M,M\nFPI,CODE-LONGER-THAN-ITS-COLUMN,N,R,P,C,M,M\n", "12-08-2024", false,
         "line 3, CP Code: \"CODE-LONGER-THAN-ITS-COLUMN\" is longer than 25 characters"},
        {"blank code", "H\nFPI,  ,N,R,P,C,M,M\n", "12-08-2024", false, "line 2, CP Code: is blank"},
        {"PAN too long", "H\nFPI,CP9,N,R,AAAAA1111AB,C,M,M\n", "12-08-2024", false, "line 2, PAN: "},
        {"a NUL byte", QByteArray("H\nFPI,CP9,N,R,P,C,M\0,M\n", 23), "12-08-2024", false, "line 2: the line holds a NUL byte"},
        {"an empty file", "", "12-08-2024", false, "has no data lines: nothing was imported"},
        {"blank lines alone", "\r\n \r\n,,\r\n", "12-08-2024", false, "has no data lines: nothing was imported"},
        {"no file", {}, "12-08-2024", true, "File Name is  Missing or Invalid!"},
        {"no date", "H\n", "", false, "Date is Missing!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CpImportResult r = run("BSE", c.noFile ? dir_.filePath("none.csv") : file(c.text), c.date);
        EXPECT_NE(r.outcome, CpImportOutcome::Imported);
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_TRUE(ui().messages[0].text.contains(c.message)) << ui().messages[0].text.toStdString();
        EXPECT_EQ(ui().messages[0].title, "Validate");
        EXPECT_EQ(stored().size(), 3);
    }
}

TEST_P(FinBankCpImport, DeleteRemovesTheDatesRowsOfTheExchange)
{
    const QString bse = file(kCpBseFile);
    run("BSE", bse);
    run("BSE", bse, "13-08-2024");
    run("FO", bse);
    EXPECT_EQ(run("BSE", {}, "", true).outcome, CpImportOutcome::DateMissing);
    EXPECT_EQ(ui().messages.back().text, "Date is Missing!");
    EXPECT_EQ(run("BSE", {}, "12-08-2024", true).outcome, CpImportOutcome::Deleted);
    EXPECT_EQ(ui().messages.back(), (Shown{"Deleted Succesfully!", "Validate", Icon::Information}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.EN_CPMASTER WHERE EXCHANGE = 'BSE'").toLongLong(), 3);
    EXPECT_EQ(stored("FO").size(), 3);
}

}  // namespace

TAMVEX_ON_ENGINES(FinBankCpImport);
