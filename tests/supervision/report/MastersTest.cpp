// The masters of the statement: the collateral lines of a date, the 36 parameters and the
// supervision group of the accounts.
#include "ReportFixture.h"

#include <QRegularExpression>

#include "core/schema/ParaOptions.h"
#include "core/screen/ScreenSupport.h"
#include "platform/db/Catalog.h"
#include "platform/db/Ddl.h"
#include "supervision/report/ReportTables.h"
#include "supervision/report/masters/BankGrouping.h"
#include "supervision/report/masters/CollateralLines.h"
#include "supervision/report/masters/Parameters.h"

namespace tamvex::test::supvtest {
namespace {

using tamvex::supv::GroupingRow;
using tamvex::supv::GroupingView;

class Masters : public ReportTest {
protected:
    void cc02(const QString& client, const QVariant& tm, const QVariant& cash, const QVariant& rplg, const QVariant& margin,
              const QString& fileType = "CC02")
    {
        insert("SYSADM.EN_STOCKRPLG", {{"WDATE", kDay}, {"FILETYPE", fileType}, {"CLIENT", client}, {"TM", tm},
                                       {"CASH_ALLO", cash}, {"RPLG", rplg}, {"MARGIN", margin}});
    }
    QStringList amounts(bool commodity = false)
    {
        QStringList out;
        for (const auto& a : tamvex::supv::collateralAmounts(s(), kDay, commodity))
            out << (a ? QString::number(*a) : QString("-"));
        return out;
    }
    QStringList stored()
    {
        QStringList out;
        for (const Row& r : db().rows("SELECT ORD, DETAIL, AMOUNT FROM SYSADM.SUPERVISION WHERE WDATE = :D ORDER BY ORD", {{"D", kDay}}))
            out << QString("%1 %2 %3").arg(r.i64(0)).arg(r.text(1)).arg(r.isNull(2) ? "-" : QString::number(r.num(2)));
        return out;
    }
    void bank(const QString& code, const QString& level3 = {}, const QString& table = "SYSADM.PARTYMST")
    {
        account(code, {{"GROUPCODE", "Bank Accounts"}, {"GROUPLEVEL1", "Bank Accounts"}, {"GROUPLEVEL3", level3}}, table);
    }
    QString group(const QString& code, const QString& table = "SYSADM.PARTYMST")
    {
        return db().scalar(QString("SELECT GROUPLEVEL3 FROM %1 WHERE PAR_CODE = :C").arg(table), {{"C", code}}).toString();
    }
};

TEST_P(Masters, Cc02RetainedValueKeepsWhatCoversTheMargin)
{
    EXPECT_FALSE(tamvex::supv::cc02RetainedValue(s(), kDay));
    cc02("C1", "TM1", 100.0, 170.0, 200.0);  // 30 short: 70
    cc02("C2", "TM1", 100.0, 50.0, 200.0);   // 150 short: nothing
    cc02("C3", "TM1", 100.0, 300.0, 200.0);  // covered: 100
    cc02("C4", "TM1", QVariant(), 0.0, 0.0); // no allocation
    cc02("PRO1", "TM1", 100.0, 0.0, 0.0);    // the firm's own
    cc02("TM1", "TM1", 100.0, 0.0, 0.0);     // the member itself
    cc02("C5", QVariant(), 40.0, QVariant(), 500.0);  // an empty value adds no shortfall
    cc02("C6", "TM1", 100.0, 0.0, 0.0, "CC01");       // another file
    ASSERT_TRUE(tamvex::supv::cc02RetainedValue(s(), kDay));
    EXPECT_DOUBLE_EQ(*tamvex::supv::cc02RetainedValue(s(), kDay), 210);
}

TEST_P(Masters, ShowAndSaveTheCollateralLinesOfADate)
{
    insert("SYSADM.SUPERVISION", {{"WDATE", kDay}, {"ORD", 3}, {"AMOUNT", 45.5}, {"DETAIL", "MG01 FREE"}});
    insert("SYSADM.SUPERVISION", {{"WDATE", kDay}, {"ORD", 8}, {"DETAIL", "BG"}});
    insert("SYSADM.SUPERVISION", {{"WDATE", kDay}, {"ORD", 14}, {"AMOUNT", 999.0}, {"DETAIL", "OLD"}});
    EXPECT_EQ(amounts(), (QStringList{"0", "0", "45.5", "0", "0", "0", "0", "-", "0", "0", "0", "0", "0", "-"}));
    cc02("C1", "TM1", 100.0, 170.0, 200.0);
    EXPECT_EQ(amounts().last(), "70");
    EXPECT_EQ(amounts(true), (QStringList{"0", "0", "45.5", "0", "0", "0", "0", "-", "0"}));

    // Save stores the screen's captions with the grid's amounts, one line per row.
    const QStringList captions = tamvex::supv::collateralCaptions(false);
    std::vector<std::pair<QString, QString>> rows;
    for (int i = 0; i < 14; ++i) rows.emplace_back(captions[i], i == 2 ? "12.5" : i == 7 ? "" : "0.00");
    tamvex::supv::saveCollateralLines(s(), kDay, rows);
    const QStringList lines = stored();
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[2], "3 Free/Unblock Collateral with CC(NSE) 12.5");
    EXPECT_EQ(lines[7], "8 Bank Guarantee -");

    // In commodity mode the nine rows replace all fourteen; a bad amount changes nothing.
    const QStringList com = tamvex::supv::collateralCaptions(true);
    EXPECT_EQ(com[0], "Collateral Deposit With CC(MCX)");
    std::vector<std::pair<QString, QString>> nine;
    for (const QString& c : com) nine.emplace_back(c, "1");
    nine[4].second = "1O0";
    EXPECT_THROW(tamvex::supv::saveCollateralLines(s(), kDay, nine), tamvex::kit::Refusal);
    EXPECT_EQ(stored(), lines);
    nine[4].second = "100";
    tamvex::supv::saveCollateralLines(s(), kDay, nine);
    EXPECT_EQ(stored().size(), 9);
}

TEST_P(Masters, TheLinesOfOneOrdShowAsTheirTotalAndSurviveASaveWithoutAnEdit)
{
    insert("SYSADM.SUPERVISION", {{"WDATE", kDay}, {"ORD", 8}, {"AMOUNT", 100000.0}, {"DETAIL", "BG HDFC"}});
    insert("SYSADM.SUPERVISION", {{"WDATE", kDay}, {"ORD", 8}, {"AMOUNT", 50000.0}, {"DETAIL", "BG AXIS"}});
    insert("SYSADM.SUPERVISION", {{"WDATE", kDay}, {"ORD", 5}, {"AMOUNT", 200.25}, {"DETAIL", "CM"}});
    insert("SYSADM.SUPERVISION", {{"WDATE", kDay}, {"ORD", 5}, {"DETAIL", "CM EMPTY"}});
    const QStringList shown = amounts();
    EXPECT_EQ(shown[7], "150000");
    EXPECT_EQ(shown[4], "200.25");
    const QStringList captions = tamvex::supv::collateralCaptions(false);
    auto grid = [&](const QString& bg) {
        std::vector<std::pair<QString, QString>> rows;
        for (int i = 0; i < 14; ++i) rows.emplace_back(captions[i], i == 7 ? bg : shown[i] == "-" ? "" : shown[i]);
        return rows;
    };
    // Saved as shown: every line stays, the total unchanged.
    tamvex::supv::saveCollateralLines(s(), kDay, grid("150000.00"));
    EXPECT_EQ(db().scalar("SELECT SUM(AMOUNT) FROM SYSADM.SUPERVISION WHERE WDATE = :D AND ORD = 8", {{"D", kDay}}).toDouble(), 150000);
    QStringList kept = stored().filter(QRegularExpression("^(5|8) "));
    kept.sort();
    EXPECT_EQ(kept, (QStringList{"5 Collateral Deposit With CM -", "5 Collateral Deposit With CM 200.25", "8 Bank Guarantee 100000",
                                 "8 Bank Guarantee 50000"}));
    EXPECT_EQ(amounts(), shown);
    // An edited total becomes the row's one line.
    tamvex::supv::saveCollateralLines(s(), kDay, grid("120000"));
    EXPECT_EQ(stored().filter(QRegularExpression("^8 ")), QStringList{"8 Bank Guarantee 120000"});
}

TEST_P(Masters, ParametersAreAddedReadWithDefaultsAndSaved)
{
    // A PARA from before the options: every column is added, with its default.
    db().exec("DROP TABLE SYSADM.PARA");
    ddl::createTable(db(), "SYSADM", "PARA", "COMPANY VARCHAR2(100)");
    db().exec("INSERT INTO SYSADM.PARA (COMPANY) VALUES ('M')");
    QHash<QString, QString> v = tamvex::supv::readParameters(s());
    ASSERT_EQ(v.size(), 36);
    EXPECT_EQ(int(tamvex::supv::parameterFields().size()), 36);
    for (const OwnColumn& c : layoutColumns(kParaOptions.layout))
        EXPECT_TRUE(Catalog(s().db()).columnExists("SYSADM", "PARA", c.name)) << c.name.toStdString();
    EXPECT_EQ(v["SECURITY_VARELM"], "Y");
    EXPECT_EQ(v["MARGIN_TYPE"], "MG13");
    EXPECT_EQ(v["PRO_CLIENT"], "");

    // A Null reads as its default; saving writes every value explicitly.
    db().exec("UPDATE SYSADM.PARA SET BSE_INITELM = NULL, SEC_REFNO = 'y'");
    v = tamvex::supv::readParameters(s());
    EXPECT_EQ(v["BSE_INITELM"], "N");
    EXPECT_EQ(v["SEC_REFNO"], "y");
    EXPECT_TRUE(tamvex::supv::changedParameters(s(), v).isEmpty());
    v["PRO_CLIENT"] = "PRO1,PRO2";
    v["SEC_REFNO"] = "N";
    EXPECT_EQ(tamvex::supv::changedParameters(s(), v), (QStringList{"PRO Client", "Consider REFNO for Security"}));
    EXPECT_EQ(tamvex::supv::saveParameters(s(), v), 1);
    EXPECT_EQ(db().scalar("SELECT BSE_INITELM FROM SYSADM.PARA").toString(), "N");
    EXPECT_EQ(db().scalar("SELECT PRO_CLIENT FROM SYSADM.PARA").toString(), "PRO1,PRO2");

    // An emptied text stores Null; a text longer than its column is refused.
    v["PRO_CLIENT"] = "";
    tamvex::supv::saveParameters(s(), v);
    EXPECT_TRUE(db().scalar("SELECT PRO_CLIENT FROM SYSADM.PARA").isNull());
    v["EARLY_CONTROLAC"] = QString(16, 'X');
    EXPECT_THROW(tamvex::supv::saveParameters(s(), v), tamvex::kit::Refusal);

    // Without a PARA row nothing is read or changed.
    db().exec("DELETE FROM SYSADM.PARA");
    EXPECT_TRUE(tamvex::supv::readParameters(s()).isEmpty());
    v["EARLY_CONTROLAC"] = "";
    EXPECT_EQ(tamvex::supv::saveParameters(s(), v), 0);
}

TEST_P(Masters, GroupingWritesOnlyChangedRowsAndOnlyKnownGroups)
{
    bank("HDFC", "CLIENT");
    bank("ICICI");
    bank("AXIS", "BUSINESS");
    account("C1");
    EXPECT_EQ(tamvex::supv::groupLevel1Values(s(), GroupingView::Cap), (QStringList{"Bank Accounts", "Sundry Debtors/Creditors"}));
    EXPECT_EQ(tamvex::supv::groupLevel3Values(s(), GroupingView::Cap), (QStringList{"BUSINESS", "CLIENT"}));
    const std::vector<GroupingRow> loaded = tamvex::supv::accountsOfLevel1(s(), GroupingView::Cap, "Bank Accounts");
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[0].code, "AXIS");
    EXPECT_EQ(tamvex::supv::groupedAccounts(s(), GroupingView::Cap, "").size(), 2u);
    EXPECT_EQ(tamvex::supv::groupedAccounts(s(), GroupingView::Cap, "CLIENT").size(), 1u);

    std::vector<GroupingRow> rows = loaded;
    rows[1].group = "";            // HDFC leaves its group
    rows[2].group = "SETTLEMENT";  // ICICI
    rows[2].descNse = "ICICI SETTLEMENT A/C";
    rows.push_back({});            // the empty row after the list
    db().exec("UPDATE SYSADM.PARTYMST SET GROUPLEVEL3_DESC = 'CHANGED ELSEWHERE' WHERE PAR_CODE = 'AXIS'");
    EXPECT_EQ(tamvex::supv::saveGrouping(s(), GroupingView::Cap, loaded, rows), 2);
    EXPECT_EQ(group("HDFC"), "");
    EXPECT_EQ(group("ICICI"), "SETTLEMENT");
    // An unchanged row is not written back.
    EXPECT_EQ(db().scalar("SELECT GROUPLEVEL3_DESC FROM SYSADM.PARTYMST WHERE PAR_CODE = 'AXIS'").toString(), "CHANGED ELSEWHERE");

    // A group outside the list is refused and nothing is written.
    std::vector<GroupingRow> bad = rows;
    bad[0].group = "BANK";
    bad[1].group = "FDR";
    EXPECT_THROW(tamvex::supv::saveGrouping(s(), GroupingView::Cap, rows, bad), tamvex::kit::Refusal);
    EXPECT_EQ(group("HDFC"), "");
    bad[0].group = "BUSINESS";
    bad[1].descBse = QString(101, 'D');
    EXPECT_THROW(tamvex::supv::saveGrouping(s(), GroupingView::Cap, rows, bad), tamvex::kit::Refusal);
    EXPECT_EQ(tamvex::supv::saveGrouping(s(), GroupingView::Cap, rows, rows), 0);
}

TEST_P(Masters, CurrencyMasterSharesTheGroups)
{
    bank("HDFC", "CLIENT");
    bank("HDFC", "CLIENT", "CURR.CUPARTYMST");
    bank("CUONLY", "", "CURR.CUPARTYMST");
    EXPECT_THROW(tamvex::supv::accountsOfLevel1(s(), GroupingView::Curr, "Bank Accounts"), tamvex::kit::Refusal);
    s().gCurrLink = "CURR";
    s().gCurrDbUser = "CURR";
    ensureColumns(s(), kPartyMstGroupDescriptions);
    db().exec("UPDATE SYSADM.PARTYMST SET GROUPLEVEL3_DESC = 'KEEP'");

    // The currency view lists the currency master; a save there groups the code in both.
    const auto loaded = tamvex::supv::accountsOfLevel1(s(), GroupingView::Curr, "Bank Accounts");
    ASSERT_EQ(loaded.size(), 2u);
    auto rows = loaded;
    rows[0].group = "COL-CC";  // CUONLY: no such code in PARTYMST
    rows[1].group = "FDR";
    EXPECT_EQ(tamvex::supv::saveGrouping(s(), GroupingView::Curr, loaded, rows), 2);
    EXPECT_EQ(group("CUONLY", "CURR.CUPARTYMST"), "COL-CC");
    EXPECT_EQ(group("HDFC", "CURR.CUPARTYMST"), "FDR");
    EXPECT_EQ(group("HDFC"), "FDR");
    EXPECT_EQ(db().scalar("SELECT GROUPLEVEL3_DESC FROM SYSADM.PARTYMST WHERE PAR_CODE = 'HDFC'").toString(), "KEEP");
}

TAMVEX_ON_ENGINES(Masters);

}  // namespace
}  // namespace tamvex::test::supvtest
