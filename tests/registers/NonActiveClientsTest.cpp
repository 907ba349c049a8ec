// Non-active clients: the from date, who is a candidate, what makes a client active (Cap and
// Com), the listed columns, the previous year's ledger through its settings, and the screen.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "RegistersFixture.h"
#include "core/screen/ScreenSupport.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/ReportGrid.h"
#include "registers/non_active/NonActiveClients.h"

using namespace tamvex;
using namespace tamvex::registers;
using tamvex::test::control;

namespace {

struct Client {
    const char* code;
    const char* name = "Client";
    const char* pan = "ABCDE1234F";
    const char* branch = "BR1";
    const char* status = nullptr;
    const char* level1 = "Sundry Debtors/Creditors";
    QDate intro = QDate(2015, 1, 1);
    QDate statusDate = QDate();
    const char* activeFlag = "1";
    const char* rm = nullptr;
};

QVariant orNull(const char* text) { return text ? QVariant(QString::fromLatin1(text)) : QVariant(); }
QVariant orNull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

}  // namespace

class NonActiveClients : public test::RegistersDbTest {
protected:
    void client(const QString& owner, const Client& c)
    {
        db().exec(QStringLiteral("INSERT INTO %1.PARTYMST (PAR_CODE, PAR_NAME, SHORTNM, GROUPCODE, GROUPLEVEL1, BRANCHIND, ACSTATUS,"
                                 " ACSTATUSDATE, INTRODATE, ITAXNO, ACTIVEFLAG, RMCODE, EMAILNO) VALUES (:C, :N, :C,"
                                 " 'Sundry Debtors/Creditors', :L, :B, :S, :SD, :I, :P, :A, :R, 'a@b.in')")
                      .arg(owner),
                  {{"C", c.code}, {"N", c.name}, {"L", orNull(c.level1)}, {"B", orNull(c.branch)}, {"S", orNull(c.status)},
                   {"SD", orNull(c.statusDate)}, {"I", orNull(c.intro)}, {"P", orNull(c.pan)}, {"A", c.activeFlag},
                   {"R", orNull(c.rm)}});
    }
    QStringList codes(NonActiveMode mode, const QString& asOn)
    {
        Result rs = nonActiveClients(s(), {mode, asOn});
        QStringList out;
        while (rs.next()) out << rs.row().text(0);
        return out;
    }
    void capClients()
    {
        for (const Client& c : {Client{.code = "D1", .activeFlag = "1010000000000000001", .rm = "RM1"},
                                Client{.code = "D2", .activeFlag = "11"},
                                Client{.code = "A1"}, Client{.code = "A2"},
                                Client{.code = "A3", .statusDate = QDate(2023, 5, 1)},
                                Client{.code = "A4", .intro = QDate(2023, 4, 15)}, Client{.code = "A5"},
                                Client{.code = "X1", .pan = nullptr}, Client{.code = "X2", .status = "Closed"},
                                Client{.code = "M-1"}, Client{.code = "X4", .branch = "TMX"},
                                Client{.code = "X5", .name = "ABC FUND"}, Client{.code = "X6", .level1 = "Other"},
                                Client{.code = "X7", .branch = nullptr}, Client{.code = "X8", .name = "Ravi (EXP)"},
                                Client{.code = "X9", .branch = "FII9"}})
            client("SYSADM", c);
        db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM) VALUES ('NN23001', :A), ('NN23100', :B)",
                  {{"A", QDate(2023, 1, 9)}, {"B", QDate(2023, 6, 1)}});
        db().exec("INSERT INTO SYSADM.DELV100 (CLIENTCD, SETTNO, TDATE) VALUES ('D1', 'NN23001', :A), ('A2', 'NN23100', :B)",
                  {{"A", QDate(2023, 1, 10)}, {"B", QDate(2023, 6, 2)}});
        db().exec("INSERT INTO SYSADM.FOBILL (CLIENTID, BDATE) VALUES ('A1', :A), (NULL, :A)", {{"A", QDate(2024, 5, 1)}});
        db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, VALUE_DATE, BILLNO, DEBIT, CREDIT) VALUES"
                  " ('A5', :A, :A, 'BRV001', 0, 100), ('D1', :B, :B, 'JV1', 200, 500), ('D1', :C, :C, 'JV2', 1000, 0),"
                  " ('D1', :B, :B, 'CRV9', NULL, 0)",
                  {{"A", QDate(2023, 7, 1)}, {"B", QDate(2022, 5, 1)}, {"C", QDate(2024, 4, 2)}});
        db().exec("INSERT INTO SYSADM.RMMASTER (RMCODE, RMDESC, EMAILNO, MOBILENO, RH_HEAD, RH_NAME) VALUES"
                  " ('RM1', 'Ravi RM', 'rm@x.in', '99', 'RH1', 'Head One')");
        db().exec("INSERT INTO SYSADM.FRANMASTER (CODE, NAME, EMAILNO, MOBILENO, RM_CODE) VALUES ('BR1', 'Branch One',"
                  " 'br@x.in', '88', 'FRM')");
        db().exec("INSERT INTO SYSADM.PARTYMST_USERDEF (PARTY_CD, USERDEFINED33) VALUES ('D1', 'KRA-OK')");
    }
};

TEST_P(NonActiveClients, FromDateIsTwelveMonthsBefore)
{
    const std::pair<QDate, QDate> cases[] = {{QDate(2024, 3, 31), QDate(2023, 3, 31)},
                                             {QDate(2024, 2, 29), QDate(2023, 2, 28)},
                                             {QDate(2024, 1, 1), QDate(2023, 1, 1)}};
    for (const auto& [asOn, from] : cases) EXPECT_EQ(nonActiveFromDate(asOn), from) << asOn.toString().toStdString();
}

TEST_P(NonActiveClients, CapListsDormantCandidatesWithTheirColumns)
{
    capClients();
    EXPECT_EQ(codes(NonActiveMode::Cap, "31-03-2024"), (QStringList{"D1", "D2"}));

    Result rs = nonActiveClients(s(), {NonActiveMode::Cap, "31-03-2024"});
    EXPECT_EQ(rs.columns(), (QStringList{"CODE", "SHORTNM", "NAME", "BRANCH", "PANNO", "OPDATE", "MXTDATE", "ACTIVE_SEGMENT",
                                         "AC_TYPE", "CL_STATUS", "KRA_STATUS", "CKYC_STATUS", "EMAILNO", "MOBILENOS", "BAL",
                                         "RMCODE", "RM_NAME", "RMEMAIL", "RM_MOBILE", "RH_HEAD", "RH_NAME"}));
    QStringList rows;
    while (rs.next()) {
        const Row& r = rs.row();
        rows << QStringList{r.text("CODE"),    r.text("MXTDATE"), r.text("ACTIVE_SEGMENT"), r.text("CL_STATUS"),
                            r.text("KRA_STATUS"), r.text("BAL"),  r.text("RMCODE"),         r.text("RM_NAME"),
                            r.text("RH_HEAD"),  r.text("RH_NAME")}
                    .join('|');
    }
    // The last trade before the date; the balance up to the date only; the branch's
    // relationship manager when the client names none.
    EXPECT_EQ(rows, (QStringList{"D1|2023-01-10|NSE,FO,BCOM|Enabled|KRA-OK|300|RM1|Ravi RM|RH1|Head One",
                                 "D2||NSE,BSE,|Enabled|||BR1|Branch One|FRM|"}));

    // The work tables are the run's connection's own: another workstation has none to share.
    EXPECT_THROW(db().scalar("SELECT COUNT(*) FROM CODE_LIST"), DbError);

    // Activity after the date still counts; before the from date it does not.
    EXPECT_EQ(codes(NonActiveMode::Cap, "31-03-2025"), (QStringList{"A2", "A3", "A4", "A5", "D1", "D2"}));
}

TEST_P(NonActiveClients, RefusesAnEmptyOrUnreadableDateInBothModes)
{
    capClients();
    const std::pair<const char*, const char*> cases[] = {
        {"", "Date is Missing: enter a dd-mm-yyyy date"},
        {"   ", "Date is Missing: enter a dd-mm-yyyy date"},
        {"31-02-2024", "Invalid Date"},
        {"abc", "Invalid Date"},
        {"31/03/2024", "Invalid Date"},
    };
    for (const NonActiveMode mode : {NonActiveMode::Cap, NonActiveMode::Com})
        for (const auto& [asOn, text] : cases) {
            try {
                codes(mode, asOn);
                ADD_FAILURE() << "not refused: \"" << asOn << "\"";
            } catch (const kit::Refusal& r) {
                EXPECT_EQ(r.text(), text) << asOn;
            }
        }
}

TEST_P(NonActiveClients, PreviousYearReceiptsComeThroughTheLinkSetting)
{
    capClients();
    db().ensureOwner("PREVY");
    db().exec("CREATE TABLE PREVY.PARTYTRN (PARTY_CD VARCHAR(20), VALUE_DATE DATE, BILLNO VARCHAR(30))");
    db().exec("INSERT INTO PREVY.PARTYTRN VALUES ('D2', :D, 'BRV9')", {{"D", QDate(2023, 4, 10)}});
    s().DBNAME = "LIVE24";
    s().settings().setValue(kPrevYearDbNameKey, "OTHER");
    EXPECT_EQ(codes(NonActiveMode::Cap, "31-03-2024"), (QStringList{"D1", "D2"}));  // another data source: not read

    s().settings().setValue(kPrevYearDbNameKey, "LIVE24");
    const std::pair<const char*, const char*> refused[] = {
        {"", "Set the previous year's link (setting PrevYear/Link)"},
        {"PREVY; DROP TABLE X", "The previous year's link (setting PrevYear/Link) is not a valid name: PREVY; DROP TABLE X"},
        {"NOSUCH", "The previous year's link NOSUCH (setting PrevYear/Link) reaches no ledger PARTYTRN"}};
    for (const auto& [link, text] : refused) {
        s().settings().setValue(kPrevYearLinkKey, link);
        try {
            codes(NonActiveMode::Cap, "31-03-2024");
            ADD_FAILURE() << link;
        } catch (const kit::Refusal& r) {
            EXPECT_EQ(r.text(), text);
        }
    }
    s().settings().setValue(kPrevYearLinkKey, "PREVY");
    EXPECT_EQ(codes(NonActiveMode::Cap, "31-03-2024"), QStringList{"D1"});
}

TEST_P(NonActiveClients, ComReadsTheCommodityBackOffice)
{
    for (const Client& c : {Client{.code = "K1"}, Client{.code = "K2"}, Client{.code = "K3"}, Client{.code = "K4"},
                            Client{.code = "K5", .intro = QDate(2023, 6, 1)}, Client{.code = "K6", .intro = QDate(2024, 6, 1)}})
        client("COMM", c);
    db().exec("INSERT INTO COMM.PARTYMST_FIXES (PARTY_CD, EXCHANGE, ENABLEFLAG) VALUES ('K1', 'MCX', NULL),"
              " ('K2', 'MCX', 'Closed'), ('K2', 'NCDEX', 'Enabled'), ('K3', 'MCX', 'Disabled'), ('K4', 'MCX', NULL),"
              " ('K5', 'MCX', NULL), ('K6', 'MCX', NULL)");
    // A bill after the date does not count, a receipt after it does.
    db().exec("INSERT INTO COMM.COBILL (CLIENTID, BDATE) VALUES ('K1', :A), ('K4', :B)",
              {{"A", QDate(2024, 5, 1)}, {"B", QDate(2023, 9, 1)}});
    db().exec("INSERT INTO COMM.PARTYTRN (PARTY_CD, WDATE, VALUE_DATE, BILLNO, CREDIT) VALUES ('K2', :A, :A, 'BRV1', 10)",
              {{"A", QDate(2024, 5, 1)}});
    Result rs = nonActiveClients(s(), {NonActiveMode::Com, "31-03-2024"});
    QStringList rows;
    while (rs.next()) rows << rs.row().text("CODE") + "|" + rs.row().text("MXTDATE");
    // K3 has no live exchange row; K5 opened within the year; K6 after the date counts as old.
    EXPECT_EQ(rows, (QStringList{"K1|", "K6|"}));
}

TEST_P(NonActiveClients, ScreenShowsAndExports)
{
    capClients();
    QWidget* screen = openFromMenu("Non_active", "NonActive_Client");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Non Active Client");
    auto* date = control<QLineEdit>(*screen, "Text1");
    // It opens as on today, the year before it the window searched.
    EXPECT_EQ(date->text(), "15-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text4")->text(), "15-06-2023");
    date->setText("310324");
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(date, &out);
    EXPECT_EQ(date->text(), "31-03-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text4")->text(), "31-03-2023");
    control<QPushButton>(*screen, "Command1")->click();
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    EXPECT_EQ(grid->cellText(0, 1), "CODE");
    EXPECT_EQ(grid->cellText(1, 1), "D1");
    EXPECT_EQ(grid->cellText(1, 7), "10-01-2023");
    control<QToolButton>(*screen, "Picture1")->click();
    const QString path = QDir(s().programFolder()).filePath("Inactive_Client.xlsx");
    EXPECT_EQ(ui().messageTexts().last(), "File Successfully Exported : " + path);
    const WorkbookReader book(path);
    EXPECT_EQ(book.sheet(0).text(1, 8), "ACTIVE_SEGMENT");
    EXPECT_EQ(book.sheet(0).text(2, 8), "NSE,FO,BCOM");
    EXPECT_EQ(book.sheet(0).lastRow(1), 3);  // the heading and the two dormant clients
    control<QRadioButton>(*screen, "Option2")->setChecked(true);
    control<QToolButton>(*screen, "Picture1")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Press Show for these choices before exporting the grid");

    // An emptied date is refused at Show: the grid keeps the dormant clients it showed.
    control<QRadioButton>(*screen, "Option1")->setChecked(true);
    const int shownRows = grid->rows();
    date->clear();
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Date is Missing!");
    EXPECT_EQ(ui().messages.back().title, "Validate");
    EXPECT_EQ(grid->cellText(1, 1), "D1");
    EXPECT_EQ(grid->rows(), shownRows);
}

TAMVEX_ON_ENGINES(NonActiveClients);
