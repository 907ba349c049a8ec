#include "TrialFixture.h"

namespace tamvex::test::trial::valuation {


class SecuritiesValuation : public TrialTest {
protected:
    void fixture() override
    {
        for (const char* c : {"C01", "C02", "C03", "P1", "REF1"}) account(c);
        for (const char* s : {"S1", "S2", "S3", "S4", "S5"}) insert("SYSADM.SHAREMST", {{"SH_CODE", s}});
        auto rate = [&](const char* scrip, const QDate& day, QVariant clos, QVariant var, QVariant noElm) {
            insert("SYSADM.RATEFILE", {{"RATE_CODE", scrip}, {"RDATE", day}, {"CLOS", clos}, {"RATE_VAR", var}, {"RATE_VAR_NOELM", noElm}});
        };
        auto clg = [&](const char* scrip, const QDate& day, QVariant rate, QVariant var, QVariant noElm) {
            insert("SYSADM.CLGRATE", {{"CLG_SCRIPCD", scrip}, {"CDATE", day}, {"CLG_RATE", rate}, {"RATE_VAR", var}, {"RATE_VAR_NOELM", noElm}});
        };
        rate("S1", kMarginDay, 100, 20, 10);
        rate("S1", kAsOn, 200, 50, 30);
        clg("S1", kMarginDay, 1, 1, 1);
        clg("S2", kMarginDay, 50, 30, 25);          // no closing rate: the clearing rate
        rate("S4", kMarginDay, 40, QVariant(), QVariant());
        clg("S4", kMarginDay, 99, 15, 12);          // the percentage falls back on its own
        rate("S5", kMarginDay, 10.125, 100, 100);   // S3 has no rate at all
        auto deposit = [&](const char* client, const char* scrip, const QDate& day, double qty, QVariant ref = {}) {
            insert("SYSADM.SECURITYDEPOSIT", {{"CLIENTCD", client}, {"SCRIPCD", scrip}, {"TRXDATE", day},
                                              {"DQTYCREDIT", qty > 0 ? qty : 0.0}, {"DQTYDEBIT", qty < 0 ? -qty : 0.0},
                                              {"REFNO", ref}});
        };
        const QDate d(2024, 6, 1);
        deposit("C01", "S1", d, 10);
        deposit("C01", "S1", QDate(2024, 6, 15), -4);
        deposit("C01", "S1", QDate(2024, 7, 1), 100);  // after the date
        deposit("C01", "S2", d, 3);
        deposit("C01", "S3", d, 5);
        deposit("C01", "S4", d, 2);
        deposit("C01", "S5", d, 3);
        insert("SYSADM.SECURITYDEPOSIT", {{"CLIENTCD", "C01"}, {"SCRIPCD", "S2"}, {"TRXDATE", d}, {"DQTYCREDIT", 50}});  // no debit: adds nothing
        deposit("C02", "S1", d, 7);
        deposit("C02", "S1", QDate(2024, 6, 2), -7);  // cancels out
        deposit("C03", "S9", d, 5);                   // no such scrip
        deposit("X99", "S1", d, 5);                   // no such account
        deposit("P1", "S1", d, 8, "REF1");            // a PRO deposit for REF1
        deposit("C04", "S1", d, 1, "REF1");           // REF1 again, not a PRO deposit
        insert("SYSADM.SEC_CC", {{"WDATE", kAsOn}, {"CODE", "OLD"}});
        insert("SYSADM.SEC_CC", {{"WDATE", QDate(2024, 6, 29)}, {"CODE", "OTHERDAY"}});
    }
};

TEST_P(SecuritiesValuation, HoldingsValuedAtTheMarginDatesRates)
{
    const QStringList c01 = {"C01 S1 6.00 100.00 20.00 120.00", "C01 S2 3.00 50.00 30.00 45.00", "C01 S3 5.00 0.00 0.00 0.00",
                             "C01 S4 2.00 40.00 15.00 12.00", "C01 S5 3.00 10.13 100.00 30.38"};
    struct Case {
        const char* what;
        std::function<void(TrialOptions&)> setup;
        QStringList cc, cm;
    };
    const std::vector<Case> cases = {
        {"closing rate, else clearing rate, else 0; percentage by its own fallback; unknown keys and scrips out",
         [](TrialOptions& o) { o.secCodeCc = "C01,X99,C02,C03"; }, c01, {}},
        {"SECURITY_VARELM not Y: SEC_CC without the extreme-loss part, SEC_CM with it",
         [](TrialOptions& o) {
             o.balance.securityVarElm = "N";
             o.secCodeCc = "C01";
             o.secCodeCm = "C01";
         },
         {"C01 S1 6.00 100.00 10.00 60.00", "C01 S2 3.00 50.00 25.00 37.50", "C01 S3 5.00 0.00 0.00 0.00",
          "C01 S4 2.00 40.00 12.00 9.60", "C01 S5 3.00 10.13 100.00 30.38"},
         c01},
        {"a blank after the comma is part of the code", [](TrialOptions& o) { o.secCodeCc = "X99, C01"; }, {}, {}},
        {"the As On Date's rates when it is the margin date",
         [](TrialOptions& o) {
             o.balance.marginDate = kAsOn;
             o.secCodeCm = "C01";
         },
         {}, {"C01 S1 6.00 200.00 50.00 600.00", "C01 S2 3.00 0.00 0.00 0.00", "C01 S3 5.00 0.00 0.00 0.00",
              "C01 S4 2.00 0.00 0.00 0.00", "C01 S5 3.00 0.00 0.00 0.00"}},
        {"an empty margin date values at the As On Date's rates",
         [](TrialOptions& o) {
             o.balance.marginDate = QDate();
             o.secCodeCm = "C01";
         },
         {}, {"C01 S1 6.00 200.00 50.00 600.00", "C01 S2 3.00 0.00 0.00 0.00", "C01 S3 5.00 0.00 0.00 0.00",
              "C01 S4 2.00 0.00 0.00 0.00", "C01 S5 3.00 0.00 0.00 0.00"}},
        {"SEC_REFNO Y: keyed by REFNO, PRO deposits only",
         [](TrialOptions& o) {
             o.balance.secRefNo = "Y";
             o.balance.proClient = "P1";
             o.secCodeCc = "REF1";
         },
         {"REF1 S1 8.00 100.00 20.00 160.00"}, {}},
        {"SEC_REFNO Y without PRO codes: nothing",
         [](TrialOptions& o) {
             o.balance.secRefNo = "Y";
             o.secCodeCc = "REF1";
             o.secCodeCm = "REF1";
         },
         {}, {}},
    };
    for (const Case& c : cases) {
        TrialOptions o = trialDefaults();
        o.balance.marginDate = kMarginDay;
        c.setup(o);
        build(TrialQuery::Group3TrialQuery, o);
        EXPECT_EQ(dump("SEC_CC"), c.cc) << c.what;
        EXPECT_EQ(dump("SEC_CM"), c.cm) << c.what;
        EXPECT_EQ(dump("SEC_CC", QDate(2024, 6, 29)).size(), 1) << c.what;
        EXPECT_EQ(s().gAsOnDate, (o.balance.marginDate.isValid() ? o.balance.marginDate : kAsOn).toString("dd-MM-yyyy")) << c.what;
    }
}

TAMVEX_ON_ENGINES(SecuritiesValuation);

}  // namespace tamvex::test::trial::valuation
