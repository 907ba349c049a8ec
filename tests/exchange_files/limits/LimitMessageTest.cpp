// Limit message import: the file name and date checks of each segment, the two layouts, the
// skipped note and total lines ("Total", not "TOTAL"), replacing one day's segment, hostile
// files, and the screen opened from its menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/SessionFixture.h"
#include "exchange_files/ExchangeFilesScreens.h"
#include "exchange_files/limits/LimitMessage.h"
#include "support/HostileFiles.h"
#include "support/MenuScreens.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::limits;
using tamvex::test::control;

namespace {

const QString kCmHeader = "CM,Member Name,TM,TM Name,Client,Cash,NonCash,MTM,Delv,ExtrIcmtm,Total,Mrg90,Excess90,ElgNonCash";
const QString kFoHeader = "CM,Member Name,TM,TM Name,Client,Cash,NonCash,Init,MTM,Delv,ExtrIcmtm,Total,MtmPl,Mrg90,Excess90,ElgNonCash";

const char* kRows = "SELECT WDATE, CM, MEM_NAME, TMCODE, TMNAME, CODE, CASH, NONCASH, INIT, MTMLOSS, DELV_TRADE, EXTR_ICMTM,"
                    " TOTAL_MARGIN, MTM_PL, CLIENT_MRG_90, CLIENT_EXCESS_90, ELG_NONCASH, FILENAME, SEGMENT"
                    " FROM SYSADM.LIMIT_MESSAGE ORDER BY SEGMENT, WDATE, CM, CODE";

class LimitMessageImport : public test::SessionDbTest {
protected:
    QString file(const QString& name, const QStringList& lines)
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((lines.join("\r\n") + "\r\n").toLatin1());
        return path;
    }
    LimitImportResult run(const QString& segment, const QString& date, const QString& path)
    {
        ui().clearShown();
        return importLimitMessage(s(), {segment, date, path, [this](qint64 n) { shownCount_ = n; }});
    }
    QStringList rows() { return test::tableRows(db(), kRows); }
    QTemporaryDir dir_;
    qint64 shownCount_ = -1;
};

TEST_P(LimitMessageImport, FileNameMustFitSegmentAndDate)
{
    const QStringList fo{kFoHeader, "M1,MEMBER,T1,TRADER,C001,100,50,10,5,0,0,165,0,150,15,50"};
    const QStringList cm{kCmHeader, "M1,MEMBER,T1,TRADER,C001,100,50,5,0,0,155,140,15,50"};
    const struct {
        const char *segment, *date, *name;
        const char* said;  // empty: imported
        bool dateRefused;
    } cases[] = {
        {"FO", "01-04-2024", "ClientMargin_FO_M1_01042024.csv", "File imported Successfully", false},
        {"FO", "02-04-2024", "ClientMargin_FO_M1_01042024.csv", "File doesn't belong to Given Date!", true},
        {"CM", "01-04-2024", "ClientMargin_CM_M1_01042024.csv", "Wrong File Selected!", false},
        {"FO", "01-04-2024", "clientmargin_FO_M1_01042024.csv", "Wrong File Selected!", false},
        {"CM", "01-04-2024", "CMMrgnDtlsLevel3_CM_M1_01042024.csv", "File imported Successfully", false},
        {"CM", "", "CMMrgnDtlsLevel3_CM_M1_01042024.csv", "File doesn't belong to Given Date!", true},
        {"CM", "01-04-2024", "cmmrgndtlslevel3_CM_M1_01042024.csv", "Wrong File Selected!", false},
        {"CD", "01-04-2024", "ClientMargin_CD_M1_01042024.csv", "File imported Successfully", false},
    };
    ensureTable(s(), kLimitMessage);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("DELETE FROM SYSADM.LIMIT_MESSAGE WHERE 1 = 1");
        const QString path = file(c.name, QString(c.segment) == "CM" ? cm : fo);
        const LimitImportResult r = run(c.segment, c.date, path);
        const bool imported = QString(c.said) == "File imported Successfully";
        EXPECT_EQ(ui().messageTexts(), QStringList{imported ? QString("%1\n1 line read, 1 row stored.").arg(c.said) : c.said});
        EXPECT_EQ(r.dateRefused, c.dateRefused);
        EXPECT_EQ(r.status, imported ? kit::ImportStatus::Imported : kit::ImportStatus::Refused);
        EXPECT_EQ(rows().size(), imported ? 1 : 0);
    }
    run("FO", "01-04-2024", dir_.filePath("none_01042024.csv"));
    EXPECT_EQ(ui().messageTexts(), QStringList{"File Name is  Missing or Invalid!"});
}

TEST_P(LimitMessageImport, StoresEachLayoutSkipsNotesAndTotalAndReplacesTheDaysSegment)
{
    const QString cm = file("CMMrgnDtlsLevel3_CM_M1_01042024.csv",
                            {kCmHeader, "All amounts in Rs.,,,,", "", "M1,MEMBER,T1,TRADER,C001,100.5,50,5,1,2,155,140,15,50",
                             "M1,MEMBER,T1,TRADER,C002,,,,,,,,,", "Total,,,,,100.5,50,5,1,2,155,140,15,50",
                             "TOTAL,,,,C003,1,2,3,4,5,6,7,8,9,,"});
    EXPECT_EQ(run("CM", "01-04-2024", cm).rows, 3);
    EXPECT_EQ(ui().messageTexts(), QStringList{"File imported Successfully\n5 lines read, 3 rows stored, 2 skipped (lines 2, 6)."});
    EXPECT_EQ(shownCount_, 3);
    const QString fo = file("ClientMargin_FO_M1_01042024.csv", {kFoHeader, "M1,MEMBER,T1,TRADER,C001,10,20,30,40,50,60,70,80,90,100,110"});
    run("FO", "01-04-2024", fo);
    const QStringList expected{
        "2024-04-01|M1|MEMBER|T1|TRADER|C001|100.5|50|~|5|1|2|155|~|140|15|50|CMMrgnDtlsLevel3_CM_M1_01042024.csv|CM",
        "2024-04-01|M1|MEMBER|T1|TRADER|C002|~|~|~|~|~|~|~|~|~|~|~|CMMrgnDtlsLevel3_CM_M1_01042024.csv|CM",
        "2024-04-01|TOTAL|~|~|~|C003|1|2|~|3|4|5|6|~|7|8|9|CMMrgnDtlsLevel3_CM_M1_01042024.csv|CM",
        "2024-04-01|M1|MEMBER|T1|TRADER|C001|10|20|30|40|50|60|70|80|90|100|110|ClientMargin_FO_M1_01042024.csv|FO"};
    EXPECT_EQ(rows().join("\n"), expected.join("\n"));
    // Again, and another day: one set of the day's rows, the FO rows and other days untouched.
    run("CM", "01-04-2024", cm);
    const QString next = file("CMMrgnDtlsLevel3_CM_M1_02042024.csv", {kCmHeader, "M1,MEMBER,T1,TRADER,C009,1,1,1,1,1,1,1,1,1"});
    run("CM", "02-04-2024", next);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.LIMIT_MESSAGE WHERE SEGMENT = 'CM' AND WDATE = :D", {{"D", QDate(2024, 4, 1)}}).toLongLong(), 3);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.LIMIT_MESSAGE").toLongLong(), 5);
}

TEST_P(LimitMessageImport, BadLineIsNamedAndKeepsTheDaysRows)
{
    const QString name = "ClientMargin_FO_M1_01042024.csv";
    run("FO", "01-04-2024", file(name, {kFoHeader, "M1,MEMBER,T1,TRADER,C001,10,20,30,40,50,60,70,80,90,100,110"}));
    const QStringList before = rows();
    const struct {
        const char* line;
        const char* names;
    } cases[] = {
        {"M1,MEMBER,T1,TRADER,C002,10,abc,30,40,50,60,70,80,90,100,110", "line 3, NONCASH: \"abc\" is not a number"},
        {"M1,MEMBER,T1,TRADER,C002,10,20", "line 3: the line has 7 fields where its layout has 16"},
        {"M1,MEMBER,T1,TRADER,C0000000000000000000002,10,20,30,40,50,60,70,80,90,100,110",
         "line 3, Client Code: \"C0000000000000000000002\" is longer than 20 characters"},
        {"M1,MEMBER,T1,TRADER,,10,20,30,40,50,60,70,80,90,100,110", "line 3, Client Code: is blank"},
        {"M1,MEMBER,T1,TRADER,C002,1,234.50,20,30,40,50,60,70,80,90,100,110", "line 3, CASH: \"1,234.50\" is a number written with a thousands comma"},
        {"M1,MEMBER,T1,TRADER,C002,NaN,20,30,40,50,60,70,80,90,100,110", "line 3, CASH: \"NaN\" is not a number"},
        {"M1,MEMBER,T1,TRADER,C002,12345678901234567890,20,30,40,50,60,70,80,90,100,110",
         "line 3, CASH: \"12345678901234567890\" does not fit its column (at most 12 digits before the point)"},
        {"M1,MEMBER,T1,TRADER,C002,1e5,20,30,40,50,60,70,80,90,100,110", "line 3, CASH: \"1e5\" is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const QString path = file(name, {kFoHeader, "M1,MEMBER,T1,TRADER,C003,1,1,1,1,1,1,1,1,1,1,1", c.line});
        try {
            run("FO", "01-04-2024", path);
            ADD_FAILURE() << "accepted";
        } catch (const kit::ImportError& e) {
            EXPECT_EQ(e.text(), QString("%1, %2").arg(name, c.names));
        }
        EXPECT_EQ(rows(), before);
    }
    // A file of its header alone, or of notes, changes nothing either.
    for (const QStringList& lines : {QStringList{kFoHeader}, QStringList{kFoHeader, "All amounts in Rs.,,,", "Total,1,2"}}) {
        const LimitImportResult r = run("FO", "01-04-2024", file(name, lines));
        EXPECT_EQ(r.status, kit::ImportStatus::NothingImported);
        EXPECT_EQ(ui().messageTexts(), QStringList{name + " has no data lines: nothing was imported"});
        EXPECT_EQ(rows(), before);
    }
}

TEST_P(LimitMessageImport, HostileFilesStoreTheGoodRowsOrRefuseNamingTheLine)
{
    test::HostileReader r;
    r.name = "limit message";
    r.file = {.fileName = "ClientMargin_FO_M1_01042024.csv",
              .lines = {kFoHeader, "M1,MEMBER,T1,TRADER,C001,10,20,30,40,50,60,70,80,90.5,100.5,110",
                        "M1,MEMBER,T1,TRADER,C002,1,2,3,4,5,6,7,8,9,10,11"},
              .header = true,
              .numberLine = "M1,MEMBER,T1,TRADER,C003,1,234.5,20,30,40,50,60,70,80,90,100,110",
              .probes = {{6, "CASH"}, {16, "ELG_NONCASH"}, {5, "Client Code", test::ProbeKind::KeyCode, 20},
                         {4, "TMNAME", test::ProbeKind::Text}},
              .namesField = true};
    ensureTable(s(), kLimitMessage);
    r.reset = [&] { db().exec("DELETE FROM SYSADM.LIMIT_MESSAGE WHERE 1 = 1"); };
    r.rows = [&] { return rows(); };
    r.run = [&](const QString& path) {
        test::ReaderRun out;
        try {
            out.stored = run("FO", "01-04-2024", path).status == kit::ImportStatus::Imported;
            out.said = ui().messageTexts().join("\n");
        } catch (const kit::ImportError& e) {
            out.said = e.text();
        }
        return out;
    };
    test::checkHostileFiles(r, dir_.path());
}

TAMVEX_ON_ENGINES(LimitMessageImport);

class LimitMessageScreen : public test::MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerExchangeFilesScreens(registry); }
    QTemporaryDir dir_;
};

TEST_P(LimitMessageScreen, ImportsFromTheMenu)
{
    QWidget* w = openFromMenu("TM_CM_EXC", "NMASS_VAND");
    ASSERT_NE(w, nullptr);
    const QPointer<QWidget> open = w;
    EXPECT_EQ(w->windowTitle(), "LImit Message");
    EXPECT_EQ(control<QComboBox>(*w, "Combo2")->currentText(), "CM");
    const QString path = dir_.filePath("ClientMargin_FO_M1_01042024.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((kFoHeader + "\nM1,MEMBER,T1,TRADER,C001,10,20,30,40,50,60,70,80,90,100,110\n").toLatin1());
    f.close();
    control<QComboBox>(*w, "Combo2")->setCurrentText("FO");
    control<QLineEdit>(*w, "Text15")->setText("01-04-2024");
    control<QLineEdit>(*w, "Text14")->setText(path);
    ui().clearShown();
    control<QPushButton>(*w, "Command13")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"File imported Successfully\n1 line read, 1 row stored."});
    EXPECT_EQ(control<QLineEdit>(*w, "Text13")->text(), "1");
    control<QPushButton>(*w, "Command12")->click();
    QApplication::processEvents();
    EXPECT_TRUE(!open || !open->isVisible());
}

TAMVEX_ON_ENGINES(LimitMessageScreen);

}  // namespace
