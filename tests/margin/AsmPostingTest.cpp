// The ASM margin posting: four rows per file line with one control number, the margin
// date's rows replaced, the file and field checks that refuse a file before any change,
// "Delete Only", and the release date of the screen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <thread>

#include "core/SessionFixture.h"
#include "core/session/UserRights.h"
#include "margin/posting/AsmPosting.h"
#include "margin/posting/MarginPostingScreen.h"
#include "platform/io/TextFile.h"
#include "support/Controls.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::margin;
using tamvex::test::control;

namespace {

const QDate kAsmDay(2024, 6, 14);
const QString kLine1 = "1,2,3,4,5,C1,7,SCRIP ONE,9,10,11,12,13,1500.50";
const QString kLine2 = "1,2,3,4,5,C2,7,,9,10,11,12,13,200";

}  // namespace

class AsmPosting : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('C1', 'ONE'), ('C2', 'TWO'), ('ASMM01', 'ASM CONTROL')");
        db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM, PAYINDATE) VALUES ('NG24001', :D, :P)",
                  {{"D", kAsmDay}, {"P", QDate(2024, 6, 17)}});
    }
    // Each file of its own name: "NSE_ASMnn_" then the date at characters 11-18.
    QString file(const QStringList& lines, QString name = {})
    {
        if (name.isEmpty()) name = QStringLiteral("NSE_ASM%1_14062024.csv").arg(++files_, 2, 10, QLatin1Char('0'));
        const QString path = QDir(dir_.path()).filePath(name);
        TextFile f(path);
        f.writeLines(lines);
        f.commit();
        return path;
    }
    AsmPostingOptions run(const QString& path, const QString& exchange = "NSE") const
    {
        return {path, "14-06-2024", "17-06-2024", exchange, "ASMM01", false};
    }
    QStringList rows()
    {
        return test::tableRows(db(),
                               "SELECT PARTY_CD, DEBIT, CREDIT, NARR, WDATE, VALUE_DATE, ETAX_CLIENT, SETTNO, SEGMENT, BILLNO, SCRIPCD,"
                               " TRN_TYPE FROM SYSADM.PARTYTRN WHERE BILLNO LIKE 'ASM%' ORDER BY CONTROLNO NULLS FIRST, WDATE, DEBIT, PARTY_CD");
    }
    qint64 count() { return db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(); }
    QTemporaryDir dir_;
    int files_ = 0;
};

TEST_P(AsmPosting, EachLineBlocksAndReleasesAndARunReplacesTheDate)
{
    // An earlier BSE run of the date goes; an ASM row of another date stays.
    ASSERT_EQ(postAsmMargins(s(), run(file({"1,2,3,4,5,C1,7,OLD,9,10,11,12,13,9"}), "BSE")), PostingOutcome::Posted);
    db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, VALUE_DATE, BILLNO, DEBIT, CREDIT) VALUES ('C1', :D, :D, 'ASMMGN', 0, 0)", {{"D", QDate(2024, 6, 13)}});
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(postAsmMargins(s(), run(file({kLine1, kLine2}))), PostingOutcome::Posted);
        EXPECT_EQ(ui().messageTexts().last(), "File imported Successfully\n2 lines read, 8 rows stored.");
        EXPECT_EQ(rows(), (QStringList{
                              "C1|0|0|~|2024-06-13|2024-06-13|~|~|~|ASMMGN|~|~",
                              "ASMM01|0|1500.5|Being ASM Margin Blocked Dt: 14-06-2024(C1)-SCRIP ONE|2024-06-14|2024-06-14|C1|N|NSE|ASMMGN|ASM|M",
                              "C1|1500.5|0|Being ASM Margin Blocked Dt: 14-06-2024(C1)-SCRIP ONE|2024-06-14|2024-06-14|~|N|NSE|ASMMGN|ASM|M",
                              "C1|0|1500.5|Being ASM Margin Released Dt: 14-06-2024(C1)-SCRIP ONE|2024-06-17|2024-06-14|~|N|NSE|ASMMGN|ASM|M",
                              "ASMM01|1500.5|0|Being ASM Margin Released Dt: 14-06-2024(C1)-SCRIP ONE|2024-06-17|2024-06-14|C1|N|NSE|ASMMGN|ASM|M",
                              "ASMM01|0|200|Being ASM Margin Blocked Dt: 14-06-2024(C2)-|2024-06-14|2024-06-14|C2|N|NSE|ASMMGN|ASM|M",
                              "C2|200|0|Being ASM Margin Blocked Dt: 14-06-2024(C2)-|2024-06-14|2024-06-14|~|N|NSE|ASMMGN|ASM|M",
                              "C2|0|200|Being ASM Margin Released Dt: 14-06-2024(C2)-|2024-06-17|2024-06-14|~|N|NSE|ASMMGN|ASM|M",
                              "ASMM01|200|0|Being ASM Margin Released Dt: 14-06-2024(C2)-|2024-06-17|2024-06-14|C2|N|NSE|ASMMGN|ASM|M"}))
            << pass;
        EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN WHERE VALUE_DATE = :D", {{"D", kAsmDay}}).toLongLong(), 2);
    }
    // Two workstations posting the file at once leave one set of rows.
    {
        const QStringList once = rows();
        auto other = workstation();
        const AsmPostingOptions o = run(file({kLine1, kLine2}));
        std::thread b([&] { postAsmMargins(other->session, o); });
        postAsmMargins(s(), o);
        b.join();
        EXPECT_EQ(rows().size(), once.size());
    }
    // A file without a line is refused and leaves the date's rows; "Delete Only" needs no file.
    const qint64 posted = count();
    ui().clearShown();
    EXPECT_EQ(postAsmMargins(s(), run(file({}))), PostingOutcome::Refused);
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("NSE_ASM%1_14062024.csv has no data lines: nothing was imported").arg(files_, 2, 10, QLatin1Char('0'))});
    EXPECT_EQ(count(), posted);
    postAsmMargins(s(), run(file({kLine1})));
    AsmPostingOptions del = run("");
    del.deleteOnly = true;
    EXPECT_EQ(postAsmMargins(s(), del), PostingOutcome::Deleted);
    EXPECT_EQ(ui().messageTexts().last(), "ASM Margin Posting Cancelled Successfully!");
    EXPECT_EQ(count(), 1);
}

TEST_P(AsmPosting, ARefusedFileChangesNothing)
{
    postAsmMargins(s(), run(file({kLine1})));
    const QStringList before = rows();
    struct Case {
        AsmPostingOptions o;
        QString said;  // empty: the run stops with an error naming the line
    };
    AsmPostingOptions noControl = run(file({kLine1}));
    noControl.controlAccount = "ZZ";
    AsmPostingOptions otherDate = run(file({kLine1}));
    otherDate.dateText = "15-06-2024";
    const Case cases[] = {
        {run(""), "File Name is  Missing or Invalid!"},
        {run(file({kLine1}, "nse_asm_m_14062024.csv")), "File Name is  Missing or Invalid!"},
        {otherDate, "File Does not Belong to Given Date!"},
        {run(file({kLine1}, "NSE_ASM_M_XX062024.csv")), "File Does not Belong to Given Date!"},
        {run(file({kLine1}), ""), "Exchange is Missing!"},
        {noControl, "Invalid Code!"},
        {run(file({kLine2, "1,2,3,4,5,NOSUCH,7,X,9,10,11,12,13,5"})),
         "Invalid Code! Line 2: the client NOSUCH is not in the client master; nothing was posted."},
        {run(file({kLine2, "1,2,3,4,5,C1,7,X,9,10,11,12,13"})), ""},
        {run(file({kLine2, "1,2,3,4,5,C1,7,X,9,10,11,12,13,1O0"})), ""},
        {run(file({kLine2, "1,2,3,4,5,,7,X,9,10,11,12,13,100"})), ""},
    };
    for (const Case& c : cases) {
        ui().clearShown();
        if (c.said.isEmpty()) {
            EXPECT_ANY_THROW(postAsmMargins(s(), c.o)) << c.o.path.toStdString();
        } else {
            EXPECT_EQ(postAsmMargins(s(), c.o), PostingOutcome::Refused) << c.said.toStdString();
            EXPECT_EQ(ui().messageTexts(), QStringList{c.said});
        }
        EXPECT_EQ(rows(), before) << c.said.toStdString();
    }
}

TEST_P(AsmPosting, TheFrameTakesTheReleaseDateAndPosts)
{
    s().gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
    std::unique_ptr<QWidget> screen(openMg02Post(s(), nullptr));
    ASSERT_TRUE(screen);
    EXPECT_EQ(control<QLineEdit>(*screen, "Text8")->text(), "ASMM01");
    EXPECT_EQ(control<QComboBox>(*screen, "Combo2")->currentText(), "");
    auto* date = control<QLineEdit>(*screen, "Text11");
    date->setText("14062024");
    QMetaObject::invokeMethod(screen.get(), "Text11_LostFocus");
    EXPECT_EQ(date->text(), "14-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text12")->text(), "17-06-2024");
    date->setText("13-06-2024");  // no NG settlement starts: released the same day
    QMetaObject::invokeMethod(screen.get(), "Text11_LostFocus");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text12")->text(), "13-06-2024");
    date->setText("14-06-2024");
    QMetaObject::invokeMethod(screen.get(), "Text11_LostFocus");
    ui().paths.push_back(file({kLine1, kLine2}));
    control<QPushButton>(*screen, "Command5")->click();
    control<QComboBox>(*screen, "Combo2")->setCurrentIndex(0);
    control<QPushButton>(*screen, "Command4")->click();
    EXPECT_EQ(ui().messageTexts().last(), "File imported Successfully\n2 lines read, 8 rows stored.");
    EXPECT_EQ(count(), 8);
    EXPECT_EQ(control<QLineEdit>(*screen, "Text9")->text(), "C2");
}

TAMVEX_ON_ENGINES(AsmPosting);
