// The statement screen's services: the options it loads, the margin dates, the date lock,
// the PRO balances and the trial lines saved per date.
#include "ReportFixture.h"
#include "core/screen/Refusal.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/UserRights.h"
#include "platform/db/Ddl.h"
#include "supervision/TableCreate.h"
#include "supervision/report/statement/TrialLines.h"
#include "supervision/trial/TrialBalance.h"

#include <QRegularExpression>
#include <QThread>
#include <functional>
#include <thread>


namespace tamvex::test::supvtest {
namespace {

using tamvex::supv::TrialRow;

class TrialLines : public ReportTest {
protected:
    std::vector<TrialRow> saved(const QDate& day = kDay) { return tamvex::supv::savedTrialLines(s(), day); }
};

TEST_P(TrialLines, SavedLinesComeBackInGridOrderAndReplaceTheDate)
{
    const std::vector<TrialRow> grid = {
        {"CLIENT", "HDFC", "HDFC BANK CLIENT A/C", -1250.5, 1},
        {"Net Debtors/Creditors Summary", "#", "Creditors", 800, 2},
        {"", "", "", 0, 0},  // the empty row after the lines
        {"COL-CC", "#", "#", 300, 12},
    };
    EXPECT_EQ(tamvex::supv::saveTrialLines(s(), kDay, grid), 3);
    const auto rows = db().rows("SELECT RWNM, DETAIL FROM SYSADM.TRIAL_LIST WHERE WDATE = :D ORDER BY RWNM", {{"D", kDay}});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].i64(0), 5);
    EXPECT_EQ(rows[1].i64(0), 6);
    EXPECT_EQ(rows[2].i64(0), 8);
    EXPECT_EQ(saved(), (std::vector<TrialRow>{grid[0], grid[1], grid[3]}));

    // A second save of the date leaves the second set; other dates are untouched.
    tamvex::supv::saveTrialLines(s(), kDay.addDays(1), {grid[0]});
    tamvex::supv::saveTrialLines(s(), kDay, {grid[3]});
    EXPECT_EQ(saved(), std::vector<TrialRow>{grid[3]});
    EXPECT_EQ(saved(kDay.addDays(1)).size(), 1u);

    // A line stored without a code comes back as "#"; an empty save empties the date.
    line("BG", QString(), "#", 10);
    EXPECT_EQ(saved().back().code, "#");
    EXPECT_EQ(tamvex::supv::saveTrialLines(s(), kDay, {}), 2);
    EXPECT_TRUE(saved().empty());
}

TEST_P(TrialLines, ValuesThatDoNotFitAreRefusedBeforeAnythingChanges)
{
    const TrialRow kept{"CLIENT", "HDFC", "HDFC", -10, 1};
    tamvex::supv::saveTrialLines(s(), kDay, {kept});
    // An old layout with a 50-character NAME is widened by the table set-up.
    db().exec("DROP TABLE SYSADM.TRIAL_LIST");
    ddl::createTable(db(), "SYSADM", "TRIAL_LIST",
                     "RWNM NUMBER(14), WDATE DATE, CODE VARCHAR2(20), DETAIL VARCHAR2(100), AMT NUMBER(14,2), ORD NUMBER(14),"
                     " NAME VARCHAR2(50)");
    TABLECREATE(s());
    const QString hundred(100, 'N');
    tamvex::supv::saveTrialLines(s(), kDay, {kept, {"CLIENT", "ICICI", hundred, -5, 1}});
    EXPECT_EQ(saved().back().name, hundred);

    const TrialRow tooLong[] = {{"CLIENT", "ICICI", hundred + "N", -5, 1},
                                {"CLIENT", QString(21, 'C'), "ICICI", -5, 1},
                                {QString(101, 'G'), "ICICI", "ICICI", -5, 1},
                                {"CLIENT", "ICICI", "ICICI", 1e12, 1}};
    for (const TrialRow& bad : tooLong) {
        EXPECT_THROW(tamvex::supv::saveTrialLines(s(), kDay, {kept, bad}), tamvex::kit::Refusal);
        EXPECT_EQ(saved().size(), 2u);
    }
}

TEST_P(TrialLines, OptionsLoadedAtOpenWithTheirDefaults)
{
    db().exec("UPDATE SYSADM.PARA SET PRO_CLIENT = 'PRO1,PRO2', SECCODE_CC = NULL, SECURITY_VARELM = NULL,"
              " CLIENT_POSTINGDATE = NULL, MARGIN_TYPE = 'BOTH', PRO_CALC = 'Y', BUSI_POSTINGDATE = NULL, INCL_COM = NULL");
    s().gProCalc = "?";
    tamvex::supv::SupervisionSettings o = tamvex::supv::loadSupervisionSettings(s());
    EXPECT_TRUE(o.loaded);
    EXPECT_EQ(o.proClient, "PRO1,PRO2");
    EXPECT_EQ(o.secCodeCc, "");
    EXPECT_EQ(o.securityVarElm, "Y");
    EXPECT_EQ(o.marginType, "BOTH");
    EXPECT_EQ(o.marginFileType, "MG13");
    EXPECT_EQ(o.clientBalanceTable(), "DRCRCODE");
    EXPECT_EQ(s().gProCalc, "Y");
    EXPECT_EQ(s().gBusiPostingDate, "Y");
    EXPECT_EQ(s().gInclCom, "N");

    db().exec("UPDATE SYSADM.PARA SET CLIENT_POSTINGDATE = 'N'");
    EXPECT_EQ(tamvex::supv::loadSupervisionSettings(s()).clientBalanceTable(), "DRCRCODE_REAL");

    // Without a PARA row nothing is read and the globals stay.
    db().exec("DELETE FROM SYSADM.PARA");
    o = tamvex::supv::loadSupervisionSettings(s());
    EXPECT_FALSE(o.loaded);
    EXPECT_EQ(o.clientBalanceTable(), "DRCRCODE_REAL");
    EXPECT_EQ(s().gProCalc, "Y");
}

TEST_P(TrialLines, MarginDatesFollowTheAsOnDate)
{
    for (const QDate& d : {QDate(2024, 6, 20), QDate(2024, 6, 27), QDate(2024, 7, 1)})
        insert("SYSADM.FOMARGIN", {{"WDATE", d}, {"CLIENTCD", "C1"}});
    insert("CURR.CUMARGIN", {{"WDATE", QDate(2024, 6, 21)}, {"CLIENTCD", "C1"}});
    insert("COMM.FOMARGIN", {{"WDATE", QDate(2024, 6, 26)}, {"CLIENTCD", "C1"}});

    // No links: the currency and commodity dates are the margin date.
    auto d = tamvex::supv::marginDatesFor(s(), kDay);
    EXPECT_EQ(d.margin, QDate(2024, 6, 27));
    EXPECT_EQ(d.curr, QDate(2024, 6, 27));
    EXPECT_EQ(d.com, QDate(2024, 6, 27));
    EXPECT_FALSE(d.beforeJune2020);
    // No margin row on or before the day: the margin date stays empty, the others take the day.
    d = tamvex::supv::marginDatesFor(s(), QDate(2024, 6, 1));
    EXPECT_FALSE(d.margin.isValid());
    EXPECT_EQ(d.curr, QDate(2024, 6, 1));
    EXPECT_EQ(d.com, QDate(2024, 6, 1));

    s().gCurrLink = "CURR";
    s().gCurrDbUser = "CURR";
    s().gComLink = "COMM";
    s().gComDbUser = "COMM";
    s().gInclCom = "N";
    d = tamvex::supv::marginDatesFor(s(), kDay);
    EXPECT_EQ(d.curr, QDate(2024, 6, 21));
    EXPECT_EQ(d.com, QDate(2024, 6, 27));  // INCL_COM "N": the margin date
    s().gInclCom = "Y";
    EXPECT_EQ(tamvex::supv::marginDatesFor(s(), kDay).com, QDate(2024, 6, 26));
    EXPECT_EQ(tamvex::supv::marginDatesFor(s(), QDate(2024, 6, 21)).com, QDate(2024, 6, 21));

    EXPECT_TRUE(tamvex::supv::marginDatesFor(s(), QDate(2020, 5, 31)).beforeJune2020);
    EXPECT_FALSE(tamvex::supv::marginDatesFor(s(), QDate(2020, 6, 1)).beforeJune2020);
}

TEST_P(TrialLines, KavroLocksTheDateOfItsUser)
{
    db().exec("UPDATE SYSADM.PARA SET LOCKDATENEW = :D", {{"D", kDay}});
    insert("SYSADM.USERFILE", {{"USERID", "ADMIN"}, {"UNLOCKDAYS", 2}});
    EXPECT_FALSE(tamvex::supv::kavroDateLocked(s(), kDay));  // not the firm Kavro
    s().gCompanyName = "KAVRA INVESTMENTS";
    EXPECT_TRUE(tamvex::supv::kavroDateLocked(s(), kDay.addDays(-2)));
    EXPECT_FALSE(tamvex::supv::kavroDateLocked(s(), kDay.addDays(-1)));
}

TEST_P(TrialLines, ProBalancesAreRebuiltOnlyWhenAskedFor)
{
    account("PRO1", {{"INTRODATE", QDate(2020, 1, 1)}});
    insert("SYSADM.PARTYTRN", {{"PARTY_CD", "PRO1"}, {"WDATE", kDay}, {"CREDIT", 700.0}});
    tamvex::supv::CalcRequest r;
    r.asOnDate = kDay;
    r.proClient = "PRO1";
    s().gProCalc = "N";
    tamvex::supv::calcData(s(), r);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.DRCRCODE_PRO"), 0);
    s().gProCalc = "Y";
    tamvex::supv::calcData(s(), r);
    for (const char* t : {"DRCRCODE_PRO", "DRCRCODE_MARGIN_PRO", "DRCRCODE_REAL_PRO"})
        EXPECT_EQ(db().scalar(QString("SELECT BAL FROM SYSADM.%1 WHERE CODE = 'PRO1' AND WDATE = :D").arg(t), {{"D", kDay}}).toDouble(),
                  700)
            << t;
}

// Calc Data hands the screen's boxes to the trial balance and lists its lines in order.
TEST_P(TrialLines, CalcListsTheTrialBalanceOfTheBoxes)
{
    account("HDFC", {{"GROUPLEVEL1", "Bank Accounts"}, {"GROUPLEVEL3", "CLIENT"}});
    account("C1", {{"INTRODATE", QDate(2020, 1, 1)}});
    account("PRO1", {{"INTRODATE", QDate(2020, 1, 1)}});
    insert("SYSADM.PARTYTRN", {{"PARTY_CD", "HDFC"}, {"WDATE", kDay}, {"DEBIT", 5000.0}});
    insert("SYSADM.PARTYTRN", {{"PARTY_CD", "C1"}, {"WDATE", kDay}, {"DEBIT", 300.0}});
    insert("SYSADM.PARTYTRN", {{"PARTY_CD", "PRO1"}, {"WDATE", kDay}, {"CREDIT", 700.0}});
    insert("SYSADM.SUPERVISION", {{"WDATE", kDay}, {"DETAIL", "X"}, {"AMOUNT", 250.0}, {"ORD", 1}});
    tamvex::supv::CalcRequest r;
    r.asOnDate = kDay;
    r.proClient = "PRO1";
    r.settings = tamvex::supv::loadSupervisionSettings(s());
    const auto text = [&](const tamvex::supv::CalcRequest& q) {
        QStringList out;
        for (const TrialRow& l : tamvex::supv::calcData(s(), q))
            out << QString("%1|%2|%3|%4|%5").arg(l.ord).arg(l.gr, l.code, l.name).arg(l.amt, 0, 'f', 2);
        return out;
    };
    const QStringList lines = text(r);
    EXPECT_EQ(lines.mid(0, 6), (QStringList{"1|CLIENT|HDFC|NAME OF HDFC|-5000.00",
                                            "2|Net Debtors/Creditors Summary|#|Debtors|-300.00",
                                            "4|Client Margin|#|Debtors Code|0.00",
                                            "4|Client Margin|#|Creditors Code|0.00",
                                            "5|PRO Net Debtors/Creditors Summary|#|Creditors|700.00",
                                            "12|COL-CC|#|#|250.00"}));
    EXPECT_EQ(lines.size(), 12);

    // The securities deposited with the clearing corporation add their line once the option names codes.
    r.settings.secCodeCc = "SECCC";
    EXPECT_TRUE(text(r).filter(QRegularExpression("^11\\|SEC-CC\\|")).size() == 1) << text(r).join("\n").toStdString();
}

// Which trial query the boxes choose.
TEST_P(TrialLines, BoxesChooseTheTrialQuery)
{
    using Q = tamvex::TrialQuery;
    struct Case {
        const char* what;
        void (*set)(tamvex::supv::CalcRequest&);
        const char* mode;
        Q expect;
    };
    const Case cases[] = {
        {"no box", [](tamvex::supv::CalcRequest&) {}, "CAP", Q::Group3TrialQuery},
        {"New Format 01-06-2020", [](tamvex::supv::CalcRequest& r) { r.newFormat20200601 = true; }, "CAP", Q::Group3TrialQuery_02},
        {"New Format 10-01-2022", [](tamvex::supv::CalcRequest& r) { r.newFormat20220110 = true; }, "CAP", Q::Group3TrialQuery_02},
        {"Stock Rplg Exch Wise",
         [](tamvex::supv::CalcRequest& r) {
             r.stockRplgExchWise = true;
             r.newFormat20200601 = true;
         },
         "CAP", Q::Group3TrialQuery_03},
        {"commodity mode", [](tamvex::supv::CalcRequest& r) { r.stockRplgExchWise = true; }, "COM", Q::Group3_Com},
    };
    for (const Case& c : cases) {
        tamvex::supv::CalcRequest r;
        r.asOnDate = kDay;
        c.set(r);
        s().gDbMode = c.mode;
        EXPECT_EQ(tamvex::chooseTrialQuery(s(), r.trialOptions()), c.expect) << c.what;
    }
}

TEST_P(TrialLines, MarginCopiesAreMadeOnceInCapitalMarketModeOnly)
{
    EXPECT_TRUE(TableExists(s(), "SLB_MG02"));
    EXPECT_TRUE(TableExists(s(), "FOMARGIN_MG17"));
    insert("SYSADM.SLB_MG02", {{"MARGIN_DATE", kDay}, {"RECORD_TYPE", "20"}, {"CLIENTCD", "C1"}});
    tamvex::supv::prepareSupervisionTables(s());
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.SLB_MG02"), 1);

    db().exec("DROP TABLE SYSADM.SLB_MG02");
    db().exec("DROP TABLE SYSADM.FOMARGIN_MG17");
    s().gDbMode = "COM";
    tamvex::supv::prepareSupervisionTables(s());
    EXPECT_FALSE(TableExists(s(), "SLB_MG02"));
    EXPECT_FALSE(TableExists(s(), "FOMARGIN_MG17"));
}

// Two workstations saving one date: the later save's lines, never both; a save that waits past
// the lock timeout changes nothing and the screen shows why.
TEST_P(TrialLines, SavesOfOneDateFromTwoWorkstations)
{
    const auto lines = [](const char* code, int n) {
        std::vector<TrialRow> out;
        for (int i = 0; i < n; ++i) out.push_back({"CLIENT", QString::fromLatin1(code), "NAME", double(i), 1});
        return out;
    };
    const auto codes = [&] {
        QStringList out;
        for (const Row& r : db().rows("SELECT CODE, COUNT(*) FROM SYSADM.TRIAL_LIST WHERE WDATE = :D GROUP BY CODE", {{"D", kDay}}))
            out << QString("%1:%2").arg(r.text(0)).arg(r.i64(1));
        return out;
    };
    // The first workstation's save, its transaction held open for `holdMs` afterwards.
    const auto heldSave = [&](const char* code, int holdMs) {
        return std::thread([&, code, holdMs] {
            Transaction held(s().db());
            tamvex::supv::saveTrialLines(s(), kDay, lines(code, 30));
            QThread::msleep(quint64(holdMs));
            held.commit();
        });
    };

    auto other = workstation();
    std::thread first = heldSave("A", 2000);
    QThread::msleep(300);
    qint64 changed = 0;
    std::thread second([&] { changed = tamvex::supv::saveTrialLines(other->session, kDay, lines("B", 30)); });
    first.join();
    second.join();
    EXPECT_EQ(codes(), QStringList{"B:30"});
    EXPECT_EQ(changed, 60);  // A's 30 lines deleted, B's 30 written
    ASSERT_FALSE(other->ui.waits.isEmpty());
    EXPECT_EQ(other->ui.waits.first(), waitSaid("Save", "28-06-2024"));

    auto late = workstation("1");
    first = heldSave("C", 2500);
    QThread::msleep(300);
    std::thread refused([&] {
        tamvex::kit::guarded(late->session, [&] { tamvex::supv::saveTrialLines(late->session, kDay, lines("D", 30)); });
    });
    refused.join();
    first.join();
    EXPECT_EQ(late->ui.messageTexts(), QStringList{timeoutSaid("Save", "28-06-2024")});
    EXPECT_EQ(codes(), QStringList{"C:30"});
}
// "Calc & Save Data" of one day: the day's balances, lines and statement, a re-run replacing
// them; the right and the Kavro lock refuse before anything is written; the build that the
// upload files offer runs it with the screen's opening boxes.
TEST_P(TrialLines, CalcAndSaveOfADay)
{
    account("HDFC", {{"GROUPLEVEL1", "Bank Accounts"}, {"GROUPLEVEL3", "CLIENT"}});
    account("C1", {{"INTRODATE", QDate(2020, 1, 1)}});
    insert("SYSADM.PARTYTRN", {{"PARTY_CD", "HDFC"}, {"WDATE", kDay}, {"DEBIT", 1500.0}});
    insert("SYSADM.PARTYTRN", {{"PARTY_CD", "C1"}, {"WDATE", kDay}, {"CREDIT", 1000.0}});
    insert("SYSADM.FOMARGIN", {{"WDATE", kDay.addDays(-3)}, {"CLIENTCD", "C1"}});
    const auto settings = tamvex::supv::loadSupervisionSettings(s());
    const auto counts = [&] {
        return QString("%1 lines, %2 statements, %3 balances")
            .arg(count("SELECT COUNT(*) FROM SYSADM.TRIAL_LIST WHERE WDATE = :D", {{"D", kDay}}))
            .arg(count("SELECT COUNT(*) FROM SYSADM.ENH_SUPERVISION WHERE WDATE = :D", {{"D", kDay}}))
            .arg(count("SELECT COUNT(*) FROM SYSADM.DRCRCODE_MARGIN WHERE WDATE = :D", {{"D", kDay}}));
    };
    const auto refusal = [&](const std::function<void()>& run) {
        try {
            run();
        } catch (const kit::Refusal& r) {
            return r.text();
        }
        return QString();
    };

    // Refused first: nothing is written.
    s().gUserRights = std::make_shared<UserRights>(QHash<QString, QString>{{"suprvrep", "01000"}});
    EXPECT_EQ(refusal([&] { tamvex::supv::calcAndSaveDay(s(), settings, kDay); }),
              "You have no rights to add on the \"Vevevedd SuperVision Report\": 28-06-2024 was not calculated.");
    EXPECT_FALSE(tamvex::supv::calcAndSaveBuild(s()));
    s().gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
    s().gCompanyName = "KAVRA INVESTMENTS";
    db().exec("UPDATE SYSADM.PARA SET LOCKDATENEW = :D", {{"D", kDay}});
    EXPECT_EQ(refusal([&] { tamvex::supv::calcAndSaveDay(s(), settings, kDay); }),
              "Data is Locked for this date! Contact ADMIN to Release Lock ");
    EXPECT_EQ(counts(), "0 lines, 0 statements, 0 balances");
    s().gCompanyName = "MERIDIAN STOCK BROKING";

    // The day's margin date is its latest margin file, as leaving the As On Date box sets it.
    tamvex::supv::CalcRequest boxes = tamvex::supv::openingRequest(s(), settings);
    boxes.asOnDate = kDay;
    boxes.marginDate = kDay.addDays(-3);
    const std::vector<TrialRow> expected = tamvex::supv::calcData(s(), boxes);
    const tamvex::supv::SavedDay day = tamvex::supv::calcAndSaveDay(s(), settings, kDay);
    EXPECT_EQ(day.lines, expected);
    EXPECT_EQ(saved().size(), expected.size());
    EXPECT_EQ(saved().front().code, "HDFC");
    EXPECT_EQ(day.statement.a(), 1500);
    const QString once = counts();
    EXPECT_NE(once, "0 lines, 0 statements, 0 balances");
    tamvex::supv::calcAndSaveDay(s(), settings, kDay);
    EXPECT_EQ(counts(), once);

    // The offered build: the same run for the day it is given.
    db().exec("DELETE FROM SYSADM.TRIAL_LIST");
    db().exec("DELETE FROM SYSADM.ENH_SUPERVISION");
    const tamvex::BuildDay build = tamvex::supv::calcAndSaveBuild(s());
    ASSERT_TRUE(build);
    build(kDay);
    EXPECT_EQ(counts(), once);
    EXPECT_EQ(saved(), tamvex::supv::savedTrialLines(s(), kDay));
    EXPECT_EQ(saved().size(), expected.size());
}

TAMVEX_ON_ENGINES(TrialLines);

}  // namespace
}  // namespace tamvex::test::supvtest
