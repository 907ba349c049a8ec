// The clearing-member collector: ledger blocks by activity flag with the margin accounts, the
// day's bills, trading members' margin accounts and custodial participants; the securities of
// the F&O ledger by account type, segment map, trading code and the Lanto account; and a
// period run day by day that gives what single-day runs give; on both engines.
#include "CollectorFixture.h"

#include "core/schema/import_tables/CpMasterTable.h"
#include "core/session/Settings.h"
#include "daily_collateral/collectors/StagingRun.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::CollectorTest;
using tamvex::test::kReportDay;

namespace {

const QDate kCmbMon(2024, 6, 10);  // an "NG" settlement starts
const QDate kCmbPrev(2024, 6, 3);  // the one before

// ACTIVEFLAG with "1" at the positions given (1-based).
QString activeAt(std::initializer_list<int> positions)
{
    QString flag(24, QLatin1Char('0'));
    for (int p : positions) flag[p - 1] = QLatin1Char('1');
    return flag;
}

class ClearingMember : public CollectorTest {
protected:
    void SetUp() override
    {
        CollectorTest::SetUp();
        s().gCompanyName = QStringLiteral("ZARVO CLEARING LTD");
    }
    void runPeriod(const QDate& from, const QDate& to, ReportScreen screen = ReportScreen::Daily65)
    {
        collect(Builder::Zarvo, inputs(screen, from, to));
    }
};

TEST_P(ClearingMember, LedgerBlocksByActivityWithTheMarginAccounts)
{
    const QDate d = kReportDay;
    client(QStringLiteral("P1"), {{"ACTIVEFLAG", activeAt({3})}});   // active in FO, no entries
    client(QStringLiteral("P2"), {{"ACTIVEFLAG", activeAt({})}});    // active nowhere
    client(QStringLiteral("P3"), {{"ACTIVEFLAG", activeAt({8, 2})}, {"MARGINACCOUNT", "M3"}});
    client(QStringLiteral("P4"), {{"ACTIVEFLAG", activeAt({22})}, {"SHORTNM", "P4S"}});
    client(QStringLiteral("P5"), {{"ACTIVEFLAG", activeAt({11})}, {"TMMARGINACCOUNTCODE", "TM5"}});
    client(QStringLiteral("P6"), {{"ACTIVEFLAG", activeAt({16})}});
    client(QStringLiteral("P7"), {{"ACTIVEFLAG", activeAt({})}, {"TMMARGINACCOUNTCODE", "TM7"}});
    ledger("P2", d, 1000, {{"SEGMENT", "NFO"}});
    ledger("P3", d.addDays(-5), 500);                                      // no segment: NFO
    ledger("P3", d, 200, {{"SEGMENT", "NFO"}, {"SCRIPCD", "F&OMAR"}});    // a margin entry
    ledger("M3", d, 50, {{"SEGMENT", "NFO"}, {"SCRIPCD", "F&OMAR"}});     // on the margin account: counts in both
    ledger("P3", d, -300, {{"SEGMENT", "BSE"}});
    ledger("P3", d.addDays(1), 999, {{"SEGMENT", "NSE"}});                 // after the date
    ledger("P4", d, 70, {{"SEGMENT", "NCOM"}});                            // the block admits position 21 or 22
    ledger("TM5", d, 10, {{"EXCHANGE", "MCX"}}, "COMM.PARTYTRN");
    ledger("TM5", d, 20, {{"EXCHANGE", "NCDEX"}}, "COMM.PARTYTRN");
    ledger("P6", d, 40, {{"EXCHANGE", "NSE"}}, "CURR.PARTYTRN");
    ledger("M6", d, 5, {{"EXCHANGE", "NSE"}}, "CURR.PARTYTRN");
    ledger("M6", d, 7, {{"EXCHANGE", "MCX"}}, "CURR.PARTYTRN");           // not the fixes row's exchange
    put(QStringLiteral("CURR.CUPARTYMST_FIXES"), {{"PARTY_CD", "P6"}, {"MARGINACCOUNT", "M6"}, {"EXCHANGE", "NSE"}});
    ledger("TM7", d, 33, {{"SEGMENT", "NFO"}});
    // The day's bills: by value date, whatever the posting date, of any party.
    for (const auto& [party, bill, seg, valueDay] :
         {std::tuple{"Q3", "DLV123", "NSE", d}, std::tuple{"Q3", "FDLY1", "NFO", d}, std::tuple{"Q3", "FDLY2", "NFO", d.addDays(1)},
          std::tuple{"Q4", "OPTD1", "BCOM", d}, std::tuple{"Q3", "BPV1", "NSE", d}})
        ledger(QString::fromLatin1(party), d.addDays(-3), 11, {{"BILLNO", bill}, {"SEGMENT", seg}, {"VALUE_DATE", valueDay}});
    ledger("Q6", d, 3, {{"BILLNO", "DLYM1"}, {"VALUE_DATE", d}}, "CURR.PARTYTRN");
    ledger("Q5", d, 4, {{"BILLNO", "FEXP1"}, {"VALUE_DATE", d}, {"EXCHANGE", "NCDEX"}}, "COMM.PARTYTRN");
    ensureTable(s(), kEnCpMaster);
    put(QStringLiteral("EN_CPMASTER"), {{"UDATE", d}, {"EXCHANGE", "NFO"}, {"CPCODE", "CP1"}, {"CLIENTNAME", "CUSTODIAN ONE"}, {"PAN", "AAACC1111C"}});
    put(QStringLiteral("EN_CPMASTER"), {{"UDATE", d.addDays(-1)}, {"EXCHANGE", "NFO"}, {"CPCODE", "CP0"}});

    runPeriod(d, d);
    EXPECT_EQ(values(kEnZrv), QStringList({"BCOM P4 0.00", "CD P6 45.00", "CM P3 -300.00", "FO P1 0.00", "FO P3 550.00",
                                           "NCDEX P5 0.00", "NCOM P4 70.00"}));
    EXPECT_EQ(values(kEnMrgZrv), QStringList({"CD P6 45.00", "CM P3 -300.00", "FO P1 0.00", "FO P3 750.00", "NCDEX P5 0.00",
                                              "NCOM P4 70.00"}));
    EXPECT_EQ(values(kEnMtmZrv), QStringList({"BCOM Q4 11.00", "CD Q6 3.00", "CM Q3 11.00", "FO Q3 11.00", "NCDEX Q5 4.00"}));
    EXPECT_EQ(values(kEnTZrv), QStringList({"MCX P5 10.00", "NCDEX P5 20.00"}));
    EXPECT_EQ(staged(kEnCpZrv, QStringLiteral("EXCH, CODE, NAME, PAN")), QStringList({"NFO CP1 CUSTODIAN ONE AAACC1111C"}));

    // The 51-field screen: no NCOM/BCOM blocks, trading members' accounts without activity.
    runPeriod(d, d, ReportScreen::Daily51);
    EXPECT_EQ(values(kEnZrv).filter(QStringLiteral("COM")), QStringList());
    EXPECT_EQ(values(kEnTZrv), QStringList({"FO P7 33.00", "MCX P5 10.00", "NCDEX P5 20.00"}));
}

TEST_P(ClearingMember, SecuritiesByAccountTypeSegmentAndTradingCode)
{
    const QDate d = kReportDay;
    s().settings().setValue(QLatin1String(staging::kLantoAccountKey), QStringLiteral("00001234"));
    settlement(QStringLiteral("NG24100"), kCmbPrev, kCmbMon);
    settlement(QStringLiteral("NG24101"), kCmbMon, d.addDays(1));
    client(QStringLiteral("C1"), {{"SHORTNM", "TC1"}});
    client(QStringLiteral("C2"));
    client(QStringLiteral("C3"));
    put(QStringLiteral("TMMASTER"), {{"TMID", "90011"}, {"CLIENTID", "C3"}, {"EXCHANGE", "NFO"}});
    for (const char* code : {"S1", "S2", "S3"}) scrip(QString::fromLatin1(code), QString::fromLatin1(code), QStringLiteral("INE") + code);
    closing(QStringLiteral("S1"), kCmbMon, 100, 0, {{"RATE_VAR_NOELM", 50.0}});
    clearing(QStringLiteral("S2"), kCmbMon, 10, 0, {{"RATE_VAR_NOELM", 100.0}});
    closing(QStringLiteral("S3"), d, 100, 100, {{"RATE_VAR_NOELM", 100.0}});  // not the rate date
    struct Move {
        const char* kind;
        const char* client;
        const char* scrip;
        double qty;
        std::map<QString, QVariant> more;
    };
    const QVariant none;
    for (const Move& m : {
             Move{"M", "C1", "S1", 10, {{"TRADING_CODE", "TC1"}, {"TM_ID", "TM9"}, {"SEGMENT", "FO"}}},
             Move{"M", "C1", "S1", 4, {{"TRADING_CODE", "own"}, {"TM_ID", "TM9"}, {"SEGMENT", none}}},
             Move{"M", "C1", "S2", 6, {{"TRADING_CODE", none}, {"TM_ID", "TM9"}, {"SEGMENT", "COMMODITY"}, {"EXCHANGE_NEW", "NCDEX"}}},
             Move{"M", "C1", "S3", 5, {{"TRADING_CODE", "TC1"}, {"SEGMENT", "FO"}}},  // no rate on the rate date
             Move{"R", "X", "S1", 4, {{"TRADING_CODE", "TC1"}, {"SEGMENT", "FUTURES"}}},
             Move{"M", "C2", "S1", 3, {{"TRADING_CODE", "TC2"}, {"SEGMENT", "FO"}}},
             Move{"R", "X", "S1", 5, {{"TRADING_CODE", "TC2"}, {"SEGMENT", "FO"}}},  // more than pledged: no EN_PR_ZRV row
             // The Lanto account: pledged under TC1, and a repledge of TC1 (C1's short name).
             Move{"M", "C1", "S1", 2, {{"TRADING_CODE", "TC1"}, {"SEGMENT", "COMMODITY"}, {"EXCHANGE_NEW", "NCDEX"}, {"ACNO", "00001234"}}},
             Move{"R", "X", "S1", 1, {{"TRADING_CODE", "TC1"}, {"SEGMENT", "FO"}, {"ACNO", "00001234"}}},
             Move{"B", "C3", "S1", 2, {{"SEGMENT", "CM"}}},  // a member of the NFO segment: proprietary
         })
        demat(m.kind, QString::fromLatin1(m.client), QString::fromLatin1(m.scrip), m.qty, kCmbMon, m.more, "DEMATLGR_FO");
    put(QStringLiteral("COMM.STOCKPLEDGE"), {{"CLIENTCODE", "K1"}, {"SYMBOL", "GOLD"}, {"EXCHANGE", "MCX"}, {"UCC", "U1"}, {"QTY", 2.0}, {"TRD_DATE", kCmbMon}});
    put(QStringLiteral("COMM.STOCKPLEDGE"), {{"CLIENTCODE", "K1"}, {"SYMBOL", "ZINC"}, {"EXCHANGE", "MCX"}, {"UCC", "U1"}, {"QTY", 9.0}, {"TRD_DATE", kCmbMon}});
    put(QStringLiteral("COMM.STOCKPLEDGERATE"), {{"SYMBOL", "GOLD"}, {"EXCHANGE", "MCX"}, {"WDATE", kCmbMon}, {"RATE", 100.0}, {"RATE_VAR", 10.0}});

    runPeriod(d, d);
    EXPECT_EQ(staged(kEnStkZrv, QStringLiteral("CODE, EXCH, SH_TYPE, ACTYPE, SCRIPCD, VALUE")),
              QStringList({"C1 FO EQ C S1 500.00", "C1 FO EQ P S1 200.00", "C1 MCX EQ C S1 100.00", "C1 MCX EQ C S2 60.00",
                           "C2 FO EQ C S1 150.00", "C3 FO EQ P S1 100.00"}));
    EXPECT_EQ(staged(kEnPZrv, QStringLiteral("CODE, TRADING_CODE, EXCH, ACTYPE, SCRIPCD, VALUE")),
              QStringList({"C1 TC1 FO C S1 500.00", "C1 TC1 MCX C S1 100.00", "C1 TM9 MCX C S2 60.00", "C1 own FO P S1 200.00",
                           "C2 TC2 FO C S1 150.00"}));
    // "own" in lower case is a client holding here; an empty segment stays empty.
    EXPECT_EQ(staged(kEnPrZrv, QStringLiteral("CODE, TRADING_CODE, EXCH, ACTYPE, SCRIPCD, PVALUE, RVALUE")),
              QStringList({"C1 - NCDEX C S2 60.00 0.00", "C1 TC1 FO C S1 500.00 200.00", "C1 TC1 FO C S3 0.00 0.00",
                           "C1 own - C S1 200.00 0.00"}));
    EXPECT_EQ(staged(kEnPLanto, QStringLiteral("CODE, TRADING_CODE, EXCH, ACTYPE, SCRIPCD, VALUE")), QStringList({"C1 TC1 NCDEX C S1 100.00"}));
    EXPECT_EQ(staged(kEnRLanto, QStringLiteral("CODE, TRADING_CODE, EXCH, ACTYPE, SCRIPCD, VALUE")), QStringList({"C1 TC1 FO C S1 50.00"}));
    EXPECT_EQ(staged(kEnCommZrv, QStringLiteral("CODE, EXCH, UCC, SH_TYPE, VALUE")), QStringList({"K1 MCX U1 WH 180.00"}));
    EXPECT_EQ(values(kEnRZrv), QStringList());

    // A report date on which a settlement starts is valued at the one before; the old screen
    // writes no Lanto rows.
    ensureTable(db(), QStringLiteral("SYSADM"), kEnPLanto);
    runPeriod(kCmbMon, kCmbMon, ReportScreen::Daily51);
    EXPECT_EQ(staged(kEnStkZrv, QStringLiteral("CODE"), kCmbMon), QStringList());  // no rates on 03-06
    EXPECT_EQ(staged(kEnPLanto, QStringLiteral("CODE"), kCmbMon), QStringList());
}

TEST_P(ClearingMember, APeriodGivesEachDayWhatARunOfThatDayGives)
{
    const QDate d = kReportDay;
    client(QStringLiteral("P1"), {{"ACTIVEFLAG", activeAt({1, 3, 10, 13})}, {"MARGINACCOUNT", "M1"}, {"TMMARGINACCOUNTCODE", "T1"}});
    client(QStringLiteral("P2"), {{"ACTIVEFLAG", activeAt({3})}});
    scrip(QStringLiteral("S1"), QStringLiteral("ONE"), QStringLiteral("INE1"));
    settlement(QStringLiteral("NG1"), d.addDays(-4), d);
    settlement(QStringLiteral("NG2"), d.addDays(1), d.addDays(3));
    for (int i = -4; i <= 3; ++i) {
        const QDate day = d.addDays(i);
        closing(QStringLiteral("S1"), day, 100 + i, 0, {{"RATE_VAR_NOELM", 50.0}});
        ledger("P1", day, 10 * (i + 5), {{"SEGMENT", i % 2 ? "NFO" : "NSE"}});
        ledger("M1", day, -3, {{"SEGMENT", "NFO"}, {"SCRIPCD", "F&OMT"}});
        ledger("T1", day, 7, {{"SEGMENT", "NSE"}});
        ledger("P1", day, 5, {{"EXCHANGE", "MCX"}}, "COMM.PARTYTRN");
        ledger("P1", day, -2, {{"EXCHANGE", "NSE"}}, "CURR.PARTYTRN");
        ledger("P2", day.addDays(-1), 4, {{"BILLNO", "FDLY"}, {"SEGMENT", "NFO"}, {"VALUE_DATE", day}});
        demat(i == 1 ? "R" : "M", QStringLiteral("P1"), QStringLiteral("S1"), 2 + i, day,
              {{"TRADING_CODE", "TC1"}, {"SEGMENT", "FO"}}, "DEMATLGR_FO");
    }
    // Deposits live on some of the days (entered, matured, released within the period) in both
    // registers, and custodial participants of two of the days.
    struct Deposit {
        const char* table;
        const char* head;
        const char* entryType;
        const char* type;
        double amount;
        int entered, matures;  // days from d
    };
    for (const Deposit& x : {Deposit{"FDR", "FP1", "FDR", nullptr, 1000, -30, 1}, Deposit{"FDR", "FP1", "FDR", nullptr, 200, 2, 90},
                             Deposit{"FDR", "FP2", "FDR", nullptr, 300, -30, 90}, Deposit{"FDR", "FP2", "FDR", "RELEASE", 300, 1, 90},
                             Deposit{"FDR", "FP3", "BG", nullptr, 400, 3, 90}, Deposit{"COMM.FDR", "FP4", "FDR", nullptr, 55, -30, 2}})
        put(QString::fromLatin1(x.table), {{"HEAD", x.head}, {"SEGMENT", "NFO"}, {"ENTRY_TYPE", x.entryType},
                                           {"TYPE", x.type ? QVariant(x.type) : QVariant()}, {"FDRAMT", x.amount},
                                           {"ENTRYDATE", d.addDays(x.entered)}, {"MATUREDATE", d.addDays(x.matures)}});
    ensureTable(s(), kEnCpMaster);
    put(QStringLiteral("EN_CPMASTER"), {{"UDATE", d.addDays(1)}, {"EXCHANGE", "NFO"}, {"CPCODE", "CP1"}, {"CLIENTNAME", "CUSTODIAN ONE"}});
    put(QStringLiteral("EN_CPMASTER"), {{"UDATE", d.addDays(3)}, {"EXCHANGE", "NFO"}, {"CPCODE", "CP2"}, {"PAN", "AAACC2222C"}});
    put(QStringLiteral("EN_CPMASTER"), {{"UDATE", d.addDays(4)}, {"EXCHANGE", "NFO"}, {"CPCODE", "CP3"}});  // after the period
    const std::vector<const OwnTable*> tables{&kEnZrv,    &kEnMrgZrv, &kEnMtmZrv, &kEnTZrv,  &kEnStkZrv,
                                              &kEnPZrv,   &kEnPrZrv,  &kEnFdrZrv, &kEnBgZrv, &kEnCpZrv};
    const auto snapshot = [&](const QDate& day) {
        QStringList all;
        for (const OwnTable* t : tables) all << QString::fromLatin1(t->name) + QStringLiteral(": ") + staged(*t, QStringLiteral("*"), day).join(QStringLiteral("; "));
        return all;
    };
    std::map<QDate, QStringList> single;
    for (int i = 0; i <= 3; ++i) {
        runPeriod(d.addDays(i), d.addDays(i));
        single[d.addDays(i)] = snapshot(d.addDays(i));
    }
    runPeriod(d, d.addDays(3));
    for (const auto& [day, rows] : single) EXPECT_EQ(snapshot(day), rows) << day.toString(Qt::ISODate).toStdString();
    EXPECT_NE(single[d], single[d.addDays(3)]);  // the days differ
    // The deposits (holder from the head's second character) and participants themselves, so
    // that the comparison is not of empty tables.
    for (int i = 0; i <= 3; ++i) {
        EXPECT_EQ(values(kEnFdrZrv, d.addDays(i)), (std::vector<QStringList>{{"FO P1 1000.00", "FO P2 300.00", "NFO P4 55.00"},
                                                                          {"FO P1 1000.00", "NFO P4 55.00"},
                                                                          {"FO P1 200.00", "NFO P4 55.00"},
                                                                          {"FO P1 200.00"}}[size_t(i)]))
            << i;
        EXPECT_EQ(values(kEnBgZrv, d.addDays(i)), i == 3 ? QStringList({"FO P3 400.00"}) : QStringList()) << i;
    }
    EXPECT_EQ(staged(kEnCpZrv, QStringLiteral("CODE"), d.addDays(1)), QStringList({"CP1"}));
    EXPECT_EQ(staged(kEnCpZrv, QStringLiteral("CODE"), d.addDays(3)), QStringList({"CP2"}));
    EXPECT_EQ(staged(kEnCpZrv, QStringLiteral("CODE"), d.addDays(4)), QStringList());
}

// Days without movements keep the holdings of the day before; under the same rate date their
// valued rows are those of the day before, under a new one they are valued again.
TEST_P(ClearingMember, APeriodsDaysWithoutMovementsGiveWhatARunOfThatDayGives)
{
    const QDate d = kReportDay;
    s().settings().setValue(QLatin1String(staging::kLantoAccountKey), QStringLiteral("00001234"));
    ensureTable(db(), QStringLiteral("SYSADM"), kEnPLanto);
    ensureTable(db(), QStringLiteral("SYSADM"), kEnRLanto);
    client(QStringLiteral("P1"), {{"SHORTNM", "TC1"}});
    scrip(QStringLiteral("S1"), QStringLiteral("ONE"), QStringLiteral("INE1"));
    settlement(QStringLiteral("NG1"), d.addDays(-4), d);
    settlement(QStringLiteral("NG2"), d.addDays(3), d.addDays(6));
    for (int i = -4; i <= 5; ++i) closing(QStringLiteral("S1"), d.addDays(i), 100 + i, 0, {{"RATE_VAR_NOELM", 50.0}});
    for (int i : {-3, 0, 1, 3}) {  // none on d+2, d+4 and d+5
        const QDate day = d.addDays(i);
        demat("M", QStringLiteral("P1"), QStringLiteral("S1"), 2 + i, day, {{"TRADING_CODE", "TC1"}, {"SEGMENT", "FO"}}, "DEMATLGR_FO");
        demat("M", QStringLiteral("P1"), QStringLiteral("S1"), 1, day, {{"TRADING_CODE", "TC1"}, {"SEGMENT", "FO"}, {"ACNO", "00001234"}},
              "DEMATLGR_FO");
        demat("R", QStringLiteral("X"), QStringLiteral("S1"), 1, day, {{"TRADING_CODE", "TC1"}, {"SEGMENT", "FO"}, {"ACNO", "00001234"}},
              "DEMATLGR_FO");
    }
    const std::vector<const OwnTable*> tables{&kEnStkZrv, &kEnPZrv, &kEnPrZrv, &kEnPLanto, &kEnRLanto};
    const auto snapshot = [&](const QDate& day) {
        QStringList all;
        for (const OwnTable* t : tables) all << QString::fromLatin1(t->name) + QStringLiteral(": ") + staged(*t, QStringLiteral("*"), day).join(QStringLiteral("; "));
        return all;
    };
    std::map<QDate, QStringList> single;
    for (int i = 0; i <= 5; ++i) {
        runPeriod(d.addDays(i), d.addDays(i));
        single[d.addDays(i)] = snapshot(d.addDays(i));
    }
    runPeriod(d, d.addDays(5));
    for (const auto& [day, rows] : single) EXPECT_EQ(snapshot(day), rows) << day.toString(Qt::ISODate).toStdString();
    const auto value = [&](int i) { return staged(kEnStkZrv, QStringLiteral("VALUE"), d.addDays(i)); };
    EXPECT_EQ(value(1), value(2));  // the same rate date, no movements
    EXPECT_NE(value(3), value(4));  // a new rate date (from d+4), no movements
    EXPECT_EQ(value(4), value(5));
    EXPECT_NE(staged(kEnRLanto, QStringLiteral("CODE"), d.addDays(5)), QStringList());
}

TEST_P(ClearingMember, APeriodsRowsStandFromAnAccountsFirstEntryAndOnlyItsDatesAreReplaced)
{
    const QDate d = kReportDay;
    client(QStringLiteral("P4"), {{"ACTIVEFLAG", activeAt({21})}, {"MARGINACCOUNT", "M4"}});  // NCOM rows need a figure
    ledger("M4", d.addDays(1), 5, {{"SEGMENT", "NCOM"}});
    ledger("P4", d.addDays(2), 70, {{"SEGMENT", "NCOM"}});
    runPeriod(d.addDays(3), d.addDays(3));  // a date after the period keeps its rows
    runPeriod(d, d.addDays(2));
    const std::vector<std::pair<int, QStringList>> expected{
        {0, {}}, {1, {"NCOM P4 5.00"}}, {2, {"NCOM P4 75.00"}}, {3, {"NCOM P4 75.00"}}};
    for (const auto& [offset, rows] : expected) {
        EXPECT_EQ(values(kEnZrv, d.addDays(offset)), rows) << offset;
        EXPECT_EQ(values(kEnMrgZrv, d.addDays(offset)), rows) << offset;
    }
}

}  // namespace

TAMVEX_ON_ENGINES(ClearingMember);
