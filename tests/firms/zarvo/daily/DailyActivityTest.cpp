// Daily activity statements: the position rows of a day (brought forward, traded, open earlier
// options, lots), the statement's figures (ledger and margin-account rows, next working day's
// charges, MCX peak, FD/BG releases and maturity, bank payments, margin stock and pledged
// commodities), the page itself against its golden file, and the run's selection.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/SessionFixture.h"
#include "firms/zarvo/daily/DailyActivity.h"
#include "firms/zarvo/daily/PositionQuery.h"
#include "platform/db/numbers/NumberText.h"
#include "support/Golden.h"
#include "support/InsertRow.h"

namespace tamvex::zarvo::daily::test_daily {

namespace {

const QDate kDay(2026, 12, 11);  // a Friday

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class DailyActivity : public tamvex::test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        s().gComDbUser = "COMM";
        s().gCompanyName = "ZARVO COMMODITIES LTD";
        StatementState run;
        startRun(s(), run);  // the margins' delivery column
        EXPECT_EQ(run.commodityOwner, "COMM");
        party("C1", "R & D <Traders>");
        ins("SYSADM.PARTYMST", {{"PAR_CODE", "C1"}, {"PAR_NAME", "R & D"}, {"TMMARGINACCOUNTCODE", "TMDEP"}});
        ins("COMM.PARA", {{"EXCHANGE", "MCX"}, {"ADD1", "1 Main Rd, "}, {"ADD2", "Fort"}, {"PHNOS", "022-1"}, {"FAXNO", "022-2"},
                          {"EMAIL", "desk@zarvo.in"}});
        ins("COMM.PARA", {{"EXCHANGE", "NCDEX"}, {"ADD1", "1 Main Rd"}});
        ins("COMM.PARAMETERS", {{"COMP_OFF_NAME", "A Officer"}, {"COMP_OFF_CONT_NO", "999"}, {"COMP_OFF_EMAIL", "co@zarvo.in"}});
    }
    void ins(const QString& table, const std::map<QString, QVariant>& v) { tamvex::test::insertRow(db(), table, v); }
    void party(const QString& code, const QString& name)
    {
        ins("COMM.PARTYMST", {{"PAR_CODE", code}, {"PAR_NAME", name}, {"PAR_ADD1", "Flat 2"}, {"EMAILNO", "c1@mail.in"},
                              {"EMAILENABLED", "Y"}, {"PHNOS", "98"}, {"GROUPCODE", "Sundry Debtors"}});
    }
    void trade(const QString& client, const QDate& date, const QString& status, const QString& type, const QString& symbol,
               const QString& opt, double strike, const QDate& expiry, double qty, double price, double mult, double brok,
               const QString& exchange = "MCX")
    {
        ins("COMM.COTRNMAST_SUMM", {{"CLIENTCODE", client}, {"TRADE_DATE", date}, {"TRADESTATUS", status}, {"INSTRUMENT_TYPE", type},
                                    {"SYMBOL", symbol}, {"OPTIONTYPE", opt}, {"STRIKEPRICE", strike}, {"EXPIRYDATE", expiry},
                                    {"SECURITYNAME", symbol + opt + QString::number(strike)}, {"TRN_QTY", qty},
                                    {"TRADEPRICE", price}, {"MULTIPLIER", mult}, {"TRN_BROK", brok}, {"EXCHANGE", exchange}});
    }
    void ledger(const QString& party, const QDate& date, double credit, double debit, const QString& billNo,
                const QVariant& trnType = "V", const QString& exchange = "MCX", const QVariant& narr = "X",
                const QVariant& scrip = {})
    {
        ins("COMM.PARTYTRN", {{"PARTY_CD", party}, {"WDATE", date}, {"CREDIT", credit}, {"DEBIT", debit}, {"BILLNO", billNo},
                              {"TRN_TYPE", trnType}, {"EXCHANGE", exchange}, {"NARR", narr}, {"SCRIPCD", scrip}});
    }
    // Every kind of row the statement reads, for C1 on MCX.
    void positions()
    {
        const QDate exp(2026, 12, 31);
        trade("C1", kDay, "BF", "FUTCOM", "GOLD", "FF", 0, exp, 2, 100, 10, 0);          // brought forward only
        trade("C1", kDay, "11", "FUTCOM", "SILVER", "FF", 0, exp, 1, 200, 1, 2);         // bought and sold
        trade("C1", kDay, "11", "FUTCOM", "SILVER", "FF", 0, exp, -1, 210, 1, 2);
        trade("C1", kDay, "11", "FUTCOM", "ZINC", "FF", 0, exp, 3, 10, 1, 0);            // 3 units, lots of 2
        trade("C1", kDay.addDays(-3), "11", "OPTFUT", "CRUDE", "CE", 5000, exp, 1, 50, 100, 0);  // open earlier option
        trade("C1", kDay.addDays(-3), "11", "OPTFUT", "CRUDE", "PE", 4000, kDay.addDays(-1), 1, 5, 100, 0);  // expired
        trade("C1", kDay, "11", "OPTFUT", "CRUDE", "PE", 4500, exp, -1, 30, 100, 1);     // premium received
        trade("C1", kDay, "CF", "FUTCOM", "GOLD", "FF", 0, exp, 2, 105, 10, 0);          // carried forward: not a trade
        trade("ZZ", kDay, "11", "FUTCOM", "GOLD", "FF", 0, exp, 9, 100, 10, 0);          // not in the client master
        ins("COMM.CODAILYPRICE", {{"WDATE", kDay}, {"EXCHANGE", "MCX"}, {"CONTNAME", "GOLDFF0"}, {"CLOSPRICE", 105}});
        ins("COMM.COCONTRACTS", {{"CONTNAME", "GOLDFF0"}, {"EXCHANGE", "MCX"}, {"MKTLOT", 2}});
        ins("COMM.COCONTRACTS", {{"CONTNAME", "ZINCFF0"}, {"EXCHANGE", "MCX"}, {"MKTLOT", 2}});
    }
    void figuresRows()
    {
        for (const auto& [prefix, amt] : std::vector<std::pair<QString, double>>{{"DLYM1", -120.5}, {"OPTD1", 30}, {"DLYE1", 0}, {"OPTE1", 4}})
            ins("COMM.COBILL", {{"CLIENTID", "C1"}, {"BDATE", kDay}, {"BILLNO", prefix}, {"NETAMT", amt}, {"EXCHANGE", "MCX"},
                                {"BILLDATE", kDay}, {"BILLTYPE", prefix.startsWith("DLYE") ? QVariant("DELV") : QVariant()}});
        const QDate monday = kDay.addDays(3);
        ledger("C1", monday, 0, 11, "ADHOC-C1", "F");        // next day's charge
        ledger("C1", monday, 0, 5, "JV77");                  // a journal counts among them too
        ledger("C1", monday, 0, 500, "ADHOC-C1", "F", "MCX", "INTEREST");  // interest is not
        ledger("C1", kDay.addDays(1), 0, 99, "ADHOC-C1", "F");  // Saturday: not the next working day
        ledger("C1", kDay.addDays(-5), 1000, 0, "BRV1");     // opening
        ledger("C1", kDay.addDays(-5), 0, 300, "X1", "M");   // margin rows stay out of the opening
        ledger("C1", kDay.addDays(-5), 0, 70, "X2", {}, "MCX", "X", "F&OMT");
        ledger("C1", kDay.addDays(-5), 0, 40, "X3", {});     // no type: counts
        ledger("C1", kDay.addDays(-5), 700, 0, "X4", "V", "NCDEX");  // another exchange
        ledger("C1", kDay, 250, 0, "BRV2");
        ledger("C1", kDay, 0, 100, "BPV2");
        ledger("C1", kDay, 20, 0, "JV2");
        ledger("C1", kDay, 0, 8, "DELV-1", "F");
        ledger("CM1", kDay.addDays(-2), 60, 0, "BRV3");      // the cash margin account
        ledger("CM1", kDay, 15, 0, "BRV4");
        ins("COMM.PARTYMST_FIXES", {{"PARTY_CD", "C1"}, {"EXCHANGE", "MCX"}, {"CASHMARGINACCOUNTCODE", "CM1"}});
        ins("COMM.PARTYMST_FIXES", {{"PARTY_CD", "C1"}, {"EXCHANGE", "NCDEX"}, {"CASHMARGINACCOUNTCODE", "C1"}});
        ledger("TMDEP", kDay.addDays(-1), 5000, 0, "BRV9");  // deposit with exchange
        ledger("TMDEP", kDay.addDays(1), 4000, 0, "BRV9");
        ins("COMM.FOMARGIN", {{"WDATE", kDay}, {"CLIENTCD", "C1"}, {"EXCHANGE", "MCX"}, {"MARGIN", 400}, {"ADDMGN_LONG", 50},
                              {"SPREADBEN", 10}, {"MTMVALUE", 25}, {"DELVMGN", 7}, {"TENDERMGN", 3}, {"PEAKMGN", 600}});
        ins("COMM.FOMARGIN_MC", {{"WDATE", kDay}, {"CODE", "C1"}, {"EXCHANGE", "MCX"}, {"PEAKMGN", 650}});
        for (const auto& [amt, type, mature] : std::vector<std::tuple<double, QString, QDate>>{
                 {1000, "FD", kDay}, {300, "RELEASE", kDay.addDays(9)}, {999, "FD", kDay.addDays(-1)}})
            ins("COMM.FDR", {{"HEAD", "FC1"}, {"SEGMENT", "MCX"}, {"FDRAMT", amt}, {"TYPE", type}, {"ENTRYDATE", kDay.addDays(-30)},
                             {"MATUREDATE", mature}});
        ins("COMM.VOUFILE", {{"CLIENTCODE", "C1"}, {"VOUTYPE", "BPV"}, {"VOUDATE", kDay}, {"DEBIT", 80}, {"EXCHANGE", "MCX"}});
        ins("COMM.VOUFILE", {{"CLIENTCODE", "C1"}, {"VOUTYPE", "BPV"}, {"VOUDATE", kDay}, {"CREDIT", 80}, {"EXCHANGE", "MCX"},
                             {"NARR1", "REVERSAL"}});
        ins("COMM.STOCKPLEDGE", {{"CLIENTCODE", "C1"}, {"SYMBOL", "ZINC"}, {"EXCHANGE", "MCX"}, {"QTY", 10}, {"TRD_DATE", kDay}});
        ins("COMM.STOCKPLEDGERATE", {{"SYMBOL", "ZINC"}, {"EXCHANGE", "MCX"}, {"WDATE", QDate(2026, 12, 9)}, {"RATE", 20}, {"RATE_VAR", 25}});
        // Margin stock in the NSE database.
        ins("SYSADM.SHAREMST", {{"SH_CODE", "S1"}, {"VARIANCE", 40}});
        ins("SYSADM.SHAREMST", {{"SH_CODE", "S2"}, {"VARIANCE", 40}});
        ins("SYSADM.RATEFILE", {{"RATE_CODE", "S1"}, {"RATE_SETTNO", "NG100"}, {"CLOS", 12.5}, {"RATE_VAR", 80}});
        ins("SYSADM.CLGRATE", {{"CLG_SCRIPCD", "S2"}, {"CLG_SETTNO", "BG200"}, {"CLG_RATE", 3}});
        ins("SYSADM.PARTYMST", {{"PAR_CODE", "C9"}, {"GROUPCODE", "Sundry"}});
        for (const auto& [scrip, qty, seg] : std::vector<std::tuple<QString, double, QString>>{
                 {"S1", 10, "Commodity Derivatives"}, {"S2", 7, "COMM"}, {"S1", 100, "FO"}})
            ins("SYSADM.DEMATLGR_FO", {{"TRXTYPE", "M"}, {"CLIENTTO", "C1"}, {"SCRIPCD", scrip}, {"DEBIT", qty}, {"SEGMENT", seg},
                                       {"EXCHANGE_NEW", "MCX"}, {"DDATE", kDay.addDays(-1)}});
        db().exec("UPDATE SYSADM.PARTYMST SET GROUPCODE = 'Sundry Debtors' WHERE PAR_CODE = 'C1'");
    }
    StatementState nse() const { return {"NSEDB", "SYSADM", "NG100", "BG200", "09-12-2026", ""}; }
    QStringList positionRows(const QString& client, const QString& exchange)
    {
        const PositionQuery q = GetQueryRangeNew("COMM", kDay, client, exchange);
        QStringList out;
        for (Result r = db().query(q.sql, q.binds); r.next();) {
            QStringList cells;
            for (int i = 0; i < 15; ++i)
                cells << (i == 1 ? r.row().date(i).toString("dd-MM-yyyy") : i == 0 || i == 3 ? r.row().text(i)
                                                                                               : plainNumberText(r.row().num(i)));
            out << cells.join('|');
        }
        out.sort();
        return out;
    }
};

// SYMBOL|EXPIRY|STRIKE|OT|BFQTY|BF_VALUE|PURQTY|PUR_VALUE|SALEQTY|SALE_VALUE|NET_QTY|CFQTY|NET_VALUE|MTM|CLOSE_RATE
TEST_P(DailyActivity, PositionRowsOfTheDay)
{
    positions();
    EXPECT_EQ(positionRows("C1", "MCX").join("\n"),
              QStringList({
                  // premium received on the day
                  "CRUDE|31-12-2026|4500|PE|0|0|0|0|100|2999|-100|-1|2999|2999|0",
                  // open earlier option: its quantity brought forward, no MTM
                  "CRUDE|31-12-2026|5000|CE|100|5000|0|0|0|0|100|1|-5000|0|0",
                  // brought forward only, revalued at the close; two units a lot
                  "GOLD|31-12-2026|0|FF|20|2000|0|0|0|0|20|1|-2000|100|105",
                  // bought and sold: the realised difference less brokerage, no price row
                  "SILVER|31-12-2026|0|FF|0|0|1|202|1|208|0|0|6|6|0",
                  "ZINC|31-12-2026|0|FF|0|0|3|30|0|0|3|1.5|-30|-30|0",
              }).join("\n"));
    // Another exchange or client lists nothing; "All" and no client list every client's series.
    EXPECT_TRUE(positionRows("C1", "NCDEX").isEmpty());
    EXPECT_TRUE(positionRows("C2", "MCX").isEmpty());
    EXPECT_EQ(positionRows("", "All").size(), 5);
}

TEST_P(DailyActivity, FiguresOfTheStatement)
{
    figuresRows();
    const Figures f = statementFigures(s(), nse(), kDay, "C1", "MCX");
    const struct {
        const char* name;
        double got, want;
    } cases[] = {
        {"future bill", f.futureBill, -120.5}, {"option bill", f.optionBill, 30}, {"opt expiry", f.optExpiryBill, 4},
        {"next-day charges (Monday, no interest)", f.nextDayCharges, -16}, {"A", f.A, -102.5},
        {"day's bill without DELV", f.dayBill, -86.5}, {"IM", f.initialMargin, 400}, {"ELM", f.mtmValue, 25},
        {"addn margin", f.otherMargin, 40}, {"delivery margin", f.delvMargin, 10}, {"B", f.B, 475},
        {"MCX peak", f.peakMargin, 650}, {"opening (own + margin account)", f.opening, 1000 - 40 + 60},
        {"receipts", f.receipts, 265}, {"payments", f.payments, -100}, {"journals", f.journals, 20}, {"charges", f.charges, -8},
        {"C", f.C, 1020 + 265 - 100 - 86.5 + 20 - 8}, {"E up to the day", f.E, 5000}, {"FD/BG", f.fdr, 700},
        {"bank payments", f.bankPayments, 80}, {"stock value", f.stockValue, 125 + 21},
        {"stock after haircut", f.stockHaircutValue, 100 + 8.4}, {"commodities", f.commodityValue, 150},
        {"D", f.D, 108.4 + 700 + 150},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.got, c.want, 0.001) << c.name;
    // A run works out every statement of the day together: the same figures.
    StatementState run = nse();
    startRun(s(), run);
    const Figures g = statementFigures(s(), run, kDay, "C1", "MCX");
    const double mine[] = {f.futureBill, f.optionBill, f.futExpiryBill, f.optExpiryBill, f.nextDayCharges, f.A, f.dayBill,
                           f.initialMargin, f.mtmValue, f.otherMargin, f.delvMargin, f.B, f.peakMargin, f.opening, f.receipts,
                           f.payments, f.journals, f.charges, f.C, f.E, f.stockValue, f.stockHaircutValue, f.fdr,
                           f.commodityValue, f.D, f.bankPayments};
    const double grouped[] = {g.futureBill, g.optionBill, g.futExpiryBill, g.optExpiryBill, g.nextDayCharges, g.A, g.dayBill,
                              g.initialMargin, g.mtmValue, g.otherMargin, g.delvMargin, g.B, g.peakMargin, g.opening, g.receipts,
                              g.payments, g.journals, g.charges, g.C, g.E, g.stockValue, g.stockHaircutValue, g.fdr,
                              g.commodityValue, g.D, g.bankPayments};
    for (size_t i = 0; i < std::size(mine); ++i)
        EXPECT_NEAR(grouped[i], mine[i], 0.001) << i;

    // A holiday on Monday takes Tuesday's charges; NCDEX reads no MCX peak; no NSE database
    // values no margin stock and, without a valuation date, no commodities; a day without
    // margin or ledger rows is all zero.
    ins("SYSADM.HOLIDAY", {{"HDATE", kDay.addDays(3)}});
    ledger("C1", kDay.addDays(4), 0, 2, "TXN-1", "F");
    EXPECT_NEAR(statementFigures(s(), nse(), kDay, "C1", "MCX").nextDayCharges, -2, 0.001);
    ins("COMM.FOMARGIN", {{"WDATE", kDay}, {"CLIENTCD", "C1"}, {"EXCHANGE", "NCDEX"}, {"MARGIN", 1}, {"MTMVALUE", 0}, {"PEAKMGN", 9}});
    ins("COMM.FOMARGIN_MC", {{"WDATE", kDay}, {"CODE", "C1"}, {"EXCHANGE", "NCDEX"}, {"PEAKMGN", 650}});
    EXPECT_EQ(statementFigures(s(), nse(), kDay, "C1", "NCDEX").peakMargin, 9);
    const Figures none = statementFigures(s(), StatementState{}, kDay, "C1", "MCX");
    EXPECT_EQ(none.stockValue + none.stockHaircutValue + none.commodityValue, 0);
    const Figures empty = statementFigures(s(), nse(), kDay, "C2", "MCX");
    EXPECT_EQ(empty.A + empty.B + empty.C + empty.D + empty.E + empty.peakMargin, 0);
}

TEST_P(DailyActivity, PageMatchesItsGoldenFile)
{
    positions();
    figuresRows();
    const QString path = generate(s(), nse(), kDay, "C1", "MCX");
    EXPECT_EQ(QFileInfo(path).fileName(), "Daily_Activity_C1_MCX_11122026.html");
    QByteArray written = readAll(path);
    written.replace(QDir::toNativeSeparators(s().programFolder()).toUtf8(), "PROGRAM");
    const QString golden = tamvex::test::goldenPath("firms/zarvo/daily", "Daily_Activity_C1_MCX_11122026.html");
    if (qEnvironmentVariableIsSet("TAMVEX_UPDATE_GOLDEN")) {
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(written);
    }
    EXPECT_EQ(QString::fromLatin1(written), QString::fromLatin1(readAll(golden)));
    EXPECT_TRUE(written.contains("C1 -R &amp; D &lt;Traders&gt;"));
    // A run reads the positions and the firm's rows once for all its pages: the same page.
    QFile::remove(path);
    EXPECT_EQ(exportStatements(s(), nse(), {kDay, kDay, "C1", "C1", "MCX"}), 1);
    QByteArray exported = readAll(path);
    exported.replace(QDir::toNativeSeparators(s().programFolder()).toUtf8(), "PROGRAM");
    EXPECT_EQ(QString::fromLatin1(exported), QString::fromLatin1(readAll(golden)));
}

// The run selects what the trade summary holds; a missing firm row stops a statement with no
// file left behind; a second run replaces the file.
TEST_P(DailyActivity, RunSelectionAndRefusals)
{
    positions();
    party("C2", "Two");
    db().exec("UPDATE COMM.PARTYMST SET EMAILENABLED = 'N' WHERE PAR_CODE = 'C2'");
    trade("C2", kDay.addDays(-1), "11", "FUTCOM", "GOLD", "FF", 0, QDate(2026, 12, 31), 1, 1, 1, 0, "NCDEX");
    trade("C2", kDay, "BF", "FUTCOM", "GOLD", "FF", 0, QDate(2026, 12, 31), 1, 1, 1, 0, "NCDEX");
    const auto keys = [&](const StatementRange& r, bool mail) {
        QStringList out;
        for (const StatementKey& k : selectStatements(s(), r, mail))
            out << k.client + "|" + k.exchange + "|" + k.tradeDate.toString("dd-MM-yyyy") + "|" + k.email;
        return out;
    };
    const QDate from = kDay.addDays(-1);
    EXPECT_EQ(keys({from, kDay, "", "", "ALL"}, false), QStringList({"C2|NCDEX|10-12-2026|", "C1|MCX|11-12-2026|", "C2|NCDEX|11-12-2026|",
                                                       "ZZ|MCX|11-12-2026|"}));
    EXPECT_EQ(keys({from, kDay, "C2", "C2", "NCDEX"}, false), QStringList({"C2|NCDEX|10-12-2026|", "C2|NCDEX|11-12-2026|"}));
    EXPECT_EQ(keys({from, kDay, "", "C1", "ALL"}, false).size(), 4);  // a to code alone is ignored
    EXPECT_EQ(keys({from, kDay, "", "", "ALL"}, true), QStringList({"C1|MCX|11-12-2026|c1@mail.in"}));

    // A run reads the day's client rows at once: each page has its own client; a traded code
    // without a client row still stops its statement.
    EXPECT_EQ(exportStatements(s(), nse(), {kDay, kDay, "C1", "C2", "ALL"}), 2);
    const QByteArray one = readAll(QDir(s().programFolder()).filePath("Daily_Activity_C1_MCX_11122026.html"));
    const QByteArray two = readAll(QDir(s().programFolder()).filePath("Daily_Activity_C2_NCDEX_11122026.html"));
    EXPECT_TRUE(one.contains("C1 -R &amp; D &lt;Traders&gt;"));
    EXPECT_FALSE(one.contains("Two"));
    EXPECT_TRUE(two.contains("Two"));
    EXPECT_FALSE(two.contains("Traders"));
    EXPECT_THROW(exportStatements(s(), nse(), {kDay, kDay, "", "", "ALL"}), std::runtime_error);
    const QDir folder(s().programFolder());
    for (const QString& f : folder.entryList({"Daily_Activity_*"}, QDir::Files))
        QFile::remove(folder.filePath(f));
    EXPECT_THROW(generate(s(), nse(), kDay, "ZZ", "MCX"), std::runtime_error);
    // A firm row of another exchange gives the address; without any the statement stops.
    db().exec("DELETE FROM COMM.PARA WHERE EXCHANGE = 'NCDEX'");
    EXPECT_NO_THROW(generate(s(), nse(), kDay, "C2", "NCDEX"));
    db().exec("DELETE FROM COMM.PARA");
    EXPECT_THROW(generate(s(), nse(), kDay, "C2", "NCDEX"), std::runtime_error);
    EXPECT_EQ(QDir(s().programFolder()).entryList({"Daily_Activity_*"}, QDir::Files).size(), 1);
    ins("COMM.PARA", {{"EXCHANGE", "MCX"}});
    const QString p1 = generate(s(), {}, kDay, "C1", "MCX");
    EXPECT_EQ(generate(s(), {}, kDay, "C1", "MCX"), p1);
    EXPECT_EQ(QDir(s().programFolder()).entryList({"Daily_Activity_*"}, QDir::Files).size(), 2);
}

TAMVEX_ON_ENGINES(DailyActivity);

}  // namespace tamvex::zarvo::daily::test_daily
