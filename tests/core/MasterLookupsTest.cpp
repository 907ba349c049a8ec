#include <gtest/gtest.h>

#include <QComboBox>

#include "SessionFixture.h"
#include "core/lookups/MasterLookups.h"
#include "platform/db/Db.h"

using namespace tamvex;
using tamvex::test::SessionDbTest;

namespace {

QVariant dateOrNull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

class MasterLookups : public SessionDbTest {
protected:
    void station(const QString& code, const QString& name, const QString& acCode, const QString& flag,
                 const QString& memberId, const QString& cmId)
    {
        db().exec("INSERT INTO SYSADM.STNMAST (STN_CODE, STN_NAME, ACCODE, MEMBERFLAG, MEMBERID, CMID)"
                  " VALUES (:C, :N, :A, :F, :M, :CM)",
                  {{"C", code}, {"N", name}, {"A", acCode}, {"F", flag}, {"M", memberId}, {"CM", cmId}});
    }
    void sett(const QString& no, const QDate& from, const QDate& to, const QDate& payin, const QDate& payout,
              const QString& nseNo)
    {
        db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM, PERIODTO, PAYINDATE, PAYOUTDATE, NSESETTNO)"
                  " VALUES (:S, :F, :T, :I, :O, :N)",
                  {{"S", no}, {"F", dateOrNull(from)}, {"T", dateOrNull(to)}, {"I", dateOrNull(payin)},
                   {"O", dateOrNull(payout)}, {"N", nseNo}});
    }
    void para(const QString& stationCode, const QString& folders = {}, const QString& headOffGst = {})
    {
        db().exec("INSERT INTO SYSADM.PARA (COMPANY, STATIONCODE, FOLDERS, BRANCH_HEADOFF_GST) VALUES ('FIRM', :S, :F, :G)",
                  {{"S", stationCode}, {"F", folders}, {"G", headOffGst}});
    }
};

TEST_P(MasterLookups, ClientsBranchesAndScrips)
{
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('C1', 'ASHA TRADERS'), ('C2', NULL)");
    db().exec("INSERT INTO SYSADM.BRANCHMST (CODE) VALUES ('HO')");
    db().exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_SERIES) VALUES ('500325', 'EQ')");

    EXPECT_EQ(GetPartyName(s(), "C1"), "ASHA TRADERS");
    EXPECT_EQ(GetPartyName(s(), "C2"), "");
    EXPECT_EQ(GetPartyName(s(), "C9"), "");
    EXPECT_EQ(GetPartyName(s(), "c1"), "");  // codes compare exactly
    EXPECT_TRUE(PartyExists(s(), "C2"));
    EXPECT_FALSE(PartyExists(s(), "C9"));
    EXPECT_FALSE(PartyExists(s(), ""));
    EXPECT_TRUE(BranchExists(s(), "HO"));
    EXPECT_FALSE(BranchExists(s(), "BR"));

    EXPECT_TRUE(ScripExists(s(), "500325"));
    EXPECT_TRUE(ScripExists(s(), "500325", "EQ"));
    EXPECT_FALSE(ScripExists(s(), "500325", "BE"));
    EXPECT_FALSE(ScripExists(s(), "500326"));
}

TEST_P(MasterLookups, LoadScripInfoComplainsOnlyAboutAnUnknownCode)
{
    db().exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_SERIES) VALUES ('500325', 'EQ')");
    EXPECT_TRUE(LoadScripInfo(s(), ""));
    EXPECT_TRUE(LoadScripInfo(s(), "500325"));
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_FALSE(LoadScripInfo(s(), "999999"));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0], (Shown{"Scrip Code  Doesn't Exist", "Message", Icon::Warning}));
}

TEST_P(MasterLookups, StationCodesAndMemberIds)
{
    station("N", "NSE", "NSECLG", "Y", "M100", "CM100");
    station("B", "BSE", "BSECLG", "", "", "");
    EXPECT_EQ(GetStationCode(s(), "NSE"), "N");
    EXPECT_EQ(GetStationCode(s(), "MCX"), "");
    EXPECT_EQ(GetMemberId(s(), "N"), "M100");
    EXPECT_EQ(GetMemberId(s(), "B"), "");
    EXPECT_EQ(GetMemberId(s(), "X"), "");
}

TEST_P(MasterLookups, LoadStationDetailsSetsOrClearsTheStationValues)
{
    station("N", "NSE", "NSECLG", "Y", "M100", "CM100");
    station("B", "BSE", "BSECLG", "", "", "");

    EXPECT_EQ(LoadStationDetails(s(), "N"), "NSECLG");
    EXPECT_EQ(s().gStationAcCode, "NSECLG");
    EXPECT_EQ(s().gMemberId, "M100");
    EXPECT_EQ(s().gCmId, "CM100");
    EXPECT_TRUE(s().gIsClearingMember);

    EXPECT_EQ(LoadStationDetails(s(), "B"), "BSECLG");
    EXPECT_EQ(s().gMemberId, "");
    EXPECT_EQ(s().gCmId, "");
    EXPECT_FALSE(s().gIsClearingMember);

    LoadStationDetails(s(), "N");
    EXPECT_EQ(LoadStationDetails(s(), "X"), "");  // unknown: nothing of N is left behind
    EXPECT_EQ(s().gStationAcCode, "");
    EXPECT_EQ(s().gMemberId, "");
    EXPECT_EQ(s().gCmId, "");
    EXPECT_FALSE(s().gIsClearingMember);
}

TEST_P(MasterLookups, LoadSettlementInfoSetsOrClearsTheSettlementValues)
{
    sett("N2024001", QDate(2024, 4, 1), QDate(2024, 4, 1), QDate(2024, 4, 2), QDate(2024, 4, 3), "2024065");
    sett("N2024002", QDate(2024, 4, 2), QDate(2024, 4, 2), {}, {}, "");

    LoadSettlementInfo(s(), "N2024001");
    EXPECT_EQ(s().gSettPeriodFrom, QDate(2024, 4, 1));
    EXPECT_EQ(s().gSettPeriodTo, QDate(2024, 4, 1));
    EXPECT_EQ(s().gSettPayinDate, QDate(2024, 4, 2));
    EXPECT_EQ(s().gSettPayoutDate, QDate(2024, 4, 3));
    EXPECT_EQ(s().gNseSettNo, "2024065");

    LoadSettlementInfo(s(), "N2024002");  // empty columns do not keep N2024001's values
    EXPECT_EQ(s().gSettPeriodFrom, QDate(2024, 4, 2));
    EXPECT_FALSE(s().gSettPayinDate.isValid());
    EXPECT_FALSE(s().gSettPayoutDate.isValid());
    EXPECT_EQ(s().gNseSettNo, "");

    LoadSettlementInfo(s(), "N2024001");
    LoadSettlementInfo(s(), "N2099999");
    EXPECT_FALSE(s().gSettPeriodFrom.isValid());
    EXPECT_FALSE(s().gSettPeriodTo.isValid());
    EXPECT_FALSE(s().gSettPayinDate.isValid());
    EXPECT_FALSE(s().gSettPayoutDate.isValid());
    EXPECT_EQ(s().gNseSettNo, "");
}

TEST_P(MasterLookups, ParaSettings)
{
    EXPECT_EQ(GetFoldersSetting(s()), "");
    EXPECT_EQ(GetBranchHeadOfficeGst(s()), "B");  // no PARA row
    para("N");
    EXPECT_EQ(GetFoldersSetting(s()), "");
    EXPECT_EQ(GetBranchHeadOfficeGst(s()), "B");  // empty
    db().exec("UPDATE SYSADM.PARA SET FOLDERS = 'D:\\MARGIN', BRANCH_HEADOFF_GST = 'H'");
    EXPECT_EQ(GetFoldersSetting(s()), "D:\\MARGIN");
    EXPECT_EQ(GetBranchHeadOfficeGst(s()), "H");
}

TEST_P(MasterLookups, TradingMemberIdReadsTheCommodityOwnersPara)
{
    db().exec("INSERT INTO SYSADM.PARA (EXCHANGE, NSETRDID) VALUES ('MCX', 'T55')");
    db().exec("INSERT INTO COMM.PARA (EXCHANGE, NSETRDID) VALUES ('MCX', 'T77'), ('NCDEX', NULL)");
    EXPECT_EQ(GetTradingMemberId(s(), "MCX"), "T55");
    EXPECT_EQ(s().gComDbUser, "SYSADM");  // set once, then kept

    s().gComDbUser = "COMM";
    EXPECT_EQ(GetTradingMemberId(s(), "MCX"), "T77");
    EXPECT_EQ(GetTradingMemberId(s(), "NCDEX"), "");
    EXPECT_EQ(GetTradingMemberId(s(), "ICEX"), "");
    EXPECT_EQ(s().gComDbUser, "COMM");
}

TEST_P(MasterLookups, DuplicateRateCodes)
{
    db().exec("INSERT INTO SYSADM.RATEFILE (RATE_SETTNO, RATE_CODE) VALUES"
              " ('N1', 'A'), ('N1', 'B'), ('N2', 'A'), ('N2', 'A'), ('N3', NULL), ('N3', NULL)");
    db().exec("INSERT INTO SYSADM.CLGRATE (CLG_SETTNO, CLG_SCRIPCD) VALUES"
              " ('B1', 'X'), ('B1', 'X'), ('M1', 'X'), ('M1', 'Y'), ('Q1', 'X'), ('Q1', 'X')");
    struct Case {
        const char* sett;
        bool dup;
    };
    for (const Case& c : {Case{"N1", false}, Case{"N2", true}, Case{"N3", false}, Case{"B1", true},
                          Case{"M1", false}, Case{"Q1", false}, Case{"", false}}) {
        SCOPED_TRACE(c.sett);
        EXPECT_EQ(HasDuplicateRateCodes(s(), c.sett), c.dup);
    }
}

TEST_P(MasterLookups, StationComboListsNamesAndChoosesTheDefaultStation)
{
    QComboBox combo;
    EXPECT_THROW(FillStationCombo(s(), combo, false), DbError);  // PARA has no row

    para("");  // empty: "N"
    station("B", "BSE", "", "", "", "");
    station("N", "NSE", "", "", "", "");
    station("M", "MCX", "", "", "", "");
    FillStationCombo(s(), combo, true);
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
    EXPECT_EQ(items, (QStringList{"NSE", "MCX", "BSE", "All"}));
    EXPECT_EQ(combo.currentText(), "NSE");

    db().exec("UPDATE SYSADM.PARA SET STATIONCODE = 'X'");  // not a station
    QComboBox other;
    FillStationCombo(s(), other, false);
    EXPECT_EQ(other.count(), 3);
    EXPECT_EQ(other.currentText(), "");

    QComboBox branches;
    db().exec("INSERT INTO SYSADM.BRANCHMST (CODE) VALUES ('PUNE'), ('HO'), ('MUM')");
    FillBranchCombo(s(), branches);
    items.clear();
    for (int i = 0; i < branches.count(); ++i) items << branches.itemText(i);
    EXPECT_EQ(items, (QStringList{"HO", "MUM", "PUNE"}));
}

TAMVEX_ON_ENGINES(MasterLookups);

}  // namespace
