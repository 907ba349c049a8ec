// A logged-in session over a back office with a few scrips, settlements and stock entries,
// for the stock ledger, statement, reconciliation and holding difference tests; screens
// open from the main menu.
#pragma once

#include "registers/RegistersFixture.h"
#include "stock/StockScreens.h"

namespace tamvex::test {

class StockReportsTest : public RegistersDbTest {
protected:
    void SetUp() override
    {
        RegistersDbTest::SetUp();
        db().exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_NAME) VALUES ('INFY', 'INFOSYS'), ('TCS', 'TCS LTD'),"
                  " ('WIPRO', 'WIPRO LTD')");
    }
    // One STOCKTRN entry; a null quantity stays empty.
    void entry(const char* sett, const char* scrip, const char* client, const char* bill, const QDate& day,
               const QVariant& debit, const QVariant& credit, const QVariant& recvd = {}, const QVariant& delv = {},
               const QVariant& demat = {}, const QVariant& outDemat = {}, const char* narr = nullptr)
    {
        db().exec("INSERT INTO SYSADM.STOCKTRN (SETTNO, SCRIPCD, CLIENTCD, BILLNO, SDATE, TR_DATE, NARR, DEBIT, CREDIT,"
                  " RECVDQTY, DELVQTY, DEMAT, OUTDEMAT) VALUES (:S, :SC, :C, :B, :D, :D, :N, :DR, :CR, :RQ, :DQ, :DM, :OD)",
                  {{"S", sett}, {"SC", scrip}, {"C", client}, {"B", bill}, {"D", day},
                   {"N", narr ? QVariant(narr) : QVariant(QStringLiteral("%1 %2").arg(client, bill))},
                   {"DR", debit}, {"CR", credit}, {"RQ", recvd}, {"DQ", delv}, {"DM", demat}, {"OD", outDemat}});
    }
    static QStringList lines(Result& rs)
    {
        QStringList out;
        while (rs.next()) {
            QStringList cells;
            for (int i = 0; i < rs.row().size(); ++i) {
                const QVariant& v = rs.row().value(i);
                cells << (v.isNull() ? QStringLiteral("-") : rs.row().text(i));
            }
            out << cells.join('|');
        }
        return out;
    }
    void registerScreens(MenuRegistry& registry) override { registerStockScreens(registry); }
};

}  // namespace tamvex::test
