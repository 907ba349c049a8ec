// The margin detail's client staging on both databases: requirement less MTM loss, deposits
// without the "M-"/"C-" codes, the broker's cash left after its own accounts, the PRO and
// Vandu exclusions, the commodity variant; the rows written into ALLOCATION_MRG; both engines.
#include <gtest/gtest.h>

#include "../allocation/AllocationFixture.h"
#include "../allocation/CalcSources.h"
#include "core/schema/import_tables/MarginFileTables.h"
#include "daily_collateral/margin_detail/passes/ClientStaging.h"
#include "daily_collateral/tables/BrokerTables.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::AllocationDbTest;

class MarginDetailStaging : public AllocationDbTest {
protected:
    void SetUp() override
    {
        AllocationDbTest::SetUp();
        test::requirementSources(s(), db());
        for (const OwnTable* t : {&kCashAllocate, &kAllocationPro, &kAllocationMrg}) ensureTable(s(), *t);
        // ALLOCATION_MRG with every column the staging and the first pass write.
        QStringList cols;
        const std::vector<OwnColumn> defined = layoutColumns(kAllocationMrg.layout);
        for (const QString& c : stagedClientColumns())
            if (std::none_of(defined.begin(), defined.end(), [&](const OwnColumn& d) { return d.name == c; })) cols << c + " NUMBER";
        layout_ = cols.join(", ").toStdString();
        if (!cols.isEmpty()) ensureColumns(s(), OwnColumns{"ALLOCATION_MRG", layout_.c_str()});
    }

    MarginDetailOptions options(bool commodity = false) const
    {
        MarginDetailOptions o;
        o.businessDate = day;
        o.rateDate = day.addDays(-1);
        o.commodity = commodity;
        return o;
    }
    void cash(const std::map<QString, QVariant>& cols)
    {
        QStringList names{"WDATE"};
        QVariantList vals{day};
        for (const auto& [c, v] : cols) {
            names << c;
            vals << v;
        }
        insert("SYSADM.CASH_ALLOCATE", names, {vals});
    }
    // The staged rows written and read back: "CODE: COL value, ..." for the non-zero columns.
    QString staged(const MarginDetailOptions& o, const std::optional<allo::SegAmounts>& left = std::nullopt)
    {
        rows_ = stageClients(s(), o, left);
        db().exec("DELETE FROM SYSADM.ALLOCATION_MRG");
        writeStagedClients(s(), day, rows_);
        QStringList out;
        for (const Row& r : db().rows("SELECT * FROM SYSADM.ALLOCATION_MRG ORDER BY CLIENTCD")) {
            QStringList parts;
            for (int i = 0; i < r.size(); ++i) {
                const QString col = r.columns()[i];
                if (col == "WDATE" || col == "CLIENTCD" || r.isNull(i) || r.num(i) == 0) continue;
                parts << col + ' ' + money(r, i);
            }
            out << r.text("CLIENTCD") + ": " + parts.join(", ");
        }
        return out.join("; ");
    }
    StagedClients rows_;
    std::string layout_;
};

TEST_P(MarginDetailStaging, CapitalMarketRows)
{
    const QStringList fom{"WDATE", "CLIENTCD", "EXCHANGE", "TOTALMGN", "MTMLOSS"};
    insert("SYSADM.FOMARGIN", fom,
           {{day, "A1", "NFO", 100.0, 30.0}, {day, "A1", "NSE", 50.0, QVariant()}, {day, "EX1", "BSE", 10.0, 0.0},
            {day, "B1", "NFO", 40.0, 40.0}, {day, "P1", "NFO", 10.0, 0.0}, {day, "M-A1", "NFO", 5.0, 0.0},
            {day, "D1", "NSE", 20.0, 0.0}});
    insert("SYSADM.DRCRCODE", {"WDATE", "CODE", "BAL"},
           {{day, "A1", 500.0}, {day, "M-A1", 100.0}, {day, "C-A1", 100.0}, {day, "D1", -80.0}});
    insert("SYSADM.PARTYTRN", {"PARTY_CD", "WDATE", "CHQNO", "CREDIT", "DEBIT"},
           {{"E-EX1", day, "EPI", 7.0, 0.0}, {"E-A1", day, "EPI", 3.0, 0.0}});
    test::repledgeAccounts(db(), {{"CM_NSDL", "RP1"}, {"FO_CDSL", "RP1"}});
    insert("SYSADM.PARTYMST", {"PAR_CODE", "SHORTNM", "GROUPCODE"}, {{"D1", QVariant(), "Sundry"}});
    insert("SYSADM.SHAREMST", {"SH_CODE"}, {{"S1"}});
    insert("SYSADM.DEMATLGR", {"DDATE", "TRADING_CODE", "SCRIPCD", "CLIENTCD", "TRXTYPE", "CREDIT"},
           {{day, "D1", "S1", "RP1", "R", 3.0}});
    insert("SYSADM.RATEFILE", {"RATE_CODE", "RDATE", "CLOS", "RATE_VAR"}, {{"S1", day.addDays(-1), 100.0, 10.0}});

    // No cash row for the date: nobody is staged.
    EXPECT_EQ(staged(options()), "");

    cash({{"FO_CASH", 1000.0}, {"CM_CASH", QVariant()}, {"MCX_CASH", QVariant()}, {"CD_CASH", 20.0}, {"BANKBALANCE", 300.0}});
    insert("SYSADM.ALLOCATION_PRO", {"WDATE", "FO_CASH_B", "CM_CASH_B"}, {{day, 400.0, QVariant()}});
    MarginDetailOptions o = options();
    o.proClients = {"P1"};
    // B1's margin less its MTM loss is 0; "M-A1" requires but has no deposit of its own.
    EXPECT_EQ(staged(o), "A1: NFO 70, CM 50, EARLY 3, DEPO 500, NFO_D 70, CM_D 50, FO_CASH 400, CD_CASH 20, BANK_CASH 300,"
                         " DEPO_D 500; "
                         "D1: CM 20, FO_PLG 30, CM_PLG 30, DEPO -80, FO_CASH 400, CD_CASH 20, BANK_CASH 300; "
                         "EX1: CM 10, EARLY 7, CM_D 10, FO_CASH 400, CD_CASH 20, BANK_CASH 300; "
                         "M-A1: NFO 5, NFO_D 5, FO_CASH 400, CD_CASH 20, BANK_CASH 300");
    ASSERT_EQ(rows_.size(), 4u);
    EXPECT_EQ(rows_[0].cash[allo::CM], allo::kUnset);  // FO, CM and CD stay empty
    EXPECT_EQ(rows_[0].cash[allo::MCX], 0);             // the others become 0

    // The broker's cash left held by the caller wins over ALLOCATION_PRO's row.
    allo::SegAmounts left = allo::unsetAmounts();
    left[allo::CM] = allo::money(60.0);
    staged(o, left);
    EXPECT_EQ(rows_[0].cash[allo::FO], allo::money(1000.0));
    EXPECT_EQ(rows_[0].cash[allo::CM], allo::money(60.0));

    // The Vandu firm: only master clients outside the TM branches whose name lacks VANDU.
    s().gCompanyName = "VANDU SECURITIES";
    insert("SYSADM.PARTYMST", {"PAR_CODE", "PAR_NAME", "BRANCHIND", "GROUPCODE"},
           {{"A1", "ASHA", QVariant(), "Sundry"}, {"EX1", "VANDU OWN", "H", "Sundry"}, {"M-A1", "M", "TM1", "Sundry"}});
    staged(o);
    QStringList codes;
    for (const StagedClient& c : rows_) codes << c.clientCd;
    EXPECT_EQ(codes.join(","), "A1");  // D1 has no name
}

TEST_P(MarginDetailStaging, CommodityRows)
{
    // The commodity database's own tables: its FOMARGIN, balances and stock pledges; the
    // securities pledge over the capital-market link, its NCDEX value not stored.
    s().gComLink.clear();
    s().gNseLink = "SYSADM";
    insert("SYSADM.FOMARGIN", {"WDATE", "CLIENTCD", "EXCHANGE", "TOTALMGN", "MTMLOSS"},
           {{day, "K1", "MCX", 100.0, 50.0}, {day, "K1", "NCDEX", 40.0, 0.0}, {day, "K1", "ICEX", 5.0, 0.0},
            {day, "K1", "NFO", 999.0, 0.0}});
    insert("SYSADM.DRCRCODE", {"WDATE", "CODE", "BAL"}, {{day, "K1", 10.0}});
    insert("SYSADM.PARTYTRN", {"PARTY_CD", "WDATE", "CHQNO", "CREDIT", "DEBIT"}, {{"K1", day, "EPI", 7.0, 0.0}});
    insert("SYSADM.STOCKPLEDGE", {"CLIENTCODE", "SYMBOL", "EXCHANGE", "QTY", "TRD_DATE"}, {{"K1", "GOLD", "MCX", 2.0, day}});
    insert("SYSADM.STOCKPLEDGERATE", {"SYMBOL", "EXCHANGE", "WDATE", "RATE", "RATE_VAR"}, {{"GOLD", "MCX", day, 10.0, 50.0}});
    test::repledgeAccounts(db(), {{"NCDEX_NSDL", "RPN"}});
    insert("SYSADM.SHAREMST", {"SH_CODE"}, {{"S1"}});
    insert("SYSADM.DEMATLGR_COMM", {"DDATE", "TRADING_CODE", "SCRIPCD", "CLIENTCD", "TRXTYPE", "CREDIT"},
           {{day, "K1", "S1", "RPN", "R", 1.0}});
    insert("SYSADM.RATEFILE", {"RATE_CODE", "RDATE", "CLOS", "RATE_VAR", "RATE_VAR_NOELM"}, {{"S1", day.addDays(-1), 30.0, 50.0, 90.0}});
    cash({{"FO_CASH", 1.0}, {"MCX_CASH", 9.0}});
    insert("SYSADM.ALLOCATION_PRO", {"WDATE", "FO_CASH_B", "MCX_CASH_B"}, {{day, 400.0, 2.0}});

    MarginDetailOptions o = options(true);
    o.haircut = valuation::Haircut::NoElm;  // the commodity side always takes RATE_VAR
    EXPECT_EQ(staged(o), "K1: MCX 100, NCDEX 40, ICEX 5, COM_PLG 10, DEPO 10, MCX_D 90, NCDEX_D 25, ICEX_D 5, FO_CASH 1,"
                         " MCX_CASH 9, DEPO_D 10");
}

TAMVEX_ON_ENGINES(MarginDetailStaging);
