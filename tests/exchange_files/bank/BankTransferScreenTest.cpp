// "IBT File Imp" and "tr02 temp" opened from their menu entries: a bank file booked and
// posted with its counts, a folder of NCDEX files with a line per file, Exit closing each.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/session/Settings.h"
#include "exchange_files/ExchangeFilesScreens.h"
#include "exchange_files/bank/BankTransferImport.h"
#include "exchange_files/ncdex/NcdexTradeScreen.h"
#include "support/Controls.h"
#include "support/MenuScreens.h"
#include "support/TableRows.h"

namespace tamvex::test {
namespace {

class ExchangeFileScreens : public MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerExchangeFilesScreens(registry); }
    QString put(const char* name, const QByteArray& body)
    {
        QFile f(QDir(tmp_.path()).filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(body);
        return f.fileName();
    }
    QTemporaryDir tmp_;
};

TEST_P(ExchangeFileScreens, BankFileBookedAndPostedFromTheMenu)
{
    s().settings().setValue(bank::kDefaultBrokerIdKey, "VANDU");
    QPointer<QWidget> w = openFromMenu("ibt_imp", "IBT_Fileimp");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "IBT File Imp");
    // Opening added the client master's columns; the bank account is then marked on it.
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, BROKERID, SEG) VALUES ('C1', NULL, NULL), ('HDFCEQ', 'VANDU', 'EQUITY')");
    db().exec("INSERT INTO SYSADM.BANKDETAILS (CLIENTCODE, BANKACNO) VALUES ('C1', '111')");
    // An empty path is refused naming the box; nothing is booked.
    control<QLineEdit>(*w, "Text1")->setText("  ");
    ui().clearShown();
    control<QPushButton>(*w, "Command4")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"File Path is Missing!"});
    EXPECT_EQ(ui().messages.back().title, "Validate");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toInt(), 0);
    control<QLineEdit>(*w, "Text1")->setText(put("ibt.csv", "HEADER\nC1|B1|EQUITY|250.75||Q1|R|111|01-06-2024\n"
                                                            "C1|B1|EQUITY|250.75||Q1|R|111|01-06-2024\n"));
    ui().clearShown();
    control<QPushButton>(*w, "Command4")->click();
    EXPECT_EQ(ui().messageTexts(),
              QStringList{"Imported the File: 1 booked, 1 duplicate, 0 without a bank account; 1 vouchers posted"});
    EXPECT_EQ(tableRows(db(), "SELECT PARTY_CD, DEBIT, CREDIT FROM SYSADM.PARTYTRN ORDER BY PARTY_CD"),
              QStringList({"C1|0|250.75", "HDFCEQ|250.75|0"}));
    control<QPushButton>(*w, "Command1")->click();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
}

TEST_P(ExchangeFileScreens, NcdexFolderImportedFileByFileFromTheMenu)
{
    QStringList f(45);
    f[0] = "NCDEX00154321";
    f[1] = "15 Jan 2025 10:15:22";
    f[4] = "FUTCOM";
    f[5] = "GUARSEED";
    f[6] = "20-Feb-2025";
    f[10] = "TM01";
    f[12] = "5400";
    f[13] = "15 Jan 2025 10:15:22";
    f[14] = "10";
    put("a.txt", f.join(',').toLatin1() + "\n");
    put("b.txt", "too,\"few\n");
    QPointer<QWidget> w = openFromMenu("trtemp", "tr02_temp");
    ASSERT_TRUE(w);
    static_cast<tr02_temp*>(w.data())->setFolder(tmp_.path());
    ui().clearShown();
    control<QPushButton>(*w, "Command6")->click();
    ASSERT_EQ(ui().messageTexts().size(), 1);
    const QStringList said = ui().messageTexts()[0].split('\n');
    ASSERT_EQ(said.size(), 2);
    EXPECT_EQ(said[0], "a.txt: Trade Imported Successfully (1 lines read, 1 buy, 0 sell rows)");
    EXPECT_TRUE(said[1].startsWith("b.txt: import Aborted")) << said[1].toStdString();
    EXPECT_EQ(tableRows(db(), "SELECT TRADENO, TRN_QTY, BUYSELLIND FROM SYSADM.NCDEX_TR02_TEMP"), QStringList{"54321|10|1"});
    control<QPushButton>(*w, "Command1")->click();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
}

}  // namespace

TAMVEX_ON_ENGINES(ExchangeFileScreens);

}  // namespace tamvex::test
