// The approved securities and option mark-to-market imports: re-runs, every period of the
// file replaced, rejected lines reported, nothing lost when nothing loads, and the scrip fill;
// on both engines.
#include <gtest/gtest.h>

#include <QFile>
#include <QThread>
#include <QTemporaryDir>
#include <thread>

#include "DailyFixture.h"
#include "daily_collateral/screens/CollateralImports.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::DailyDbTest;

class DailyImports : public DailyDbTest {
protected:
    QString file(const QByteArray& bytes)
    {
        const QString path = dir_.filePath(QStringLiteral("f%1.csv").arg(++files_));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // Each row's values joined by blanks; dates as MMdd.
    QStringList rowTexts(const QString& sql)
    {
        QStringList out;
        Result rs = db().query(sql);
        const QStringList names = rs.columns();
        while (rs.next()) {
            QStringList parts;
            for (int i = 0; i < names.size(); ++i)
                parts << (names[i].endsWith("DATE") && names[i] != "EXPDATE" ? rs.row().date(i).toString("MMdd") : rs.row().text(i));
            out << parts.join(' ');
        }
        return out;
    }
    QStringList approved()
    {
        return rowTexts("SELECT SEGMENT, ISIN, FLAG, FROM_DATE, TO_DATE, SCRIPCD, OPMQTY FROM SYSADM.STOCKAPPROVED"
                        " ORDER BY FROM_DATE, SEGMENT, ISIN");
    }
    QStringList mtm()
    {
        return rowTexts("SELECT SEGMENT, WDATE, CODE, SYM, EXPDATE, STK, OP, VALUE FROM SYSADM.EN_OPTMTM ORDER BY WDATE, CODE, VALUE");
    }
    void scrip(const char* code, const char* isin, const QVariant& series)
    {
        db().exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, ISINCODE, SH_SERIES) VALUES (:C, :I, :S)",
                  {{"C", code}, {"I", isin}, {"S", series}});
    }
    QTemporaryDir dir_;
    int files_ = 0;
};

TEST_P(DailyImports, ApprovedSecuritiesReplaceEveryPeriodOfTheFile)
{
    scrip("RELI", "INE002A01018", "EQ");
    const QByteArray april = "\r\nCM,INE002A01018,100,200,CASH,Y,01-04-2024,30-04-2024\r\n"
                             "\r\n"
                             "FO,INE009A01021,5,6,NON-CASH,N,01-04-2024,30-04-2024\r\n";
    qint64 counter = 0;
    ImportOutcome o = importApprovedSecurities(s(), file(april), [&](qint64 n) { counter = n; });
    EXPECT_TRUE(o.imported);
    EXPECT_EQ(counter, 3);  // stored lines plus one
    EXPECT_EQ(messages(), QStringList{"File imported Successfully\n2 lines read, 2 rows stored."});
    EXPECT_EQ(approved(), (QStringList{"CM INE002A01018 CASH 0401 0430 RELI 100", "FO INE009A01021 NON-CASH 0401 0430  5"}));

    // A file of two periods, loaded twice: each period once.
    const QByteArray two = "CM,INE002A01018,1,1,CASH,Y,01-04-2024,30-04-2024\n"
                           "CM,INE002A01018,2,2,CASH,Y,01-05-2024,31-05-2024\n";
    importApprovedSecurities(s(), file(two));
    importApprovedSecurities(s(), file(two));
    EXPECT_EQ(approved(), (QStringList{"CM INE002A01018 CASH 0401 0430 RELI 1", "CM INE002A01018 CASH 0501 0531 RELI 2"}));
}

TEST_P(DailyImports, RejectedLinesAreReportedAndNothingLoadedKeepsTheTable)
{
    importApprovedSecurities(s(), file("CM,INE002A01018,1,1,CASH,Y,01-04-2024,30-04-2024\n"));
    ui().clearShown();
    const QByteArray mixed = "CM,INE002A01018,7,7,CASH,Y,01-04-2024,30-04-2024\n"
                             "CM,INE003A01018,x,7,CASH,Y,01-04-2024,30-04-2024\n"
                             "CM,INE004A01018,7,7,CASH,Y\n";
    ImportOutcome o = importApprovedSecurities(s(), file(mixed));
    EXPECT_TRUE(o.imported);
    EXPECT_EQ(o.stored, 1);
    EXPECT_EQ(o.rejected, 2);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");
    EXPECT_TRUE(ui().messages[0].text.startsWith("File imported: 1 line(s) stored, 2 line(s) rejected and not imported:\nline 2: "))
        << ui().messages[0].text.toStdString();
    EXPECT_EQ(approved().size(), 1);

    // Every line rejected: the period's rows stay.
    ui().clearShown();
    o = importApprovedSecurities(s(), file("CM,INE002A01018,bad,1,CASH,Y,01-04-2024,30-04-2024\n"));
    EXPECT_FALSE(o.imported);
    EXPECT_TRUE(ui().messages[0].text.startsWith("Nothing was imported: 1 line(s) of the file were rejected:"));
    EXPECT_EQ(approved(), (QStringList{"CM INE002A01018 CASH 0401 0430  7"}));
}

TEST_P(DailyImports, PeriodsAreReplacedOnlyByTheLinesLoaded)
{
    importApprovedSecurities(s(), file("CM,INE002A01018,1,1,CASH,Y,01-04-2024,30-04-2024\n"
                                       "CM,INE002A01018,2,2,CASH,Y,01-05-2024,31-05-2024\n"));
    ui().clearShown();
    // The May line is rejected (its quantity is no number), and a line without its FROM_DATE
    // too: April is replaced, May keeps its row, and no row without a period is stored.
    const ImportOutcome o = importApprovedSecurities(s(), file("CM,INE002A01018,7,7,CASH,Y,01-04-2024,30-04-2024\n"
                                                               "CM,INE002A01018,x,2,CASH,Y,01-05-2024,31-05-2024\n"
                                                               "CM,INE002A01018,3,3,CASH,Y,,31-05-2024\n"));
    EXPECT_EQ(o.stored, 1);
    ASSERT_EQ(o.rejections.size(), 2);
    EXPECT_TRUE(o.rejections[0].startsWith("line 2: ")) << o.rejections[0].toStdString();
    EXPECT_EQ(o.rejections[1], "line 3: From Date: is blank");
    EXPECT_EQ(approved(), (QStringList{"CM INE002A01018 CASH 0401 0430  7", "CM INE002A01018 CASH 0501 0531  2"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.STOCKAPPROVED WHERE FROM_DATE IS NULL OR TO_DATE IS NULL"), 0);
}

TEST_P(DailyImports, MissingFileLeavesAnEmptyTable)
{
    ImportOutcome o = importApprovedSecurities(s(), "");
    EXPECT_EQ(o.refused, ImportOutcome::Refused::File);
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"File Name is  Missing or Invalid!", "Validate", Icon::Information}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.STOCKAPPROVED"), 0);
    ui().clearShown();
    o = importApprovedSecurities(s(), dir_.filePath("none.csv"));
    EXPECT_EQ(messages(), QStringList{"File Name is  Missing or Invalid!"});
}

TEST_P(DailyImports, ScripFillTakesEqThenOtherSeriesThenNoneAndNamesDuplicates)
{
    scrip("EQ1", "INE000000001", "EQ");
    scrip("BE1", "INE000000001", "BE");
    scrip("BE2", "INE000000002", "BE");
    scrip("NOSER", "INE000000003", QVariant());
    scrip("DUP_A", "INE000000004", "EQ");
    scrip("DUP_B", "INE000000004", "EQ");
    scrip("DUP_C", "INE000000004", "BE");  // not taken: the EQ kind decides, and it is ambiguous
    QByteArray lines;
    for (int i = 1; i <= 5; ++i) lines += QStringLiteral("CM,INE00000000%1,1,1,CASH,Y,01-04-2024,30-04-2024\n").arg(i).toLatin1();
    ImportOutcome o = importApprovedSecurities(s(), file(lines));
    EXPECT_EQ(o.duplicates, QStringList{"INE000000004: DUP_A, DUP_B"});
    EXPECT_EQ(messages(), (QStringList{"File imported Successfully\n5 lines read, 5 rows stored.",
                                       "These ISINs match more than one scrip and were left without a scrip code:\n"
                                       "INE000000004: DUP_A, DUP_B"}));
    EXPECT_EQ(approved(), (QStringList{"CM INE000000001 CASH 0401 0430 EQ1 1", "CM INE000000002 CASH 0401 0430 BE2 1",
                                       "CM INE000000003 CASH 0401 0430 NOSER 1", "CM INE000000004 CASH 0401 0430  1",
                                       "CM INE000000005 CASH 0401 0430  1"}));
    // A new scrip fills the earlier rows; codes already set stay.
    scrip("NEW5", "INE000000005", "EQ");
    db().exec("UPDATE SYSADM.SHAREMST SET SH_CODE = 'EQ1X' WHERE SH_CODE = 'EQ1'");
    ui().clearShown();
    updateBlankScrip(s());
    EXPECT_EQ(messages().first(), "Updated Successfully");
    EXPECT_TRUE(approved().contains("CM INE000000005 CASH 0401 0430 NEW5 1"));
    EXPECT_TRUE(approved().contains("CM INE000000001 CASH 0401 0430 EQ1 1"));
}

TEST_P(DailyImports, OptionMtmReplacesTheDate)
{
    const QString fourteen = ",C1,x,NIFTY,27-JUN-2024,22000,CE,8,9,10,11,12,13,";
    importOptionMtm(s(), file((fourteen + "100.456\n" + fourteen + "-5\n").toLatin1()), "03-06-2024");
    importOptionMtm(s(), file(",C9,x,BANKNIFTY,27-JUN-2024,48000,PE,8,9,10,11,12,13,1,extra\n"), "04-06-2024");
    EXPECT_EQ(mtm(), (QStringList{"NFO 0603 C1 NIFTY 27-JUN-2024 22000 CE -5", "NFO 0603 C1 NIFTY 27-JUN-2024 22000 CE 100.46",
                                  "NFO 0604 C9 BANKNIFTY 27-JUN-2024 48000 PE 1"}));
    // Again for 03-06: that date's rows replaced, the other date's kept.
    ui().clearShown();
    qint64 counter = 0;
    importOptionMtm(s(), file(("\n" + fourteen + "7\n\n").toLatin1()), "03-06-2024", [&](qint64 n) { counter = n; });
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(messages(), QStringList{"File imported Successfully\n1 line read, 1 row stored."});
    EXPECT_EQ(mtm(), (QStringList{"NFO 0603 C1 NIFTY 27-JUN-2024 22000 CE 7", "NFO 0604 C9 BANKNIFTY 27-JUN-2024 48000 PE 1"}));
    // A file without records, or with every line rejected, keeps the date's rows.
    importOptionMtm(s(), file("\n\n"), "03-06-2024");
    importOptionMtm(s(), file(",C1,short\n"), "03-06-2024");
    EXPECT_EQ(mtm().size(), 2);
}

// Two workstations importing one date's option MTM at once: the date keeps the later file.
TEST_P(DailyImports, OptionMtmOfOneDateFromTwoWorkstations)
{
    const auto lines = [](const char* code, int n) {
        QByteArray out;
        for (int i = 0; i < n; ++i)
            out += QByteArray(",") + code + ",x,NIFTY,27-JUN-2024,22000,CE,8,9,10,11,12,13," + QByteArray::number(i) + "\n";
        return out;
    };
    const QString a = file(lines("A1", 3)), b = file(lines("B1", 2));
    auto other = workstation();
    int calls = 0;
    // The first import's transaction is held open after its file is loaded (the counter's second call).
    std::thread first([&] {
        importOptionMtm(s(), a, "03-06-2024", [&](qint64) {
            if (++calls == 2) QThread::msleep(2000);
        });
    });
    QThread::msleep(300);
    std::thread second([&] { importOptionMtm(other->session, b, "03-06-2024"); });
    first.join();
    second.join();
    EXPECT_EQ(rowTexts("SELECT CODE, COUNT(*) FROM SYSADM.EN_OPTMTM GROUP BY CODE"), QStringList{"B1 2"});
    EXPECT_EQ(messages(), QStringList{"File imported Successfully\n3 lines read, 3 rows stored."});
    EXPECT_EQ(other->ui.messageTexts(), QStringList{"File imported Successfully\n2 lines read, 2 rows stored."});
    EXPECT_EQ(other->ui.waits.value(0), waitSaid("the import of option MTM", "03-06-2024"));
}

TEST_P(DailyImports, OptionMtmChecksTheFileThenTheDate)
{
    const QString good = file(",C1,x,S,E,1,CE,8,9,10,11,12,13,5\n");
    struct Case {
        QString path;
        const char* date;
        const char* message;
        ImportOutcome::Refused refused;
    };
    for (const Case& c : {Case{"", "", "File Name is  Missing or Invalid!", ImportOutcome::Refused::File},
                          Case{good, "", "Date is  Missing !", ImportOutcome::Refused::Date},
                          Case{good, "32-13-2024", "Invalid Date", ImportOutcome::Refused::Date}}) {
        ui().clearShown();
        EXPECT_EQ(importOptionMtm(s(), c.path, c.date).refused, c.refused);
        EXPECT_EQ(ui().messages, (std::vector<Shown>{{c.message, "Validate", Icon::Information}}));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.EN_OPTMTM"), 0);
}

TAMVEX_ON_ENGINES(DailyImports);
