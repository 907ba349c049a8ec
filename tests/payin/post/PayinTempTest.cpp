#include "PayinPostFixture.h"
#include "payin/payin_post/PayinTemp.h"

namespace tamvex::test {
namespace {

using payin_post::PayinTempOptions;

class PayinTempTest : public PayinPostTest {
protected:
    void SetUp() override
    {
        PayinPostTest::SetUp();
        insertRow(db(), "SYSADM.BRANCHMST", {{"CODE", "B1"}, {"BRCLIENTCODE", "BRPOOL"}});
        for (const auto& [code, branch, poa] : {std::tuple{"C3", "B1", "Y"}, {"C4", "NOBRANCH", "N"}, {"C5", "B1", "N"}})
            insertRow(db(), "SYSADM.PARTYMST", {{"PAR_CODE", code}, {"BRANCHIND", branch}, {"POAFLAG", poa}});
    }
    void lgr(const QString& client, const QString& to, const QString& scrip, const QString& trx, double debit, double credit,
             const QString& sett = kPaySett, const QVariant& scrollDate = QVariant())
    {
        insertRow(db(), "SYSADM.DEMATLGR", {{"CLIENTCD", client}, {"CLIENTTO", to}, {"SCRIPCD", scrip}, {"TRXTYPE", trx},
                                            {"DEBIT", debit}, {"CREDIT", credit}, {"SETTNO", sett},
                                            {"DDATE", QDate(2024, 3, 28)}, {"SCROLLDATE", scrollDate}});
    }
    QStringList computed()
    {
        return tableRows(db(), "SELECT CLIENTCD, SCRIPCD, BENCODE, TRNBAL, DEMBAL, BENBAL, RECTYPE, DEMCHARG FROM SYSADM.BENPAYIN"
                               " ORDER BY CLIENTCD, SCRIPCD");
    }
};

TEST_P(PayinTempTest, NetDeliveryPlusTheAccountsDebit)
{
    lgr("C1", "C1", "X", "C", 150, 0);
    lgr("C1", "C1", "X", "C", 0, 100);    // owes 50
    lgr("CUSPA", "C1", "X", "B", 30, 0, "NN2023049");  // the account holds 20 for C1, over every settlement
    lgr("CUSPA", "C1", "X", "B", 0, 10, "NN2023050");
    lgr("C2", "C2", "X", "C", 0, 20);     // nets to a credit
    lgr("CUSPA", "C2", "Y", "B", 0, 5);   // a credit in the account, and no delivery
    lgr("C3", "C3", "X", "C", 10, 0);     // POA client under the POA rule
    lgr("C4", "C4", "X", "C", 10, 0);     // branch unknown
    lgr("X9", "C5", "Y", "B", 8, 0);      // a "B" row counts for its CLIENTTO
    lgr("C5", "C5", "Y", "C", 0, 0);
    PayinTempOptions o{.settNo = kPaySett, .benCode = "CUSPA"};
    auto r = payin_post::CalcPayinTemp(s(), o);
    EXPECT_TRUE(r.computed && r.refreshDone);
    EXPECT_EQ(computed(), (QStringList{"C1|X|CUSPA|50|20|0|1|Y", "C5|Y|CUSPA|8|0|0|1|Y"}));

    // Earlier rows and no refresh: nothing computed; ignored scrips still go, as typed.
    o.ignoreScrip = "Z, Y";
    r = payin_post::CalcPayinTemp(s(), o);
    EXPECT_FALSE(r.computed);
    EXPECT_EQ(computed().size(), 2);
    o.ignoreScrip = "Z,Y";
    payin_post::CalcPayinTemp(s(), o);
    EXPECT_EQ(computed(), QStringList{"C1|X|CUSPA|50|20|0|1|Y"});

    // Refresh, with "Include All" and no Ben Code: branches give the account, no balance.
    ui().answer(Answer::Yes);
    payin_post::CalcPayinTemp(s(), {.settNo = kPaySett, .refresh = true, .includeAll = true});
    EXPECT_EQ(computed(), (QStringList{"C1|X|BRPOOL|50|0|0|1|Y", "C5|Y|BRPOOL|8|0|0|1|Y"}));
}

TEST_P(PayinTempTest, ScrollGroupAndRefusals)
{
    const QString sett = "NW2024001";
    lgr("C1", "C1", "X", "C", 100, 0, sett);                    // unscrolled debit: owed
    lgr("C1", "C1", "X", "C", 0, 30, sett, QDate(2024, 3, 29));  // scrolled credit: counts
    lgr("C1", "C1", "X", "C", 40, 0, sett, QDate(2024, 3, 29));  // scrolled debit: ignored
    lgr("C1", "C1", "X", "C", 0, 25, sett);                     // unscrolled credit: ignored
    lgr("CUSPA", "C1", "X", "B", 0, 0, sett);
    auto r = payin_post::CalcPayinTemp(s(), {.settNo = sett, .benCode = "CUSPA", .includeAll = true});
    EXPECT_TRUE(r.computed);
    EXPECT_EQ(computed(), QStringList{"C1|X|CUSPA|70|0|0|1|Y"});

    // A settlement type without a computation changes nothing; a firm needing a Ben Code refuses.
    ui().clearShown();
    EXPECT_TRUE(payin_post::CalcPayinTemp(s(), {.settNo = "ZZ2024001", .benCode = "CUSPA"}).refused);
    s().gCompanyName = "QOMBER SECURITIES";
    EXPECT_TRUE(payin_post::CalcPayinTemp(s(), {.settNo = sett}).refused);
    EXPECT_EQ(ui().messageTexts(),
              (QStringList{"Settlement type \"ZZ\" has no pay-in computation.", "Ben Code is required."}));

    // A scrip without ISIN stops the run when the user says so.
    insertRow(db(), "SYSADM.SHAREMST", {{"SH_CODE", "Q"}, {"SH_NAME", "QCO"}});
    lgr("C1", "C1", "Q", "C", 5, 0, sett);
    db().exec("DELETE FROM SYSADM.BENPAYIN");
    QStringList shown;
    r = payin_post::CalcPayinTemp(s(), {.settNo = sett, .benCode = "CUSPA", .refresh = true, .processAllBene = true,
                                        .confirmMissingIsin = [&](const std::vector<Row>& rows) {
                                            for (const Row& row : rows) shown << row.text(0);
                                            return false;
                                        }});
    EXPECT_TRUE(r.stopped && !r.refreshDone);
    EXPECT_EQ(shown, QStringList{"Q"});
    EXPECT_EQ(computed().size(), 2);
}

TAMVEX_ON_ENGINES(PayinTempTest);

}  // namespace
}  // namespace tamvex::test
