// Tax invoice exports: a PDF per client, a PDF per GST invoice number in its state's folder,
// the selection for the print batch, and the batch itself.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "gst/invoices/TaxInvoiceExports.h"
#include "gst/invoices/TaxInvoiceFixture.h"
#include "platform/io/OutsideProgram.h"

using namespace tamvex;
using namespace tamvex::test;

namespace {

class TaxInvoiceExports : public TaxInvoiceTest {
protected:
    // The files under the dated folder, relative to the program folder, sorted.
    QStringList written(const std::vector<QString>& files)
    {
        QStringList out;
        const QDir program(s().programFolder());
        for (const QString& f : files) {
            EXPECT_TRUE(QFileInfo(f).size() > 0) << f.toStdString();
            out << program.relativeFilePath(f);
        }
        out.sort();
        return out;
    }
};

}  // namespace

TEST_P(TaxInvoiceExports, OneFilePerClientOrPerInvoiceInItsStateFolder)
{
    charge("OTH001", "NMH0624/1", {{"CBILLNO", "DP"}});
    charge("OTH002", "NMH0624/1", {{"CBILLNO", "AMC"}});  // the same number under another prefix
    charge("OTH003", "NMH0624/2", {{"CBILLNO", "DP"}, {"WDATE", d(12)}});
    charge("OTH004", "NGJ0624/1", {{"CBILLNO", "DP"}, {"PARTY_CD", "C2"}, {"DEALING_STATECD", "24"}});
    charge("OTH005", "", {{"CBILLNO", "DP"}, {"PARTY_CD", "C2"}});  // not numbered: no invoice file of its own
    const gst::TaxInvoiceOptions all{.from = d(10), .to = d(15), .repType = "ALL"};
    EXPECT_EQ(written(gst::exportInvoicesPerClient(s(), all, d(10))),
              (QStringList{"10062024/ALL_C1_10062024_FO.Pdf", "10062024/ALL_C2_10062024_FO.Pdf"}));
    EXPECT_EQ(written(gst::exportInvoicesPerBill(s(), all, d(9), {"ALL", "DP", "AMC"}).files),
              (QStringList{"09062024/24/NGJ0624-1_DP_C2_10062024_FO.Pdf", "09062024/27/NMH0624-1_AMC_C1_10062024_FO.Pdf",
                           "09062024/27/NMH0624-1_DP_C1_10062024_FO.Pdf", "09062024/27/NMH0624-2_DP_C1_12062024_FO.Pdf"}));
    // A prefix that the user's list lacks is skipped and named.
    const gst::BillWiseExport partial = gst::exportInvoicesPerBill(s(), all, d(8), {"ALL", "DP"});
    EXPECT_EQ(partial.files.size(), 3u);
    EXPECT_EQ(partial.skipped, QStringList{"NMH0624/1 of C1 on 10-06-2024: charge prefix \"AMC\" is not in the Report Type list"});

    const gst::TaxInvoiceOptions dp{.from = d(10), .to = d(10), .clientFrom = "C1", .clientTo = "C1", .repType = "DP"};
    EXPECT_EQ(written({gst::exportInvoiceSelection(s(), dp, d(10))}), QStringList{"10062024/DP_C1_10062024_FO.Pdf"});
    EXPECT_EQ(QDir(s().programFolder()).relativeFilePath(gst::exportInvoiceSelection(s(), {.from = d(10), .to = d(10), .repType = "DP"}, d(10))),
              "10062024/DP__10062024_FO.Pdf");

    // Nothing selected: nothing written.
    const gst::TaxInvoiceOptions none{.from = d(20), .to = d(20), .repType = "ALL"};
    EXPECT_TRUE(gst::exportInvoicesPerClient(s(), none, d(20)).empty());
    EXPECT_TRUE(gst::exportInvoicesPerBill(s(), none, d(20), {"ALL"}).files.empty());
    EXPECT_TRUE(gst::exportInvoiceSelection(s(), none, d(20)).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(s().programFolder() + "/20062024"));
}

TEST_P(TaxInvoiceExports, AnInvoiceWithoutDealingStateIsSkippedAndNamed)
{
    charge("OTH001", "A/1", {{"CBILLNO", "DP"}, {"PARTY_CD", "C2"}, {"DEALING_STATECD", QVariant()}});
    charge("OTH002", "A/2", {{"CBILLNO", "DP"}, {"PARTY_CD", "C2"}});
    const gst::BillWiseExport run = gst::exportInvoicesPerBill(s(), {.from = d(10), .to = d(10), .repType = "DP"}, d(10), {"DP"});
    EXPECT_EQ(written(run.files), QStringList{"10062024/27/A-2_DP_C2_10062024_FO.Pdf"});
    EXPECT_EQ(run.skipped, QStringList{"A/1 of C2 on 10-06-2024: no dealing state code"});
}

TEST_P(TaxInvoiceExports, PrintBatchRunsFromTheProgramFolderWithoutArguments)
{
    const QString batch = s().programFolder() + "/print.bat";
    try {
        gst::startInvoicePrintBatch(s());
        FAIL() << "no error";
    } catch (const OutsideProgramError& e) {
        EXPECT_TRUE(e.text().startsWith("The print program " + QDir::toNativeSeparators(batch) + " does not exist")) << e.text().toStdString();
    }
    QFile f(batch);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\necho \"$#\" > printed.txt\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    gst::startInvoicePrintBatch(s());
    QFile printed(s().programFolder() + "/printed.txt");
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_EQ(printed.readAll().trimmed(), "0");
}

TAMVEX_ON_ENGINES(TaxInvoiceExports);
