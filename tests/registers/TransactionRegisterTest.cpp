// The register of transactions: the selection (range, exchange letter, client, scrip),
// the report rows and totals, "report.txt" and an empty register.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/SessionFixture.h"
#include "registers/RegisterTestData.h"
#include "registers/transactions/TransactionRegister.h"
#include "support/Golden.h"

using namespace tamvex;
using namespace tamvex::registers;

class TransactionRegister : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES"
                  " ('C1', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 LONG NAME'), ('C2', 'SECOND CLIENT')");
        db().exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_NAME) VALUES ('S1', 'INFOSYS LTD'), ('S2', 'TCS LTD')");
        db().exec("INSERT INTO SYSADM.TRNMAST (TRN_CLIENTCD, TRN_DATE, TRN_SCRIP, TRN_SYMBOL, TRN_QTY, TRN_MKTRATE, TRN_NETRATE,"
                  " TRN_DELVSETTNO, TRN_TRDNO) VALUES"
                  " ('C1', :D1, 'S1', 'INFY', 10, 1500.255, 1501, 'NN2024101', 'T1'),"
                  " ('C1', :D2, 'S2', 'TCS', -3, 3333.33, 3330, 'BG2024101', 'T2'),"
                  " ('C2', :D2, 'S1', 'INFY', 5, 1499.99, 1500.5, 'NN2024102', 'T3'),"
                  " ('C2', :D3, 'S1', 'INFY', 7, 1000, 1000, 'NN2024103', 'T4'),"
                  " ('NOPARTY', :D1, 'S1', 'INFY', 1, 1, 1, 'NN2024101', 'T5')",
                  {{"D1", QDate(2024, 6, 10)}, {"D2", QDate(2024, 6, 11)}, {"D3", QDate(2024, 6, 12)}});
    }
    static TransactionRegisterOptions range() { return {"10-06-2024", "11-06-2024", {}, {}, {}}; }
    QString reportTxt() { return QDir(s().programFolder()).filePath("report.txt"); }
};

TEST_P(TransactionRegister, ListsTheTradesOfTheRangeSignedWithTheirValues)
{
    const Report r = transactionRegister(s(), range());
    EXPECT_EQ(test::reportRows(r, {"REPTYPE", "FDATE", "TDATE", "SETTNO", "CLIENTNAME", "QTY", "MKTRATE", "NETRATE", "SCRIPNAME",
                                   "VALUE", "TRN_CLIENTCD", "TRN_TRDNO", "TRN_SYMBOL"}),
              (QStringList{"DT|10-06-2024|11-06-2024|NN2024101|ABCDEFGHIJKLMNOPQRSTUVWXYZ0123|10|1500.255|1501|INFOSYS LTD|15002.55|C1|T1|INFY",
                           "DT|10-06-2024|11-06-2024|BG2024101|ABCDEFGHIJKLMNOPQRSTUVWXYZ0123|-3|3333.33|3330|TCS LTD|-9999.99|C1|T2|TCS",
                           "DT|10-06-2024|11-06-2024|NN2024102|SECOND CLIENT|5|1499.99|1500.5|INFOSYS LTD|7499.95|C2|T3|INFY"}));
    EXPECT_DOUBLE_EQ(test::reportSum(r, "VALUE"), 12502.51);
    EXPECT_TRUE(r.printerName.isEmpty());
    s().settings().setValue("Printers/TrxnRegRP", "LQ-2090");  // the report's named printer
    EXPECT_EQ(transactionRegister(s(), range()).printerName, "LQ-2090");
}

TEST_P(TransactionRegister, SelectsByExchangeLetterClientAndScrip)
{
    struct Case {
        TransactionRegisterOptions o;
        QStringList trades;
    } cases[] = {
        {{"10-06-2024", "12-06-2024", "N", {}, {}}, {"T1", "T3", "T4"}},
        {{"10-06-2024", "12-06-2024", "BSE", {}, {}}, {"T2"}},  // only the first letter counts
        {{"10-06-2024", "12-06-2024", {}, "C2", {}}, {"T3", "T4"}},
        {{"10-06-2024", "12-06-2024", {}, {}, "S2"}, {"T2"}},
        {{"10-06-2024", "12-06-2024", "N", "C1", "S1"}, {"T1"}},
        {{"", "12-06-2024", {}, {}, {}}, {}},            // an empty box: no trades
        {{"12-06-2024", "12-06-2024", {}, {}, {}}, {"T4"}},
        {{"10-06-2024", "12-06-2024", "%", {}, {}}, {}},  // typed text is a value, never a pattern
        {{"10-06-2024", "12-06-2024", {}, "C1' OR '1'='1", {}}, {}},
        {{"10-06-2024", "12-06-2024", {}, {}, "S1' --"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(test::reportRows(transactionRegister(s(), c.o), {"TRN_TRDNO"}), c.trades)
            << c.o.stationCode.toStdString() << "/" << c.o.client.toStdString() << "/" << c.o.scrip.toStdString();
}

TEST_P(TransactionRegister, ExportWritesReportTxtSixtyLinesAPage)
{
    // Enough trades for three pages.
    for (int i = 0; i < 70; ++i)
        db().exec("INSERT INTO SYSADM.TRNMAST (TRN_CLIENTCD, TRN_DATE, TRN_SCRIP, TRN_QTY, TRN_MKTRATE, TRN_DELVSETTNO, TRN_TRDNO)"
                  " VALUES ('C2', :D, 'S2', 1, 2.5, 'NN1', :T)",
                  {{"D", QDate(2024, 6, 11)}, {"T", QStringLiteral("X%1").arg(i, 3, 10, QLatin1Char('0'))}});
    const QString path = exportTransactionRegister(s(), range());
    EXPECT_EQ(path, reportTxt());
    const QByteArray bytes = test::fileBytes(path);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_FALSE(bytes.contains("\r\r")) << "CRLF line ends";
    const QList<QByteArray> pages = bytes.split('\f');
    EXPECT_GE(pages.size(), 2);
    for (const QByteArray& page : pages) {
        EXPECT_LE(page.count("\r\n"), 60);
        EXPECT_TRUE(page.contains("Transaction Register"));
    }
    EXPECT_TRUE(bytes.contains("From 10-06-2024 To 11-06-2024"));
    EXPECT_TRUE(bytes.contains("15002.55"));
    EXPECT_TRUE(bytes.contains("-9999.99"));
    EXPECT_TRUE(ui().messageTexts().isEmpty());
}

TEST_P(TransactionRegister, ReportTxtLayout)
{
    s().gCompanyName = "NAVKAR SHARES LTD";
    const QString path = exportTransactionRegister(s(), range());
    EXPECT_EQ(test::fileBytes(path), test::fileBytes(test::goldenPath("registers", "transaction_register.txt")));
}

TEST_P(TransactionRegister, AnEmptyRegisterSaysSoAndWritesNothing)
{
    QDir().mkpath(s().programFolder());
    EXPECT_TRUE(exportTransactionRegister(s(), {"01-01-2023", "02-01-2023", {}, {}, {}}).isEmpty());
    EXPECT_EQ(ui().messageTexts(), QStringList{"No Record Found!"});
    EXPECT_FALSE(QFile::exists(reportTxt()));
}

TAMVEX_ON_ENGINES(TransactionRegister);
