// The LiquidBees factor import, the day-by-day accrual of units in both modes, the posting
// of the accrued units, and the screen opened from its menu entry.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include "core/LoginTestHelpers.h"
#include "core/screen/ScreenSupport.h"
#include "platform/ui/ReportGrid.h"
#include "postings/PostingsScreens.h"
#include "postings/liquidbees/LiquidBees.h"
#include "postings/liquidbees/LiquidBeesScreen.h"
#include "support/HostileFiles.h"
#include "support/InsertRow.h"
#include "support/TopWindows.h"

namespace tamvex::test::liquidbeestest {
namespace {

using namespace liquidbees;

const QDate kHeld(2024, 5, 31), kNav1(2024, 6, 3), kNav2(2024, 6, 4), kBefore(2024, 5, 30), kPost(2024, 6, 5);

class LiquidBeesTest : public LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        insertRow(db(), "SYSADM.SHAREMST", {{"SH_CODE", "LIQ"}, {"ISINCODE", "INF732E01037"}});
        insertRow(db(), "SYSADM.PARTYMST", {{"PAR_CODE", "BEN1"}, {"DPCODE", "IN300126"}, {"DPACCOUNTNO", "11112222"}});
        insertRow(db(), "SYSADM.PARTYMST", {{"PAR_CODE", "POOL1"}, {"DPCODE", "IN300126"}, {"DPACCOUNTNO", "33334444"}});
        nav(kBefore, 1);  // before the first date: not accrued
        nav(kNav1, 0.0002);
        nav(kNav2, 0.0002);
    }
    void nav(const QDate& d, double factor)
    {
        insertRow(db(), "SYSADM.LIQUID_BEES_NAV", {{"WDATE", d}, {"PER_UNIT", 1000}, {"IND_FACTOR", 0.5}, {"NON_IND_FACTOR", factor}});
    }
    void lgr(const QString& account, const QString& client, double debit, double credit, const QDate& d,
             const std::map<QString, QVariant>& more = {})
    {
        std::map<QString, QVariant> v{{"CLIENTCD", account}, {"CLIENTTO", client}, {"SCRIPCD", "LIQ"}, {"TRXTYPE", "B"},
                                      {"DEBIT", debit},      {"CREDIT", credit},   {"DDATE", d}};
        for (const auto& [k, x] : more) v[k] = x;
        insertRow(db(), "SYSADM.DEMATLGR", v);
    }
    static QStringList totals(const std::vector<ClientUnits>& units)
    {
        QStringList out;
        for (const ClientUnits& c : units) out << QStringLiteral("%1|%2|%3").arg(c.clientCd, QString::number(c.qty, 'f', 4), QString::number(c.unit, 'f', 3));
        return out;
    }
    std::vector<ClientUnits> accrue(Mode mode, const QString& account, const QDate& from = kNav1)
    {
        return accrueUnits(s(), {from, "LIQ", account, mode});
    }
    // CLIENTCD|CLIENTTO|SCROLLNO|SETTNO|DEBIT|CREDIT|TRXTYPE|CLIENTDP|ACNO|ISINCODE|MKTTO|DDATE per ledger row of the posting date.
    QStringList posted()
    {
        QStringList out;
        for (const Row& r : db().rows("SELECT CLIENTCD, CLIENTTO, SCROLLNO, SETTNO, DEBIT, CREDIT, TRXTYPE, CLIENTDP, ACNO, ISINCODE,"
                                      " MKTTO, DDATE, SCROLLDATE FROM SYSADM.DEMATLGR WHERE DDATE = :D ORDER BY CLIENTCD, CLIENTTO",
                                      {{"D", kPost}}))
            out << QStringList{r.text(0), r.text(1), r.text(2), r.text(3), QString::number(r.num(4), 'f', 3),
                               QString::number(r.num(5), 'f', 3), r.text(6), r.text(7), r.text(8), r.text(9), r.text(10),
                               r.date(11).toString("ddMM") + r.date(12).toString("ddMM")}
                       .join('|');
        return out;
    }
    qint64 pairs()
    {
        return db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.DEMATLGR WHERE DDATE = :D", {{"D", kPost}}).toLongLong();
    }
    QString writeFile(const QByteArray& text)
    {
        const QString path = tmp_.filePath("factors.csv");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
        return path;
    }
    QStringList navRows()
    {
        QStringList out;
        for (const Row& r : db().rows("SELECT WDATE, PER_UNIT, IND_FACTOR, NON_IND_FACTOR FROM SYSADM.LIQUID_BEES_NAV ORDER BY WDATE"))
            out << QStringList{r.date(0).toString("dd/MM/yyyy"), r.text(1), r.text(2), r.text(3)}.join(',');
        return out;
    }
    QTemporaryDir tmp_;
};

TEST_P(LiquidBeesTest, ImportReplacesEveryDateAndRefusesABadLineByNumber)
{
    const QString path = writeFile("03/06/2024,1000.25,0.000151,0.0001583012\r\n\r\n04/06/2024,1000.5,0.2,0.3,extra\r\n");
    EXPECT_EQ(importFactorFile(s(), path), 2);
    const QStringList good{"03/06/2024,1000.25,0.000151,0.0001583012", "04/06/2024,1000.5,0.2,0.3"};
    EXPECT_EQ(navRows(), good);  // the earlier dates are gone, ten decimals kept

    const std::pair<const char*, const char*> bad[] = {
        {"03/06/2024,1,2,3\n2024-06-04,1,2,3\n", "factors.csv, line 2, Date: \"2024-06-04\" is not a date (dd/mm/yyyy)"},
        {"03/06/2024,1,2,3\n04/06/2024,1,2\n", "Line 2 of factors.csv: 4 fields expected, 3 found"},
        {"03/06/2024,1,x2,3\n", "factors.csv, line 1, Individual Factor: \"x2\" is not a number"},
        {"31/02/2024,1,2,3\n", "factors.csv, line 1, Date: \"31/02/2024\" is not a date (dd/mm/yyyy)"},
        {"03/06/2024,1,234.5,2,3\n", "factors.csv, line 1, Per Unit: \"1,234.5\" is a number written with a thousands comma"},
        {"03/06/2024,,2,3\n", "factors.csv, line 1, Per Unit: is blank"},
        {"03/06/2024,12345678901234567890,2,3\n", "factors.csv, line 1, Per Unit: \"12345678901234567890\" does not fit its column (at most 11 digits before the point)"},
    };
    for (const auto& [text, said] : bad) {
        EXPECT_THROW(
            {
                try {
                    importFactorFile(s(), writeFile(text));
                } catch (const kit::Refusal& e) {
                    EXPECT_EQ(e.text(), QString(said) + ". Nothing was imported.");
                    throw;
                }
            },
            kit::Refusal);
        EXPECT_EQ(navRows(), good) << text;
    }
    EXPECT_THROW(importFactorFile(s(), tmp_.filePath("none.csv")), kit::Refusal);
}

TEST_P(LiquidBeesTest, FactorFileHostileVariants)
{
    HostileReader r;
    r.name = "LiquidBees factor file";
    r.file = {.fileName = "factors.csv",
              .lines = {"03/06/2024,1000.25,0.5,0.0002", "04/06/2024,1000.5,0.5,0.0003"},
              .numberLine = "04/06/2024,1,234.5,0.5,0.0003",
              .probes = {{1, "Date", ProbeKind::Date}, {2, "Per Unit"}, {3, "Individual Factor"}, {4, "Non-individual Factor"}},
              .namesField = true};
    r.reset = [&] { db().exec("DELETE FROM SYSADM.LIQUID_BEES_NAV"); };
    r.rows = [&] { return navRows(); };
    r.run = [&](const QString& path) {
        ui().clearShown();
        try {
            return ReaderRun{importFactorFile(s(), path) > 0, {}};
        } catch (const kit::Refusal& e) {
            return ReaderRun{false, e.text()};
        }
    };
    checkHostileFiles(r, tmp_.path());
}

TEST_P(LiquidBeesTest, BeneAccrualCompoundsOnAccruedUnitsAndCutsTotalsToThreeDecimals)
{
    lgr("BEN1", "A", 1000, 0, kHeld);
    lgr("BEN1", "B", 5000, 0, kHeld);
    lgr("BEN1", "B", 0, 5000, kNav2);      // sold: B accrues on its accrued units alone
    lgr("BEN1", "D", 1249.5, 0, kHeld);    // 0.49984998 units: cut to 0.499
    lgr("BEN1", "E", 2, 0, kHeld);         // 0.0008 units: below 0.001, no row
    lgr("BEN1", "F", 100, 0, kNav2.addDays(1));  // after the last NAV date
    lgr("BEN1", "G", 0, 10, kHeld);        // a negative balance counts nothing
    lgr("OTHER", "A", 9000, 0, kHeld);     // another account
    lgr("BEN1", "A", 500, 0, kHeld, {{"SCRIPCD", "OTHER"}});
    insertRow(db(), "SYSADM.LIQUID_BEES_NAV_CLIENT", {{"WDATE", kBefore}, {"CLIENTCD", "Z"}, {"SCRIPCD", "X"}, {"DIVIDENT", 5}});

    const std::vector<ClientUnits> t = accrue(Mode::Bene, "BEN1");
    EXPECT_EQ(totals(t), (QStringList{"A|2000.2000|0.400", "B|5001.0000|1.000", "D|2499.2499|0.499"}));
    // One row per date and client with a balance; the earlier Show's rows are gone.
    QStringList daily;
    for (const Row& r : db().rows("SELECT WDATE, CLIENTCD, SCRIPCD, QTY, FACTOR, DIVIDENT FROM SYSADM.LIQUID_BEES_NAV_CLIENT"
                                  " ORDER BY WDATE, CLIENTCD"))
        daily << QStringList{r.date(0).toString("ddMM"), r.text(1), r.text(2), QString::number(r.num(3), 'f', 10),
                             QString::number(r.num(4), 'f', 4), QString::number(r.num(5), 'f', 10)}
                     .join('|');
    EXPECT_EQ(daily, (QStringList{"0306|A|LIQ|1000.0000000000|0.0002|0.2000000000", "0306|B|LIQ|5000.0000000000|0.0002|1.0000000000",
                                  "0306|D|LIQ|1249.5000000000|0.0002|0.2499000000", "0306|E|LIQ|2.0000000000|0.0002|0.0004000000",
                                  "0406|A|LIQ|1000.2000000000|0.0002|0.2000400000", "0406|B|LIQ|1.0000000000|0.0002|0.0002000000",
                                  "0406|D|LIQ|1249.7499000000|0.0002|0.2499499800", "0406|E|LIQ|2.0004000000|0.0002|0.0004000800"}));
    // The totals are kept for the connection.
    EXPECT_EQ(s().db().scalar("SELECT COUNT(*) FROM LIQUID_BEES_NAV_CLIENT_POST").toInt(), 3);

    // No NAV date from the date on: nothing accrued, no totals.
    EXPECT_TRUE(accrue(Mode::Bene, "BEN1", kNav2.addDays(1)).empty());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.LIQUID_BEES_NAV_CLIENT").toInt(), 0);
    EXPECT_EQ(s().db().scalar("SELECT COUNT(*) FROM LIQUID_BEES_NAV_CLIENT_POST").toInt(), 0);
}

TEST_P(LiquidBeesTest, PoolAccrualCountsRowsOnlyBeforeThePayout)
{
    insertRow(db(), "SYSADM.SETTFILE", {{"SETTNO", "S1"}, {"PAYOUTDATE", kNav2}});
    insertRow(db(), "SYSADM.SETTFILE", {{"SETTNO", "S2"}, {"PAYOUTDATE", QDate(2024, 7, 1)}});
    lgr("POOL1", "P", 0, 1000, kHeld, {{"SETTNO", "S1"}});  // paid out on the second date
    lgr("POOL1", "Q", 0, 2000, kHeld, {{"SETTNO", "S2"}});
    lgr("POOL1", "R", 0, 3000, kHeld, {{"SETTNO", "S9"}});  // no settlement
    lgr("CL", "Q", 0, 500, kHeld, {{"SETTNO", "S2"}, {"TRXTYPE", "C"}, {"SCROLLNO", "7"}});   // client row: counts for CL
    lgr("CL2", "Q", 0, 500, kHeld, {{"SETTNO", "S2"}, {"TRXTYPE", "C"}});                       // no scroll number yet
    const std::vector<ClientUnits> t = accrue(Mode::Pool, "POOL1");
    EXPECT_EQ(totals(t), (QStringList{"CL|1000.1000|0.200", "P|1000.2000|0.200", "Q|4000.4000|0.800"}));
}

TEST_P(LiquidBeesTest, BenePostingWritesPairsAndASecondSaveAsksAndReplaces)
{
    PostingOptions o;
    o.postingDate = kPost;
    o.scripCd = "LIQ";
    o.beneCode = "BEN1";
    o.rows = {{"A", 2000.2, 0.4}, {"B", 5001, 1}, {"D", 2499.75, 0.499}};
    EXPECT_EQ(postUnits(s(), o), 3);
    const QStringList pairsWritten{
        "A|BEN1|CORPAC|CORPAC|0.000|0.400|C|IN300126|11112222|INF732E01037|BO|05060506",
        "B|BEN1|CORPAC|CORPAC|0.000|1.000|C|IN300126|11112222|INF732E01037|BO|05060506",
        "BEN1|A|CORPAC|CORPAC|0.400|0.000|B|IN300126|11112222|INF732E01037|BO|05060506",
        "BEN1|B|CORPAC|CORPAC|1.000|0.000|B|IN300126|11112222|INF732E01037|BO|05060506",
        "BEN1|D|CORPAC|CORPAC|0.499|0.000|B|IN300126|11112222|INF732E01037|BO|05060506",
        "D|BEN1|CORPAC|CORPAC|0.000|0.499|C|IN300126|11112222|INF732E01037|BO|05060506"};
    EXPECT_EQ(posted(), pairsWritten);
    EXPECT_EQ(pairs(), 3);

    ui().answer(Answer::No);
    EXPECT_EQ(postUnits(s(), o), 0);
    EXPECT_EQ(posted(), pairsWritten);
    ui().answer(Answer::Yes);
    EXPECT_EQ(postUnits(s(), o), 3);
    EXPECT_EQ(posted(), pairsWritten);
    EXPECT_EQ(ui().questions.size(), 2u);

    // An unknown account or scrip writes nothing.
    for (auto [bene, scrip] : {std::pair{"NOBODY", "LIQ"}, {"BEN1", "NOSCRIP"}}) {
        PostingOptions bad = o;
        bad.beneCode = bene;
        bad.scripCd = scrip;
        bad.postingDate = kPost.addDays(1);
        EXPECT_THROW(postUnits(s(), bad), kit::Refusal);
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMATLGR").toInt(), 6);
}

TEST_P(LiquidBeesTest, PoolPostingWritesClientCreditsAlone)
{
    PostingOptions o;
    o.postingDate = kPost;
    o.settNo = "S2";
    o.scripCd = "LIQ";
    o.beneCode = "POOL1";
    o.mode = Mode::Pool;
    o.rows = {{"P", 1, 0.2}, {"Q", 4, 0.8}};
    EXPECT_EQ(postUnits(s(), o), 2);
    EXPECT_EQ(posted(), (QStringList{"P|POOL1|CORPAC-P|S2|0.000|0.200|C|IN300126|33334444|INF732E01037|BO|05060506",
                                     "Q|POOL1|CORPAC-P|S2|0.000|0.800|C|IN300126|33334444|INF732E01037|BO|05060506"}));
    EXPECT_EQ(pairs(), 2);
}

TEST_P(LiquidBeesTest, OpeningBoxesOfferOnlyWhatTheLedgerLeavesNoChoiceAbout)
{
    EXPECT_EQ(openingBoxes(s(), kNav1).lastNav, kNav1);
    EXPECT_EQ(openingBoxes(s(), kNav1).firstNav, kBefore);
    EXPECT_TRUE(openingBoxes(s(), kNav1).scripCd.isEmpty());  // nothing held yet
    lgr("BEN1", "A", 1000, 0, kHeld);
    lgr("BEN1", "B", 10, 10, kHeld);  // held and gone
    EXPECT_EQ(openingBoxes(s(), kNav1).scripCd, "LIQ");
    EXPECT_EQ(openingBoxes(s(), kNav1).beneCode, "BEN1");
    // A second account: no account offered. A second fund scrip: the one coded by its symbol.
    lgr("POOL1", "C", 5, 0, kHeld);
    EXPECT_TRUE(openingBoxes(s(), kNav1).beneCode.isEmpty());
    insertRow(db(), "SYSADM.SHAREMST", {{"SH_CODE", "LIQUIDBEES"}, {"SH_SYMBOL", "LIQUIDBEES"}, {"ISINCODE", "INF732E01037"}});
    lgr("BEN1", "A", 3, 0, kHeld, {{"SCRIPCD", "LIQUIDBEES"}});
    EXPECT_EQ(openingBoxes(s(), kNav1).scripCd, "LIQUIDBEES");
    EXPECT_EQ(openingBoxes(s(), kNav1).beneCode, "BEN1");
}

TEST_P(LiquidBeesTest, ScreenFromItsMenuShowsAndSavesOnlyWhatItShowed)
{
    lgr("BEN1", "A", 1000, 0, kHeld);
    MenuRegistry registry;
    registerPostingsScreens(registry);
    Main main(s(), registry);
    logInAdministrator(main);
    QApplication::processEvents();
    ASSERT_TRUE(main.menuControl(kLiquidBeesMenu)->isEnabled());
    main.menuControl(kLiquidBeesMenu)->trigger();
    QApplication::processEvents();
    auto* w = static_cast<LIQUIDBEES_POST*>(visibleTopWindow("LIQUIDBEES_POST"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Option1->isChecked());
    // It opens on the factor file's dates and the only fund scrip and account holding it.
    EXPECT_EQ(w->Text1->text(), "30-05-2024");
    EXPECT_EQ(w->Text2->text(), "04-06-2024");
    EXPECT_EQ(w->Text4->text(), "LIQ");
    EXPECT_EQ(w->Text5->text(), "BEN1");
    for (QLineEdit* box : {w->Text2, w->Text4, w->Text5}) box->clear();

    ui().clearShown();
    w->Text1->setText("03-06-2024");
    w->Command6_Click();
    w->Text4->setText("LIQ");
    w->Command6_Click();
    w->Text5->setText("BEN1");
    w->Text2->setText("05-06-2024");
    w->Command5_Click();  // before Show
    w->Command6_Click();
    EXPECT_EQ(w->grid1->rows(), 3);  // heading, A, one empty row
    EXPECT_EQ(w->grid1->cellText(1, 1), "A");
    EXPECT_EQ(w->grid1->cellText(1, 2), "2000.200");
    EXPECT_EQ(w->grid1->cellText(1, 3), "0.400");
    w->Text4->setText("LIQX");
    w->Command5_Click();  // the scrip changed since Show
    w->Text4->setText("LIQ");
    w->Option2->setChecked(true);
    w->Command5_Click();  // Pool without SettNo
    w->Option1->setChecked(true);
    w->Command5_Click();
    const QString notShown = "The grid does not show the units of the Date, Scrip Code, Bene Code and mode in the boxes. Press \"Show\" first.";
    EXPECT_EQ(ui().messageTexts(), (QStringList{" Scrip Code is Missing", "Bene Code is Missing", notShown, notShown,
                                                " Settno is Missing", " Successfully Inserted\n1 client credited with LIQ units"}));
    EXPECT_EQ(pairs(), 1);
    w->Command2_Click();
}

TAMVEX_ON_ENGINES(LiquidBeesTest);

}  // namespace
}  // namespace tamvex::test::liquidbeestest
