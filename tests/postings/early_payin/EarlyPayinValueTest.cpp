// Early pay-in values: the capped quantity at the rounded average sell rate, the sales that do
// not count, margin accounts per firm, the 80 % variant, and each builder's sources.
#include <gtest/gtest.h>

#include "core/SessionFixture.h"
#include "core/schema/OwnTable.h"
#include "core/schema/shared_tables/SecuritiesTables.h"
#include "postings/early_payin/EarlyPayinValue.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::early_payin;

namespace {

// An early delivery into the securities ledger on 14-06-2024.
void deliver(Db& db, const QString& code, const QString& scrip, double qty, const QString& sett, const char* marks,
             const char* scrollDate = "2024-06-14")
{
    db.exec(QStringLiteral("INSERT INTO SYSADM.DEMATLGR (DDATE, SCROLLDATE, SETTNO, CLIENTCD, SCRIPCD, CREDIT, DEBIT, TRXTYPE,"
                           " EXPFLAG, REMARK, TRX_FLAG) VALUES (:D, :SD, :S, :C, :SC, :Q, 0, 'C', %1)")
                .arg(QString::fromLatin1(marks)),
            {{"D", QDate(2024, 6, 14)}, {"SD", QDate::fromString(QString::fromLatin1(scrollDate), Qt::ISODate)}, {"S", sett},
             {"C", code}, {"SC", scrip}, {"Q", qty}});
}

void trade(Db& db, const QString& code, const QString& scrip, double qty, double rate, const QString& sett,
           const QString& brokType = QStringLiteral("DL"))
{
    db.exec("INSERT INTO SYSADM.TRNMAST_SUMM (TRN_SETTNO, TRN_DATE, TRN_CLIENTCD, TRN_SCRIP, TRN_QTY, TRN_MKTRATE, TRN_BROKTYPE)"
            " VALUES (:S, :D, :C, :SC, :Q, :R, :B)",
            {{"S", sett}, {"D", QDate(2024, 6, 13)}, {"C", code}, {"SC", scrip}, {"Q", qty}, {"R", rate}, {"B", brokType}});
}

// C1 delivers 100 and sold 60 at 10.00 and 20 at 12.50 (other sales do not count); C2 sold
// nothing of what it delivered; M-C1 is C1's margin account; C3 is a TM-branch client.
void addFixture(Db& db, const QString& sett, const char* marks = "'1', NULL, NULL")
{
    db.exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, MGNCODE, BRANCHIND) VALUES ('C1', 'M-C1', NULL), ('C3', NULL, 'TM01')");
    deliver(db, "C1", "S1", 100, sett, marks);
    deliver(db, "C2", "S2", 50, sett, marks);
    deliver(db, "M-C1", "S1", 30, sett, marks);
    deliver(db, "C3", "S1", 10, sett, marks);
    trade(db, "C1", "S1", -60, 10, sett);
    trade(db, "C1", "S1", -20, 12.5, sett);
    trade(db, "C1", "S1", 500, 1, sett);           // a purchase
    trade(db, "C1", "S1", -500, 1, sett, "TR");    // not a delivery trade
    trade(db, "CNSE", "S1", -500, 1, sett);
    trade(db, "C3", "S1", -10, 5, sett);
    trade(db, "C2", "S1", -10, 5, sett);           // a sale of another scrip
}

}  // namespace

class EarlyPayinValue : public test::SessionDbTest {
protected:
    QStringList rows(const ValueQuery& q) { return test::tableRows(db(), q.sql, q.binds); }
    ValueOptions options(const QString& sett, bool scripWise = false)
    {
        ValueOptions o;
        o.settNo = sett;
        o.creditDate = "14-06-2024";
        o.scripWise = scripWise;
        return o;
    }
};

TEST_P(EarlyPayinValue, CapsTheDeliveryAtTheSoldQuantityAtTheRoundedAverageRate)
{
    addFixture(db(), "N2024110");
    EXPECT_EQ(rows(SHOW_PELKO(s(), options("N2024110", true))),
              QStringList({"C1|S1|80|10.63", "C2|S2|~|~", "C3|S1|10|5", "M-C1|S1|30|10.63"}));
    // The margin account is a client of its own, valued at its main client's sales.
    EXPECT_EQ(rows(SHOW_PELKO(s(), options("N2024110"))),
              QStringList({"C1|850.4|680.32|170.08", "C2|~|~|~", "C3|50|40|10", "M-C1|318.9|255.12|63.78"}));
    // Blanks around the settlement count only for the sell rates: the deliveries are filtered as typed.
    EXPECT_TRUE(rows(SHOW_PELKO(s(), options(" N2024110"))).isEmpty());
    ValueOptions noDate = options("N2024110");
    noDate.creditDate.clear();
    EXPECT_TRUE(rows(SHOW_PELKO(s(), noDate)).isEmpty());
}

// Whole quantities at whole rates average to a fraction on both engines (not 41 / 4 = 10).
TEST_P(EarlyPayinValue, AnAverageOfWholeRatesKeepsItsFraction)
{
    deliver(db(), "C4", "S4", 4, "N2024110", "'1', NULL, NULL");
    trade(db(), "C4", "S4", -3, 10, "N2024110");
    trade(db(), "C4", "S4", -1, 11, "N2024110");
    EXPECT_EQ(rows(SHOW_PELKO(s(), options("N2024110", true))), QStringList{"C4|S4|4|10.25"});
}

TEST_P(EarlyPayinValue, VariantsByFirmAndSettlement)
{
    const struct {
        const char* company;
        const char* sett;
        QStringList expected;
    } cases[] = {
        {"ACME", "NG2024110", {"C1|680.32|680.32|170.08", "C2|~|~|~", "C3|40|40|10", "M-C1|255.12|255.12|63.78"}},
        {"KAVRO SECURITIES", "N2024110", {"C1|680.32|680.32|170.08", "C2|~|~|~", "C3|40|40|10", "M-C1|255.12|255.12|63.78"}},
        // Vandu: the margin account adds into its main client; TM branches and unknown codes fall out.
        {"VANDU BROKING", "N2024110", {"C1|1169.3|935.44|233.86"}},
        {"XANTOR", "NU2024110", {"C1|935.44|935.44|233.86"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.company);
        db().exec("DELETE FROM SYSADM.DEMATLGR");
        db().exec("DELETE FROM SYSADM.TRNMAST_SUMM");
        db().exec("DELETE FROM SYSADM.PARTYMST");
        addFixture(db(), c.sett);
        s().gCompanyName = c.company;
        EXPECT_EQ(rows(SHOW_PELKO(s(), options(c.sett))), c.expected);
    }
    // Vandu's detail keeps the TM-branch client and the margin row under the main client.
    s().gCompanyName = "VANDU BROKING";
    db().exec("DELETE FROM SYSADM.DEMATLGR");
    db().exec("DELETE FROM SYSADM.TRNMAST_SUMM");
    db().exec("DELETE FROM SYSADM.PARTYMST");
    addFixture(db(), "N2024110");
    QStringList detail = rows(SHOW_PELKO(s(), options("N2024110", true)));
    detail.sort();
    EXPECT_EQ(detail, QStringList({"C1|S1|30|10.63", "C1|S1|80|10.63", "C2|S2|~|~", "C3|S1|10|5"}));
}

TEST_P(EarlyPayinValue, BlockTakesMarkedAndScrolledUnmarkedRowsEachCappedByItself)
{
    trade(db(), "C1", "S1", -60, 10, "N2024110");
    trade(db(), "C1", "S1", -20, 12.5, "N2024110");
    deliver(db(), "C1", "S1", 40, "N2024110", "NULL, 'EDIS', NULL");
    deliver(db(), "C1", "S1", 70, "N2024110", "NULL, NULL, NULL", "2024-06-13");
    deliver(db(), "C1", "S1", 5, "N2024110", "NULL, NULL, 'DP89'");
    deliver(db(), "C1", "S1", 90, "N2024110", "'1', NULL, NULL", "2024-06-17");  // scrolled after its date
    // (40 + 5) capped at 80, and 70 capped at 80 by itself.
    EXPECT_EQ(rows(SHOW_BLOCK(s(), options("N2024110"))), QStringList({"C1|1222.45|977.96|244.49"}));
    EXPECT_EQ(rows(SHOW_PELKO(s(), options("N2024110"))), QStringList({"C1|850.4|680.32|170.08"}));
    // By scroll date only the rows scrolled on the credit date count; the unmarked one is not.
    ValueOptions byScroll = options("N2024110");
    byScroll.scrollDate = true;
    EXPECT_EQ(rows(SHOW_BLOCK(s(), byScroll)), QStringList({"C1|478.35|382.68|95.67"}));
}

TEST_P(EarlyPayinValue, FileImportCountsSuccessfulRowsOfTheCreditDate)
{
    ensureTable(s(), kEarlyPayin);
    trade(db(), "C1", "S1", -60, 10, "N2024110");
    trade(db(), "C1", "S1", -20, 12.5, "N2024110");
    db().exec("INSERT INTO SYSADM.EARLY_PAYIN (DDATE, SETTNO, CODE, SCRIPCD, QTY, SUCCESS) VALUES"
              " (:D, 'N2024110', 'C1', 'S1', 30, 'S'), (:D, 'N2024110', 'C1', 'S1', 20, 'S'),"
              " (:D, 'N2024110', 'C1', 'S1', 500, 'F'), (:E, 'N2024110', 'C1', 'S1', 900, 'S')",
              {{"D", QDate(2024, 6, 14)}, {"E", QDate(2024, 6, 13)}});
    deliver(db(), "C1", "S1", 100, "N2024110", "'1', NULL, NULL");
    ValueOptions o = options("N2024110");
    o.fileImport = true;
    EXPECT_EQ(rows(SHOW_PELKO(s(), o)), QStringList({"C1|531.5|425.2|106.3"}));
}

TAMVEX_ON_ENGINES(EarlyPayinValue);
