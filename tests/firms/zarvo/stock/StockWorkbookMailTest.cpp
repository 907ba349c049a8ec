// The stock workbook from the last full Stk snapshot (by column name, refused for any other
// snapshot) and the holding mail to the members of the snapshot.
#include <QFile>

#include "core/SessionFixture.h"
#include "core/mail/MailRun.h"
#include "firms/zarvo/stock/PledgeLedger.h"
#include "firms/zarvo/stock/StockMail.h"
#include "platform/io/WorkbookReader.h"
#include "support/Printers.h"
#include "support/SmtpTestServer.h"

namespace tamvex::test::stock_workbook {
namespace {

using pledge::addLedger;
using zarvo::stock::StockOptions;

QDate june(int d) { return QDate(2024, 6, d); }

class StockWorkbookMail : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        Db& d = db();
        pledge::addScrip(d, "S1", "Alpha", "INE001");
        pledge::addRate(d, "S1", june(14), 10, 50);
        for (const char* c : {"M1", "M2", "M3", "PRO"})
            insertRow(d, "SYSADM.PARTYMST",
                      {{"PAR_CODE", c}, {"SHORTNM", QStringLiteral("T") + c}, {"PAR_NAME", QStringLiteral("Member ") + c},
                       {"EMAILNO", QString(c) == "M3" ? QVariant() : QVariant(QStringLiteral("%1@x.test").arg(c))}});
        for (const char* c : {"M1", "M3", "PRO"}) insertRow(d, "SYSADM.TMMASTER", {{"CLIENTID", c}, {"EXCHANGE", "N"}});
        addLedger(d, {"M", "A", "S1", "INE001", june(1), 100, 0, "FO", "TM1", "TM1", "C"});
        addLedger(d, {"M", "B", "S1", "INE001", june(1), 40, 0, "FO", "TM2", "TM2", "N"});
        addLedger(d, {"M", "C", "S1", "INE001", june(1), 30, 0, "FO", "TM3", "TM3", "N"});
        addLedger(d, {"M", "D", "S1", "INE001", june(1), 20, 0, "FO", "TPRO", "TPRO", "N"});
    }
    StockOptions opts() const
    {
        StockOptions o;
        o.date = june(15);
        o.rateDate = june(14);
        return o;
    }
};

TEST_P(StockWorkbookMail, WorkbookTakesTheStkColumnsByName)
{
    StockOptions o = opts();
    o.includeTmId = true;  // one more column: the workbook still takes each by its name
    zarvo::stock::stkSnapshot(s(), o);
    EXPECT_EQ(zarvo::stock::exportStockWorkbook(s(), "15-06-2024"), 4);
    const QString path = zarvo::stock::stockWorkbookPath(s(), "15-06-2024");
    EXPECT_TRUE(path.endsWith("/Stock_15062024.xlsx"));
    EXPECT_EQ(ui().messageTexts(), QStringList{"File Successfully Exported : " + path});
    WorkbookReader book(path);
    const SheetCells sheet = book.sheet(QStringLiteral("Stock"));
    EXPECT_EQ(sheet.rowCount(), 5);
    EXPECT_EQ(sheet.text(1, 1), "Type");
    EXPECT_EQ(sheet.text(1, 25), "FREE_VALUE");
    // Ordered by TYPE, PAR_CODE: CDSL first.
    EXPECT_EQ(sheet.text(2, 1), "CDSL");
    EXPECT_EQ(sheet.text(2, 2), "M1");
    EXPECT_EQ(sheet.text(2, 5), "TM1");    // Trading Code under its heading
    EXPECT_EQ(sheet.text(2, 11), "100");   // PLg Qty
    EXPECT_EQ(sheet.text(2, 25), "1000");  // FREE_VALUE
    EXPECT_EQ(sheet.text(3, 2), "M2");
    EXPECT_EQ(sheet.text(6, 1), "");

    // A snapshot without the re-pledge columns is refused and writes nothing.
    QFile::remove(path);
    ui().clearShown();
    o.onlyPledge = true;
    zarvo::stock::stkSnapshot(s(), o);
    EXPECT_EQ(zarvo::stock::exportStockWorkbook(s(), "15-06-2024"), -1);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");
    EXPECT_FALSE(QFile::exists(path));
    zarvo::stock::mailSnapshot(s(), opts());
    EXPECT_EQ(zarvo::stock::exportStockWorkbook(s(), "15-06-2024"), -1);
}

TEST_P(StockWorkbookMail, MailGoesToEachMemberWithAnAddress)
{
    SmtpTestServer server;
    db().exec("INSERT INTO SYSADM.MSGSETUP (SMTPHOST, SMTPPORT, SSL, SENDERADD) VALUES ('127.0.0.1', :P, '0', 'bo@broker.test')",
              {{"P", qint64(server.port())}});
    zarvo::stock::stkSnapshot(s(), opts());
    // M2 is no member; PRO is the firm's own; M3 has no address: skipped and named.
    EXPECT_EQ(zarvo::stock::holdingRecipients(s(), QString(), "PRO").size(), 2u);
    zarvo::stock::mailHoldings(s(), opts(), "15-06-2024", "X1,PRO");
    const auto sent = server.messages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].recipients, QStringList{"<M1@x.test>"});
    EXPECT_TRUE(sent[0].data.contains("Subject: Holding with NSDL CDSL 15-06-2024"));
    EXPECT_TRUE(sent[0].data.contains("HOLDING_15062024_M1.xlsx"));
    EXPECT_TRUE(QFile::exists(zarvo::stock::holdingFilePath(s(), "15-06-2024", "M1")));
    EXPECT_TRUE(QFile::exists(zarvo::stock::holdingFilePath(s(), "15-06-2024", "M3")));
    // Each member's file holds its own holding alone.
    for (const char* member : {"M1", "M3"}) {
        const SheetCells file = WorkbookReader(zarvo::stock::holdingFilePath(s(), "15-06-2024", member)).sheet(0);
        ASSERT_EQ(file.rowCount(), 2) << member;
        EXPECT_EQ(file.text(1, 2), "PAR_CODE");
        EXPECT_EQ(file.text(2, 2), member);
    }
    EXPECT_EQ(ui().messageTexts(),
              (QStringList{"No e-mail address for M3; no mail was sent to them.",
                           "Report Emailed to Clients Successfully\n\n1 mail(s) sent without encryption."}));
    // A client that is no member gets nothing, and nothing is mailed.
    ui().clearShown();
    zarvo::stock::stkSnapshot(s(), opts());
    StockOptions one = opts();
    one.code = "M2";
    zarvo::stock::mailHoldings(s(), one, "15-06-2024", QString());
    EXPECT_EQ(server.messages().size(), 1u);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0], (Shown{kNothingMailed, "Validate", Icon::Information}));
}

TAMVEX_ON_ENGINES(StockWorkbookMail);

}  // namespace
}  // namespace tamvex::test::stock_workbook
