#include "TrialFixture.h"
#include "core/session/Settings.h"
#include "supervision/collateral/CollateralBalances.h"

namespace tamvex::test::trial::commodity {

const Tweak kOnMarginDay = [](Session& s, TrialOptions& o) {
    s.gDbMode = "COM";
    o.balance.marginDate = kMarginDay;
};

class CommodityTrial : public TrialTest {
protected:
    void fixture() override
    {
        account("K1", {{"FDRCODE", "KF1"}});
        account("KM1");
        account("KF1", {{"GROUPCODE", "Current Assets"}, {"GROUPLEVEL1", "Current Assets"}});
        account("K2");
        account("K3");
        account("V1");
        fixes("K1", "MCX", "Enable", "KM1");
        fixes("K1", "NCDEX", "Closed");
        fixes("K1", "NMCE", {});
        fixes("KM1", "MCX", {});
        fixes("K2", "MCX", {});
        fixes("V1", "MCX", {});

        const QDate d(2024, 6, 10);
        const QString mcx = "MCX";
        trn("K1", d, 100, {{"EXCHANGE", mcx}});
        trn("K1", d, 50, {{"EXCHANGE", "NCDEX"}});  // a closed registration
        trn("K1", d, 7, {{"EXCHANGE", "NSE"}});     // no registration
        trn("K1", d, 2, {{"EXCHANGE", mcx}, {"SCRIPCD", "F&OMAR"}});
        trn("K1", d, 4, {{"EXCHANGE", "NMCE"}});
        trn("KM1", d, 20, {{"EXCHANGE", mcx}});
        trn("KF1", d, 6, {{"EXCHANGE", mcx}});
        // Bank vouchers: the bank's entry carries the real date.
        auto voucher = [&](const char* code, const char* bill, int control, const QDate& day, double amount, QVariant real,
                           std::map<QString, QVariant> more = {}) {
            more["EXCHANGE"] = mcx;
            more["BILLNO"] = bill;
            more["CONTROLNO"] = control;
            trn(code, day, amount, more);
            trn("BANK1", day, -amount, {{"BILLNO", bill}, {"CONTROLNO", control}, {"REALDATE", real}});
        };
        voucher("K1", "BRV0031", 31, kMarginDay, 30, QDate(2024, 7, 2));        // posted before, real after
        voucher("K1", "BRV0032", 32, QDate(2024, 7, 2), 40, QDate(2024, 6, 30));  // posted after, real before
        voucher("V1", "BRV0041", 41, QDate(2024, 6, 20), 10, QDate(2024, 7, 5), {{"ETAX_CLIENT", "E1"}, {"USERID", "TRF"}});
        voucher("V1", "BRV0042", 42, QDate(2024, 6, 21), 5, QDate(2024, 7, 5), {{"USERID", "TRF"}});
        voucher("V1", "BRV0043", 43, QDate(2024, 6, 22), 3, QDate(2024, 6, 25));
        voucher("V1", "BRV0044", 44, QDate(2024, 7, 3), 1, QDate(2024, 6, 29), {{"ETAX_CLIENT", "E1"}});

        // The commodity margin of the owner.
        auto com = [&](const char* client, const char* exchange, const char* file, double total, double m, const QDate& day) {
            margin("SYSADM.FOMARGIN", client, {{"EXCHANGE", exchange}, {"FILETYPE", file}, {"TOTALMGN", total}, {"MARGIN", m}}, day);
        };
        com("K1", "MCX", "MG13", 50, 0, kMarginDay);
        com("K1", "NMCE", "MG13", 999, 5, kMarginDay);
        com("K1", "NSE", "MG13", 999, 999, kMarginDay);
        com("K1", "MCX", "MG13", 1000, 0, kAsOn);
        com("K2", "MCX", "MG17", 9, 0, kMarginDay);
        com("K2", "MCX", "MG13", 12, 0, kMarginDay);

        for (const char* t : {"DRCRCODE", "DRCRCODE_REAL"}) insert(QString("SYSADM.") + t, {{"WDATE", kAsOn}, {"CODE", "STALE"}});
    }

    TrialOptions comDefaults()
    {
        TrialOptions o = trialDefaults();
        s().gDbMode = "COM";
        o.balance.marginDate = kMarginDay;
        return o;
    }

    void vandu()
    {
        s().gCompanyName = "VANDU SECURITIES";
        settings().setValue(kVanduEtaxClientsKey, "E1");
        settings().setValue(kVanduTransferUserKey, "TRF");
    }
};

TEST_P(CommodityTrial, ClientBalancesByExchangeRegistration)
{
    build(TrialQuery::Group3_Com, comDefaults());
    // K1: MCX 100 and the voucher posted before the date, NMCE 4, its cash-margin account 20
    // and fixed-deposit account 6; the closed NCDEX, unregistered NSE and F&OMAR rows left out.
    const Amounts k1 = com(160, 26, 156).nmce(4);
    const struct {
        const char* what;
        const char* table;
        const char* code;
        std::optional<Amounts> expect;
    } cases[] = {
        {"by posting date", "DRCRCODE", "K1", k1},
        {"the voucher real by the date instead", "DRCRCODE_REAL", "K1", com(170, 26, 166).nmce(4)},
        {"a cash-margin account only under its client", "DRCRCODE", "KM1", std::nullopt},
        {"by realisation date it is a client as well", "DRCRCODE_REAL", "KM1", com(20, 0, 20)},
        {"a registration without ledger rows: zeros", "DRCRCODE", "K2", com(0, 0, 0)},
        {"zeros by realisation date too", "DRCRCODE_REAL", "K2", com(0, 0, 0)},
        {"no registration: no row", "DRCRCODE", "K3", std::nullopt},
        {"the old rows of the date are gone", "DRCRCODE", "STALE", std::nullopt},
        {"V1 by posting date", "DRCRCODE", "V1", com(18, 0, 18)},
        {"V1 by realisation date", "DRCRCODE_REAL", "V1", com(4, 0, 4)},
        {"the margin table keeps the F&OMAR entry", "DRCRCODE_MARGIN", "K1", com(162, 26, 158).nmce(4)},
    };
    for (const auto& c : cases) {
        const auto got = row(c.table, c.code);
        if (!c.expect)
            EXPECT_FALSE(got) << c.what;
        else if (!got)
            ADD_FAILURE() << c.what << ": no row";
        else
            EXPECT_TRUE(same(*got, *c.expect)) << c.what << ": " << show(*got);
    }
}

TEST_P(CommodityTrial, VanduVouchersByPostingDateCountOnce)
{
    TrialOptions o = comDefaults();
    vandu();
    build(TrialQuery::Group3_Com, o);
    // 10 (listed code and transfer user), 5 (transfer user) by posting date, 3 and 1 real.
    const auto v1 = row("DRCRCODE_REAL", "V1");
    ASSERT_TRUE(v1);
    EXPECT_TRUE(same(*v1, com(19, 0, 19))) << show(*v1);
    // Without the settings the firm's vouchers count by their real date.
    settings().setValue(kVanduEtaxClientsKey, "");
    settings().setValue(kVanduTransferUserKey, "");
    build(TrialQuery::Group3_Com, o);
    EXPECT_TRUE(same(*row("DRCRCODE_REAL", "V1"), com(4, 0, 4)));
}

TEST_P(CommodityTrial, MarginLinesFromTheOwnersCommodityMargin)
{
    build(TrialQuery::Group3_Com, comDefaults());
    // K1 (creditor): MCX 50 and NMCE's MARGIN 5 of the margin date; K2 (balance 0): 12.
    check({
        {"debtors: none", TrialQuery::Group3_Com, 4, "Debtors Code", {"4|Client Margin|#|Debtors Code|-"}, {kOnMarginDay}},
        {"creditors at or above 0", TrialQuery::Group3_Com, 4, "Creditors Code", {"4|Client Margin|#|Creditors Code|67.00"},
         {kOnMarginDay}},
        {"Kavro: above 0", TrialQuery::Group3_Com, 4, "Creditors Code", {"4|Client Margin|#|Creditors Code|55.00"},
         {kOnMarginDay, firm("KAVRO")}},
        {"a PRO code is left out", TrialQuery::Group3_Com, 4, "Creditors Code", {"4|Client Margin|#|Creditors Code|12.00"},
         {kOnMarginDay, options([](TrialOptions& o) { o.balance.proClient = "K1"; })}},
        {"PRO margin of the listed codes", TrialQuery::Group3_Com, 6, "", {"6|Pro Margin|#|Creditors|55.00"},
         {kOnMarginDay, options([](TrialOptions& o) { o.balance.proClient = "K1"; })}},
        {"PRO margin of every client without a list", TrialQuery::Group3_Com, 6, "", {"6|Pro Margin|#|Creditors|67.00"},
         {kOnMarginDay}},
        {"the margin date's rows", TrialQuery::Group3_Com, 6, "", {"6|Pro Margin|#|Creditors|1000.00"},
         {kCommodityMode}},
        {"no MG02 lines before June 2020 either", TrialQuery::Group3_Com, 7, "", {},
         {kOnMarginDay, options([](TrialOptions& o) { o.beforeJune2020 = true; })}},
    });
}

TEST_P(CommodityTrial, AFailedRebuildKeepsTheDatesBalances)
{
    constrain("DRCRCODE_REAL", kBalanceColumnsSql, "BAL IS NULL OR BAL < 100");
    EXPECT_THROW(build(TrialQuery::Group3_Com, comDefaults()), DbError);
    // DRCRCODE, replaced first, holds the new rows; DRCRCODE_REAL its earlier ones.
    EXPECT_FALSE(row("DRCRCODE", "STALE"));
    EXPECT_TRUE(row("DRCRCODE_REAL", "STALE"));
    EXPECT_FALSE(row("DRCRCODE_REAL", "K1"));
}

TAMVEX_ON_ENGINES(CommodityTrial);

}  // namespace tamvex::test::trial::commodity
