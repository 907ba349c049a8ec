// The instruction files of the off-market moves that left one of the firm's accounts: which
// rows each batch type selects, the files (golden files, with the built-in CDSL operator ids),
// the repeat warning, the refusals and the operator id settings.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/SessionFixture.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Settings.h"
#include "securities/depository/TransferInstructionFile.h"
#include "support/Golden.h"
#include "support/InsertRow.h"
#include "transfers/export/BulkTransferExport.h"

namespace tamvex::test {
namespace {

using namespace transfers;

const QDate kHold(2024, 6, 14);

class BulkTransferExport : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        Db& d = db();
        // C1 at NSDL, C2 and C4 at CDSL sharing one client id, C3 without a DP id.
        d.exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, DPCODE, DPACCOUNTNO) VALUES ('C1', 'IN301000', '11111111'),"
               " ('C2', '12010000', '22222222'), ('C3', NULL, '33333333'), ('C4', '12010000', '22222222')");
        d.exec("INSERT INTO SYSADM.SUBCLIENT (CLIENTCD, DPCODE, DPACNO, ACCOUNT_TYPE) VALUES ('BEN01', 'IN300999', '10000001', 'Benf A/c'),"
               " ('BEN02', '12088800', '40000004', 'Benf A/c')");
        // Receiving rows of moves out of the NSDL account 10000001.
        move("C1", 100, 0, "IN300888", "20000002", "10000001", "INE000000AAA");
        move("C2", 250.5, 0, "IN300888", "20000002", "10000001", "INE000000BBB");
        move("C3", 1000, 0, "IN300888", "20000002", "10000001", "INE000000CCC");
        move("C2", 5, 0, "12099900", "30000003", "10000001", "INE000000DDD");  // received at CDSL: never NSDL
        // Giving rows of the CDSL account 40000004, any scroll number.
        move("C2", 0, 100, "12088800", "40000004", "22222222", "INE000000EEE", "OFF");
        move("C1", 0, 250.5, "12088800", "40000004", "11111111", "INE000000FFF");
        move("C3", 0, 7, "12088800", "40000004", "33333333", "INE000000GGG", "ANY");
    }
    qint64 control_ = 0;
    void move(const QString& client, double debit, double credit, const QString& clientDp, const QString& acNo, const QString& dpCode,
              const QString& isin, const QString& scroll = "OFF-B")
    {
        insertRow(db(), "SYSADM.DEMATLGR",
                  {{"SCROLLNO", scroll}, {"DDATE", kHold}, {"CLIENTCD", "BENX"}, {"CLIENTTO", client}, {"SCRIPCD", isin.right(3)},
                   {"ISINCODE", isin}, {"DEBIT", debit}, {"CREDIT", credit}, {"DPCODE", dpCode}, {"CLIENTDP", clientDp},
                   {"ACNO", acNo}, {"CONTROLNO", ++control_}, {"TRXTYPE", "B"}});
    }
    static BulkExportChoice choice(const QString& batchType)
    {
        BulkExportChoice c;
        c.batchType = batchType;
        c.sourceAcNo = batchType.startsWith('N') ? "10000001" : "40000004";
        c.holdingDate = kHold;
        c.nsdlExecDate = QDate(2024, 6, 15);
        c.cdslExecDate = QDate(2024, 6, 17);
        c.slipText = "0055";
        c.reason = "14-Margin to stock broker/ PCM ";
        c.now = QDateTime(QDate(2024, 6, 15), QTime(10, 30, 15));
        return c;
    }
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing " + path.toUtf8() + ")");
    }
};

TEST_P(BulkTransferExport, EachBatchTypeSelectsItsRows)
{
    const auto isins = [&](const QString& type) {
        const BulkExportChoice c = choice(type);
        QStringList out;
        for (const BulkExportRow& r : type.startsWith('N') ? selectNsdlTransfers(s(), c) : selectCdslTransfers(s(), c))
            out << QStringLiteral("%1:%2:%3%4").arg(r.isin.right(3)).arg(r.qty).arg(r.tarDp, r.tarClient);
        return out.join(' ');
    };
    EXPECT_EQ(isins("NTON"), "AAA:100:IN30088820000002 BBB:250.5:IN30088820000002 CCC:1000:IN30088820000002");
    EXPECT_EQ(isins("NTOC"), "BBB:250.5:IN30088820000002");  // C2 at CDSL; C3 without a DP id drops out
    // C2 and C4 share the client id 22222222: one instruction, not two.
    EXPECT_EQ(isins("CTOC"), "EEE:100:1201000022222222 GGG:7:33333333");
    EXPECT_EQ(isins("CTON"), "FFF:250.5:IN30100011111111");
    BulkExportChoice none = choice("NTON");
    none.sourceAcNo.clear();
    EXPECT_TRUE(selectNsdlTransfers(s(), none).empty());
}

TEST_P(BulkTransferExport, FilesAsTheGoldenFilesNumberedAndLogged)
{
    struct Case {
        const char *batchType, *golden, *name;
        bool speedE, easiest;
    } cases[] = {
        {"NTOC", "trf_ntoc_plain.txt", "NTOC_BTOB_00000101_0055.txt", false, false},
        {"NTON", "trf_nton_speede.txt", "NTON_BTOB_0000102_0055.txt", true, false},
        {"CTOC", "trf_ctoc.txt", "18088800.15062024.103", false, false},
        {"CTON", "trf_cton_easiest.txt", "181208880040000004.15062024.104", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        BulkExportChoice ch = choice(c.batchType);
        ch.speedE = c.speedE;
        ch.easiest = c.easiest;
        ch.exportAgain = [](const QList<qint64>&) -> bool { throw std::logic_error("asked before any export"); };
        const BulkExportResult r = exportBulkTransfers(s(), ch);
        EXPECT_EQ(QFileInfo(r.path).fileName(), c.name);
        EXPECT_EQ(bytes(r.path), bytes(goldenPath("transfers", c.golden)));
    }
    // The same date, account and batch type again: asked with the earlier batch, declined.
    QList<qint64> asked;
    BulkExportChoice again = choice("NTOC");
    again.exportAgain = [&](const QList<qint64>& earlier) {
        asked = earlier;
        return false;
    };
    const BulkExportResult declined = exportBulkTransfers(s(), again);
    EXPECT_TRUE(declined.declined);
    EXPECT_EQ(declined.batchNo, 0);
    EXPECT_EQ(asked, QList<qint64>({101}));
    again.exportAgain = [](const QList<qint64>&) { return true; };
    EXPECT_EQ(exportBulkTransfers(s(), again).batchNo, 105);
}

TEST_P(BulkTransferExport, RefusalsAndEmptySelectionsWriteNothing)
{
    struct Case {
        const char* name;
        std::function<void(BulkExportChoice&)> set;
        const char* refusal;  // nullptr: nothing selected, nothing written
    } cases[] = {
        {"slip", [](BulkExportChoice& c) { c.slipText = " "; c.reason.clear(); }, "Slip No is Required."},
        {"reason", [](BulkExportChoice& c) { c.reason.clear(); }, "Reason is Blank.."},
        {"user id", [](BulkExportChoice& c) { c.batchType = "CTOC"; c.sourceAcNo = "40000004"; c.cdslUser = "ADMIN01"; },
         "The CDSL USERID \"ADMIN01\" is longer than 6 characters."},
        {"no giving account", [](BulkExportChoice& c) { c.sourceAcNo = "20000002"; }, nullptr},
        {"other date", [](BulkExportChoice& c) { c.holdingDate = kHold.addDays(1); }, nullptr},
    };
    for (const Case& c : cases) {
        BulkExportChoice ch = choice("NTON");
        c.set(ch);
        try {
            const BulkExportResult r = exportBulkTransfers(s(), ch);
            EXPECT_FALSE(c.refusal) << c.name;
            EXPECT_EQ(r.batchNo, 0) << c.name;
        } catch (const kit::Refusal& e) {
            ASSERT_TRUE(c.refusal) << c.name << ": " << e.text().toStdString();
            EXPECT_EQ(e.text(), c.refusal) << c.name;
        }
    }
    // A counter-account that no beneficiary account of SUBCLIENT has.
    db().exec("UPDATE SYSADM.SUBCLIENT SET ACCOUNT_TYPE = 'Client' WHERE DPACNO = '10000001'");
    EXPECT_THROW(exportBulkTransfers(s(), choice("NTON")), kit::Refusal);
    EXPECT_TRUE(QDir(s().programFolder()).entryList(QDir::Files).isEmpty());
}

TEST_P(BulkTransferExport, CdslOperatorIdsAreTheSettingsElseTheBuiltInIds)
{
    const auto ids = [&] {
        const BulkExportResult r = exportBulkTransfers(s(), choice("CTON"));
        const QByteArray text = bytes(r.path);
        const qsizetype from = text.indexOf("<Mkropid>");
        return from < 0 ? text : text.mid(from, text.indexOf("<Vfropid>") - from);
    };
    // No setting: the built-in ids.
    EXPECT_EQ(ids(), "<Mkropid>Velmanor</Mkropid><Ckropid>Torkavel</Ckropid>");
    s().settings().setValue(QString::fromLatin1(depository::kCdslMakerKey), "MK1");
    s().settings().setValue(QString::fromLatin1(depository::kCdslCheckerKey), "CK1");
    EXPECT_EQ(ids(), "<Mkropid>MK1</Mkropid><Ckropid>CK1</Ckropid>");
}

}  // namespace

TAMVEX_ON_ENGINES(BulkTransferExport);

}  // namespace tamvex::test
