// Two beneficiary accounts holding for three clients, rates and ledger balances: what the
// transfer screen's tests list, post and edit.
#pragma once

#include <QDate>

#include "core/SessionFixture.h"

namespace tamvex::test {

inline const QDate kDay(2024, 6, 14);

class BeneTransferTest : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        Db& d = db();
        d.exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, BRANCHIND, GROUPCLIENT, DPCODE, DPACCOUNTNO, POAFLAG) VALUES"
               " ('C1', 'ALPHA', 'B1', 'G1', 'IN301', '11', 'Y'), ('C2', 'BETA', NULL, NULL, 'IN302', '22', NULL),"
               " ('C3', 'GAMMA', 'B1', 'G1', 'IN303', '33', 'N'), ('BEN1', 'FIRM BEN', 'HO', NULL, 'IN309', '99', NULL)");
        d.exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_NAME, ISINCODE) VALUES ('S1', 'ACME', 'INE001'), ('S2', 'ZETA', 'INE002')");
        // C1: 10 of S1 in BEN1 (15 in, 5 out), 4 of S2 in BEN2; C2: 7 of S1; C3: nothing left;
        // a non-B row, an unknown scrip and an unknown client never count.
        d.exec("INSERT INTO SYSADM.DEMATLGR (TRXTYPE, CLIENTCD, CLIENTTO, SCRIPCD, DEBIT, CREDIT, DDATE) VALUES"
               " ('B', 'BEN1', 'C1', 'S1', 15, 0, :D), ('B', 'BEN1', 'C1', 'S1', NULL, 5, :D), ('B', 'BEN2', 'C1', 'S2', 4, NULL, :D),"
               " ('B', 'BEN1', 'C2', 'S1', 7, 0, :D), ('B', 'BEN1', 'C3', 'S1', 3, 3, :D), ('C', 'BEN1', 'C2', 'S1', 50, 0, :D),"
               " ('B', 'BEN1', 'C1', 'SX', 9, 0, :D), ('B', 'BEN1', 'CX', 'S1', 9, 0, :D)",
               {{"D", kDay}});
        // Two closing rates of one scrip and date (two settlements) must not double the row.
        d.exec("INSERT INTO SYSADM.RATEFILE (RATE_CODE, RATE_SETTNO, RDATE, CLOS) VALUES ('S1', 'N1', :D, 100), ('S1', 'N2', :D, 100)",
               {{"D", kDay}});
        d.exec("INSERT INTO SYSADM.CLGRATE (CLG_SCRIPCD, CLG_SETTNO, CDATE, CLG_RATE) VALUES ('S2', 'B1', :D, 20.5)", {{"D", kDay}});
        // C1 owes 3000, C2 has a credit of 500, C3 has no ledger rows.
        d.exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, DEBIT, CREDIT, WDATE) VALUES ('C1', 5000, 0, :D), ('C1', NULL, 2000, :D),"
               " ('C2', 0, 500, :D)",
               {{"D", kDay}});
    }
};

}  // namespace tamvex::test
