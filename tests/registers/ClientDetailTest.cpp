// The client detail list: the list kinds against the segments' traded sets and the "KRA
// Clients" variant, the columns, and the screen's grid, export and menu.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>

#include "ClientListsFixture.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/ReportGrid.h"
#include "registers/clients/ClientDetailList.h"
#include "registers/clients/ClientDetailScreen.h"
#include "support/Controls.h"

namespace tamvex::test::regtest {
namespace client_detail {

using registers::ClientDetailOptions;
using registers::ClientKind;
using registers::ClientSegment;

const QDate kFrom(2024, 6, 1), kTo(2024, 6, 30);

class ClientDetail : public RegistersTest {
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        const QDate intro(2024, 1, 1);
        const auto c = [&](const QString& code, std::map<QString, QVariant> more) {
            more.emplace("INTRODATE", intro);
            more.emplace("ITAXNO", "PAN" + code);
            more.emplace("EMAILNO", code + "@MAIL.IN");
            client(code, more);
        };
        c("BC", {{"KRAFLAG", "Y"}});
        c("BF", {{"INTRODATE", QDate(2024, 7, 1)}});
        c("CU", {{"KRAFLAG", "Y"}});
        c("NC", {{"BRANCHIND", "SURAT"}, {"KRAFLAG", "N"}});
        c("NCK", {{"KRAFLAG", "Y"}, {"CKYC_REFNO", "CK1"}});
        c("NF", {{"KRAFLAG", "N"}});
        c("NONE", {{"ITAXNO", QVariant()}, {"EMAILNO", QVariant()}, {"ACSTATUS", QVariant()}});
        c("OLD", {});
        client("BANK", {{"GROUPCODE", "Bank Accounts"}});
        cashTrade("NC", kFrom, 1, 10);
        cashTrade("NCK", kTo, 1, 10);
        cashTrade("BC", kFrom, 1, 10, "B2024050");
        cashTrade("OLD", QDate(2024, 5, 15), 1, 10);
        cashTrade("BANK", kFrom, 1, 10);
        foTrade("SYSADM.FOTRNMAST", "NF", kFrom, {{"EXCHANGE", QVariant()}});  // no exchange: NSE
        foTrade("SYSADM.FOTRNMAST", "BF", kFrom, {{"EXCHANGE", "BFO"}});
        foTrade("CURR.CUTRNMAST", "CU", kFrom);
        insert("SYSADM.PERSONAL_DETAIL", {{"CODE", "OLD"}, {"RISK_CATG", "High Risk"}});
        insert("SYSADM.PERSONAL_DETAIL", {{"CODE", "NC"}, {"RISK_CATG", "Low"}});
    }
    QStringList codes(ClientKind kind, ClientSegment segment, bool kra, const QString& link = {},
                      const QString& branch = {}, const QString& filter = {})
    {
        ClientDetailOptions o;
        o.from = kFrom;
        o.to = kTo;
        o.kind = kind;
        o.segment = segment;
        o.kraClients = kra;
        o.currLink = link;
        o.currOwner = "SYSADM";
        o.branch = branch;
        o.filter = filter;
        QStringList out;
        for (const QStringList& r : registers::clientDetailRows(s(), o)) out << r[1];
        return out;
    }
};

TEST_P(ClientDetail, KindSegmentAndKraRule)
{
    const QStringList all{"BC", "BF", "CU", "NC", "NCK", "NF", "NONE", "OLD"};
    struct Case {
        ClientKind kind;
        ClientSegment segment;
        bool kra;
        QStringList want;
    };
    const Case cases[] = {
        {ClientKind::All, ClientSegment::NseCash, false, all},
        {ClientKind::Active, ClientSegment::NseCash, false, {"NC", "NCK"}},
        {ClientKind::Active, ClientSegment::NseFo, false, {"NF"}},
        {ClientKind::Active, ClientSegment::NseCombined, false, {"NC", "NCK", "NF"}},
        // Ticked: every cash and F&O trade counts, and only clients without KRA.
        {ClientKind::Active, ClientSegment::NseCombined, true, {"BF", "NC", "NF"}},
        {ClientKind::Active, ClientSegment::BseCash, false, {"BC"}},
        {ClientKind::Active, ClientSegment::BseCash, true, {"BC"}},
        {ClientKind::Active, ClientSegment::BseFo, false, {"BF"}},
        {ClientKind::Active, ClientSegment::BseFo, true, {}},
        {ClientKind::Active, ClientSegment::BseCombined, false, {"BC", "BF"}},
        {ClientKind::Active, ClientSegment::BseCombined, true, all},
        {ClientKind::Active, ClientSegment::Currency, false, all},
        {ClientKind::Active, ClientSegment::AllCombined, false, {"BC", "BF", "NC", "NCK", "NF"}},
        {ClientKind::Active, ClientSegment::AllCombined, true, {"BF", "NC", "NF"}},
        // Other kinds keep the clients who did not trade in the segment.
        {ClientKind::Enabled, ClientSegment::NseCash, false, {"BC", "BF", "CU", "NF", "NONE", "OLD"}},
        {ClientKind::Enabled, ClientSegment::NseCombined, false, {"BC", "BF", "CU", "NONE", "OLD"}},
        {ClientKind::Enabled, ClientSegment::BseCombined, false, {"CU", "NC", "NCK", "NF", "NONE", "OLD"}},
        {ClientKind::Enabled, ClientSegment::AllCombined, false, {"CU", "NONE", "OLD"}},
        {ClientKind::WithoutPan, ClientSegment::NseCash, false, {"NONE"}},
        {ClientKind::WithoutEmail, ClientSegment::BseCash, false, {"NONE"}},
        // In-Active: status exactly "Enabled" and opened by the period's end.
        {ClientKind::InActive, ClientSegment::NseCash, false, {"BC", "CU", "NF", "OLD"}},
        {ClientKind::Disabled, ClientSegment::NseCash, false, {}},
        {ClientKind::ActiveKraNotUploaded, ClientSegment::NseCash, true, {"NC"}},
        {ClientKind::ActiveKraNotUploaded, ClientSegment::NseCash, false, {"BC", "BF", "CU", "NF", "NONE", "OLD"}},
        {ClientKind::ActiveKraNotUploaded, ClientSegment::BseCash, true, {"BC"}},
        {ClientKind::ActiveKraNotUploaded, ClientSegment::Currency, true, all},
        {ClientKind::ActiveCkycNotUploaded, ClientSegment::NseCash, false, {"NC"}},
        {ClientKind::ActiveCkycNotUploaded, ClientSegment::NseCash, true, {"NC"}},
        {ClientKind::KraNotUploaded, ClientSegment::BseCash, true, {"BF", "NC", "NF", "NONE", "OLD"}},
        {ClientKind::HighRisk, ClientSegment::NseCash, false, {"OLD"}},
        {ClientKind::LowRisk, ClientSegment::NseCash, false, {"NC"}},
        {ClientKind::MediumRisk, ClientSegment::NseCash, false, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(codes(cases[i].kind, cases[i].segment, cases[i].kra), cases[i].want) << "case " << i;
    // Currency trades count in "ALL-Combined" only with the currency link.
    EXPECT_EQ(codes(ClientKind::Active, ClientSegment::AllCombined, false, "CURR"),
              (QStringList{"BC", "BF", "CU", "NC", "NCK", "NF"}));
    EXPECT_EQ(codes(ClientKind::Enabled, ClientSegment::AllCombined, false, "CURR"), (QStringList{"NONE", "OLD"}));
}

// Trades without a client code, and a client's many trades of both exchanges, leave the list
// of those who did not trade as it was.
TEST_P(ClientDetail, NotTradedIgnoresTradesWithoutAClient)
{
    for (int i = 0; i < 3; ++i) cashTrade("BC", kTo.addDays(-i), 1, 10, i == 2 ? "N2024100" : "B2024050");
    insert("SYSADM.TRNMAST", {{"TRN_DATE", kFrom}, {"TRN_QTY", 1.0}, {"TRN_MKTRATE", 1.0}, {"TRN_DELVSETTNO", "N2024100"}});
    foTrade("SYSADM.FOTRNMAST", QString(), kFrom, {{"CLIENTCODE", QVariant()}});
    EXPECT_EQ(codes(ClientKind::Enabled, ClientSegment::NseCash, false), (QStringList{"BF", "CU", "NF", "NONE", "OLD"}));
    EXPECT_EQ(codes(ClientKind::Enabled, ClientSegment::NseFo, false), (QStringList{"BC", "BF", "CU", "NC", "NCK", "NONE", "OLD"}));
}

TEST_P(ClientDetail, FiltersByStatusAndBranch)
{
    EXPECT_EQ(codes(ClientKind::All, ClientSegment::NseCash, false, {}, "SURAT"), QStringList{"NC"});
    EXPECT_EQ(codes(ClientKind::All, ClientSegment::NseCash, false, {}, "HO").size(), 7);
    EXPECT_TRUE(codes(ClientKind::All, ClientSegment::NseCash, false, {}, "HO' OR '1'='1").isEmpty());
    EXPECT_EQ(codes(ClientKind::All, ClientSegment::NseCash, false, {}, {}, "Enabled").size(), 8);  // empty counts
    db().exec("UPDATE SYSADM.PARTYMST SET ACSTATUS = 'Disabled' WHERE PAR_CODE = 'OLD'");
    EXPECT_EQ(codes(ClientKind::All, ClientSegment::NseCash, false, {}, {}, "Disabled"), QStringList{"OLD"});
    EXPECT_EQ(codes(ClientKind::Disabled, ClientSegment::NseCash, false), QStringList{"OLD"});
}

TEST_P(ClientDetail, ColumnsOfARow)
{
    insert("SYSADM.DPMASTER", {{"DPCODE", "IN300"}, {"DPNAME", "NSDL DP"}});
    db().exec("UPDATE SYSADM.PARTYMST SET SHORTNM = 'T-NC', PAR_ADD1 = 'A1', PAR_ADD4 = 'A4', DPCODE = 'IN300',"
              " DPACCOUNTNO = '1234', BANKADD11 = 'B1', PHNOS = '022-1', ACTIVEFLAG = '1010101',"
              " CONTRACT_TYPE = 'E', POAFLAG = 'Y' WHERE PAR_CODE = 'NC'");
    ClientDetailOptions o;
    o.kind = ClientKind::All;
    const auto rows = registers::clientDetailRows(s(), o);
    const QStringList& nc = rows[3];
    ASSERT_EQ(nc.size(), 25);
    EXPECT_EQ(nc.mid(0, 7), (QStringList{"T-NC", "NC", "NAME OF NC", "A1   A4", "IN300", "1234", "NSDL DP"}));
    EXPECT_EQ(nc[9], "B1 ");
    EXPECT_EQ(nc.mid(11, 14), (QStringList{"PANNC", "SURAT", "022-1", "NC@MAIL.IN", "NSE", "", "FO", "Enabled", "E", "Y",
                                           "Y", "", "Y", "01-01-2024"}));
    EXPECT_EQ(rows[0][0], "BC");      // no trading code: the back-office code
    EXPECT_EQ(rows[0][12], "HO");     // no branch
    // Other kinds leave columns 19 to 25 empty.
    o.kind = ClientKind::KraNotUploaded;
    for (const QStringList& r : registers::clientDetailRows(s(), o)) EXPECT_TRUE(r.mid(18).join("").isEmpty());
}

TEST_P(ClientDetail, ScreenShowsExportsAndOpensTheClientList)
{
    auto* screen = new ClientDetail_Ins(s());
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "15-06-2024");
    EXPECT_TRUE(control<QRadioButton>(*screen, "Option11")->isChecked());
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    EXPECT_EQ(grid->rows(), 30);  // the heading and 29 rows
    EXPECT_EQ(grid->cellText(0, 25), "Introdate");
    // Exporting before a Show is refused.
    screen->Picture1_Click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");
    ui().clearShown();

    screen->Command1_Click();
    EXPECT_EQ(grid->cellText(1, 2), "BC");
    EXPECT_EQ(grid->rows(), 30);
    for (int i = 0; i < 25; ++i) client(QString("Z%1").arg(i, 2, 10, QChar('0')));
    screen->Command1_Click();
    EXPECT_EQ(grid->rows(), 1 + 34);  // 33 clients and one empty row
    EXPECT_EQ(grid->cellText(33, 2), "Z24");

    // "Active But  KRA Not Uploaded" ticks "KRA Clients"; "Active" clears it.
    control<QRadioButton>(*screen, "Option12")->click();
    EXPECT_TRUE(control<QCheckBox>(*screen, "Check1")->isChecked());
    control<QRadioButton>(*screen, "Option14")->click();
    EXPECT_TRUE(control<QCheckBox>(*screen, "Check1")->isChecked());
    control<QRadioButton>(*screen, "Option1")->click();
    EXPECT_FALSE(control<QCheckBox>(*screen, "Check1")->isChecked());
    // The grid no longer shows the choices: export refused.
    screen->Picture1_Click();
    EXPECT_EQ(ui().messages.back().title, "Validate");
    control<QRadioButton>(*screen, "Option11")->click();

    // The workbook is written as .xlsx, the extension added when the name has none, and the
    // message names the path written.
    const QDir folder(s().programFolder());
    const struct {
        const char* typed;
        const char* written;
    } names[] = {{"clients.xls", "clients.xlsx"}, {"cldet", "cldet.xlsx"}, {"cl.XLSX", "cl.XLSX"}, {"cl.det", "cl.det.xlsx"}};
    for (const auto& n : names) {
        ui().pick(folder.filePath(n.typed));
        screen->Picture1_Click();
        const QString written = folder.filePath(n.written);
        EXPECT_EQ(ui().messages.back().text, "File Exported Successfully : " + QDir::toNativeSeparators(written)) << n.typed;
        EXPECT_EQ(WorkbookReader(written).sheetNames(), QStringList{"ClientList"}) << n.typed;
    }
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("cldet")));

    // An empty list says so and writes nothing.
    ui().clearShown();
    control<QRadioButton>(*screen, "Option15")->click();
    screen->Command1_Click();
    EXPECT_EQ(ui().messages.back().text, "No data found for the client detail list");
    EXPECT_EQ(grid->rows(), 30);
    screen->Picture1_Click();
    EXPECT_EQ(ui().messages.back().text, "No data to export for the client detail list");

    screen->m_clientdetail_Click();
    QWidget* list = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "ClientList_Ins_Frm" && w->isVisible()) list = w;
    ASSERT_TRUE(list);
    list->close();
    screen->close();
}

TAMVEX_ON_ENGINES(ClientDetail);

}  // namespace client_detail
}  // namespace tamvex::test::regtest
