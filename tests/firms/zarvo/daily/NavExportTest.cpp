// NAV files: one day of every line kind against its golden file, the number masks, the empty
// day, "Ignore Trades", a client without MAPIN, balances that net to zero, and a range whose
// balances move on day by day exactly as each day's own reading gives them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/SessionFixture.h"
#include "firms/zarvo/daily/NavExport.h"
#include "support/Golden.h"
#include "support/InsertRow.h"

namespace tamvex::zarvo::daily::test_nav {

namespace {

const QDate kDay(2021, 7, 15);

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::string text(const QStringList& l)
{
    return l.join('\n').toStdString();
}

}  // namespace

class NavExport : public tamvex::test::SessionDbTest {
protected:
    void ins(const QString& table, const std::map<QString, QVariant>& v) { tamvex::test::insertRow(db(), table, v); }
    void client(const QString& code, const QVariant& mapin, const QString& margin = {})
    {
        ins("SYSADM.PARTYMST", {{"PAR_CODE", code}, {"MAPIN", mapin}, {"GROUPLEVEL1", "Sundry Debtors"},
                                {"MARGINACCOUNT", margin.isEmpty() ? QVariant() : QVariant(margin)}});
    }
    void money(const QString& ledger, const QString& party, const QDate& d, double credit, double debit, const QString& bill,
               const QVariant& type = "V", const QVariant& segment = {}, const QVariant& exchange = {}, const QString& narr = "N")
    {
        ins(ledger, {{"PARTY_CD", party}, {"WDATE", d}, {"CREDIT", credit}, {"DEBIT", debit}, {"BILLNO", bill},
                     {"TRN_TYPE", type}, {"SEGMENT", segment}, {"EXCHANGE", exchange}, {"NARR", narr}});
    }
    void trade(const QString& table, const QString& code, const QString& status, double qty, const QString& type,
               const QString& opt, const QVariant& exchange = {})
    {
        ins(table, {{"TRADE_DATE", kDay}, {"CLIENTCODE", code}, {"TRADENO", "T" + QString::number(qty)}, {"ORDERNO", "O1"},
                    {"TRN_QTY", qty}, {"TRADEPRICE", 0.75}, {"INSTRUMENT_TYPE", type}, {"SYMBOL", "NIFTY"},
                    {"EXPIRYDATE", QDate(2021, 7, 5)}, {"STRIKEPRICE", type.startsWith("OPT") ? 15500.5 : 0.0},
                    {"OPTIONTYPE", opt}, {"TMID", "TM9"}, {"TRADESTATUS", status}, {"EXCHANGE", exchange}});
    }
    void day()
    {
        client("C1", "MAP1", "C1M");
        client("C2", {}, {});  // no MAPIN: never written
        client("C3", "MAP3", "C3M");
        // Movements: the client's own and its margin account's, a currency and a commodity one.
        money("SYSADM.PARTYTRN", "C1", kDay, 0, 0.75, "BPV1", "V", "NFO");
        money("SYSADM.PARTYTRN", "C1M", kDay, 1234.5, 0, "BRV1");
        money("SYSADM.PARTYTRN", "C2", kDay, 99, 0, "BRV2");
        money("CURR.PARTYTRN", "C1", kDay, 10, 0, "BRV3", "V", "BSE-SX");
        money("COMM.PARTYTRN", "C1", kDay, 0, 5, "BPV4", "V", {}, "NCDEX");
        // Balances: C3's own 250 against its margin account's -250 nets to .0000.
        money("SYSADM.PARTYTRN", "C3", kDay.addDays(-3), 250, 0, "X", "V");
        money("SYSADM.PARTYTRN", "C3M", kDay.addDays(-3), 0, 250, "X", "V");
        money("SYSADM.PARTYTRN", "C1", kDay.addDays(-3), 0, 7, "X", "M");  // margin rows are not balances
        money("SYSADM.PARTYTRN", "C1", kDay.addDays(-3), 0, 7, "X", {});   // nor rows without a type
        money("COMM.PARTYTRN", "C1", kDay.addDays(-2), 100, 0, "X", "V", {}, {});
        // Securities.
        ins("SYSADM.SHAREMST", {{"SH_CODE", "S1"}, {"SH_SYMBOL", "ABC"}});
        ins("SYSADM.DEMATLGR_FO", {{"DDATE", kDay}, {"TRXTYPE", "M"}, {"CLIENTTO", "C1"}, {"SCRIPCD", "S1"},
                                   {"ISINCODE", "INE000A01011"}, {"DEBIT", 0.5}});
        ins("SYSADM.DEMATLGR_FO", {{"DDATE", kDay.addDays(-9)}, {"TRXTYPE", "C"}, {"CLIENTTO", "C1"}, {"SCRIPCD", "S9"},
                                   {"ISINCODE", "INE999A01011"}, {"DEBIT", 3}, {"CREDIT", 3}});  // nil holding
        // Margins.
        ins("SYSADM.FOMARGIN", {{"WDATE", kDay}, {"CLIENTCD", "C1"}, {"FILETYPE", "MG13"}, {"TOTALMGN", 100}, {"INITMARGIN", 99.25}});
        ins("CURR.CUMARGIN", {{"WDATE", kDay}, {"CLIENTCD", "C1"}, {"FILETYPE", "MG18"}, {"EXCHANGE", "NSE"}, {"TOTALMGN", 3},
                              {"INITMARGIN", 1}});
        ins("CURR.CUMARGIN", {{"WDATE", kDay}, {"CLIENTCD", "C1"}, {"FILETYPE", "MG18"}, {"EXCHANGE", "BSE"}, {"TOTALMGN", 2},
                              {"INITMARGIN", 2}});
        ins("COMM.FOMARGIN", {{"WDATE", kDay}, {"CLIENTCD", "C1"}, {"EXCHANGE", "MCX"}, {"TOTALMGN", 50}, {"INITMARGIN", 40}});
        // Trades.
        trade("SYSADM.FOTRNMAST", "C1", "11", -2, "OPTIDX", "FX");
        trade("SYSADM.FOTRNMAST", "C1", "BF", 4, "FUTIDX", "FF");  // a trade value, not a trade line
        trade("COMM.COTRNMAST", "C1", "11", 1, "XXX", "FF", "MCX");
        // Journals: an ad-hoc charge of the commodity ledger.
        money("COMM.PARTYTRN", "C1", kDay, 0, 11.25, "ADHOC-C1", "F", "NCDEXCOM", "NCDEX", "ANNUAL FEE-C1(15-07-2021)");
        money("SYSADM.PARTYTRN", "C1", kDay, 0.75, 0, "JV9", "V", {}, {}, "J");
    }
    QStringList lines(const QDate& from, const QDate& to, const QString& code = {}, bool ignore = false)
    {
        QStringList out;
        navDays(s(), from, to, code, ignore, [&](const QDate&, const QStringList& l) { out << l; });
        return out;
    }
};

TEST(NavNumbers, MasksOfTheFile)
{
    const struct {
        double v;
        int d;
        const char* want;
    } cases[] = {{0.75, 4, ".7500"}, {0.75, 8, ".75000000"}, {-1234.5, 4, "-1234.5000"}, {0, 4, ".0000"},
                 {0.5, 4, ".5000"},  {-0.5, 6, "-.500000"},  {2.00005, 4, "2.0001"},    {-0.00001, 4, ".0000"}};
    for (const auto& c : cases)
        EXPECT_EQ(navNumber(c.v, c.d).toStdString(), c.want) << c.v;
}

TEST_P(NavExport, OneDayMatchesItsGoldenFile)
{
    day();
    ui().messages.clear();
    const NavRun run = exportNav(s(), {"15-07-2021", "15-07-2021", "", false});
    EXPECT_EQ(run.files, 1);
    EXPECT_EQ(run.lastDay, "15-07-2021");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "Exported Successfully : " + QDir::toNativeSeparators(QDir(s().programFolder()).filePath("NAV_15072021.txt")));
    const QByteArray written = readAll(QDir(s().programFolder()).filePath("NAV_15072021.txt"));
    const QString golden = tamvex::test::goldenPath("firms/zarvo/daily", "NAV_15072021.txt");
    if (qEnvironmentVariableIsSet("TAMVEX_UPDATE_GOLDEN")) {
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(written);
    }
    EXPECT_EQ(written.toStdString(), readAll(golden).toStdString());
    EXPECT_FALSE(written.contains("C2")) << "no MAPIN";
}

TEST_P(NavExport, EmptyDaysIgnoredTradesAndOneClient)
{
    const QString sep(38, '$');
    EXPECT_EQ(text(lines(kDay, kDay)), text(QStringList(10, sep)));
    day();
    const QStringList ignored = lines(kDay, kDay, {}, true);
    EXPECT_EQ(ignored.count(sep), 10);
    const int s4 = int(ignored.indexOf(sep, ignored.indexOf(sep, ignored.indexOf(sep, ignored.indexOf(sep) + 1) + 1) + 1));
    EXPECT_EQ(ignored.mid(s4, 4), QStringList(4, sep)) << "sections 5, 6 and 7 empty";
    EXPECT_EQ(ignored.mid(ignored.size() - 3), QStringList(3, sep));
    // Only C3 (its zero balance line); C2 without MAPIN gives nothing even when named.
    EXPECT_EQ(text(lines(kDay, kDay, "C3")),
              text(QStringList{sep, "07/15/2021 12:00:00 AM|NSEFNO|MAP3|CASH|.0000|1|0|.0000||CASH|ZARVO"} + QStringList(9, sep)));
    EXPECT_EQ(text(lines(kDay, kDay, "C2")), text(QStringList(10, sep)));
    // Refusals, and a from date after the to date writes nothing and says so.
    ui().messages.clear();
    EXPECT_EQ(exportNav(s(), {"", "15-07-2021", "", false}).files, 0);
    EXPECT_EQ(exportNav(s(), {"16-07-2021", "15-07-2021", "", false}).files, 0);
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[0].text, "Date Is Missing");
    EXPECT_EQ(ui().messages[1].text, "No day of the range has NAV rows: no file was written.");
}

// A range reads the balances once and moves them on: each day equals that day read alone.
TEST_P(NavExport, RangeEqualsEachDayAlone)
{
    day();
    money("SYSADM.PARTYTRN", "C3", kDay.addDays(1), 0, 250, "BPV7");  // C3 now -250
    money("COMM.PARTYTRN", "C1", kDay.addDays(2), 0, 100, "X", "V");   // C1's commodity balance back to 0
    ins("SYSADM.DEMATLGR_FO", {{"DDATE", kDay.addDays(2)}, {"TRXTYPE", "M"}, {"CLIENTTO", "C1"}, {"SCRIPCD", "S1"},
                               {"ISINCODE", "INE000A01011"}, {"CREDIT", 0.5}});
    // Moves on the last day of the blocks read together and on the first of the next ones.
    money("SYSADM.PARTYTRN", "C3", kDay.addDays(8), 0, 30, "BPV8");
    money("SYSADM.PARTYTRN", "C3", kDay.addDays(9), 0, 20, "BPV9");
    ins("SYSADM.DEMATLGR_FO", {{"DDATE", kDay.addDays(9)}, {"TRXTYPE", "M"}, {"CLIENTTO", "C1"}, {"SCRIPCD", "S1"},
                               {"ISINCODE", "INE000A01011"}, {"CREDIT", 0.25}});
    std::vector<QStringList> ranged;
    navDays(s(), kDay.addDays(-1), kDay.addDays(11), {}, false, [&](const QDate&, const QStringList& l) { ranged.push_back(l); });
    ASSERT_EQ(ranged.size(), 13u);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(text(ranged[size_t(i)]), text(lines(kDay.addDays(i - 1), kDay.addDays(i - 1)))) << i;
    EXPECT_TRUE(ranged[2].contains("07/16/2021 12:00:00 AM|NSEFNO|MAP3|CASH|-250.0000|1|0|-250.0000||CASH|ZARVO"));
    EXPECT_FALSE(ranged[3].join('\n').contains("MCXCOM|MAP1|CASH"));
    EXPECT_TRUE(ranged[9].contains("07/23/2021 12:00:00 AM|NSEFNO|MAP3|CASH|-280.0000|1|0|-280.0000||CASH|ZARVO"));
    EXPECT_TRUE(ranged[10].contains("07/24/2021 12:00:00 AM|NSEFNO|MAP3|CASH|-300.0000|1|0|-300.0000||CASH|ZARVO"));
    EXPECT_TRUE(ranged[12].contains("07/26/2021 12:00:00 AM|NSEFNO|MAP3|CASH|-300.0000|1|0|-300.0000||CASH|ZARVO"));
}

// Balances and holdings first met after the range's first day take their place among the others,
// as the day read alone orders them.
TEST_P(NavExport, KeysMetLaterTakeTheirPlace)
{
    day();
    client("C0", "MAP0");
    client("C2B", "MAP2");
    money("SYSADM.PARTYTRN", "C0", kDay.addDays(1), 0, 15, "X");
    money("SYSADM.PARTYTRN", "C2B", kDay.addDays(2), 40, 0, "X");
    ins("SYSADM.DEMATLGR_FO", {{"DDATE", kDay.addDays(1)}, {"TRXTYPE", "C"}, {"CLIENTTO", "C2B"}, {"SCRIPCD", "S1"},
                               {"ISINCODE", "INE000A01011"}, {"DEBIT", 5}});
    ins("SYSADM.DEMATLGR_FO", {{"DDATE", kDay.addDays(2)}, {"TRXTYPE", "C"}, {"CLIENTTO", "C0"}, {"SCRIPCD", "S0"},
                               {"ISINCODE", "INE000A01000"}, {"DEBIT", 2}});
    std::vector<QStringList> ranged;
    navDays(s(), kDay, kDay.addDays(3), {}, false, [&](const QDate&, const QStringList& l) { ranged.push_back(l); });
    ASSERT_EQ(ranged.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(text(ranged[size_t(i)]), text(lines(kDay.addDays(i), kDay.addDays(i)))) << i;
    const QStringList& last = ranged[3];
    const auto at = [&](const QString& piece) {
        for (qsizetype i = 0; i < last.size(); ++i)
            if (last[i].contains(piece))
                return i;
        return qsizetype(-1);
    };
    EXPECT_TRUE(last.contains("07/18/2021 12:00:00 AM|NSEFNO|MAP0|CASH|-15.0000|1|0|-15.0000||CASH|ZARVO"));
    EXPECT_GE(at("|NSEFNO|MAP0|CASH|"), 0);
    EXPECT_LT(at("|NSEFNO|MAP0|CASH|"), at("|NSEFNO|MAP1|CASH|"));
    EXPECT_LT(at("|NSEFNO|MAP1|CASH|"), at("|NSEFNO|MAP2|CASH|"));
    EXPECT_LT(at("|NSEFNO|MAP2|CASH|"), at("|NSEFNO|MAP3|CASH|"));
    EXPECT_GE(at("|NSEFNO|MAP0|S0|"), 0);
    EXPECT_LT(at("|NSEFNO|MAP0|S0|"), at("|NSEFNO|MAP1|S1|"));
    EXPECT_LT(at("|NSEFNO|MAP1|S1|"), at("|NSEFNO|MAP2|S1|"));
}

// Cash movements and journal lines of one ledger go to their own sections, day by day; the
// margin account's journal lines are not the client's.
TEST_P(NavExport, MovementsAndJournalsKeepTheirSectionsAndDays)
{
    client("C1", "MAP1", "C1M");
    money("SYSADM.PARTYTRN", "C1M", kDay, 0, 40, "JV5", "V", {}, {}, "MARGIN JV");
    money("SYSADM.PARTYTRN", "C1", kDay, 0, 12.5, "JV6", "V", {}, {}, "OWN JV");
    money("SYSADM.PARTYTRN", "C1", kDay.addDays(1), 0, 3, "BPV6", "V", "NFO");
    money("SYSADM.PARTYTRN", "C1M", kDay.addDays(1), 7, 0, "BRV6");
    const QString sep(38, '$');
    std::vector<std::vector<QStringList>> days;  // per day, its ten sections
    navDays(s(), kDay, kDay.addDays(1), {}, false, [&](const QDate&, const QStringList& l) {
        std::vector<QStringList> sections(1);
        for (const QString& line : l)
            if (line == sep)
                sections.emplace_back();
            else
                sections.back().append(line);
        days.push_back(sections);
    });
    ASSERT_EQ(days.size(), 2u);
    ASSERT_EQ(days[0].size(), 11u);
    EXPECT_TRUE(days[0][0].isEmpty());
    EXPECT_EQ(text(days[0][7]), "15-07-2021 12:00:00 AM|MAP1|O|C|CASH|NSEFNO||||12.50000000|0|1|||JV|OWN JV|||1||||||ZARVO");
    EXPECT_EQ(text(days[1][0]), "07/16/2021 12:00:00 AM|MAP1|O|C|CASH|NSEFNO||||3.0000|0|1|||BP|MTM Transfer to Margin A/c|||1||||||ZARVO\n"
                                "07/16/2021 12:00:00 AM |MAP1|I|C|CASH|||||7.0000|0|1|||BR|MTM Transfer to Margin A/c|||1||||||ZARVO");
    EXPECT_TRUE(days[1][7].isEmpty());
}

TAMVEX_ON_ENGINES(NavExport);

}  // namespace tamvex::zarvo::daily::test_nav
