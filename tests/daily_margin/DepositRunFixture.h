// A back office for the margin requirement runs: the run date and the bill dates before it,
// clients with a ledger balance, and the deposit rows of a date as text.
#pragma once

#include <QStringList>

#include "daily_collateral/DailyFixture.h"
#include "daily_margin/DailyMarginTables.h"
#include "platform/db/Db.h"
#include "supervision/TableCreate.h"

namespace tamvex::test {

class DepositRunTest : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        TABLECREATE(s());
        dmargin::ensureDailyMarginTables(s());
    }
    const QDate run = d("2024-06-14"), t1 = d("2024-06-13"), t2 = d("2024-06-12");

    void client(const QString& code, double credit)
    {
        insert(QStringLiteral("SYSADM.PARTYMST"), {"PAR_CODE", "PAR_NAME", "GROUPCODE", "GROUPLEVEL1"},
               {{code, code, QStringLiteral("Sundry Debtors/Creditors"), QStringLiteral("Sundry Debtors")}});
        if (credit != 0)
            insert(QStringLiteral("SYSADM.PARTYTRN"), {"PARTY_CD", "WDATE", "CREDIT", "DEBIT"}, {{code, d("2024-06-01"), credit, 0.0}});
    }
    // "EXCH CLIENTCD <cols>" per row of the date, "-" for an empty value.
    QStringList rows(const QDate& date, const QString& cols)
    {
        QStringList out;
        for (const Row& r : db().rows(QStringLiteral("SELECT EXCH, CLIENTCD, %1 FROM SYSADM.MARGIN_DEPOSIT WHERE WDATE = :D"
                                                     " ORDER BY CLIENTCD, EXCH").arg(cols),
                                      {{QStringLiteral("D"), date}})) {
            QStringList cells;
            for (int i = 0; i < r.size(); ++i) cells << (r.isNull(i) ? QStringLiteral("-") : r.text(i));
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }
};

}  // namespace tamvex::test
