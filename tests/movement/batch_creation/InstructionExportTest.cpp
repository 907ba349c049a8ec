// "Batch Creation": which recorded moves an export selects, the numbered NSDL and CDSL files
// (golden files), the marks of exported bene-to-client transfers and the duplicate list.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QFile>

#include "../holding_block/MovementFixture.h"
#include "core/rules/BatchCounters.h"
#include "core/screen/ScreenSupport.h"
#include "movement/batch_creation/InstructionExport.h"
#include "movement/holding_block/HoldingBlock.h"
#include "movement/holding_block/HoldingBlockScreen.h"
#include "platform/ui/ReportGrid.h"
#include "support/Golden.h"

namespace tamvex::test::movementtest {

using namespace movement;

class InstructionExportTest : public MovementTest {
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        movement::ensureMovementTable(s());
        // The firm's accounts the moves go to or come from.
        insert("SYSADM.PARTYMST", {{"PAR_CODE", "PLG-NSE"}, {"DPCODE", "IN300999"}, {"DPACCOUNTNO", "10002000"}});
        insert("SYSADM.PARTYMST", {{"PAR_CODE", "PLG-CDS"}, {"DPCODE", "12099900"}, {"DPACCOUNTNO", "00002000"}});
        s().settings().setValue(QString::fromLatin1(kCdslMakerKey), "MAKER1");
        s().settings().setValue(QString::fromLatin1(kCdslCheckerKey), "CHECK1");
    }
    qint64 control_ = 0;
    // A recorded move out of a client's account (DEBIT) into a firm account, or a
    // bene-to-client transfer (CREDIT) out of the firm account `dpAcct`.
    void move(const QString& account, const QString& clientDp, const QString& acNo, const QString& isin, double debit,
              const QVariant& poa, const QString& scroll = "MGNTRF", double credit = 0, const QString& dpAcct = "10002000",
              const QString& client = "C1")
    {
        insert("SYSADM.DEMATLGR_POA", {{"SCROLLNO", scroll}, {"DDATE", kHolding}, {"SCROLLDATE", kHolding}, {"CLIENTCD", account},
                                       {"CLIENTTO", client}, {"SCRIPCD", isin.right(3)}, {"ISINCODE", isin}, {"DEBIT", debit},
                                       {"CREDIT", credit}, {"DPCODE", dpAcct}, {"CLIENTDP", clientDp}, {"ACNO", acNo},
                                       {"CONTROLNO", ++control_}, {"POAID", poa}, {"TRXTYPE", "B"}});
    }
    ExportChoice choice(const QString& exportType, const QString& batchType)
    {
        ExportChoice c;
        c.holdingDate = kHolding;
        c.execDate = QDate(2024, 6, 15);
        c.exportType = exportType;
        c.batchType = batchType;
        c.poaId = "00001234";
        c.sourceDpAccount = "10002000";
        c.slipText = "4711";
        c.cdslUser = "OP1";
        c.now = QDateTime(QDate(2024, 6, 15), QTime(10, 30, 15));
        return c;
    }
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing " + path.toUtf8() + ")");
    }
    void setBatch(qint64 last)
    {
        batch_counters::ensureBatchTable(db(), "SYSADM");
        db().exec(QStringLiteral("UPDATE SYSADM.BATCH SET BATCHNO = %1").arg(last));
    }
};

TEST_P(InstructionExportTest, ChoicesSelectTheirMoves)
{
    move("PLG-NSE", "12081600", "00000001", "INE000000AAA", 10, "00001234");  // CDSL to NSDL, POA
    move("PLG-NSE", "IN300123", "10000001", "INE000000BBB", 20, "00001234");  // NSDL to NSDL, POA
    move("PLG-CDS", "12081600", "00000002", "INE000000CCC", 30, "00009999");  // CDSL to CDSL, another POA
    move("PLG-NSE", "12081600", "10002000", "INE000000DDD", 40, QVariant());  // from the firm account
    move("PLG-NSE", "IN300123", "10000009", "INE000000EEE", 0, QVariant(), "BTOC", 50);  // bene to client
    move("PLG-NSE", "IN300123", "10000009", "INE000000FFF", 0, "00001234", "BTOC", 60);  // has a POA id: not BTOC
    const auto isins = [&](const QString& exportType, const QString& batchType, const QString& source = "10002000") {
        ExportChoice c = choice(exportType, batchType);
        c.sourceDpAccount = source;
        QStringList out;
        for (const TransferRow& r : selectTransfers(s(), c)) out << r.isin.right(3) + ":" + QString::number(r.qty);
        return out.join(' ');
    };
    struct Case {
        const char *exportType, *batchType, *want;
    } cases[] = {
        {"POA", "CTON", "AAA:10"}, {"POA", "NTON", "BBB:20"}, {"POA", "CTOC", ""}, {"POA", "XX", "AAA:10 BBB:20"},
        {"BTOB", "CTON", "DDD:40"}, {"BTOC", "NTON", "EEE:50"}, {"BTOC", "NTOC", ""}, {"BTOC", "XX", "EEE:50"},
    };
    for (const Case& c : cases) EXPECT_EQ(isins(c.exportType, c.batchType), c.want) << c.exportType << " " << c.batchType;
    EXPECT_EQ(isins("BTOB", "CTON", ""), "");  // no Source Ben chosen
    EXPECT_EQ(poaIds(s(), kHolding), QStringList({"00001234", "00009999"}));
    const auto rows = selectTransfers(s(), choice("POA", "NTON"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(QStringList({rows[0].srcDp, rows[0].srcClient, rows[0].tarDp, rows[0].tarClient}),
              QStringList({"IN300123", "10000001", "IN300999", "10002000"}));
}

TEST_P(InstructionExportTest, FilesOfEveryLayoutAsTheGoldenFilesAndNumberedOneAfterAnother)
{
    move("PLG-NSE", "IN300123", "10000001", "INE000000BBB", 150.5, "00001234");
    move("PLG-NSE", "IN300123", "10000002", "INE000000CCC", 20, QVariant(), "MGNTRF", 0, "10002000", "C2");
    move("PLG-CDS", "IN300123", "10000003", "INE000000DDD", 7, "00001234");
    move("PLG-CDS", "12081600", "00000001", "INE000000AAA", 150.5, "00001234");
    move("PLG-CDS", "12081600", "00000002", "INE000000EEE", 3, "00001234");
    move("PLG-NSE", "12081600", "00000003", "INE000000FFF", 9, "00001234");
    setBatch(100);
    struct Case {
        const char *batchType, *slip, *golden;
        bool speedE, easiest;
        qint64 batchNo;
    } cases[] = {
        {"NTON", "4711", "NTON_POA_plain.txt", false, false, 101},
        {"NTOC", "12A", "NTOC_POA_speede.txt", true, false, 102},
        {"CTOC", "4711", "CTOC_POA.txt", false, false, 1234},
        {"CTON", "4711", "CTON_POA_easiest.txt", false, true, 1235},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        if (c.batchNo == 1234) setBatch(1233);
        ExportChoice ch = choice("POA", c.batchType);
        ch.slipText = c.slip;
        ch.speedE = c.speedE;
        ch.easiest = c.easiest;
        const ExportResult r = exportTransfers(s(), ch);
        EXPECT_EQ(r.batchNo, c.batchNo);
        EXPECT_EQ(bytes(r.path), bytes(goldenPath("movement", c.golden)));
    }
    const QStringList names = QDir(s().programFolder()).entryList(QDir::Files, QDir::Name);
    EXPECT_TRUE(names.contains("NTON_POA_00000101_4711.txt")) << names.join(' ').toStdString();
    EXPECT_TRUE(names.contains("NTOC_POA_0000102_12A.txt")) << names.join(' ').toStdString();
    EXPECT_TRUE(names.contains("18081600.15062024.1234")) << names.join(' ').toStdString();
    EXPECT_TRUE(names.contains("181208160000000003.15062024.1235")) << names.join(' ').toStdString();
}

TEST_P(InstructionExportTest, BeneToClientMarkedOnceDuplicatesRefusedNothingSelectedNothingWritten)
{
    setBatch(100);
    // Nothing selected: no file, no number taken.
    EXPECT_EQ(exportTransfers(s(), choice("BTOC", "NTON")).batchNo, 0);
    EXPECT_EQ(QDir(s().programFolder()).entryList(QDir::Files).size(), 0);
    move("PLG-NSE", "IN300123", "10000009", "INE000000EEE", 0, QVariant(), "BTOC", 50);
    EXPECT_FALSE(checkDuplicateTransfers(s()).found());
    const ExportResult first = exportTransfers(s(), choice("BTOC", "NTON"));
    EXPECT_EQ(first.batchNo, 101);
    EXPECT_EQ(rowsOf("SELECT BATCHNO FROM SYSADM.DEMATLGR_POA"), (std::vector<QStringList>{{"101"}}));
    EXPECT_EQ(exportTransfers(s(), choice("BTOC", "NTON")).batchNo, 0);  // exported already
    // Entered twice on two dates: listed, newest first.
    move("PLG-NSE", "IN300123", "10000009", "INE000000GGG", 0, QVariant(), "BTOC", 5, "10002000", "C7");
    move("PLG-NSE", "IN300123", "10000009", "INE000000GGG", 0, QVariant(), "BTOC", 5, "10002000", "C7");
    insert("SYSADM.DEMATLGR_POA", {{"SCROLLNO", "BTOC"}, {"DDATE", kReport}, {"CLIENTTO", "C8"}, {"SCRIPCD", "HHH"}});
    insert("SYSADM.DEMATLGR_POA", {{"SCROLLNO", "BTOC"}, {"DDATE", kReport}, {"CLIENTTO", "C8"}, {"SCRIPCD", "HHH"}});
    const DuplicateCheck dup = checkDuplicateTransfers(s());
    EXPECT_EQ(dup.lines, QStringList({"14-06-2024\tC7\tGGG", "13-06-2024\tC8\tHHH"}));
    EXPECT_EQ(bytes(dup.path), "14-06-2024\tC7\tGGG\r\n13-06-2024\tC8\tHHH\r\n");
}

TEST_P(InstructionExportTest, CdslOperatorIdsAreTheSettingsElseTheBuiltInIds)
{
    move("PLG-CDS", "12081600", "00000001", "INE000000AAA", 150.5, "00001234");
    setBatch(100);
    struct Case {
        const char *maker, *checker, *want;
    } cases[] = {
        {"", "", "<Mkropid>Velmanor</Mkropid><Ckropid>Torkavel</Ckropid>"},
        {"MAKER1", " ", "<Mkropid>MAKER1</Mkropid><Ckropid>Torkavel</Ckropid>"},
        {"", "CHECK1", "<Mkropid>Velmanor</Mkropid><Ckropid>CHECK1</Ckropid>"},
        {"MK2", "CK2", "<Mkropid>MK2</Mkropid><Ckropid>CK2</Ckropid>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        s().settings().setValue(QString::fromLatin1(kCdslMakerKey), c.maker);
        s().settings().setValue(QString::fromLatin1(kCdslCheckerKey), c.checker);
        const ExportResult r = exportTransfers(s(), choice("POA", "CTOC"));
        ASSERT_EQ(r.rows, 1);
        const QByteArray text = bytes(r.path);
        EXPECT_TRUE(text.contains(c.want)) << text.toStdString();
    }
}

TEST_P(InstructionExportTest, BatchCreationTabFromTheMenu)
{
    insert("SYSADM.SUBCLIENT", {{"CLIENTCD", "PLG-NSE"}, {"DPCODE", "IN300999"}, {"DPACNO", "10002000"}, {"ACCOUNT_TYPE", "Benf A/c"}});
    move("PLG-NSE", "IN300123", "10000001", "INE000000BBB", 20, "00001234");
    move("PLG-NSE", "IN300123", "10000009", "INE000000EEE", 0, QVariant(), "BTOC", 5, "10002000", "C7");
    move("PLG-NSE", "IN300123", "10000009", "INE000000EEE", 0, QVariant(), "BTOC", 5, "10002000", "C7");
    QWidget* screen = openFromMenu(kStockMovementMenu, "FrmHoldingBlock");
    ASSERT_TRUE(screen);
    auto* f = static_cast<FrmHoldingBlock*>(screen);
    control<QLineEdit>(*screen, "TxtHoldingDate")->setText("14-06-2024");
    auto* exportType = control<QComboBox>(*screen, "CmbExportType");
    f->CmbExportType_Click();
    EXPECT_EQ(control<QComboBox>(*screen, "CmbPOAID")->currentText(), "00001234");
    control<QComboBox>(*screen, "CmbBatchType")->setCurrentText("NTON");
    f->Command1_Click();
    auto* grid = control<ReportGrid>(*screen, "Grid2");
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(0, 4), "TARCLIENT");
    EXPECT_EQ(grid->cellText(1, 4), "10002000");
    f->Command5_Click();
    EXPECT_EQ(ui().messages.back().text, "Slip No is Required.");
    control<QLineEdit>(*screen, "TxtSlipNo")->setText("4711");
    f->Command5_Click();
    // The duplicate list is shown; a POA export still runs.
    const QStringList said = ui().messageTexts().mid(ui().messageTexts().size() - 3);
    ASSERT_EQ(said.size(), 3);
    EXPECT_EQ(said[0], "Duplicate Record Found. Please Check Log Report");
    EXPECT_TRUE(said[1].endsWith("14-06-2024\tC7\tEEE")) << said[1].toStdString();
    EXPECT_TRUE(said[2].startsWith("File ") && said[2].endsWith("NTON_POA_00000101_4711.txt Exported Successfully."))
        << said[2].toStdString();
    exportType->setCurrentText("BTOC");
    f->CmbExportType_Click();
    EXPECT_FALSE(control<QComboBox>(*screen, "CmbPOAID")->isVisibleTo(screen));
    const auto before = ui().messages.size();
    f->Command5_Click();
    EXPECT_EQ(ui().messages.size(), before + 2);  // refused after the duplicate list
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM SYSADM.DEMATLGR_POA WHERE BATCHNO IS NOT NULL"), (std::vector<QStringList>{{"0"}}));
}

TAMVEX_ON_ENGINES(InstructionExportTest);

}  // namespace tamvex::test::movementtest
