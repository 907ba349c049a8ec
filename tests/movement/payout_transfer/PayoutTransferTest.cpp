// Bene-to-client transfers of a holding date: the list beside the source account's balances,
// the edits saved in one transaction (refusals and the duplicate check roll back), the
// tab's row rule, and "Cancel Demat Transfer".
#include <QComboBox>
#include <QLineEdit>

#include "../holding_block/MovementFixture.h"
#include "core/screen/ScreenSupport.h"
#include "movement/holding_block/HoldingBlockScreen.h"
#include "movement/payout_transfer/PayoutTransfer.h"
#include "movement/payout_transfer/PayoutTransferTab.h"
#include "platform/ui/EditGrid.h"

namespace tamvex::test::movementtest {

using namespace movement;

class PayoutTransferTest : public MovementTest {
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        ensureMovementTable(s());
        for (const char* c : {"C1", "C2", "C3"})
            insert("SYSADM.PARTYMST", {{"PAR_CODE", c}, {"PAR_NAME", QString("NAME ") + c}, {"DPCODE", "12081600"},
                                       {"DPACCOUNTNO", QString("0000000") + c[1]}});
        for (const char* code : {"A", "B"}) insert("SYSADM.SHAREMST", {{"SH_CODE", code}, {"SH_NAME", QString("SCRIP ") + code}, {"ISINCODE", QString("INE") + code}});
        insert("SYSADM.SUBCLIENT", {{"CLIENTCD", "BEN01"}, {"DPCODE", "IN300999"}, {"DPACNO", "10001000"}, {"ACCOUNT_TYPE", "Benf A/c"}});
    }
    // A row of the source account's ledger for a client.
    void ledger(const QString& account, const QString& client, const QString& scrip, double debit, double credit,
                const QDate& d = kHolding, const QString& trx = "B")
    {
        insert("SYSADM.DEMATLGR", {{"CLIENTCD", account}, {"CLIENTTO", client}, {"SCRIPCD", scrip}, {"DEBIT", debit},
                                   {"CREDIT", credit}, {"DDATE", d}, {"TRXTYPE", trx}});
    }
    qint64 transfer(const QString& client, const QString& scrip, double qty, const QString& source = "BEN01",
                    const QVariant& batch = QVariant(), const QDate& d = kHolding)
    {
        static qint64 control = 900;
        insert("SYSADM.DEMATLGR_POA", {{"SCROLLNO", "BTOC"}, {"DDATE", d}, {"CLIENTCD", source}, {"CLIENTTO", client},
                                       {"SCRIPCD", scrip}, {"ISINCODE", "INE" + scrip}, {"CREDIT", qty}, {"DEBIT", 0.0},
                                       {"BATCHNO", batch}, {"CONTROLNO", ++control}, {"MKTTO", "CC"}, {"TRXTYPE", "B"}});
        return control;
    }
    TransferListOptions options(const QString& client = {}, const QString& scrip = {})
    {
        return {kHolding, {"IN300999", "10001000", "BEN01"}, client, scrip};
    }
    QStringList list(const TransferListOptions& o)
    {
        QStringList out;
        for (const TransferLine& l : transferLines(s(), o))
            out << QStringLiteral("%1 %2 %3/%4%5").arg(l.client, l.scrip, plainNumber(l.benBal), plainNumber(l.trfQty),
                                                       l.controlNo ? QString(" #") : QString());
        return out;
    }
};

TEST_P(PayoutTransferTest, ListJoinsOpenTransfersAndBalancesEitherSideMissing)
{
    ledger("BEN01", "C1", "A", 100, 20);
    ledger("BEN01", "C1", "A", 5, 0, kHolding.addDays(1));   // after the holding date
    ledger("BEN01", "C2", "A", 10, 10);                       // balance 0: only with a transfer
    ledger("BEN01", "C3", "B", 40, 0);                        // balance, no transfer
    ledger("OTHER", "C3", "A", 40, 0);                        // another account
    ledger("BEN01", "C9", "A", 40, 0);                        // not a client
    transfer("C1", "A", 30);
    transfer("C2", "A", 5);
    transfer("C3", "A", 9, "OTHER");                          // another account's transfer
    transfer("C1", "B", 7, "BEN01", "12345");                 // exported
    transfer("C1", "A", 3, "BEN01", QVariant(), kReport);     // another date
    EXPECT_EQ(list(options()), (QStringList{"C1 A 80/30 #", "C2 A 0/5 #", "C3 B 40/0"}));
    EXPECT_EQ(list(options("C3")), (QStringList{"C3 B 40/0"}));
    EXPECT_EQ(list(options({}, "A")), (QStringList{"C1 A 80/30 #", "C2 A 0/5 #"}));
    TransferListOptions none = options();
    none.source = {};
    EXPECT_TRUE(list(none).isEmpty());  // no source account: nothing
}

TEST_P(PayoutTransferTest, SaveUpdatesDeletesAndAddsInOneTransaction)
{
    ledger("BEN01", "C1", "A", 100, 20);
    ledger("BEN01", "C2", "A", 10, 10);
    ledger("BEN01", "C3", "B", 40, 0);
    const qint64 c1 = transfer("C1", "A", 30);
    const qint64 c2 = transfer("C2", "A", 5);
    const TransferListOptions o = options();

    // Refusals change nothing: a negative quantity, one above the balance, a transfer exported
    // since it was listed.
    struct Refused {
        TransferEdit edit;
        const char* text;
    } refused[] = {
        {{c1, "A", "INEA", "C1", "", "", 80, -1}, "Invalid Quantity. A quantity below 0 cannot be saved (client C1, scrip A)."},
        {{0, "B", "INEB", "C3", "", "", 40, 41}, "Invalid Quantity. 41 is above the balance 40 (client C3, scrip B)."},
        {{c1 + 1000, "A", "INEA", "C1", "", "", 80, 10},
         "The transfer of client C1, scrip A has been exported or removed since \"Show\": press \"Show\" again."},
    };
    for (const Refused& r : refused) {
        try {
            saveTransferEdits(s(), o, {{c2, "A", "INEA", "C2", "", "", 0, 0}, r.edit});
            ADD_FAILURE() << r.text;
        } catch (const kit::Refusal& e) {
            EXPECT_EQ(e.text(), r.text);
        }
        EXPECT_EQ(list(o), (QStringList{"C1 A 80/30 #", "C2 A 0/5 #", "C3 B 40/0"}));
    }

    const TransferSaveResult r = saveTransferEdits(s(), o,
                                                   {{c1, "A", "INEA", "C1", "12081600", "00000001", 80, 80},
                                                    {c2, "A", "INEA", "C2", "12081600", "00000002", 0, 0},
                                                    {0, "B", "INEB", "C3", "12081600", "00000003", 40, 40},
                                                    {0, "A", "INEA", "C3", "12081600", "00000003", 40, 0}});
    EXPECT_EQ(r.updated, 1);
    EXPECT_EQ(r.deleted, 1);
    EXPECT_EQ(r.inserted, 1);
    EXPECT_EQ(list(o), (QStringList{"C1 A 80/80 #", "C3 B 40/40 #"}));
    EXPECT_EQ(rowsOf("SELECT CLIENTCD, DPCODE, CLIENTDP, ACNO, ISINCODE, MKTTO, TRXTYPE, TO_CHAR(SCROLLDATE, 'DD-MM-YYYY')"
                     " FROM SYSADM.DEMATLGR_POA WHERE CLIENTTO = 'C3'"),
              (std::vector<QStringList>{{"BEN01", "10001000", "12081600", "00000003", "INEB", "CC", "B", "14-06-2024"}}));

    // An open transfer of C3's A from another account: a new one from BEN01 repeats the date,
    // client and scrip, and the duplicate check rolls the whole save back.
    ledger("BEN01", "C3", "A", 50, 0);
    insert("SYSADM.DEMATLGR_POA", {{"SCROLLNO", "BTOC"}, {"DDATE", kHolding}, {"CLIENTCD", "OTHER"}, {"CLIENTTO", "C3"},
                                   {"SCRIPCD", "A"}, {"CREDIT", 1.0}, {"CONTROLNO", 5}, {"MKTTO", "CC"}, {"TRXTYPE", "B"}});
    const TransferSaveResult dup =
        saveTransferEdits(s(), o, {{c1, "A", "INEA", "C1", "", "", 80, 10}, {0, "A", "INEA", "C3", "", "", 50, 20}});
    EXPECT_TRUE(dup.duplicates.found());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMATLGR_POA WHERE CLIENTTO = 'C3' AND SCRIPCD = 'A'").toInt(), 1);
    EXPECT_EQ(list(o).first(), "C1 A 80/80 #");
}

TEST_P(PayoutTransferTest, CancelRemovesTheDatesBookingsInOneGo)
{
    transfer("C1", "A", 30);
    transfer("C1", "B", 7, "BEN01", "12345");
    insert("SYSADM.DEMATLGR_POA", {{"SCROLLNO", "MGNTRF"}, {"DDATE", kHolding}, {"MKTTO", "PO"}, {"CONTROLNO", 1}});
    transfer("C2", "A", 3, "BEN01", QVariant(), kReport);
    insert("SYSADM.MTF_STOCK_VOUCHER", {{"WDATE", kHolding}, {"CLIENTCD", "C1"}, {"AMOUNT", 10.0}, {"POST_FLAG", "Y"}});
    insert("SYSADM.MTF_STOCK_VOUCHER", {{"WDATE", kReport}, {"CLIENTCD", "C1"}, {"AMOUNT", 10.0}});
    const QDate exec(2024, 6, 17);
    for (const char* table : {"SYSADM.DEMATLGR", "SYSADM.DEMATLGRTEMP"}) {
        for (const QDate& d : {exec, kHolding})
            insert(table, {{"SCROLLNO", "MTF-TRF"}, {"MKTTO", "BN"}, {"TRXTYPE", "B"}, {"DDATE", d}, {"CLIENTCD", "BEN01"}});
        insert(table, {{"SCROLLNO", "OFF-B"}, {"MKTTO", "BN"}, {"TRXTYPE", "B"}, {"DDATE", exec}, {"CLIENTCD", "BEN01"}});
    }
    const CancelResult temp = cancelDematTransfer(s(), {kHolding, exec, true});
    EXPECT_EQ(temp.moves, 3);
    EXPECT_EQ(temp.fundMoves, 1);
    EXPECT_EQ(temp.ledgerRows, 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMATLGRTEMP").toInt(), 2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMATLGR").toInt(), 3);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMATLGR_POA").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.MTF_STOCK_VOUCHER").toInt(), 1);
    EXPECT_EQ(cancelDematTransfer(s(), {kHolding, exec, false}).ledgerRows, 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMATLGR").toInt(), 2);
}

TEST_P(PayoutTransferTest, TabFromTheMenuShowsEditsSavesAndCancels)
{
    ledger("BEN01", "C1", "A", 100, 20);
    ledger("BEN01", "C2", "A", 10, 10);
    transfer("C2", "A", 5);
    QWidget* screen = openFromMenu(kStockMovementMenu, "FrmHoldingBlock");
    ASSERT_TRUE(screen);
    auto* tab = screen->findChild<PayoutTransferTab*>("PayoutOffMktTrf");
    ASSERT_TRUE(tab);
    control<QLineEdit>(*screen, "TxtHoldingDate")->setText("14-06-2024");
    control<QLineEdit>(*screen, "txtExecDate")->setText("17-06-2024");
    tab->Command11_Click();
    EXPECT_EQ(ui().messages.back().text, "Please Select Source Ben.");
    auto* source = control<QComboBox>(*screen, "CmbSourceBen");
    source->setCurrentIndex(source->findText("IN300999", Qt::MatchStartsWith));
    auto* scrip = control<QLineEdit>(*tab, "Text3");
    scrip->setText("Q");
    tab->Text3_LostFocus();
    EXPECT_EQ(ui().messages.back().text, "Invalid Scrip Code.");
    scrip->setText("A");
    tab->Text3_LostFocus();
    EXPECT_EQ(control<QLineEdit>(*tab, "Text1")->text(), "SCRIP A");
    tab->Command11_Click();
    auto* grid = control<EditGrid>(*tab, "Grid4");
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->cellText(0, 8), "Ben Bal");
    EXPECT_EQ((QStringList{grid->cellText(1, 4), grid->cellText(1, 8), grid->cellText(1, 9), grid->cellText(1, 10)}),
              (QStringList{"C1", "80", "0", "N"}));
    EXPECT_TRUE(grid->isColumnHidden(11));
    // Showing edits nothing: the quantity above its balance stands until the user changes it.
    EXPECT_EQ(grid->cellText(2, 9), "5");
    tab->Command10_Click();
    EXPECT_EQ(ui().messages.back().text, "No quantity has been changed: nothing to save.");
    // The transfer whose balance is 0: any quantity is refused and becomes 0.
    grid->setCellText(2, 9, "3");
    tab->Grid4_RowEdited(2, 9);
    EXPECT_EQ(ui().messages.back().text, "Invalid Quantity.");
    EXPECT_EQ(grid->cellText(2, 9), "0");
    grid->setCellText(1, 9, "80");
    tab->Grid4_RowEdited(1, 9);
    tab->Command10_Click();
    EXPECT_EQ(ui().messages.back().text, "Data Saved Successfully.");
    EXPECT_EQ(grid->rows(), 2);  // shown again: C2's transfer is gone
    EXPECT_EQ(grid->cellText(1, 9), "80");

    ui().answer(Answer::No);
    tab->Command13_Click();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMATLGR_POA").toInt(), 1);
    ui().answer(Answer::Yes);
    tab->Command13_Click();
    EXPECT_EQ(ui().questions.back().text, "Are You Sure To Cancel This Transfer?");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMATLGR_POA").toInt(), 0);
}

TAMVEX_ON_ENGINES(PayoutTransferTest);

}  // namespace tamvex::test::movementtest
