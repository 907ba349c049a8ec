// The amount in words of the annexures, their rows, and the two annexure screens from the
// pledge entry's menu with their workbook.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/rules/AmountInWords.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/ReportGrid.h"
#include "pledge/annexure/PledgeAnnexureScreen.h"
#include "pledge/entry/PledgeEntryFixture.h"
#include "pledge/entry/PledgeEntryScreen.h"
#include "support/Controls.h"

namespace tamvex::test::pledgetest {
namespace {

using namespace pledge;

TEST(PledgeAmountInWords, IndianUnitsPaiseAndBlanks)
{
    const struct {
        const char* amount;
        const char* words;
    } cases[] = {
        {"0", " ONLY "},
        {"0.05", " AND FIVE PAISA  ONLY "},
        {"1", " ONE ONLY "},
        {"21", " TWENTY ONE ONLY "},
        {"100", " ONE HUNDRED ONLY "},
        {"1234.00", " ONE THOUSAND TWO HUNDRED THIRTY FOUR ONLY "},
        {"1234.50", " ONE THOUSAND TWO HUNDRED THIRTY FOUR AND FIFTY PAISA  ONLY "},
        {"5.678", " FIVE AND SIXTY SEVEN PAISA  ONLY "},  // paise cut, not rounded
        {"100000", " ONE LAKH ONLY "},
        {"10000000", " ONE CRORE ONLY "},
        {"1000000000", "ONE ARAB ONLY "},
        {"99999999999", "NINTY NINE ARAB NINTY NINE CRORE NINTY NINE LAKH NINTY NINE THOUSAND NINE HUNDRED NINTY NINE ONLY "},
        {"12345678912.00", "TWELVE ARAB THIRTY FOUR CRORE FIFTY SIX LAKH SEVENTY EIGHT THOUSAND NINE HUNDRED TWELVE ONLY "},
    };
    for (const auto& c : cases) EXPECT_EQ(getstr(QString::fromLatin1(c.amount)), QString::fromLatin1(c.words)) << c.amount;
}

class PledgeAnnexure : public PledgeEntryDbTest {
protected:
    void SetUp() override
    {
        PledgeEntryDbTest::SetUp();
        postPairs(db(), "SYSADM", PairKind::Pledge, accounts(), {{"S1", "INE000A01011", 1234, "", "1"}, {"S9", "INE000Z01019", 10, "", "1"}});
        postPairs(db(), "SYSADM", PairKind::Release, accounts(), {{"S1", "INE000A01011", 500, "D-17", "1"}});
    }
    QStringList rows(AnnexureKind kind, const QString& dp = "IN300999")
    {
        AnnexureOptions o{kind, jun(10), dp, kBene, kPledgee};
        QStringList out;
        for (const AnnexureRow& r : annexureRows(s(), o))
            out << QStringList{r.agrNo, r.pldgClient, r.pldgDpId, r.pldgClientName, r.plgIssuer, r.plgIssuerName, r.plgIssuerAcNo,
                               r.isin, r.shName, QString::number(r.qty), r.docNo}
                       .join('|');
        return out;
    }
    static QString row(const ReportGrid& g, int r)
    {
        QStringList cells;
        for (int c = 1; c < g.cols(); ++c) cells << g.cellText(r, c);
        return cells.join('|');
    }
};

TEST_P(PledgeAnnexure, PledgeLegsOnOneReleaseLegsOnTheOther)
{
    const QString parties = QStringLiteral("AG1|%1|IN301111|PLEDGEE BANK DP|IN300999|FIRM DP|%2|").arg(kPledgee, kBene);
    // A scrip missing from the share master keeps its row with an empty name.
    EXPECT_EQ(rows(AnnexureKind::Pledge), (QStringList{parties + "INE000A01011|ALPHA LTD|1234|", parties + "INE000Z01019||10|"}));
    EXPECT_EQ(rows(AnnexureKind::Release), QStringList{parties + "INE000A01011|ALPHA LTD|500|D-17"});
    EXPECT_TRUE(rows(AnnexureKind::Pledge, "IN301111").isEmpty());
}

TEST_P(PledgeAnnexure, ScreensShowAndExportFromTheEntryMenu)
{
    s().gCompanyName = "NAVKAR SHARES LTD";  // read at connect
    QWidget* entry = openFromMenu("pl_ent", "Pledge_Entry");
    ASSERT_NE(entry, nullptr);
    static_cast<Pledge_Entry*>(entry)->mnuPledgeStock->trigger();
    auto* w = static_cast<PledgeStockReport*>(visibleTopWindow("Pledge_Stock_Report"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Text1->text(), "15-06-2024");
    EXPECT_EQ(w->Combo1->count(), 2);  // the beneficiary accounts
    w->Text4->setText("IN999999");
    ui().clearShown();
    w->Text4_LostFocus();
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"Invalid DP ID", "Valid", Icon::Warning}}));
    w->Text4->setText("IN300999");
    w->Text4_LostFocus();
    EXPECT_EQ(w->Label7->text(), "FIRM DP");

    // Nothing on the 15th: said, and nothing to export.
    w->Combo1->setEditText(kBene);
    w->Combo2->setEditText(kPledgee);
    ui().clearShown();
    w->Command5_Click();
    EXPECT_EQ(ui().messages.size(), 1u);
    w->Picture1_Click();
    EXPECT_EQ(ui().messages.size(), 2u);
    EXPECT_FALSE(QDir(s().programFolder()).exists("Pledge_Stock_Holding_Report_15-06-2024.xlsx"));

    w->Text1->setText("10-06-2024");
    ui().clearShown();
    w->Command5_Click();
    EXPECT_TRUE(ui().messages.empty());
    const ReportGrid& g = *w->Grid1;
    EXPECT_EQ(g.cellText(0, 1), "NAVKAR SHARES LTD");
    EXPECT_EQ(row(g, 2), "Date:|10-06-2024||Instruction Type|Pledge");
    EXPECT_EQ(row(g, 4), "Client ID|" + kBene + "||Counterparty Pledgor / Pledgee Name|PLEDGEE BANK DP");
    EXPECT_EQ(row(g, 9), "ISIN No.|Scrip Name|Qty|Qty in Words|Pledge Order No.");
    ASSERT_EQ(g.rows(), 12);
    EXPECT_EQ(row(g, 10), "INE000A01011|ALPHA LTD|1234| ONE THOUSAND TWO HUNDRED THIRTY FOUR ONLY |");

    ui().clearShown();
    w->Picture1_Click();
    const QString path = QDir(s().programFolder()).filePath("Pledge_Stock_Holding_Report_10-06-2024.xlsx");
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"File Export to " + QDir::toNativeSeparators(path), "Message", Icon::Information}}));
    const SheetCells cells = WorkbookReader(path).sheet(0);
    EXPECT_EQ(cells.text(1, 1), "NAVKAR SHARES LTD");
    EXPECT_EQ(cells.text(11, 4), " ONE THOUSAND TWO HUNDRED THIRTY FOUR ONLY ");
    // Boxes changed since Show: refused.
    w->Combo2->setEditText("10000002");
    ui().clearShown();
    w->Picture1_Click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");
    w->close();

    // The release annexure: the pledge account in the first box, the issuer's account in the second.
    static_cast<Pledge_Entry*>(entry)->mnuUnpledgeStock->trigger();
    w = static_cast<PledgeStockReport*>(visibleTopWindow("UnPledge_Stock_Report"));
    ASSERT_NE(w, nullptr);
    w->Text1->setText("10-06-2024");
    w->Text4->setText("IN300999");
    w->Combo1->setEditText(kPledgee);
    w->Combo2->setEditText(kBene);
    w->Command5_Click();
    ASSERT_EQ(w->Grid1->rows(), 11);
    EXPECT_EQ(row(*w->Grid1, 10), "INE000A01011|ALPHA LTD|500| FIVE HUNDRED ONLY |D-17");
    EXPECT_EQ(row(*w->Grid1, 8), "Request for lodgment of securities||||");
}

TAMVEX_ON_ENGINES(PledgeAnnexure);

}  // namespace
}  // namespace tamvex::test::pledgetest
