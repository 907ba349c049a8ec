// The bulk off-market transfer import: each line limited to the client's balance in the
// source account less its pending sale deliveries, the first line of a client and scrip,
// lines already covered skipped, and any bad line refused by number with nothing written.
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include "../holding_block/MovementFixture.h"
#include "core/screen/ScreenSupport.h"
#include "movement/bulk_import/BulkTransferImport.h"
#include "movement/holding_block/HoldingBlockScreen.h"
#include "movement/payout_transfer/PayoutTransferTab.h"

namespace tamvex::test::movementtest {

using namespace movement;

class BulkTransferImportTest : public MovementTest {
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        ensureMovementTable(s());
        for (int i = 1; i <= 9; ++i)
            insert("SYSADM.PARTYMST", {{"PAR_CODE", QString("C%1").arg(i)}, {"DPCODE", "12081600"},
                                       {"DPACCOUNTNO", QString("0000000%1").arg(i)}});
        insert("SYSADM.SHAREMST", {{"SH_CODE", "A"}, {"ISINCODE", "INE000A01011"}});
        insert("SYSADM.SHAREMST", {{"SH_CODE", "B"}, {"ISINCODE", "INE000B01011"}});
        insert("SYSADM.SETTFILE", {{"SETTNO", "NG-FUT"}, {"PAYINDATE", s().today().addDays(2)}});
        insert("SYSADM.SETTFILE", {{"SETTNO", "NG-OLD"}, {"PAYINDATE", s().today()}});
    }
    void ledger(const std::map<QString, QVariant>& values) { insert("SYSADM.DEMATLGR", values); }
    // The client's balance of A in the source account BEN01.
    void balance(const QString& client, double qty, const QString& scrip = "A")
    {
        ledger({{"CLIENTCD", "BEN01"}, {"CLIENTTO", client}, {"SCRIPCD", scrip}, {"DEBIT", qty}, {"TRXTYPE", "B"}, {"DDATE", kClose}});
    }
    void sale(const QString& client, double qty, const QString& sett = "NG-FUT")
    {
        ledger({{"CLIENTCD", client}, {"SCRIPCD", "A"}, {"DEBIT", qty}, {"TRXTYPE", "C"}, {"SETTNO", sett}});
    }
    QString file(const QByteArray& content)
    {
        const QString path = dir.filePath(QString("trf%1.csv").arg(++files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    BulkImportOptions options(const QString& path) { return {kHolding, {"IN300999", "10001000", "BEN01"}, path}; }
    std::map<QString, double> transfers()
    {
        std::map<QString, double> out;
        for (const Row& r : db().rows("SELECT CLIENTTO, SCRIPCD, CREDIT FROM SYSADM.DEMATLGR_POA WHERE SCROLLNO = 'BTOC'"))
            out[r.text(0) + r.text(1)] = r.num(2);
        return out;
    }
    QString refusal(const BulkImportOptions& o)
    {
        try {
            importBulkTransfers(s(), o);
        } catch (const kit::Refusal& e) {
            return e.text();
        }
        return {};
    }
    QTemporaryDir dir;
    int files = 0;
};

TEST_P(BulkTransferImportTest, EachLineIsLimitedToTheFreeBalance)
{
    balance("C1", 80);
    sale("C1", 30);                                            // pending: 80 - 30 = 50
    balance("C2", 80);                                         // no pending sale: 80
    balance("C3", 80);                                         // asks less: 60
    balance("C4", 80);
    sale("C4", 90);                                            // nothing free
    balance("C5", 80);
    sale("C5", 40);
    ledger({{"CLIENTCD", "POOL01"}, {"CLIENTTO", "C5"}, {"SCRIPCD", "A"}, {"CREDIT", 25.0}, {"TRXTYPE", "B"},
            {"SCROLLNO", "PP0001"}, {"SETTNO", "NG-FUT"}});   // 25 of the 40 delivered: 80 - 15 = 65
    balance("C6", 80);
    sale("C6", 50, "NG-OLD");                                  // paid in: not pending
    balance("C7", 80);                                         // first line 10, a repeat 70
    balance("C8", 80);                                         // an open transfer from another account
    insert("SYSADM.DEMATLGR_POA", {{"SCROLLNO", "BTOC"}, {"DDATE", kHolding}, {"CLIENTCD", "OTHER"}, {"CLIENTTO", "C8"},
                                   {"SCRIPCD", "A"}, {"CREDIT", 4.0}, {"CONTROLNO", 1}, {"MKTTO", "CC"}, {"TRXTYPE", "B"}});
    balance("C9", 80, "B");
    balance("CX", 80);                                         // not a client
    const BulkImportResult r = importBulkTransfers(s(), options(file("C1,INE000A01011,X1,100\r\n"
                                                                     "\"C2\",\"INE000A01011\",,100\n"
                                                                     "C3,INE000A01011,,60\r"
                                                                     "C4,INE000A01011,,100\n"
                                                                     "C5,INE000A01011,,100\n"
                                                                     "C6,INE000A01011,,100\n"
                                                                     "\n"  // a blank line is passed over
                                                                     "C7,INE000A01011,,10\n"
                                                                     "C7,INE000A01011,,70\n"
                                                                     "C8,INE000A01011,,50\n"
                                                                     "C9,INE999Z01011,,50\n"
                                                                     "CX,INE000A01011,,50\n")));
    EXPECT_EQ(r.lines, 11);
    EXPECT_EQ(r.transfers, 6);
    EXPECT_EQ(transfers(), (std::map<QString, double>{
                               {"C1A", 50}, {"C2A", 80}, {"C3A", 60}, {"C5A", 65}, {"C6A", 80}, {"C7A", 10}, {"C8A", 4}}));
    EXPECT_EQ(rowsOf("SELECT CLIENTCD, DPCODE, CLIENTDP, ACNO, ISINCODE, MKTTO, TRXTYPE, TO_CHAR(DDATE, 'DD-MM-YYYY'),"
                     " TO_CHAR(SCROLLDATE, 'DD-MM-YYYY'), CASE WHEN DEBIT = 0 AND BATCHNO IS NULL THEN 'Y' END"
                     " FROM SYSADM.DEMATLGR_POA WHERE CLIENTTO = 'C2'"),
              (std::vector<QStringList>{{"BEN01", "10001000", "12081600", "00000002", "INE000A01011", "CC", "B", "14-06-2024",
                                         "14-06-2024", "Y"}}));
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.DEMATLGR_POA WHERE CLIENTCD = 'BEN01'").toInt(), 6);
    EXPECT_TRUE(hasOpenTransfers(s(), kHolding));

    // Again: every pair is covered now; nothing added, nothing changed.
    EXPECT_EQ(importBulkTransfers(s(), options(file("C1,INE000A01011,,100\nC2,INE000A01011,,1\n"))).transfers, 0);
    EXPECT_EQ(transfers().at("C2A"), 80);
}

TEST_P(BulkTransferImportTest, BadFilesAreRefusedAndWriteNothing)
{
    static const char kNul[] = "C1,INE000A01011,,10\nC1,INE\0A01011,,10\n";
    balance("C1", 80);
    insert("SYSADM.SHAREMST", {{"SH_CODE", "A2"}, {"ISINCODE", "INE000D01011"}});
    insert("SYSADM.SHAREMST", {{"SH_CODE", "A3"}, {"ISINCODE", "INE000D01011"}});
    struct Case {
        QByteArray content;
        QString refusal;
    } cases[] = {
        {"CCODE,ISIN,SCRIP,QTY\nC1,INE000A01011,,10\n", "import Aborted\n%1, line 1, Quantity: \"QTY\" is not a number"},
        {"C1,INE000A01011,,10\nC12345678901,INE000A01011,,10\n", "import Aborted\n%1, line 2, Client Code: "},
        {"C1,INE000A01011,,10\nC1,INE000A01011,,1,234\n", "import Aborted\n%1, line 2, Quantity: \"1,234\" is a number written with a thousands comma"},
        {"C1,INE000A01011,,10\nC1,INE000A01011,,1e20\n", "import Aborted\n%1, line 2, Quantity: \"1e20\" is not a number"},
        {"C1,INE000A01011,,10\nC1,INE000A01011,,12345678901234567890\n", "import Aborted\n%1, line 2, Quantity: "},
        {"C1,INE000A01011,,10\n,INE000A01011,,10\n", "import Aborted\n%1, line 2, Client Code: is blank"},
        {"C1,INE000A01011,,10\nC1,,,10\n", "import Aborted\n%1, line 2, ISIN: is blank"},
        {QByteArray(kNul, sizeof(kNul) - 1), "import Aborted\n%1, line 2: "},
        {"", "%1 has no data lines: nothing was imported"},
        {"\r\n\n", "%1 has no data lines: nothing was imported"},
        {"C1,INE000D01011,,10\n", "More than one scrip has the ISIN INE000D01011 in the scrip master: nothing imported."},
    };
    for (const Case& c : cases) {
        const QString path = file(c.content);
        const QString text = refusal(options(path));
        EXPECT_TRUE(text.startsWith(QString(c.refusal).replace("%1", QFileInfo(path).fileName()))) << text.toStdString();
        EXPECT_TRUE(transfers().empty());
    }
    BulkImportOptions none = options(file("C1,INE000A01011,,10\n"));
    none.source = {};
    EXPECT_EQ(refusal(none), "Please Select Source Ben.");
    EXPECT_TRUE(transfers().empty());
}

TEST_P(BulkTransferImportTest, ImportFromTheTransferTab)
{
    balance("C1", 80);
    balance("C2", 80);
    insert("SYSADM.SUBCLIENT", {{"CLIENTCD", "BEN01"}, {"DPCODE", "IN300999"}, {"DPACNO", "10001000"}, {"ACCOUNT_TYPE", "Benf A/c"}});
    QWidget* screen = openFromMenu(kStockMovementMenu, "FrmHoldingBlock");
    ASSERT_TRUE(screen);
    auto* tab = screen->findChild<PayoutTransferTab*>("PayoutOffMktTrf");
    ASSERT_TRUE(tab);
    auto* holding = control<QLineEdit>(*screen, "TxtHoldingDate");
    holding->setText("");
    tab->Command8_Click();
    EXPECT_EQ(ui().messages.back().text, "Holding Date is Missing");
    holding->setText("14-06-2024");
    tab->Command8_Click();
    EXPECT_EQ(ui().messages.back().text, "Please Select Source Ben.");
    auto* source = control<QComboBox>(*screen, "CmbSourceBen");
    source->setCurrentIndex(source->findText("IN300999", Qt::MatchStartsWith));
    ui().pick(dir.filePath("missing.csv"));
    tab->Command8_Click();
    EXPECT_EQ(ui().messages.back().text, "Invalid File Name");
    ui().pick(file("C1,INE000A01011,,30\n"));
    tab->Command8_Click();
    EXPECT_EQ(ui().messages.back().text, "Import Done: 1 line read, 1 transfer stored");
    EXPECT_EQ(ui().messages.back().title, "Alert");
    // Transfers of the date exist: asked first; No changes nothing, Yes adds the others.
    ui().pick(file("C2,INE000A01011,,30\n"));
    ui().answer(Answer::No);
    tab->Command8_Click();
    EXPECT_EQ(ui().questions.back().text, "Record Already Exist on 14-06-2024");
    EXPECT_EQ(transfers().size(), 1u);
    ui().pick(file("C1,INE000A01011,,99\nC2,INE000A01011,,30\n"));
    ui().answer(Answer::Yes);
    tab->Command8_Click();
    EXPECT_EQ(transfers(), (std::map<QString, double>{{"C1A", 30}, {"C2A", 30}}));
    ui().pick(file("C9,INE000A01011,,30\n"));
    ui().answer(Answer::Yes);
    tab->Command8_Click();
    EXPECT_TRUE(ui().messages.back().text.startsWith("No transfer imported"));
}

TAMVEX_ON_ENGINES(BulkTransferImportTest);

}  // namespace tamvex::test::movementtest
