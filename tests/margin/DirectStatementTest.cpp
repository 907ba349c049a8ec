// The margin statement computed from the back-office tables: the four parts of each day for
// NSE, BSE and MCX as one table of cases, and the client condition.
#include <gtest/gtest.h>

#include "core/SessionFixture.h"
#include "core/schema/import_tables/MarginFileTables.h"
#include "margin/statement/MarginStatement.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::margin;

namespace {

QStringList texts(Result r)
{
    QStringList out;
    while (r.next()) {
        const Row& w = r.row();
        out << QStringList{w.date(0).toString("dd-MM"), w.text(1), w.text(3), w.text(4), w.text(5), w.text(6), w.text(7)}.join('|');
    }
    return out;
}

}  // namespace

class DirectStatement : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        for (const OwnTable* t : {&kMarginMg02, &kMarginMg02Mcx, &kMarginBse}) ensureTable(s(), *t);
        const Binds d{{"D1", QDate(2024, 6, 14)}, {"D0", QDate(2024, 6, 13)}, {"E", QDate(2024, 6, 10)}, {"A", QDate(2024, 6, 1)}};
        const auto exec = [&](const char* sql) { db().exec(sql, d); };
        exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, GROUPCODE) VALUES ('C1', 'ONE', 'Sundry Debtors'),"
             " ('C2', 'TWO', 'Sundry Debtors'), ('K1', 'CONTROL', 'Margin Accounts')");
        exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, VARIANCE) VALUES ('S1', 80), ('S2', NULL)");
        exec("INSERT INTO SYSADM.RATEFILE (RATE_CODE, RATE_SETTNO, CLOS) VALUES ('S1', 'NG114', 100), ('S1', 'NG113', 90)");
        exec("INSERT INTO SYSADM.CLGRATE (CLG_SCRIPCD, CLG_SETTNO, CLG_RATE) VALUES ('S2', 'BG114', 20), ('S2', 'BG113', 18)");
        // C2's scrip nets to nothing: no holding value; K1 is no client account.
        exec("INSERT INTO SYSADM.DEMATLGR (CLIENTCD, SCRIPCD, DDATE, CREDIT, DEBIT, TRXTYPE) VALUES ('C1', 'S1', :E, 10, 0, 'C'),"
             " ('C1', 'S2', :E, 5, 0, 'C'), ('C2', 'S1', :E, 3, 0, 'C'), ('C2', 'S1', :E, 0, 3, 'C'), ('K1', 'S1', :E, 1, 0, 'C')");
        exec("INSERT INTO SYSADM.FOMARGIN (WDATE, CLIENTCD, FILETYPE, MARGIN, MTMVALUE, EXCHANGE) VALUES"
             " (:D1, 'C1', 'MG13', 50, 5, NULL), (:D1, 'C1', 'SH13', 10, NULL, NULL), (:D1, 'C1', 'MG13', 7, 0, 'MFO')");
        exec("INSERT INTO SYSADM.MARGIN_MG02 (MARGIN_DATE, RECORD_TYPE, CLIENTCD, MARGIN_TOTAL) VALUES (:D1, '30', 'C1', 300),"
             " (:D0, '30', 'C1', 200), (:D1, '10', 'C1', 999)");
        exec("INSERT INTO SYSADM.MARGIN_BSE (MARGIN_DATE, CLIENTCD, MARGIN_AMT) VALUES (:D1, 'C1', 40), (:D1, 'C1', 2)");
        exec("INSERT INTO SYSADM.MARGIN_MG02_MCX (MARGIN_DATE, RECORD_TYPE, CLIENTCD, MARGIN_TOTAL) VALUES (:D1, '20', 'C1', 70)");
        exec("INSERT INTO SYSADM.BALANCEFILE (PARTY_CODE, BDATE, CREDIT, DEBIT) VALUES ('C1', :A, 1000, 0), ('C1', :D1, 0, 100)");
        exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, CREDIT, DEBIT) VALUES ('C1', :A, 500, 0)");
        exec("INSERT INTO SYSADM.SECURITYDEPOSIT (CLIENTCD, SCRIPCD, TRXDATE, DQTYCREDIT, DQTYDEBIT) VALUES ('C1', 'S1', :E, 2, 0)");
    }
    StatementOptions options(const char* exchange) const
    {
        StatementOptions o;
        o.exchangeCode = exchange;
        o.fromPcr = false;
        o.today = QDate(2024, 6, 14);
        o.previous = QDate(2024, 6, 13);
        o.nseRate = "NG114";
        o.bseRate = "BG114";
        o.nsePreviousRate = "NG113";
        o.bsePreviousRate = "BG113";
        return o;
    }
};

TEST_P(DirectStatement, EachExchangeItsSources)
{
    // day|code|holding|margin|balance|total|deposit
    struct Case {
        const char* exchange;
        QStringList rows;
    };
    const Case cases[] = {
        // Holding 10 x 100 + 5 x 20 (clearing rate); margin F&O 55 + 7 and the MG02 total;
        // BALANCEFILE; deposit 2 x 100 x 80%.
        {"N", {"13-06|C1|990|200|1000|1990|144", "14-06|C1|1100|362|900|2000|160"}},
        // BSE: the summed BSE margin, the ledger for the balance, no deposit.
        {"B", {"13-06|C1|990|0|500|1490|0", "14-06|C1|1100|104|500|1600|0"}},
        // MCX: only the MFO F&O rows and the MCX file's record 20.
        {"M", {"13-06|C1|990|0|1000|1990|144", "14-06|C1|1100|77|900|2000|160"}},
    };
    for (const Case& c : cases) EXPECT_EQ(texts(statementRows(s(), options(c.exchange))), c.rows) << c.exchange;

    StatementOptions one = options("N");
    one.client = "C2";
    EXPECT_TRUE(texts(statementRows(s(), one)).isEmpty());
    one.client = "C1";
    EXPECT_EQ(texts(statementRows(s(), one)).size(), 2);
}

TAMVEX_ON_ENGINES(DirectStatement);
