// Two of the firm's beneficiary accounts and what the first holds for three clients, for the
// bulk transfer tests.
//
// BEN1 (12010900 00011111) holds on 14-06-2024: C1 80 of S1, C2 -5 of S2, C3 30 of S1 (C2's S1
// nets to 0; C1's 10 of S2 come later, on 20-06-2024). BEN2 (IN300001 10000002) holds 7 of S1
// for C1 and has an F&O account at NFO. M1 is C1's MTF account. S1 closes at 100 (two
// settlements' rows), S2 has a clearing rate of 20; S4 and S5 share one ISIN.
#pragma once

#include <QDate>
#include <QFile>

#include "core/SessionFixture.h"
#include "platform/db/Db.h"
#include "support/Printers.h"
#include "transfers/bulk/BulkHoldings.h"

namespace tamvex::test {

inline const QDate kBulkDay(2024, 6, 14);
inline transfers::bulk::BenAccount ben1() { return {"12010900", "00011111", "BEN1"}; }
inline transfers::bulk::BenAccount ben2() { return {"IN300001", "10000002", "BEN2"}; }

class BulkTransferTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        s().setToday(kBulkDay);
        Db& d = db();
        d.exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, DPCODE, DPACCOUNTNO, MGNCODE) VALUES"
               " ('C1', 'ALPHA', 'IN300999', '11111111', NULL), ('C2', 'BETA', '12099900', '22222222', NULL),"
               " ('C3', 'GAMMA', 'IN300888', '33333333', NULL), ('M1', 'ALPHA MTF', NULL, NULL, 'C1'),"
               " ('BEN1', 'FIRM BEN ONE', NULL, NULL, NULL), ('BEN2', 'FIRM BEN TWO', NULL, NULL, NULL)");
        d.exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_NAME, ISINCODE) VALUES ('S1', 'ACME', 'INE001'), ('S2', 'ZETA', 'INE002'),"
               " ('S4', 'TWIN A', 'INE009'), ('S5', 'TWIN B', 'INE009')");
        d.exec("INSERT INTO SYSADM.SUBCLIENT (CLIENTCD, DPCODE, DPACNO, ACCOUNT_TYPE) VALUES ('BEN1', '12010900', '00011111', 'Benf A/c'),"
               " ('BEN2', 'IN300001', '10000002', 'Benf A/c'), ('C1', 'IN300999', '11111111', 'Client')");
        d.exec("INSERT INTO SYSADM.SUBCLIENT_FO (CLIENTCD, ACCOUNT_TYPE, EXCHANGE) VALUES ('BEN2', 'Benf A/c', 'NFO')");
        d.exec("INSERT INTO SYSADM.DEMATLGR (TRXTYPE, CLIENTCD, CLIENTTO, SCRIPCD, DEBIT, CREDIT, DDATE) VALUES"
               " ('B', 'BEN1', 'C1', 'S1', 100, 0, :D), ('B', 'BEN1', 'C1', 'S1', NULL, 20, :D), ('B', 'BEN1', 'C1', 'S2', 10, 0, :L),"
               " ('B', 'BEN1', 'C2', 'S1', 50, 50, :D), ('B', 'BEN1', 'C2', 'S2', 0, 5, :D), ('B', 'BEN1', 'C3', 'S1', 30, NULL, :D),"
               " ('B', 'BEN2', 'C1', 'S1', 7, 0, :D), ('C', 'BEN1', 'C1', 'S1', 900, 0, :D)",
               {{"D", kBulkDay}, {"L", kBulkDay.addDays(6)}});
        d.exec("INSERT INTO SYSADM.RATEFILE (RATE_CODE, RATE_SETTNO, RDATE, CLOS) VALUES ('S1', 'N1', :D, 100), ('S1', 'N2', :D, 100)",
               {{"D", kBulkDay}});
        d.exec("INSERT INTO SYSADM.CLGRATE (CLG_SCRIPCD, CLG_SETTNO, CDATE, CLG_RATE) VALUES ('S2', 'B1', :D, 20)", {{"D", kBulkDay}});
    }

    // The ledger rows a test wrote, one text per row, ordered.
    QStringList ledger(const QString& columns, const QString& where, const QString& table = "DEMATLGR")
    {
        QStringList out;
        Result r = db().query(QStringLiteral("SELECT %1 FROM SYSADM.%2 WHERE %3 ORDER BY %1").arg(columns, table, where));
        while (r.next()) {
            QStringList cells;
            for (int i = 0; i < r.columns().size(); ++i) cells << r.row().text(i);
            out << cells.join('|');
        }
        return out;
    }
    qint64 count(const QString& sql) { return db().scalar(sql).toLongLong(); }

    // A file in the test's folder.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = tmp_.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

private:
    QTemporaryDir tmp_;
};

}  // namespace tamvex::test
