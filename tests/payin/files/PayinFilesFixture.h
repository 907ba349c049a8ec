// A back office with one NSE and one BSE settlement's allocated pay-in rows (BENPAYIN), the
// stations, beneficiary accounts and scrips the pay-in files read, and BATCHNO at 57.
#pragma once

#include <QFile>

#include "core/SessionFixture.h"
#include "platform/db/Db.h"
#include "support/Golden.h"
#include "support/InsertRow.h"

namespace tamvex::test::payinfiles {

class PayinFilesTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        s().gUserId = "ADMIN";
        insert("SYSADM.STNMAST", {{"STN_CODE", "N"}, {"MEMBERID", "NSEM1"}, {"DPID", "IN300999"}, {"DPCODE", "IN300888"},
                                  {"CMBPID", "IN555555"}, {"CDSLPOOLID", "1100001000012345"}, {"CDSLDPID2", "1100001000099999"},
                                  {"CDSL_DPAC_NAME", "NSE POOL"}, {"CMID", "M1"}});
        insert("SYSADM.STNMAST", {{"STN_CODE", "B"}, {"MEMBERID", "3210"}, {"DPID", "IN300777"}, {"CMBPID", "IN666666"},
                                  {"CDSLPOOLID", "1200002000054321"}, {"CDSLDPID2", "1200002000088888"}, {"CMID", "B1"}});
        insert("SYSADM.SETTFILE", {{"SETTNO", "NN24100"}, {"NSESETTNO", "2024100"}, {"PERIODFROM", QDate(2024, 6, 14)}});
        insert("SYSADM.SETTFILE", {{"SETTNO", "BR24100"}, {"NSESETTNO", "ABCDEFG"}, {"PERIODFROM", QDate(2024, 6, 14)}});
        insert("SYSADM.SETTFILE", {{"SETTNO", "NS24100"}, {"NSESETTNO", "2024109"}, {"PERIODFROM", QDate(2024, 6, 14)}});
        party("BEN1", "IN300123", "10000001");
        party("BEN2", "IN300123", "10000002");
        insert("SYSADM.SHAREMST", {{"SH_CODE", "S1"}, {"SH_NAME", "ALPHA LTD"}, {"ISINCODE", "INE000A01011"}});
        insert("SYSADM.SHAREMST", {{"SH_CODE", "S2"}, {"SH_NAME", "BETA, LTD"}, {"ISINCODE", "INE000B01011"}});
        insert("SYSADM.NODFILE", {{"SCRIPCD", "S1"}, {"SYMBOL", "ALPH"}});
        insert("SYSADM.NODFILE", {{"SCRIPCD", "S1"}, {"SYMBOL", "ZALPHA"}});  // a second row of the scrip
        insert("SYSADM.NODFILE", {{"SCRIPCD", "S2"}, {"SYMBOL", "BETALIMITED"}});
        insert("SYSADM.BATCHNO", {{"BATCHNO", 57}});
        for (const QString& sett : {QStringLiteral("NN24100"), QStringLiteral("BR24100"), QStringLiteral("NS24100")}) {
            payin(sett, "C1", "S1", "BEN1", 100);
            payin(sett, "C2", "S1", "BEN2", 50);
            payin(sett, "C1", "S2", "BEN1", 25.5);
            payin(sett, "C3", "S2", "BEN1", 0);          // nothing to transfer
            payin(sett, "C4", "S1", "BEN1", 30, "2");    // another record type
            payin(sett, "CLIENTCODE123", "S2", "BEN2", -150);  // a negative quantity
        }
    }

    void insert(const QString& table, const std::map<QString, QVariant>& values) { insertRow(db(), table, values); }
    void party(const QString& code, const QString& dp, const QString& account)
    {
        insert("SYSADM.PARTYMST", {{"PAR_CODE", code}, {"PAR_NAME", "NAME OF " + code}, {"DPCODE", dp}, {"DPACCOUNTNO", account}});
    }
    void payin(const QString& sett, const QString& client, const QString& scrip, const QString& ben, double trf,
               const QString& recType = "1", const QVariant& refNo = QVariant())
    {
        insert("SYSADM.BENPAYIN", {{"SETTNO", sett}, {"CLIENTCD", client}, {"SCRIPCD", scrip}, {"BENCODE", ben}, {"TRFBAL", trf},
                                   {"RECTYPE", recType}, {"REFNO", refNo}});
    }
    qint64 counter(const QString& table = "BATCHNO") { return db().scalar("SELECT BATCHNO FROM SYSADM." + table).toLongLong(); }
    QString out(const QString& name) const { return outDir_.filePath(name); }
    QTemporaryDir outDir_;
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing " + path.toUtf8() + ")");
    }
    // The file written equals tests/payin/files/golden/<name> (TAMVEX_WRITE_GOLDEN=1 writes it).
    static void expectGolden(const QString& path, const QString& name)
    {
        const QString golden = goldenPath(QStringLiteral("payin/files"), name);
        if (qEnvironmentVariableIsSet("TAMVEX_WRITE_GOLDEN")) {
            QFile::remove(golden);
            QFile::copy(path, golden);
        }
        EXPECT_EQ(bytes(path), bytes(golden)) << name.toStdString();
    }
};

}  // namespace tamvex::test::payinfiles
