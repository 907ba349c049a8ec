// The file buttons on the pay-in screen opened from its menu: the NSDL file written to "Export
// File Path", the picker and the "new format export" tick, and "Easiest(CDSL)" opening its
// screen with the settlement.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "../edit/PayinEditFixture.h"
#include "payin/easiest/EasiestUploadScreen.h"
#include "payin/payin_edit/PayinEditExp.h"

namespace tamvex::test::payinedit {

using payin::PayinEditExp;

class PayinFileButtons : public PayinEditTest {};

TEST_P(PayinFileButtons, ExportsFromTheScreenOpenedFromItsMenu)
{
    db().exec("UPDATE SYSADM.STNMAST SET DPID = 'IN300999', CMBPID = 'IN555555', CDSLPOOLID = '1100001000012345',"
              " CDSL_DPAC_NAME = 'POOL' WHERE STN_CODE = 'N'");
    insert("SYSADM.BATCHNO", {{"BATCHNO", 57}});
    client("BEN1", {{"DPCODE", "IN300123"}, {"DPACCOUNTNO", "10000001"}});
    scrip("S1", "INE000A01011");
    for (const char* c : {"C1", "C2"})
        insert("SYSADM.BENPAYIN", {{"SETTNO", "NN24100"}, {"CLIENTCD", c}, {"SCRIPCD", "S1"}, {"BENCODE", "BEN1"}, {"TRFBAL", 10.0},
                                   {"RECTYPE", "1"}});
    auto* w = qobject_cast<PayinEditExp*>(openFromMenu("mnpayineditexp", "PayinEditExp"));
    ASSERT_NE(w, nullptr);
    for (const char* name : {"Command7", "Command22", "Command21", "Command16", "Command19", "Command8"})
        EXPECT_NE(w->findChild<QPushButton*>(name), nullptr) << name;
    auto* newer = w->findChild<QCheckBox*>("chknewformatexport");
    ASSERT_NE(newer, nullptr);
    EXPECT_FALSE(newer->isChecked());

    // The picker proposes PAYIN_<settlement>.txt and puts the chosen path in the box.
    const QString path = QDir(s().programFolder()).filePath("chosen.txt");
    ui().pick(path);
    w->findChild<QPushButton*>("Command8")->click();
    EXPECT_EQ(w->Text12->text(), path);
    w->Text9->setText("15-06-2024");
    ui().clearShown();
    w->findChild<QPushButton*>("Command7")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"File Exported Successfully : " + QDir::toNativeSeparators(path) + "\n\n1 pay-in line(s) written"});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("\r\n"), 3);  // header, one consolidated record, trailer
    EXPECT_EQ(db().scalar("SELECT BATCHNO FROM SYSADM.BATCHNO").toInt(), 58);

    // "Easiest(CDSL)" hands over the settlement, its exchange number and type.
    QString seen;
    QTimer::singleShot(0, [&] {
        auto* easy = qobject_cast<payin_easiest::PayinExp_Easy_CDSL*>(visibleTopWindow("PayinExp_Easy_CDSL"));
        if (!easy) return;
        seen = easy->Text5->text() + "|" + easy->Text3->text() + "|" + easy->Combo1->currentText();
        easy->Command3->click();
    });
    w->findChild<QPushButton*>("Command19")->click();
    EXPECT_EQ(seen, "NN24100|2024100|NN");

    // Without a settlement nothing opens.
    ui().clearShown();
    w->Combo1->setEditText("");
    w->findChild<QPushButton*>("Command19")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Settlement No is Missing!"});
}

TAMVEX_ON_ENGINES(PayinFileButtons);

}  // namespace tamvex::test::payinedit
