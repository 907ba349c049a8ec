// The T5 debit steps through the unpaid-securities profile (undated results, CDSL table
// "HLD"+date, clear-balance ledger) and the T5 debit screen's profile (per-date results,
// CDSL table date+"HLD", either ledger), on one small back office.
#include "core/SessionFixture.h"
#include "core/schema/shared_tables/SecuritiesTables.h"
#include "core/schema/work_tables/SecuritiesWorkTables.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "securities/t5/T5Debits.h"

namespace tamvex::test {
namespace {

const QDate kD(2024, 1, 15);

class T5DebitsTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        // C1: the worked example. Owes 100000 on D; 20000 comes in after D; a bank receipt
        // entered before D is realised after it. Bought X worth 40000 paid in on D, sold it
        // for 50000 and bought more for 5000 in settlements paid in later.
        client("C1", "Sundry", "B1");
        ledger("C1", kD.addDays(-5), 100000, 0, "BILL1");
        ledger("C1", kD.addDays(2), 0, 20000, "BRV1", kD.addDays(2));
        ledger("C1", kD.addDays(-1), 0, 7000, "BRV2", kD.addDays(1));
        settlement("NN2401", kD);
        settlement("NN2402", kD.addDays(3));
        settlement("NN2403", kD.addDays(4));
        trade("C1", "X", "NN2401", -40000, "D");
        trade("C1", "X", "NN2402", 50000, "S");
        trade("C1", "X", "NN2403", -5000, "D");
        // C2: POA holding of Y in the CDSL database (10 shares in "HLD…", 20 in "…HLD", at
        // 300), sold for 4000 and bought for 2000 later; owes 10000.
        client("C2", "Sun", "B1", "12345678", "00001111");
        ledger("C2", kD.addDays(-3), 10000, 0, "BILL2");
        db().exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, ISINCODE) VALUES ('Y', 'INE000Y01011')");
        db().exec("INSERT INTO SYSADM.RATEFILE (RATE_CODE, RDATE, CLOS) VALUES ('Y', :D, 300)", {{"D", kD}});
        trade("C2", "Y", "NN2402", 4000, "S");
        trade("C2", "Y", "NN2403", -2000, "D");
        // C3: a client whose group is not "Sun…", and C4: a head-office client.
        client("C3", "SUNDRY", "B1");
        ledger("C3", kD.addDays(-3), 5000, 0, "BILL3");
        client("C4", "Sundry", "HO");
        ledger("C4", kD.addDays(-3), 5000, 0, "BILL4");

        db().ensureOwner("DPC");
        ddl::createTable(db(), "DPC", "PARA", "MAINDPID VARCHAR2(20)");
        db().exec("INSERT INTO DPC.PARA (MAINDPID) VALUES ('12345678')");
        dayTable("HLD15012024", 10);
        dayTable("15012024HLD", 20);
        s().gDpcLink = QStringLiteral("DPC");
        s().gCompanyName = QStringLiteral("DEMO BROKING LTD");
    }

    void client(const char* code, const char* group, const char* branch, const char* dp = nullptr, const char* ac = nullptr)
    {
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, GROUPLEVEL1, BRANCHIND, DPCODE, DPACCOUNTNO, POAFLAG)"
                  " VALUES (:C, :G, :B, :DP, :AC, 'Y')",
                  {{"C", code}, {"G", group}, {"B", branch}, {"DP", dp}, {"AC", ac}});
    }
    void ledger(const char* code, const QDate& wdate, double debit, double credit, const char* bill, const QDate& real = {})
    {
        db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, REALDATE, DEBIT, CREDIT, BILLNO, TRN_TYPE)"
                  " VALUES (:C, :W, :R, :DR, :CR, :B, 'N')",
                  {{"C", code}, {"W", wdate}, {"R", real}, {"DR", debit}, {"CR", credit}, {"B", bill}});
    }
    void settlement(const char* settno, const QDate& payin)
    {
        db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PAYINDATE) VALUES (:S, :P)", {{"S", settno}, {"P", payin}});
    }
    void trade(const char* code, const char* scrip, const char* settno, double net, const char* flag)
    {
        db().exec("INSERT INTO SYSADM.SCRIPSUM (CLIENTCD, SCRIPCD, SETTNO, NETVALUE, JDFLAG) VALUES (:C, :S, :N, :V, :F)",
                  {{"C", code}, {"S", scrip}, {"N", settno}, {"V", net}, {"F", flag}});
    }
    void dayTable(const QString& name, double holding)
    {
        const QString table = isIdent(name) ? qualified("DPC", name) : qualifiedDayHolding(engine(), "DPC", name);
        db().exec("CREATE TABLE " + table +
                  " (CLIENTID VARCHAR(20), ISINCODE VARCHAR(20), HOLDING NUMERIC(15,3), BFACTYPE VARCHAR(5),"
                  " BLOCKLOCKFLAG VARCHAR(5))");
        db().exec("INSERT INTO " + table + " VALUES ('00001111', 'INE000Y01011', :H, '11', 'F')", {{"H", holding}});
        db().exec("INSERT INTO " + table + " VALUES ('00001111', 'INE000Y01011', 99, '11', 'L')");  // locked
    }

    // The rows as "text=text=amount", read on the session's connection.
    QStringList rows(const QString& sql, const Binds& binds = {})
    {
        QStringList out;
        Result r = s().db().query(sql, binds);
        while (r.next()) {
            QStringList cells;
            const int last = r.row().size() - 1;
            for (int i = 0; i < last; ++i) cells << (r.row().isNull(i) ? QString("-") : r.row().text(i));
            cells << QString::number(r.row().num(last), 'f', 2);
            out << cells.join('=');
        }
        return out;
    }
    QStringList rangeDebits(const QDate& day)
    {
        return rows("SELECT CODE, T5_DEBIT FROM SYSADM.T5DEBIT_RANGE WHERE TDATE = :D ORDER BY CODE", {{"D", day}});
    }
};

TEST_P(T5DebitsTest, UnpaidSecuritiesProfileGivesTheWorkedExample)
{
    QStringList captions;
    t5::Options options{kD, {}, {}, [&](const QString& c) { captions << c; }};
    const t5::Profile profile = t5::unpaidSecuritiesProfile(s());
    EXPECT_EQ(t5::computeT5Debits(s(), profile, options), 2);
    EXPECT_EQ(rows("SELECT CODE, T5_DEBIT FROM T5DEBIT ORDER BY CODE"), QStringList({"C1=-35000.00", "C2=-7000.00"}));
    EXPECT_EQ(rows("SELECT CODE, SCRIP, T5_DEBIT FROM T5DEBIT_DETAIL ORDER BY CODE, SCRIP, T5_DEBIT"),
              QStringList({"C1=Adjustment=20000.00", "C1=Opening=-100000.00", "C1=X=5000.00", "C1=X=40000.00",
                           "C2=Opening=-10000.00", "C2=Y=-1000.00", "C2=Y=3000.00"}));
    EXPECT_EQ(rows("SELECT CLIENTCD, SCRIPCD, TOTAL FROM T5_SCRIP_TODAY ORDER BY CLIENTCD"),
              QStringList({"C1=X=40000.00", "C2=Y=3000.00"}));
    EXPECT_EQ(rows("SELECT CLIENTCD, SETTNO, TOTAL FROM T5_SCRIP_FINAL ORDER BY CLIENTCD, SETTNO NULLS FIRST"),
              QStringList({"C1=-=5000.00", "C1=S=40000.00", "C2=-=-1000.00", "C2=S=3000.00"}));
    EXPECT_EQ(captions, QStringList({"Net Scrip", "Net Scrip Settno", "Net Scrip Total", "Comparison Net Scrip ",
                                     "Net Scrip Final", "T5 Detail", "T5DEBIT"}));
    // Another workstation's run is its own.
    auto other = workstation();
    ensureTempTable(other->session.db(), kT5Debit);
    EXPECT_EQ(other->session.db().scalar("SELECT COUNT(*) FROM T5DEBIT").toLongLong(), 0);
}

TEST_P(T5DebitsTest, UnpaidPlainLedgerDatesByEntryAndKeepsInterCheques)
{
    // A receipt after D under an "INTER…" cheque: left out of the clear-balance ledger only.
    db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, CREDIT, BILLNO, CHQNO, TRN_TYPE) VALUES ('C1', :W, 1000, 'JV9',"
              " 'INTERBANK', 'N')",
              {{"W", kD.addDays(1)}});
    const std::pair<t5::UnpaidLedger, QStringList> cases[] = {
        {t5::UnpaidLedger::ClearBalance, {"C1=-35000.00", "C2=-7000.00"}},
        // The receipt realised after D counts by its entry date; the head-office client counts.
        {t5::UnpaidLedger::Plain, {"C1=-27000.00", "C2=-7000.00", "C4=-5000.00"}},
    };
    for (const auto& [ledger, debits] : cases) {
        t5::computeT5Debits(s(), t5::unpaidSecuritiesProfile(s(), ledger), {kD, {}, {}, {}});
        EXPECT_EQ(rows("SELECT CODE, T5_DEBIT FROM T5DEBIT ORDER BY CODE"), debits);
    }
}

TEST_P(T5DebitsTest, LaterSaleEqualToTheHoldingIsNotSplitOneOverBy1PaisaIs)
{
    // C2 held Y worth 3000 on D.
    const std::pair<double, QStringList> cases[] = {
        {3000, {"C2=-=-2000.00", "C2=S=3000.00"}},
        {3000.01, {"C2=-=-1999.99", "C2=S=3000.00"}},
    };
    for (const auto& [sale, final] : cases) {
        db().exec("UPDATE SYSADM.SCRIPSUM SET NETVALUE = :V WHERE CLIENTCD = 'C2' AND SETTNO = 'NN2402'", {{"V", sale}});
        t5::computeT5Debits(s(), t5::unpaidSecuritiesProfile(s()), {kD, "C2", {}, {}});
        EXPECT_EQ(rows("SELECT CLIENTCD, SETTNO, TOTAL FROM T5_SCRIP_FINAL ORDER BY SETTNO NULLS FIRST"), final) << sale;
        EXPECT_EQ(rows("SELECT CODE, T5_DEBIT FROM T5DEBIT"), QStringList{"C2=-7000.00"}) << sale;
    }
}

TEST_P(T5DebitsTest, DebitRangeProfileReplacesTheDateByLedgerVariant)
{
    struct Case {
        bool clearBalance;
        QString client, excluded;
        QStringList debits;
    };
    const Case cases[] = {
        // The receipt entered before D and realised after it counts in the opening by entry
        // date only; the CDSL table "…HLD" holds 20 shares (6000), so the sale is not capped.
        {false, {}, {}, {"C1=-28000.00", "C2=-6000.00", "C4=-5000.00"}},
        {true, {}, {}, {"C1=-35000.00", "C2=-6000.00"}},
        {true, {}, "C9,,C2", {"C1=-35000.00"}},
        {true, {}, "C9, C2", {"C1=-35000.00", "C2=-6000.00"}},  // " C2" is no client
        {false, "C2", {}, {"C2=-6000.00"}},                  // the date keeps only C2's rows
    };
    ensureTable(s(), kT5DebitRange);
    db().exec("INSERT INTO SYSADM.T5DEBIT_RANGE (TDATE, CODE, T5_DEBIT) VALUES (:D, 'OLD', -1)", {{"D", kD.addDays(-1)}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.excluded.toStdString() + "/" + c.client.toStdString() + (c.clearBalance ? "/clear" : ""));
        t5::computeT5Debits(s(), t5::debitRangeProfile(s(), c.clearBalance), {kD, c.client, c.excluded, {}});
        EXPECT_EQ(rangeDebits(kD), c.debits);
    }
    EXPECT_EQ(rows("SELECT CODE, SCRIP, T5_DEBIT FROM SYSADM.T5DEBIT_DETAIL_RANGE WHERE TDATE = :D ORDER BY SCRIP, T5_DEBIT",
                   {{"D", kD}}),
              QStringList({"C2=Opening=-10000.00", "C2=Y=-2000.00", "C2=Y=4000.00"}));
    EXPECT_EQ(rangeDebits(kD.addDays(-1)), QStringList({"OLD=-1.00"}));
    // An invalid date removes nothing.
    EXPECT_EQ(t5::computeT5Debits(s(), t5::debitRangeProfile(s(), false), {}), 0);
    EXPECT_EQ(rangeDebits(kD).size(), 1);
    // Without a CDSL database the day table adds nothing: C2 holds no Y, so its later sale and
    // purchase net to 2000.
    s().gDpcLink.clear();
    t5::computeT5Debits(s(), t5::debitRangeProfile(s(), true), {kD, "C2", {}, {}});
    EXPECT_EQ(rangeDebits(kD), QStringList({"C2=-8000.00"}));
}

TEST_P(T5DebitsTest, VanduTakesLedgerAndDepositoryHoldings)
{
    s().gCompanyName = QStringLiteral("VANDU SHARES");
    db().exec("INSERT INTO SYSADM.RATEFILE (RATE_CODE, RDATE, CLOS) VALUES ('X', :D, 4000)", {{"D", kD}});
    db().exec("INSERT INTO SYSADM.CLGRATE (CLG_SCRIPCD, CDATE, CLG_RATE) VALUES ('Z', :D, 50)", {{"D", kD}});
    const Binds d{{"D", kD.addDays(-3)}};
    db().exec("INSERT INTO SYSADM.DEMATLGR (CLIENTCD, SCRIPCD, DDATE, TRXTYPE, CREDIT, DEBIT) VALUES ('C1', 'X', :D, 'C', 12, 2)", d);
    db().exec("INSERT INTO SYSADM.DEMATLGR (CLIENTCD, SCRIPCD, DDATE, TRXTYPE, CREDIT) VALUES ('C1', 'X', :D, 'B', 50)", d);
    db().exec("INSERT INTO SYSADM.DPHOLDINGMST (PARTY_CODE, SCRIP_CODE, HOLDING, WDATE) VALUES ('C1', 'X', 2, :D)", {{"D", kD}});
    db().exec("INSERT INTO SYSADM.CDSL_HOLDINGMST (PARTY_CODE, SCRIPCD, HOLDING, HOLDINGDATE) VALUES ('C1', 'Z', 4, :D)",
              {{"D", kD}});
    for (const t5::Profile& profile : {t5::unpaidSecuritiesProfile(s()), t5::debitRangeProfile(s(), true)}) {
        t5::computeT5Debits(s(), profile, {kD, "C1", {}, {}});
        const QString today = QString::fromLatin1(profile.today->name);
        // 10 X in the ledger and 2 at the depository at 4000, 4 Z at the clearing rate 50;
        // the purchase paid in on D does not count.
        EXPECT_EQ(rows("SELECT CLIENTCD, SCRIPCD, TOTAL FROM " + today + " ORDER BY SCRIPCD"),
                  QStringList({"C1=X=48000.00", "C1=Z=200.00"}));
    }
    // Held 48000 against the sale of 50000: 2000 over, less the later purchase of 5000.
    EXPECT_EQ(rows("SELECT CODE, T5_DEBIT FROM T5DEBIT"), QStringList({"C1=-32000.00"}));
}

TAMVEX_ON_ENGINES(T5DebitsTest);

}  // namespace
}  // namespace tamvex::test
