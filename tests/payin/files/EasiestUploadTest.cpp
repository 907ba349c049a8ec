// The Easiest CDSL on-market upload: the CDSL clients' net allocations of a date as type-5
// records (golden file), the BATCH number drawn at export, the refusals that write nothing,
// the encryption program and the screen.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "PayinFilesFixture.h"
#include "core/rules/BatchCounters.h"
#include "core/schema/shared_tables/SecuritiesTables.h"
#include "core/session/UserRights.h"
#include "payin/easiest/EasiestUpload.h"
#include "payin/easiest/EasiestUploadScreen.h"
#include "payin/payin_files/PayinFiles.h"
#include "securities/depository/CdslInstructionFile.h"

namespace tamvex::test::payinfiles {

using namespace payin_easiest;

class EasiestUpload : public PayinFilesTest {
protected:
    void SetUp() override
    {
        PayinFilesTest::SetUp();
        ensureTable(db(), "SYSADM", kDematAllocation);
        insert("SYSADM.PARA", {{"COMPANY", "MERIDIAN STOCK BROKING"}});
        party("C1", "12081600", "00000001");
        party("C2", "IN300123", "10000009");  // an NSDL account: never in the file
        party("C5", "12081600", "123");       // a short account id, blank-filled
        allocate("C1", "S1", 100, 0);
        allocate("C1", "S1", 0, 40);
        allocate("C5", "S2", 10, 0);
        allocate("C1", "S2", 5, 5);  // nets to nothing
        allocate("C2", "S1", 50, 0);
        allocate("C1", "S1", 70, 0, QDate(2024, 6, 14));  // another date
        s().gDematAllocationSettNo = "NN24100";
        s().gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
    }
    void allocate(const QString& client, const QString& scrip, double credit, double debit, const QDate& day = kExec)
    {
        insert("SYSADM.DEMAT_ALLOCATION", {{"WDATE", day}, {"CLIENTCD", client}, {"SCRIPCD", scrip},
                                           {"ISINCODE", scrip == "S1" ? "INE000A01011" : "INE000B01011"},
                                           {"CREDIT", credit}, {"DEBIT", debit}});
    }
    EasiestOptions options(const UploadProposal& p)
    {
        EasiestOptions o;
        o.execDate = "15-06-2024";
        o.reason = "3-For On Market Sale/Purchase";
        o.file = p.file;
        o.proposal = p;
        o.allocationSettNo = s().gDematAllocationSettNo;
        return o;
    }
    static inline const QDate kExec{2024, 6, 15};
};

TEST_P(EasiestUpload, WritesTheNetAllocationsUnderTheNumberDrawnAtExport)
{
    const UploadProposal p = proposeUpload(s(), "NN24100");
    EXPECT_EQ(p.batchNo, 101);
    EXPECT_EQ(QFileInfo(p.file).fileName(), "181100001000012345.15062024.00101");
    EXPECT_EQ(counter("BATCH"), 100);  // proposing takes nothing

    const EasiestResult r = exportEasiest(s(), options(p));
    EXPECT_EQ(r.records, 2);
    EXPECT_EQ(r.batchNo, 101);
    EXPECT_EQ(r.path, p.file);
    EXPECT_EQ(r.message, "Export Successfully.");
    expectGolden(r.path, "181100001000012345.15062024.00101");

    // A second export from the same opening draws the next number and names its file with it;
    // a file the user named keeps its name.
    const EasiestResult second = exportEasiest(s(), options(p));
    EXPECT_EQ(second.batchNo, 102);
    EXPECT_EQ(QFileInfo(second.path).fileName(), "181100001000012345.15062024.00102");
    EasiestOptions typed = options(p);
    typed.file = out("mine.txt");
    typed.allocationSettNo = "BR24100";
    const EasiestResult bse = exportEasiest(s(), typed);
    EXPECT_EQ(bse.path, out("mine.txt"));
    EXPECT_EQ(counter("BATCH"), 103);
    const QString text = QString::fromLatin1(bytes(bse.path));
    EXPECT_TRUE(text.startsWith("000020      00000200103" + kExec.toString("ddMMyyyy") + "\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("<CtrPty>1200002000088888</CtrPty>")) << text.toStdString();
    EXPECT_TRUE(text.contains("<Sttlm>111000ABCDEFG</Sttlm><CntrSttlm>111000ABCDEFG</CntrSttlm>")) << text.toStdString();
}

TEST_P(EasiestUpload, RefusalsWriteNothingAndKeepTheCounter)
{
    const UploadProposal p = proposeUpload(s(), "NN24100");
    struct Case {
        const char* name;
        std::function<void(EasiestOptions&)> change;
        const char* box;
        const char* message;
    };
    const Case cases[] = {
        {"no exec date", [](EasiestOptions& o) { o.execDate.clear(); }, "Text2", "Execution Date is Missing!"},
        {"no file", [](EasiestOptions& o) { o.file.clear(); }, "Text4", "File Name is Missing!"},
        {"no allocation settlement", [](EasiestOptions& o) { o.allocationSettNo.clear(); }, "", "Unpaid Selling Qty"},
        {"nothing allocated, checked", [](EasiestOptions& o) { o.execDate = "16-06-2024";
             o.commonBatch = false; }, "", "No Data Found"},
        {"nothing allocated, common batch", [](EasiestOptions& o) { o.execDate = "16-06-2024"; }, "", "No Data Found"},
    };
    for (const Case& c : cases) {
        EasiestOptions o = options(p);
        c.change(o);
        try {
            exportEasiest(s(), o);
            ADD_FAILURE() << c.name;
        } catch (const payin_files::BoxRefusal& r) {
            EXPECT_EQ(r.box(), c.box) << c.name;
            EXPECT_EQ(r.text(), c.message) << c.name;
        } catch (const kit::Refusal& r) {
            EXPECT_EQ(QString(c.box), "") << c.name;
            EXPECT_TRUE(r.text().contains(c.message)) << c.name << ": " << r.text().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(p.file)) << c.name;
        EXPECT_EQ(counter("BATCH"), 100) << c.name;
    }
    // A station without a CDSL account name proposes nothing.
    EXPECT_THROW(proposeUpload(s(), "BR24100"), kit::Refusal);
}

TEST(EasiestSettlement, IdentifiersAndReasons)
{
    struct Case {
        const char* sett;
        const char* id;
    };
    const Case cases[] = {{"NN24100", "1211002024100"}, {"BR24100", "1110002024100"}, {"NQ24100", "1211642024100"},
                          {"NG24100", "12112024100"},   {"XX24100", "2024100"}};
    for (const Case& c : cases) EXPECT_EQ(settlementIdentifier(c.sett, "2024100"), c.id) << c.sett;
    const QStringList reasons = reasonEntries();
    ASSERT_EQ(reasons.size(), 27);
    EXPECT_EQ(depository::cdslReasonCode(reasons[7]), "7");
    EXPECT_EQ(depository::cdslReasonCode(reasons[9]), "");
    EXPECT_EQ(reasons[17], "14-Margin to stock broker/ PCM ");
}

TEST_P(EasiestUpload, EncryptionProgramGetsTheFileAndItsOutcomeIsTold)
{
    const QString script = out("encrypt.sh");
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\ncp \"$1\" \"$1.enc\"\n");
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    s().settings().setValue(QString::fromLatin1(kEncryptProgramKey), script);
    EasiestOptions o = options(proposeUpload(s(), "NN24100"));
    o.encrypt = true;
    const EasiestResult r = exportEasiest(s(), o);
    EXPECT_EQ(r.message, "Export Successfully." + r.path);
    EXPECT_EQ(bytes(r.path + ".enc"), bytes(r.path));

    s().settings().setValue(QString::fromLatin1(kEncryptProgramKey), out("missing.exe"));
    const EasiestResult failed = exportEasiest(s(), o);
    EXPECT_TRUE(failed.message.startsWith("Export Successfully." + failed.path + "\nThe file was not encrypted")) << failed.message.toStdString();
}

TEST_P(EasiestUpload, ScreenProposesExportsAndProposesTheNextNumber)
{
    PayinExp_Easy_CDSL screen(s(), "NN24100");
    EXPECT_EQ(screen.windowTitle(), "Easiest OnMarket Upload");
    EXPECT_EQ(screen.Text2->text(), "15-06-2024");
    EXPECT_TRUE(screen.Check1->isChecked());
    EXPECT_FALSE(screen.Check2->isChecked());
    EXPECT_TRUE(screen.Text4->text().endsWith(".00101"));
    screen.Command2->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Export Successfully."});
    EXPECT_TRUE(screen.Text4->text().endsWith(".00102"));
    ui().clearShown();
    s().gDematAllocationSettNo.clear();
    screen.Command2->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");

    ui().clearShown();
    openEasiestUpload(s(), nullptr, "", "");
    EXPECT_EQ(ui().messageTexts(), QStringList{"Settlement No is Missing!"});
}

TAMVEX_ON_ENGINES(EasiestUpload);

}  // namespace tamvex::test::payinfiles
