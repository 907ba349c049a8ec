// The MG13 margin file into LATEST_MARGIN and EN_NMASS: the name checks, the five layouts,
// clients the date's segment holds already against new ones, the party codes, refused files
// and bad lines, and the lock of the date's segment.
#include <gtest/gtest.h>

#include "MessageLeads.h"

#include <thread>

#include "core/import/ImportScreenParts.h"
#include "core/rules/ReplaceRows.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "imports/ImportFixture.h"
#include "peak_margin/latest_margin/Mg13MarginImport.h"

using namespace tamvex;
using namespace tamvex::peak;

namespace {
const QDate kMg13Day(2024, 6, 15);
const QString kMg13Cm = QStringLiteral("C_MG13_12345_15062024.csv");
const QString kMg13Fo = QStringLiteral("F_MG13_12345_15062024.csv");
}  // namespace

class Mg13Import : public test::ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        for (const OwnTable* t : {&daily::kLatestMargin, &daily::kEnNmass}) ensureTable(s(), *t);
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, SHORTNM, GROUPLEVEL1) VALUES ('P1', 'S1', 'Sundry Debtors/Creditors'),"
                  " ('C3', NULL, 'Sundry Debtors/Creditors'), ('P4', 'S4', 'Capital Account'), ('S1', NULL, 'Sundry Debtors/Creditors')");
    }
    NmassImportResult run(const QString& path, const QString& segment, const QString& date = QStringLiteral("15-06-2024"))
    {
        return importMg13File(s(), request(path, date), segment);
    }
    QStringList latest()
    {
        return rows("SELECT WDATE, SEGMENT, ACTUAL_CODE, CODE, MARGIN, FILENAME FROM SYSADM.LATEST_MARGIN"
                    " ORDER BY WDATE, SEGMENT, ACTUAL_CODE, MARGIN");
    }
    QStringList nmass()
    {
        return rows("SELECT WDATE, SEGMENT, ACTUAL_CODE, CODE, CASH, NONCASH, TOTAL_MARGIN, FILENAME FROM SYSADM.EN_NMASS"
                    " ORDER BY WDATE, SEGMENT, ACTUAL_CODE NULLS FIRST, CODE");
    }
};

TEST(Mg13FileName, TellsSegmentAndDate)
{
    struct Case {
        const char* name;
        const char* segment;
        QDate date;
        NmassFileFit fit;
    };
    const Case cases[] = {
        {"C_MG13_12345_15062024.csv", "CM", kMg13Day, NmassFileFit::Fits},
        {"F_MG13_12345_15062024.CSV", "FO", kMg13Day, NmassFileFit::Fits},
        {"X_MG1315062024.txt", "CD", kMg13Day, NmassFileFit::Fits},
        {"F_MG13_12345_15062024.csv", "CM", kMg13Day, NmassFileFit::WrongFile},
        {"c_MG13_12345_15062024.csv", "CM", kMg13Day, NmassFileFit::WrongFile},
        {"C_MG12_12345_15062024.csv", "CM", kMg13Day, NmassFileFit::WrongFile},
        {"C_MG13_12345_15062024.csv", "NCDEX", kMg13Day, NmassFileFit::WrongFile},
        {"C_MG13_12345_15062024.csv", "BSECM", kMg13Day, NmassFileFit::WrongFile},
        {"C_MG13_12345_14062024.csv", "CM", kMg13Day, NmassFileFit::WrongDate},
        {"C_MG13_12345_15062024_S04.csv", "CM", kMg13Day, NmassFileFit::WrongDate},
        {"C_MG13_12345_15062024.csv", "CM", QDate(), NmassFileFit::WrongDate},
    };
    for (const Case& c : cases) EXPECT_EQ(mg13FileFit(c.name, c.segment, c.date), c.fit) << c.name << " " << c.segment;
}

// Each segment's positions; numbers from the start of their fields, empty and words as 0.
TEST_P(Mg13Import, ReadsEachSegmentsLayout)
{
    struct Case {
        const char* segment;
        QString name;
        QStringList lines;
        QStringList margins;  // ACTUAL_CODE|MARGIN of LATEST_MARGIN, in code order
    };
    const Case cases[] = {
        {"CM", kMg13Cm, {"A,K1,9,1500.25,7", ",K2,9,5", "A,K2,9,12", "A,K3,9,"}, {"K1|1500.25", "K2|12", "K3|0"}},
        {"FO", kMg13Fo, {"A,K1,100.10,9,20.15", "A,K2,,9,7.5", "A,K3,,9,"}, {"K1|120.25", "K2|7.5", "K3|0"}},
        {"CD", "X_MG13_12345_15062024.csv", {"A,K1,0.07,9,1234.56"}, {"K1|1234.63"}},
        // Every line a client but the heading.
        {"MCX", "margins.csv", {"Date,Member,Client,Initial,Additional", ",,K1,300.5,0.25"}, {"K1|300.75"}},
        {"BSEFO", "bse.csv", {"A,K1,9,9,44.4", ",K2,9,9,5"}, {"K1|44.4"}},
    };
    for (const Case& c : cases) {
        ui().clearShown();
        EXPECT_EQ(run(file(c.name, c.lines), c.segment).status, kit::ImportStatus::Imported) << c.segment;
        EXPECT_EQ(test::messageLeads(ui().messageTexts()), QStringList{"File imported Successfully"});
        EXPECT_EQ(rows("SELECT ACTUAL_CODE, MARGIN FROM SYSADM.LATEST_MARGIN WHERE SEGMENT = :S ORDER BY ACTUAL_CODE", {{"S", c.segment}}),
                  c.margins)
            << c.segment;
        // The same margins reach the new EN_NMASS rows, with cash and non-cash 0.
        QStringList totals;
        for (const QString& m : c.margins) totals << m + "|0|0";
        EXPECT_EQ(rows("SELECT ACTUAL_CODE, TOTAL_MARGIN, CASH, NONCASH FROM SYSADM.EN_NMASS WHERE SEGMENT = :S ORDER BY ACTUAL_CODE",
                       {{"S", c.segment}}),
                  totals)
            << c.segment;
    }
}

TEST_P(Mg13Import, UpdatesKnownClientsAddsNewOnesAndGivesParties)
{
    // C1 came from the client margin file (its code, no ACTUAL_CODE); S1 from an earlier MG13
    // file, still without a party; FO, the day before and MCX rows stay apart.
    db().exec("INSERT INTO SYSADM.EN_NMASS (WDATE, ACTUAL_CODE, CODE, CASH, NONCASH, TOTAL_MARGIN, FILENAME, SEGMENT) VALUES"
              " (:D, NULL, 'C1', 50, 20, 10, 'nmass.csv', 'CM'), (:D, 'S1', NULL, 0, 0, 1, 'old.csv', 'CM'),"
              " (:D, 'K7', 'X', 5, 5, 5, 'f', 'CM'), (:D, NULL, 'C1', 7, 7, 7, 'f', 'FO'), (:E, NULL, 'C1', 8, 8, 8, 'f', 'CM')",
              {{"D", kMg13Day}, {"E", kMg13Day.addDays(-1)}});
    // The date's CM rows of any import go; FO's stay.
    db().exec("INSERT INTO SYSADM.LATEST_MARGIN (WDATE, ACTUAL_CODE, CODE, MARGIN, SEGMENT) VALUES (:D, 'OLD', 'OLD', 1, 'CM'),"
              " (:D, 'FOK', 'FOK', 2, 'FO')",
              {{"D", kMg13Day}});
    const QStringList lines{
        "A,C1,9,300.25",  // by CODE where ACTUAL_CODE is empty
        "A,S1,9,100",     "A,S1,9,110.5",  // twice: the later margin, two LATEST_MARGIN rows
        "A,C3,9,40",      // new: a client account's code
        "A,S4,9,60",      // new: a short name, but not of a client account
        "A,N1,9,70",      "A,N1,9,75",  // new, twice: one row
        "A,K7,9,",        // known, empty margin field: the total emptied
        "A,N2,9,",        // new, empty margin field: 0
    };
    for (int i = 0; i < 2; ++i) {
        ui().clearShown();
        records_.clear();
        EXPECT_EQ(run(file(kMg13Cm, lines), "CM").status, kit::ImportStatus::Imported);
        EXPECT_EQ(test::messageLeads(ui().messageTexts()), QStringList{"File imported Successfully"});
        ASSERT_FALSE(records_.empty());
        EXPECT_EQ(records_.back(), 9);
    }
    EXPECT_EQ(latest(), (QStringList{"2024-06-15|CM|C1|~|300.25|" + kMg13Cm, "2024-06-15|CM|C3|C3|40|" + kMg13Cm,
                                     "2024-06-15|CM|K7|~|0|" + kMg13Cm, "2024-06-15|CM|N1|~|70|" + kMg13Cm,
                                     "2024-06-15|CM|N1|~|75|" + kMg13Cm, "2024-06-15|CM|N2|~|0|" + kMg13Cm,
                                     "2024-06-15|CM|S1|P1|100|" + kMg13Cm, "2024-06-15|CM|S1|P1|110.5|" + kMg13Cm,
                                     "2024-06-15|CM|S4|~|60|" + kMg13Cm, "2024-06-15|FO|FOK|FOK|2|~"}));
    EXPECT_EQ(nmass(), (QStringList{"2024-06-14|CM|~|C1|8|8|8|f",
                                    "2024-06-15|CM|~|C1|50|20|300.25|nmass.csv",
                                    "2024-06-15|CM|C3|C3|0|0|40|" + kMg13Cm,
                                    "2024-06-15|CM|K7|X|5|5|~|f",
                                    "2024-06-15|CM|N1|~|0|0|75|" + kMg13Cm,
                                    "2024-06-15|CM|N2|~|0|0|~|" + kMg13Cm,  // known by the second run
                                    "2024-06-15|CM|S1|P1|0|0|110.5|old.csv",
                                    "2024-06-15|CM|S4|~|0|0|60|" + kMg13Cm,
                                    "2024-06-15|FO|~|C1|7|7|7|f"}));
}

// MCX finds a client by ACTUAL_CODE alone, and needs the date the file does not carry.
TEST_P(Mg13Import, McxFindsClientsByTheirFileCodeOnly)
{
    db().exec("INSERT INTO SYSADM.EN_NMASS (WDATE, ACTUAL_CODE, CODE, CASH, TOTAL_MARGIN, SEGMENT) VALUES"
              " (:D, NULL, 'M1', 9, 1, 'MCX'), (:D, 'M2', 'P9', 9, 1, 'MCX')",
              {{"D", kMg13Day}});
    EXPECT_EQ(run(file("mcx.csv", {"x,y,M1,10,1", "x,y,M2,20,2"}), "MCX").status, kit::ImportStatus::Imported);
    EXPECT_EQ(rows("SELECT ACTUAL_CODE, CODE, CASH, TOTAL_MARGIN FROM SYSADM.EN_NMASS ORDER BY ACTUAL_CODE NULLS FIRST"),
              (QStringList{"~|M1|9|1", "M1|~|0|11", "M2|P9|9|22"}));

    ui().clearShown();
    const QStringList before = nmass();
    const NmassImportResult r = run(file("mcx.csv", {"x,y,M3,10,1"}), "MCX", "");
    EXPECT_EQ(r.status, kit::ImportStatus::Refused);
    EXPECT_TRUE(r.dateRefused);
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"Date is Missing!", "Validate", Icon::Information}}));
    EXPECT_EQ(nmass(), before);
}

TEST_P(Mg13Import, RefusedFilesAndBadLinesChangeNothing)
{
    db().exec("INSERT INTO SYSADM.EN_NMASS (WDATE, ACTUAL_CODE, TOTAL_MARGIN, SEGMENT) VALUES (:D, 'K1', 3, 'CM')", {{"D", kMg13Day}});
    db().exec("INSERT INTO SYSADM.LATEST_MARGIN (WDATE, ACTUAL_CODE, MARGIN, SEGMENT) VALUES (:D, 'K1', 3, 'CM'), (:D, 'K1', 3, 'NCDEX')",
              {{"D", kMg13Day}});
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, SHORTNM, GROUPLEVEL1) VALUES ('P2', 'S1', 'Sundry Debtors/Creditors')");
    const QStringList before = latest() + nmass();
    struct Case {
        QString name;
        QString segment;
        QStringList lines;
        QString error;  // the start of the error's text; empty: a message
        QString message;
        bool dateRefused = false;
    };
    const Case cases[] = {
        {kMg13Cm, "CM", {"A,K2,9,10", "A,K3,9"}, "line 2: the line has 3 fields where its layout has 4", {}},
        {kMg13Fo, "FO", {"A,K2,1,9"}, "line 1: the line has 4 fields where its layout has 5", {}},
        {kMg13Cm, "CM", {"A,ABCDEFGHIJKLMNOPQRSTU,9,10"}, "line 1, Client Code", {}},
        {kMg13Cm, "CM", {"", ",K2,9,10", ""}, {}, kit::nothingImportedText("MG13") + "\n1 line read, 0 rows stored, 1 skipped (line 2)."},
        // A margin is a number, or blank.
        {kMg13Cm, "CM", {"A,K2,9,12abc"}, "line 1, Margin: \"12abc\" is not a number", {}},
        {kMg13Fo, "FO", {"A,K2,abc,9,1"}, "line 1, Margin: \"abc\" is not a number", {}},
        {kMg13Cm, "CM", {"A,K2,9,1,500.25"}, "line 1, Margin: \"1,500.25\" is a number written with a thousands comma", {}},
        {kMg13Cm, "CM", {"A,,9,10"}, "line 1, Client Code", {}},
        // A short name of two client accounts.
        {kMg13Cm, "CM", {"A,S1,9,10"}, kMg13Cm + ", line 1: SYSADM.PARTYMST holds more than one client account for the code S1", {}},
        {kMg13Fo, "CM", {"A,K2,9,10"}, {}, "Wrong File Selected!"},
        {kMg13Cm, "NCDEX", {"A,K2,9,10,1"}, {}, "Wrong File Selected!"},
        {"C_MG13_12345_14062024.csv", "CM", {"A,K2,9,10"}, {}, "File doesn't belong to Given Date!", true},
    };
    for (const Case& c : cases) {
        ui().clearShown();
        const QString path = file(c.name, c.lines);
        const QString error = importError([&] {
            try {
                const NmassImportResult r = run(path, c.segment);
                EXPECT_EQ(r.status, c.message.startsWith("File doesn't") || c.message.startsWith("Wrong") ? kit::ImportStatus::Refused
                                                                                                         : kit::ImportStatus::NothingImported);
                EXPECT_EQ(r.dateRefused, c.dateRefused);
            } catch (const DbError& e) {
                throw kit::ImportError(e.text());
            }
        });
        if (c.error.isEmpty())
            EXPECT_EQ(ui().messageTexts(), QStringList{c.message}) << c.name.toStdString();
        else
            EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
        EXPECT_EQ(latest() + nmass(), before) << c.name.toStdString();
    }
    ui().clearShown();
    EXPECT_EQ(run(path("missing.csv"), "CM").status, kit::ImportStatus::FileMissing);
    EXPECT_EQ(ui().messageTexts(), QStringList{"File Name is  Missing or Invalid!"});
    EXPECT_EQ(latest() + nmass(), before);
}

// A run that holds the date's segment makes the import wait, then give up changing nothing; on
// PostgreSQL another segment of the date is no obstacle.
TEST_P(Mg13Import, WaitsForTheDatesSegment)
{
    const QString cm = file(kMg13Cm, {"A,K1,9,10"});
    const QString fo = file(kMg13Fo, {"A,K1,9,10,1"});
    auto other = workstation("1");
    {
        Transaction held(s().db());  // rolled back at the end of the block
        RowReplace(s(), {QStringLiteral("the MG13 import"), runDateText(kMg13Day)})
            .lock(QStringLiteral("SYSADM.LATEST_MARGIN"), dateKey(kMg13Day, QStringLiteral("CM")));
        std::thread t([&] { kit::guarded(other->session, [&] { importMg13File(other->session, request(cm), "CM"); }); });
        t.join();
        EXPECT_EQ(other->ui.messageTexts(), QStringList{timeoutSaid("the MG13 import", "15-06-2024")});
        if (engine() == Engine::Postgres) {
            other->ui.clearShown();
            std::thread u([&] { kit::guarded(other->session, [&] { importMg13File(other->session, request(fo), "FO"); }); });
            u.join();
            EXPECT_EQ(test::messageLeads(other->ui.messageTexts()), QStringList{"File imported Successfully"});
        }
    }
    EXPECT_EQ(rows("SELECT SEGMENT, ACTUAL_CODE, MARGIN FROM SYSADM.LATEST_MARGIN"),
              engine() == Engine::Postgres ? QStringList{"FO|K1|10"} : QStringList{});
}

TAMVEX_ON_ENGINES(Mg13Import);
