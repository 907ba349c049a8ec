// The two bulk files: the transfer file booked as "BTOB" pairs between firm accounts, and the
// off-market file booked as "OFF-B" pairs after the holdings check, with its exception file.
#include <gtest/gtest.h>

#include <QDir>

#include "platform/io/TextFile.h"
#include "platform/ui/ScriptedUi.h"
#include "transfers/bulk/BulkFileImport.h"
#include "transfers/bulk/BulkFixture.h"
#include "transfers/bulk/BulkOffMarketImport.h"

using namespace tamvex;
using namespace tamvex::transfers::bulk;

namespace bulk_import_tests {

using BulkImport = test::BulkTransferTest;

const QString kLegs = "CLIENTCD, CLIENTTO, SCRIPCD, ISINCODE, DEBIT, CREDIT, CLIENTDP, ACNO, DPCODE, DDATE, SCROLLDATE, TRX_FLAG";

TEST_P(BulkImport, TheTransferFileBooksOnePairPerRecord)
{
    const QString path = file("btob.txt",
                              "INE001,S1,14/06/2024,5.000,1201090000011111,IN30000110000002,C1,OFBTOB\r\n"  // a record, skipped as header
                              "  \r\n"
                              "INE001, S1 ,14/06/2024,1000.000,1201090000011111,IN30000110000002,C1,OFBTOB,extra\r\n"
                              "\r\n"
                              "INE002,S2,15/06/2024,2.5,IN30000110000002,1201090000011111,C3,OFBTOB\r\n"
                              "INE002,S2,15/06/2024,0,IN30000110000002,1201090000011111,C3,OFBTOB\r\n");
    const FileImportResult r = importBulkTransferFile(s(), path, true);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.records, 3);
    EXPECT_EQ(r.ledgerRows, 4);
    EXPECT_EQ(r.zeroLines, QList<qint64>{6});
    EXPECT_EQ(ledger(kLegs, "SCROLLNO = 'BTOB' AND MKTTO = 'CC' AND TRXTYPE = 'B'"),
              QStringList({"BEN1|C1|S1|INE001|0|1000|IN300001|10000002|00011111|2024-06-14|2024-06-14|MTF",
                           "BEN1|C3|S2|INE002|2.5|0|IN300001|10000002|12010900|2024-06-15|2024-06-15|MTF",
                           "BEN2|C1|S1|INE001|1000|0|12010900|00011111|IN300001|2024-06-14|2024-06-14|MTF",
                           "BEN2|C3|S2|INE002|0|2.5|12010900|00011111|10000002|2024-06-15|2024-06-15|MTF"}));
    EXPECT_EQ(count("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.DEMATLGR WHERE SCROLLNO = 'BTOB'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.DEMATLGR WHERE SCROLLNO = 'BTOB' AND SETTNO IS NULL AND BATCHNO IS NULL"), 4);
}

TEST_P(BulkImport, TheSameTransferFileIsNotPostedTwice)
{
    const QByteArray head = "ISIN,SCRIP CODE,DATE,QTY,FROM,TO,CODE,SETTNO\r\n";
    const QByteArray one = "INE001,S1,14/06/2024,1000.000,1201090000011111,IN30000110000002,C1,OFBTOB\r\n";
    const QByteArray two = "INE002,S2,15/06/2024,2.5,IN30000110000002,1201090000011111,C3,OFBTOB\r\n";
    ASSERT_TRUE(importBulkTransferFile(s(), file("btob.txt", head + one + two), false).ok);
    const QStringList before = ledger(kLegs, "SCROLLNO = 'BTOB'");
    ASSERT_EQ(before.size(), 4);
    // Again, or in a file that repeats one of its transfers: refused naming the lines.
    FileImportResult r = importBulkTransferFile(s(), file("btob.txt", head + one + two), false);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "btob.txt: 2 of its 2 transfers are posted already (line 2, line 3): nothing was posted");
    r = importBulkTransferFile(s(), file("more.txt", head + "INE003,S3,15/06/2024,7,IN30000110000002,1201090000011111,C3,X\r\n" + two), false);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "more.txt: 1 of its 2 transfers are posted already (line 3): nothing was posted");
    EXPECT_EQ(ledger(kLegs, "SCROLLNO = 'BTOB'"), before);
    // Another quantity, receiving account or holder of the same shares is another transfer.
    db().exec("INSERT INTO SYSADM.SUBCLIENT (CLIENTCD, DPCODE, DPACNO, ACCOUNT_TYPE) VALUES ('BEN3', 'IN300002', '10000003', 'Benf A/c')");
    for (const QByteArray other : {QByteArray("INE002,S2,15/06/2024,3,IN30000110000002,1201090000011111,C3,X\r\n"),
                                   QByteArray("INE001,S1,14/06/2024,1000.000,1201090000011111,IN30000210000003,C1,OFBTOB\r\n"),
                                   QByteArray("INE001,S1,14/06/2024,1000.000,1201090000011111,IN30000110000002,C2,OFBTOB\r\n")})
        EXPECT_TRUE(importBulkTransferFile(s(), file("other.txt", head + other), false).ok) << other.toStdString();
    EXPECT_EQ(count("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.DEMATLGR WHERE SCROLLNO = 'BTOB'"), 5);
    // And each of those, once posted, is refused again.
    EXPECT_FALSE(importBulkTransferFile(s(), file("other.txt", head + "INE001,S1,14/06/2024,1000,1201090000011111,IN30000210000003,C1,X\r\n"),
                                        false).ok);
}

TEST_P(BulkImport, ATransferFileWithABadLineOrAnUnknownAccountPostsNothing)
{
    const QByteArray head = "ISIN,SCRIP CODE,DATE,QTY,FROM,TO,CODE,SETTNO\n";
    const QByteArray good = "INE001,S1,14/06/2024,5,1201090000011111,IN30000110000002,C1,OFBTOB\n";
    const struct {
        QByteArray line;
        const char* error;
    } cases[] = {
        {"INE001,S1,2024-06-14,5,1201090000011111,IN30000110000002,C1,X\n",
         "bad.txt, line 3, Date: \"2024-06-14\" is not a date (dd/mm/yyyy)"},
        {"INE001,S1,14/06/2024,,1201090000011111,IN30000110000002,C1,X\n", "bad.txt, line 3, Qty: is blank"},
        {"INE001,S1,14/06/2024,-5,1201090000011111,IN30000110000002,C1,X\n", "bad.txt, line 3, Qty: the quantity -5 is below 0"},
        {"INE001,S1,14/06/2024,1e20,1201090000011111,IN30000110000002,C1,X\n", "bad.txt, line 3, Qty: \"1e20\" is not a number"},
        {"INE001,S1,14/06/2024,12345678901234567890,1201090000011111,IN30000110000002,C1,X\n",
         "bad.txt, line 3, Qty: \"12345678901234567890\" does not fit its column"},
        {"INE001,S1,14/06/2024,1,234.50,1201090000011111,IN30000110000002,C1,X\n",
         "bad.txt, line 3, From DP: \"234.50\" is not an account id"},
        {"INE001,S1,14/06/2024,5,1201090000011111,IN30000110000002,,X\n", "bad.txt, line 3, Code: is blank"},
        {"INE001,,14/06/2024,5,1201090000011111,IN30000110000002,C1,X\n", "bad.txt, line 3, Scrip Code: is blank"},
        {"INE001,S1,14/06/2024,5,1201090000011111,IN30000110000002XX,C1,X\n", "bad.txt, line 3, To DP: "},
        {"INE001,S1,14/06/2024,5,1201090000011111\n", "bad.txt, line 3: the line has 5 fields where its layout has 8"},
        {QByteArray("INE001,S1,14/06/2024,5,1201090000011111,IN30000110000002,C\0,X\n", 64),
         "bad.txt, line 3: the line holds a NUL byte"},
        {"INE001,S1,14/06/2024,5,1201090000099999,IN30000110000002,C1,X\n",
         "No beneficiary account for line 3: 1201090000099999"},
        {"INE001,S1,14/06/2024,5,IN30099999999999,1201090000011111,C1,X\n",
         "No beneficiary account for line 3: IN30099999999999"},
    };
    for (const auto& c : cases) {
        const FileImportResult r = importBulkTransferFile(s(), file("bad.txt", head + good + c.line), false);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.startsWith(QString::fromUtf8(c.error))) << r.error.toStdString();
    }
    EXPECT_EQ(importBulkTransferFile(s(), file("none.txt", "") + "x", false).error, "Invalid File Spacefied.");
    // No record: the header alone, blank lines, nothing.
    for (const QByteArray& none : {QByteArray(), head, head + "\r\n  \r\n", QByteArray("\r\n\r\n")})
        EXPECT_EQ(importBulkTransferFile(s(), file("none.txt", none), false).error, "none.txt has no data lines: nothing was imported");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.DEMATLGR WHERE SCROLLNO = 'BTOB'"), 0);
}

OffMarketOptions offMarket(const QString& path)
{
    return {path, test::kBulkDay, "OFBTOB", test::ben1(), test::ben2()};
}

TEST_P(BulkImport, TheOffMarketFilePostsWhatTheSourceHoldsAndListsTheRest)
{
    // C1 holds 80 of S1: the first line wins (80 posts, the 81 is dropped); C3 asks one more
    // than its 30; C2's S2 balance is -5; INE777 is no scrip; quantity 0 is left out.
    const QString path = file("off.csv",
                              "C1,INE001,X1,80\n"
                              "\"C1\",\"INE001\",,81\n"
                              "C3, INE001 ,X1,31\n"
                              "C2,INE002,X2,1\n"
                              "C2,INE777,X3,4\n"
                              "C3,INE002,,0\n");
    const OffMarketResult r = importBulkOffMarket(s(), offMarket(path));
    ASSERT_EQ(int(r.end), int(OffMarketResult::End::Done)) << r.message.toStdString();
    EXPECT_EQ(r.pairs, 1);
    EXPECT_EQ(r.exceptions, 3);
    const QString csv = QDir(s().programFolder()).filePath("BulkOffMktTrf.csv");
    EXPECT_EQ(r.exceptionFile, csv);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "CODE,SCRIP,BENBAL,STOCK\r\nC3,S1,30,31\r\nC2,S2,-5,1\r\nC2,,0,4\r\n");
    EXPECT_EQ(ledger(kLegs + ", SCROLLNO, SETTNO, MKTTO, TRXTYPE", "SCROLLNO = 'OFF-B'"),
              QStringList({"BEN1|C1|S1|INE001|0|80|12010900|00011111|10000002|2024-06-14|2024-06-14||OFF-B|OFBTOB|CC|B",
                           "BEN2|C1|S1|INE001|80|0|IN300001|10000002|00011111|2024-06-14|2024-06-14||OFF-B|OFBTOB|CC|B"}));
    EXPECT_EQ(count("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.DEMATLGR WHERE SCROLLNO = 'OFF-B'"), 1);

    // Again on the same date: the question; No changes nothing, Yes drops the posted pair.
    ui().answer(Answer::No);
    EXPECT_EQ(int(importBulkOffMarket(s(), offMarket(path)).end), int(OffMarketResult::End::Cancelled));
    ASSERT_EQ(ui().questions.size(), 1u);
    EXPECT_EQ(ui().questions[0].text, "Record Already Exist on 14-06-2024");
    ui().answer(Answer::Yes);
    const OffMarketResult again = importBulkOffMarket(s(), offMarket(file("again.csv", "C1,INE001,X1,80\nC3,INE001,X1,30\n")));
    EXPECT_EQ(again.alreadyPosted, 1);
    EXPECT_EQ(again.pairs, 1);
    EXPECT_EQ(again.exceptions, 0);
    EXPECT_FALSE(QFile::exists(csv));  // the earlier run's exceptions are not this run's
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.DEMATLGR WHERE SCROLLNO = 'OFF-B'"), 4);
}

TEST_P(BulkImport, AnOffMarketFileWithARefusedLineChangesNothing)
{
    const struct {
        QByteArray text;
        const char* start;
    } cases[] = {
        {"CODE,ISIN,SCRIP,STOCK\nC1,INE001,X1,10\n", "import Aborted\nbad.csv, line 1, Quantity: \"STOCK\" is not a number"},
        {"C1,INE001,X1,10\nC1234567890X,INE001,X1,10\n", "import Aborted\nbad.csv, line 2, Client Code: "},
        {"C1,INE001,X1,1,000\n", "import Aborted\nbad.csv, line 1, Quantity: \"1,000\" is a number written with a thousands comma"},
        {"C1,INE001,X1,1e20\n", "import Aborted\nbad.csv, line 1, Quantity: \"1e20\" is not a number"},
        {"C1,,X1,10\n", "import Aborted\nbad.csv, line 1, ISIN: is blank"},
        {"", "bad.csv has no data lines: nothing was imported"},
        {"\r\n,,,\r\n", "bad.csv has no data lines: nothing was imported"},
        {"C1,INE001,X1,10\nC3,INE001,X1,-1\n", "import Aborted\nLine 2: the quantity -1 is below 0"},
        {"C1,INE009,X1,10\n", "import Aborted\nLine 1: the ISIN INE009 has several scrip codes"},
    };
    for (const auto& c : cases) {
        const OffMarketResult r = importBulkOffMarket(s(), offMarket(file("bad.csv", c.text)));
        EXPECT_NE(int(r.end), int(OffMarketResult::End::Done)) << c.start;
        EXPECT_TRUE(r.message.startsWith(QString::fromLatin1(c.start))) << r.message.toStdString();
    }
    OffMarketOptions noDate = offMarket(file("ok.csv", "C1,INE001,X1,10\n"));
    noDate.date = {};
    EXPECT_EQ(importBulkOffMarket(s(), noDate).message, "Holding Date is Missing");
    OffMarketOptions noSource = offMarket(file("ok.csv", "C1,INE001,X1,10\n"));
    noSource.source = {};
    EXPECT_EQ(importBulkOffMarket(s(), noSource).message, "Choose the Source Ben account.");
    EXPECT_EQ(importBulkOffMarket(s(), offMarket(file("x.csv", "") + "-missing")).message, "Invalid File Name");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.DEMATLGR WHERE SCROLLNO = 'OFF-B'"), 0);
    EXPECT_TRUE(ui().questions.empty());
}

TAMVEX_ON_ENGINES(BulkImport);

}  // namespace bulk_import_tests
