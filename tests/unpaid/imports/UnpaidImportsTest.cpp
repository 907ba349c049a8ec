// The "IMP" screen's delivery import and posting and its net sell import, and "Update
// Dematlgr" of the unpaid securities screen: pairs of ledger legs to the firm's beneficiary
// account under one slip number and date.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include "core/LoginTestHelpers.h"
#include "core/screen/ScreenSupport.h"
#include "support/InsertRow.h"
#include "support/TopWindows.h"
#include "unpaid/UnpaidScreens.h"
#include "unpaid/allocation/DematAllocation.h"
#include "unpaid/allocation/DematAllocationScreen.h"
#include "unpaid/imports/DeliveryImport.h"
#include "unpaid/imports/DematUpdateScreen.h"
#include "unpaid/imports/NetSellImport.h"
#include "unpaid/posting/DematLedgerPosting.h"
#include "unpaid/posting/PostingChecks.h"

namespace tamvex::test::unpaidimports {
namespace {

using namespace unpaid;

const QDate kPayin(2024, 6, 14), kExec(2024, 6, 17);

class UnpaidImports : public LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        for (const auto& [code, dp, ac] : {std::tuple{"A1", "IN300001", "10000001"}, {"B2", "IN300002", "10000002"},
                                           {"C3", "", ""}, {"BEN", "IN300999", "10009999"}})
            insertRow(db(), "SYSADM.PARTYMST", {{"PAR_CODE", code}, {"PAR_NAME", code}, {"DPCODE", dp}, {"DPACCOUNTNO", ac}});
        ensureUnpaidTables(s());
    }
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = tmp_.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    BenPostingOptions posting(const QString& slip = "S1") { return {slip, kExec, "BEN"}; }
    // Ledger rows by pair: slip|date|client|to|settno|scrip|isin|debit|credit|dp|acno|mktto|trx|actype|dmflag.
    QStringList ledger()
    {
        QStringList out;
        Result r = db().query("SELECT SCROLLNO, SCROLLDATE, CLIENTCD, CLIENTTO, SETTNO, SCRIPCD, ISINCODE, DEBIT, CREDIT, CLIENTDP, ACNO,"
                              " MKTTO, TRXTYPE, ACTYPE, DMFLAG FROM SYSADM.DEMATLGR WHERE DDATE = :E ORDER BY CONTROLNO, TRXTYPE DESC",
                              {{"E", kExec}});
        while (r.next()) {
            QStringList cells;
            for (int i = 0; i < r.row().size(); ++i) cells << (i == 7 || i == 8 ? QString::number(r.row().num(i)) : r.row().text(i));
            out << cells.join('|');
        }
        return out;
    }
    // Each control number holds one pair; the numbers of the pairs differ.
    void expectPairs(int pairs)
    {
        EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.DEMATLGR WHERE DDATE = :E", {{"E", kExec}}).toInt(), pairs);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMATLGR WHERE DDATE = :E", {{"E", kExec}}).toInt(), 2 * pairs);
    }
    void allocation(const QString& client, const QString& scrip, const QString& type, double credit, double debit,
                    double transfer, const QDate& day = kPayin)
    {
        insertRow(db(), "SYSADM.DEMAT_ALLOCATION",
                  {{"WDATE", day}, {"CLIENTCD", client}, {"SCRIPCD", scrip}, {"ISINCODE", "IN" + scrip}, {"SETTNO", "NN2412"},
                   {"TYPE", type}, {"CREDIT", credit}, {"DEBIT", debit}, {"TRANSFER", transfer}});
    }
    QString refusal(const std::function<void()>& run)
    {
        try {
            run();
        } catch (const kit::Refusal& e) {
            return e.text();
        }
        return "none";
    }
    int netSellRows() { return db().scalar("SELECT COUNT(*) FROM SYSADM.DEMAT_ALLO1").toInt(); }
    QTemporaryDir tmp_;
};

TEST_P(UnpaidImports, NetSellImportReplacesTheTableOrRefusesTheFile)
{
    const QString good = file("net.csv", "1,2,3,4,5,6\r\n14-06-2024,A1,RELIANCE,x,INE002A01018,150\r\n\r\n"
                                         "14-06-2024,B2,TCS,,INE467B01029,-20.000,extra\r\n");
    EXPECT_EQ(importNetSell(s(), {good, "NN2412"}).rows, 2);
    const kit::FileCounts again = importNetSell(s(), {good, ""});  // replaced, not added
    EXPECT_EQ(again.rows, 2);
    EXPECT_EQ(again.lines, 2);
    QStringList rows;
    for (const Row& r : db().rows("SELECT WDATE, CLIENTCD, SCRIPCD, SETTNO, ISINCODE, QTY FROM SYSADM.DEMAT_ALLO1 ORDER BY CLIENTCD")) {
        rows << QStringList{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), QString::number(r.num(5))}.join('|');
    }
    EXPECT_EQ(rows, (QStringList{"2024-06-14|A1|RELIANCE||INE002A01018|150", "2024-06-14|B2|TCS||INE467B01029|-20"}));

    const std::pair<QByteArray, QString> bad[] = {
        {"h\n14-06-2024,A1,X,,I", "bad.csv, line 2: the line has 5 fields where its layout has 6"},
        {"h\n2024-06-14,A1,X,,I,5", "bad.csv, line 2, Date: \"2024-06-14\" is not a date (dd-mm-yyyy)"},
        {"h\n14-06-2024,A1,X,,I,5\n14-06-2024,A1,X,,I,1.5", "bad.csv, line 3, Quantity: \"1.5\" is not a whole quantity"},
        {"h\n14-06-2024,A1,X,,I,ten", "bad.csv, line 2, Quantity: \"ten\" is not a whole number"},
        {"h\n14-06-2024,A1 WITH A VERY LONG CODE,X,,I,5",
         "bad.csv, line 2, Client Code: \"A1 WITH A VERY LONG CODE\" is longer than 20 characters"},
        // A thousands comma in the quantity, fields after it or not.
        {"h\n14-06-2024,A1,X,,I,1,234", "bad.csv, line 2, Quantity: \"1,234\" is a number written with a thousands comma"},
        {"h\n14-06-2024,A1,X,,I,-12,500.000,extra", "bad.csv, line 2, Quantity: \"-12,500.000\" is a number written with a thousands comma"},
        {"h\n14-06-2024, ,X,,I,5", "bad.csv, line 2, Client Code: is blank"},
        {"h\n14-06-2024,A1,,,I,5", "bad.csv, line 2, Symbol: is blank"},
        {"h\n14-06-2024,A1,X,,I,12345678901234567890", "bad.csv, line 2, Quantity: \"12345678901234567890\" does not fit its column"
                                                      " (at most 14 digits)"},
        // No data line: the table keeps its rows.
        {"", "bad.csv has no data lines: nothing was imported"},
        {"h\r\n", "bad.csv has no data lines: nothing was imported"},
        {"h\r\n\r\n\r\n", "bad.csv has no data lines: nothing was imported"},
    };
    for (const auto& [bytes, said] : bad) {
        EXPECT_EQ(refusal([&] { importNetSell(s(), {file("bad.csv", bytes), "NN2412"}); }), said) << bytes.constData();
        EXPECT_EQ(netSellRows(), 2);
    }
    EXPECT_EQ(refusal([&] { importNetSell(s(), {tmp_.filePath("none.csv"), ""}); }), "File Name is  Missing or Invalid!");
    EXPECT_EQ(netSellRows(), 2);
}

TEST_P(UnpaidImports, DeliveryFilePostsPairsToTheBenCode)
{
    const QString path = file("dlv.csv", "A1,X,NN2412,INX,10\nZZ,X,NN2412,INX,4\r\n\nB2,Y,NN2412,INY,0\nB2,Y,NN2411,INY,3,more\n");
    EXPECT_EQ(importDeliveryFile(s(), path).rows, 4);
    DeliveryPostingResult r = postDeliveries(s(), posting());
    EXPECT_EQ(r.pairs, 2);
    EXPECT_EQ(r.unknown, QStringList{"ZZ X"});
    EXPECT_EQ(r.zero, QStringList{"B2 Y"});
    EXPECT_EQ(ledger(), (QStringList{"S1|2024-06-17|A1|BEN|NN2412|X|INX|10|0|IN300001|10000001|CC|C|P|",
                                     "S1|2024-06-17|BEN|A1|NN2412|X|INX|0|10|IN300999|10009999|CC|B|P|",
                                     "S1|2024-06-17|B2|BEN|NN2411|Y|INY|3|0|IN300002|10000002|CC|C|P|",
                                     "S1|2024-06-17|BEN|B2|NN2411|Y|INY|0|3|IN300999|10009999|CC|B|P|"}));
    expectPairs(2);

    // Posted again: the slip's rows are replaced; another slip's stay.
    postDeliveries(s(), posting());
    expectPairs(2);
    postDeliveries(s(), posting("S2"));
    expectPairs(4);

    // A bad line, or no line at all: refused naming the file and line, the earlier lines kept.
    const std::pair<QByteArray, QString> bad[] = {
        {"A1,X,NN2412,INX,5\nA1,X,NN2412\n", "bad.csv, line 2: the line has 3 fields where its layout has 5"},
        {"A1,X,NN2412,INX,-5\n", "bad.csv, line 1, Quantity: the quantity -5 is below 0"},
        {"A1,X,NN24123456789012,INX,5\n", "bad.csv, line 1, Settno: \"NN24123456789012\" is longer than 15 characters"},
        {"A1,X,NN2412,INX,1,500\n", "bad.csv, line 1, Quantity: \"1,500\" is a number written with a thousands comma"},
        {"A1,,NN2412,INX,5\n", "bad.csv, line 1, Scrip Code: is blank"},
        {"\"A1,X,NN2412,INX,5\n", "bad.csv, line 1: field 1 opens a quote that is never closed"},
        {"\r\n\r\n", "bad.csv has no data lines: nothing was imported"},
    };
    for (const auto& [bytes, said] : bad) {
        EXPECT_EQ(refusal([&] { importDeliveryFile(s(), file("bad.csv", bytes)); }), said) << bytes.constData();
        EXPECT_EQ(s().db().scalar("SELECT COUNT(*) FROM DEMAT_ALLO").toInt(), 4);
    }

    // The checks before a posting.
    const std::tuple<const char*, const char*, const char*, const char*> checks[] = {
        {"S1", "17/06/2024", "BEN", "Execution Date is not a date (dd-mm-yyyy)"},
        {"S1", "17-06-2024", "NOBODY", "Ben Code NOBODY is not in the client master"},
        {"S123456789012345678901", "17-06-2024", "BEN", "Slip No is longer than 20 characters"},
    };
    for (const auto& [slip, date, ben, said] : checks)
        EXPECT_EQ(refusal([&] { checkedBenPosting(s(), slip, date, ben); }), said);
    EXPECT_THROW(postDeliveries(s(), {"S9", kExec, "NOBODY"}), DbError);
    expectPairs(4);
    // Nothing to post: refused, the earlier posting stays.
    importDeliveryFile(s(), file("none.csv", "ZZ,X,NN2412,INX,5\n"));
    EXPECT_EQ(refusal([&] { postDeliveries(s(), posting()); }),
              "No line of the file can be posted.\n\nClients not in the client master: ZZ X");
    expectPairs(4);
}

TEST_P(UnpaidImports, UpdateDematlgrPostsEachPositiveNet)
{
    allocation("A1", "X", "B", 10, 2, 1);  // net 7
    allocation("B2", "X", "B", 5, 0, 0);   // net 5: two clients, one scrip
    allocation("C3", "Y", "B", 4, 8, 0);   // net -4: named, not posted
    allocation("C3", "Z", "B", 4, 4, 0);   // net 0
    allocation("ZZ", "X", "B", 9, 0, 0);   // not a client
    allocation("A1", "X", "B", 50, 0, 0, kPayin.addDays(-1));
    LedgerPostingOptions o{kPayin, {}, posting()};
    LedgerPostingResult r = postUnpaidToLedger(s(), o);
    EXPECT_EQ(r.pairs, 2);
    EXPECT_EQ(r.negative, QStringList{"C3 Y NN2412 -4.00"});
    EXPECT_EQ(ledger(), (QStringList{"S1|2024-06-17|A1|BEN|NN2412|X|INX|7|0|IN300001|10000001|CC|C|P|",
                                     "S1|2024-06-17|BEN|A1|NN2412|X|INX|0|7|IN300999|10009999|CC|B|P|",
                                     "S1|2024-06-17|B2|BEN|NN2412|X|INX|5|0|IN300002|10000002|CC|C|P|",
                                     "S1|2024-06-17|BEN|B2|NN2412|X|INX|0|5|IN300999|10009999|CC|B|P|"}));
    expectPairs(2);

    // After Calc-Final the quantities to sell are deducted; one client alone; the rerun replaces.
    allocation("A1", "X", "T_S", 0, 3, 0);
    o.client = "A1";
    EXPECT_EQ(postUnpaidToLedger(s(), o).pairs, 1);
    EXPECT_EQ(ledger().first(), "S1|2024-06-17|A1|BEN|NN2412|X|INX|4|0|IN300001|10000001|CC|C|P|");
    expectPairs(1);

    // A failed posting leaves the earlier one as it was.
    if (db().engine() == Engine::Postgres) {
        db().exec("CREATE FUNCTION SYSADM.REFUSE_B2() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                  " IF NEW.CLIENTCD = 'B2' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$");
        db().exec("CREATE TRIGGER REFUSE_B2 BEFORE INSERT ON SYSADM.DEMATLGR FOR EACH ROW EXECUTE FUNCTION SYSADM.REFUSE_B2()");
    } else {
        db().exec("CREATE TRIGGER SYSADM.REFUSE_B2 BEFORE INSERT ON DEMATLGR WHEN NEW.CLIENTCD = 'B2'"
                  " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    o.client = "C3";
    EXPECT_EQ(refusal([&] { postUnpaidToLedger(s(), o); }), "No net quantity to post for 14-06-2024.\n\nNet below 0: C3 Y NN2412 -4.00");
    o.client.clear();
    EXPECT_THROW(postUnpaidToLedger(s(), o), DbError);
    EXPECT_EQ(ledger().first(), "S1|2024-06-17|A1|BEN|NN2412|X|INX|4|0|IN300001|10000001|CC|C|P|");
    expectPairs(1);
}

TEST_P(UnpaidImports, ScreensFromTheMenuImportAndPost)
{
    s().settings().setValue(kAccessCodeSetting, "Open9");
    insertRow(db(), "SYSADM.SETTFILE", {{"SETTNO", "NN2412"}, {"PAYINDATE", kPayin}});
    insertRow(db(), "SYSADM.FOMARGIN", {{"WDATE", kPayin}, {"CLIENTCD", "A1"}});
    MenuRegistry registry;
    registerUnpaidScreens(registry);
    Main main(s(), registry);
    logInAdministrator(main);
    QApplication::processEvents();
    main.menuControl("unpaid_sell")->trigger();
    QApplication::processEvents();
    auto* w = static_cast<Demat_Allocation*>(visibleTopWindow("Demat_Allocation"));
    ASSERT_NE(w, nullptr);
    w->imp_dm->trigger();
    QApplication::processEvents();
    auto* imp = static_cast<Demat_Update*>(visibleTopWindow("Demat_Update"));
    ASSERT_NE(imp, nullptr);
    EXPECT_EQ(imp->windowTitle(), "IMP");
    EXPECT_TRUE(w->isVisible());

    // "Import(F9)": the boxes in order, then the file.
    const auto said = [&] {
        std::vector<QString> out;
        for (const Shown& m : ui().messages) out.push_back(m.text);
        ui().clearShown();
        return out;
    };
    const std::pair<QLineEdit*, const char*> boxes[] = {
        {imp->Text9, "S1"}, {imp->Text1, "NN2412"}, {imp->Text11, "BEN"}, {imp->Text8, "17-06-2024"}};
    ui().clearShown();
    for (const auto& [box, value] : boxes) {
        imp->Command1_Click();
        box->setText(value);
    }
    EXPECT_EQ(said(), (std::vector<QString>{"Slip No is Missing", "SettNo is Missing", "Bene Code is Missing",
                                            "Execution Date is Missing"}));
    imp->Command1_Click();
    EXPECT_EQ(said(), std::vector<QString>{"File Name is  Missing or Invalid!"});
    EXPECT_TRUE(ledger().isEmpty());
    imp->Text3->setText(file("dlv.csv", "A1,X,NN2412,INX,10\nZZ,X,NN2412,INX,4\n"));
    imp->Command1_Click();
    EXPECT_EQ(said(), (std::vector<QString>{"File imported Successfully\n2 lines read, 2 rows stored.",
                                            "Successfully Update\n\nNot posted, clients not in the client master: ZZ X"}));
    expectPairs(1);
    // Pressed again: asked; No leaves the posting, Yes replaces it.
    ui().answer(Answer::No);
    imp->Command1_Click();
    EXPECT_EQ(ui().questions.size(), 1u);
    ui().answer(Answer::Yes);
    imp->Command1_Click();
    expectPairs(1);

    imp->Text2->setText(file("net.csv", "h\n14-06-2024,A1,XSYM,,INX,5\n"));
    imp->Text4->setText("NN2412");
    ui().clearShown();
    imp->Command10_Click();
    EXPECT_EQ(said(), std::vector<QString>{"File imported Successfully\n1 line read, 1 row stored."});
    EXPECT_EQ(netSellRows(), 1);
    EXPECT_TRUE(imp->Text12->text().isEmpty());
    imp->Command11->click();
    QApplication::processEvents();
    EXPECT_EQ(visibleTopWindow("Demat_Update"), nullptr);

    // "Update Dematlgr", then Calculation-1, Calc-Final and Show again without their messages.
    allocation("B2", "Y", "B", 6, 0, 0);
    w->Text10->setText("Open9");
    ASSERT_TRUE(w->Frame1->isEnabled());
    w->Combo1->setEditText("NN2412");
    w->Combo1_LostFocus();
    w->Text7->setText("10-06-2024");
    w->Command4_Click();
    EXPECT_EQ(said(), std::vector<QString>{"Slip No is Missing"});
    w->Text9->setText("S2");
    w->Text11->setText("BEN");
    w->Text8->setText("17-06-2024");
    w->Command4_Click();
    EXPECT_EQ(said(), std::vector<QString>{"Successfully Update\n1 pair posted to the demat ledger"});
    expectPairs(2);
    EXPECT_FALSE(w->QuietRun);
    // Calculation-1 ran again (the date's rows are the allocation's, none in this fixture), then Calc-Final.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMAT_ALLOCATION").toInt(), 0);
    EXPECT_EQ(w->Label10->text(), "TO BE SELL Qty");
    w->close();
    QApplication::processEvents();
}

TAMVEX_ON_ENGINES(UnpaidImports);

}  // namespace
}  // namespace tamvex::test::unpaidimports
