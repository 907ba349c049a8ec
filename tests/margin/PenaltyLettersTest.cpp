// The margin penalty letters: the selection (range, one client, short names), one PDF per
// margin date and client, the screen's Export, Dos Print through the print command, and
// the screen opened from the clientwise margin report's menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/SessionFixture.h"
#include "core/screen/PrintCommand.h"
#include "core/session/Settings.h"
#include "core/session/UserRights.h"
#include "margin/letters/PenaltyLetters.h"
#include "margin/statement/ClientMarginReportScreen.h"
#include "support/Controls.h"

using namespace tamvex;
using namespace tamvex::margin;
using tamvex::test::control;

namespace {

const QDate kD1(2024, 6, 13), kD2(2024, 6, 14), kD3(2024, 7, 1);

QStringList letterRows(const Report& r)
{
    QStringList out;
    for (const QVariantList& row : r.rows()) {
        QStringList cells;
        for (const QVariant& v : row) cells << v.toString();
        out << cells.join('|');
    }
    return out;
}

bool isPdf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
}

}  // namespace

class PenaltyLetters : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        ensureTable(s(), kPenaltyLtr1);
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, SHORTNM) VALUES ('C1', 'ONE', 'ONESHORT'), ('C2', 'TWO', NULL)");
        db().exec("INSERT INTO SYSADM.PENALTY_LTR1 (MGNDATE, WDATE, PARTY_CD, DEBIT) VALUES"
                  " (:A, :A, 'C1', 100), (:A, :B, 'C1', 50.5), (:B, :B, 'C2', 70), (:A, :A, 'NOSUCH', 5),"
                  " (:C, :C, 'C1', 9), (:A, :A, NULL, 1)",
                  {{"A", kD1}, {"B", kD2}, {"C", kD3}});
    }
    QString folder(const QDate& d) { return QDir(s().programFolder()).filePath(d.toString("ddMMyyyy")); }
};

TEST_P(PenaltyLetters, SelectsTheLettersOfTheRangeAndClient)
{
    EXPECT_EQ(letterRows(penaltyLetters(s(), {kD1, kD2, {}})),
              (QStringList{"2024-06-13|C1|13-06-2024|ONESHORT|13-06-2024|100", "2024-06-13|C1|13-06-2024|ONESHORT|14-06-2024|50.5",
                           "2024-06-14|C2|14-06-2024|C2|14-06-2024|70"}));
    // No range with one date only; one client.
    EXPECT_EQ(penaltyLetters(s(), {kD1, {}, {}}).rows().size(), 4u);
    EXPECT_EQ(penaltyLetters(s(), {{}, {}, "C1"}).rows().size(), 3u);
    EXPECT_TRUE(penaltyLetters(s(), {kD1, kD2, "ZZ"}).rows().empty());
}

TEST_P(PenaltyLetters, ExportsOnePdfPerDateAndClient)
{
    const std::vector<QString> files = exportEachPenaltyLetter(s(), {kD1, kD2, {}});
    const QStringList expected{QDir(folder(kD1)).filePath("PENALTY_13062024_C1_NSE.pdf"),
                               QDir(folder(kD1)).filePath("PENALTY_13062024_NOSUCH_NSE.pdf"),
                               QDir(folder(kD2)).filePath("PENALTY_14062024_C2_NSE.pdf")};
    EXPECT_EQ(QStringList(files.begin(), files.end()), expected);
    for (const QString& f : expected) EXPECT_TRUE(isPdf(f)) << f.toStdString();
    // The screen's selection as one file named by the from-date and the client box; a code
    // that could name a path stays one file name.
    EXPECT_EQ(exportPenaltyLetters(s(), {kD1, kD2, {}}, kD1), QDir(folder(kD1)).filePath("PENALTY_13062024__NSE.pdf"));
    EXPECT_EQ(QFileInfo(penaltyLetterFile(s(), kD1, "../X")).path(), folder(kD1));
    EXPECT_TRUE(exportEachPenaltyLetter(s(), {kD3.addDays(1), kD3.addDays(2), {}}).empty());
}

TEST_P(PenaltyLetters, TheScreenFromTheMarginReportMenu)
{
    s().gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
    s().gFinYearFromDate = kD1;
    s().gFinYearToDate = kD2;
    std::unique_ptr<QWidget> report(openMg02Frm(s(), nullptr));
    ASSERT_TRUE(report);
    report->findChild<QAction*>("mnuPenalty")->trigger();
    auto* screen = report->findChild<QWidget*>("PENLTR1");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Penalty_Letter");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "13-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "14-06-2024");

    control<QLineEdit>(*screen, "Text3")->setText("ZZ");
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Invalid Client Code!");

    // Export writes every letter and leaves the boxes as they were.
    control<QLineEdit>(*screen, "Text3")->clear();
    control<QPushButton>(*screen, "Command3")->click();
    EXPECT_EQ(ui().messages.back(), (Shown{"Penality Report Exported", "Information", Icon::Information}));
    EXPECT_TRUE(isPdf(QDir(folder(kD2)).filePath("PENALTY_14062024_C2_NSE.pdf")));
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "13-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text3")->text(), "");

    // Dos Print: without a command the letters go to the installation's printer (one not
    // installed is named), with one the command gets the file as its one argument.
    control<QLineEdit>(*screen, "Text3")->setText("C1");
    s().settings().setValue(kit::kPrinterSetting, "No Such Printer 4711");
    ui().answer(Answer::No);
    control<QPushButton>(*screen, "Command2")->click();
    ASSERT_FALSE(ui().questions.empty());
    EXPECT_EQ(ui().questions.back().text,
              "The printer \"No Such Printer 4711\" is not installed. Save the report as a PDF file instead?");
    QTemporaryDir spool;
    const QString script = spool.filePath("print.sh");
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\ncp \"$1\" '%1'\n").arg(spool.filePath("printed.pdf")).toUtf8());
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    s().settings().setValue(kit::kPrintCommandSetting, script);
    ui().clearShown();
    control<QPushButton>(*screen, "Command2")->click();
    EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join('\n').toStdString();
    EXPECT_TRUE(isPdf(QDir(folder(kD1)).filePath("PENALTY_13062024_C1_NSE.pdf")));
    EXPECT_TRUE(isPdf(spool.filePath("printed.pdf")));
}

TAMVEX_ON_ENGINES(PenaltyLetters);
