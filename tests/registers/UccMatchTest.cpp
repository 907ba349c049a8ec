// UCC matching: which registrations differ from the client master, and the screen.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include "ClientListsFixture.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "platform/ui/ReportGrid.h"
#include "registers/ucc/UccMatch.h"
#include "registers/ucc/UccMatchScreen.h"
#include "support/Controls.h"
#include "support/TableRows.h"

namespace tamvex::test::regtest {
namespace ucc_match {

const QDate kDay(2024, 3, 15);

class UccMatch : public RegistersTest {
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        ensureTable(s(), kUccCode);
    }
    // A registration and its client; the client's master agrees unless changed after.
    void pair(const QString& code, const QString& active = "Y", const QString& seg = "CM", const QDate& day = kDay,
              const QString& exch = "NSE")
    {
        insert("SYSADM.UCC_CODE", {{"TDATE", day}, {"EXCH", exch}, {"SEG", seg}, {"CODE", code}, {"PANNO", " PAN" + code + " "},
                                   {"EMAIL", code.toLower() + "@mail.in"}, {"MOBILENO", "98"}, {"ACTIVE", active}});
    }
    void master(const QString& code, const std::map<QString, QVariant>& more = {})
    {
        std::map<QString, QVariant> v{{"ITAXNO", "PAN" + code}, {"EMAILNO", code + "@MAIL.IN"}, {"MOBILENOS", "98"},
                                      {"ACTIVEFLAG", "1000"}};
        for (const auto& [k, x] : more) v[k] = x;
        client(code, v);
    }
    QStringList listed(const QString& seg = "CM")
    {
        const auto q = registers::uccMatchQuery(s(), kDay, seg);
        QStringList out;
        for (const Row& r : db().rows(q.sql, q.binds)) out << r.text("UCC_CODE");
        return out;
    }
};

TEST_P(UccMatch, ListsRegistrationsThatDifferFromTheMaster)
{
    pair("SAME");
    master("SAME");  // e-mail case aside, the same
    pair("LOWPAN");
    db().exec("UPDATE SYSADM.UCC_CODE SET PANNO = 'panlowpan' WHERE CODE = 'LOWPAN'");
    master("LOWPAN", {{"ITAXNO", "panlowpan"}});  // only the master side is put in upper case
    pair("CLOSED", "C");
    master("CLOSED");
    pair("OFFDIS", "N");
    master("OFFDIS", {{"ACSTATUS", "Disabled"}, {"MOBILENOS", "11"}});  // differs but neither side is active
    pair("OFFEN", "N");
    master("OFFEN", {{"ACSTATUS", QVariant()}, {"ACTIVEFLAG", "0000"}});  // empty status: enabled; "N" = "N"
    pair("MOB");
    master("MOB", {{"MOBILENOS", "99"}});
    pair("O'NE");
    master("O'NE", {{"EMAILNO", QVariant()}});
    pair("NOMASTER");
    pair("OTHERDAY", "Y", "CM", kDay.addDays(-1));
    master("OTHERDAY", {{"MOBILENOS", "1"}});
    pair("BSE", "Y", "CM", kDay, "BSE");
    master("BSE", {{"MOBILENOS", "1"}});
    EXPECT_EQ(listed(), (QStringList{"CLOSED", "LOWPAN", "MOB", "O'NE"}));

    // An F&O registration compares with the NSE cash flag all the same.
    pair("FOONLY", "Y", "FO");
    master("FOONLY", {{"ACTIVEFLAG", "0010"}});
    EXPECT_EQ(listed("FO"), QStringList{"FOONLY"});
    const auto q = registers::uccMatchQuery(s(), kDay, "FO");
    EXPECT_EQ(tableRows(db(), q.sql, q.binds),
              QStringList{"FOONLY| PANFOONLY |foonly@mail.in|98|Y|PANFOONLY|FOONLY@MAIL.IN|98|Enabled|0"});
}

TEST_P(UccMatch, ScreenShowsExportsAndSaysWhatIsMissing)
{
    auto* screen = new UCC_MATCH(s());
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    EXPECT_EQ(control<QComboBox>(*screen, "Combo2")->currentText(), "CM");
    control<QLineEdit>(*screen, "Text1")->setText("15-03-2024");
    screen->Command2_Click();
    EXPECT_EQ(ui().messages.back().text,
              "No NSE CM registrations of 15-03-2024 are imported (MG01/MG05/VANDU Imp imports them).");
    pair("SAME");
    master("SAME");
    screen->Command2_Click();
    EXPECT_EQ(ui().messages.back().text, "No data found for differences in the NSE CM registrations of 15-03-2024");
    pair("MOB");
    master("MOB", {{"MOBILENOS", "99"}});
    ui().clearShown();
    screen->Command2_Click();
    EXPECT_TRUE(ui().messages.empty());
    auto* grid = control<ReportGrid>(*screen, "Grid3");
    EXPECT_EQ(grid->cellText(0, 1), "UCC_CODE");
    EXPECT_EQ(grid->cellText(0, 10), "NSECM");
    EXPECT_EQ(grid->cellText(1, 1), "MOB");
    control<QComboBox>(*screen, "Combo2")->setCurrentText("FO");
    screen->Command6_Click();
    EXPECT_EQ(ui().messages.back().title, "Validate");
    control<QComboBox>(*screen, "Combo2")->setCurrentText("CM");
    screen->Command6_Click();
    EXPECT_EQ(ui().messages.back().text,
              "File Successfully Exported : " + QDir(s().programFolder()).filePath("UCC_15032024_CM.xlsx"));
    screen->close();
    // A new screen opens on the latest NSE registrations imported.
    pair("LATER", "Y", "FO", kDay.addDays(3));
    pair("BSE", "Y", "CM", kDay.addDays(5), "BSE");
    auto* again = new UCC_MATCH(s());
    again->setAttribute(Qt::WA_DeleteOnClose);
    EXPECT_EQ(control<QLineEdit>(*again, "Text1")->text(), "18-03-2024");
    again->close();
}

TAMVEX_ON_ENGINES(UccMatch);

}  // namespace ucc_match
}  // namespace tamvex::test::regtest
