// The trading-member stock valuation over a small firm: the four holdings, rates and haircuts,
// the approved lists with the member cap cut down in proportion, the branch totals, the
// illiquid flag, one client's rows, and the views and look-ups of the report screen.
#include <gtest/gtest.h>

#include "TmStockFixture.h"
#include "core/screen/ScreenSupport.h"
#include "stock/tm_stock/TmStockReport.h"

using namespace tamvex;
using namespace tamvex::stock;

namespace {

// "col=value" of the named columns, a line per row, sorted.
QStringList lines(Db& db, const TmStockQuery& q, const QStringList& cols)
{
    QStringList out;
    for (const Row& r : db.rows(q.sql, q.binds)) {
        QStringList cells;
        for (const QString& c : cols) cells << c + QLatin1Char('=') + r.text(c);
        out << cells.join(QLatin1Char(' '));
    }
    out.sort();
    return out;
}

}  // namespace

class TmStockValuation : public test::TmStockDbTest {};

TEST_P(TmStockValuation, HoldingsRatesListsAndMemberCap)
{
    const TmStockQuery q = Getqry_STK_RPT(inputs());
    const QStringList cols{"CLIENTCD", "SCRIPCD", "ISINCODE", "BRANCHIND", "STOCK_FO", "STOCK_CM", "STOCK_CDS", "STOCK_POA",
                           "RATE",     "VAR",     "APP_VAR",  "TM_STK",    "MQ",       "UNUSED_QTY", "APRVD_QTY", "SCRIP_APP",
                           "EXCH_APP", "ILIQUID_YN", "APRVDQTY_APPVAR_VAL"};
    EXPECT_EQ(lines(db(), q, cols),
              (QStringList{
                  // TMB: the list does not approve S2, so nothing counts; VAR from the clearing rate.
                  "CLIENTCD=B1 SCRIPCD=S2 ISINCODE=INE2 BRANCHIND=TMB STOCK_FO=40 STOCK_CM=0 STOCK_CDS=0 STOCK_POA=0 RATE=50.5 "
                  "VAR=70 APP_VAR=100 TM_STK=40 MQ=10 UNUSED_QTY=0 APRVD_QTY=0 SCRIP_APP=N EXCH_APP=N ILIQUID_YN= "
                  "APRVDQTY_APPVAR_VAL=0",
                  // TMN under a cap of 0: all of it counts, valued with APP_VAR.
                  "CLIENTCD=K1 SCRIPCD=S1 ISINCODE=INE1 BRANCHIND=TMN STOCK_FO=0 STOCK_CM=0 STOCK_CDS=20 STOCK_POA=0 RATE=100 "
                  "VAR=85 APP_VAR=90 TM_STK=30 MQ=0 UNUSED_QTY=0 APRVD_QTY=20 SCRIP_APP=Y EXCH_APP=Y ILIQUID_YN= "
                  "APRVDQTY_APPVAR_VAL=200",
                  // A currency client of branch TM: the TM list and F&O stock (none) apply.
                  "CLIENTCD=K2 SCRIPCD=S1 ISINCODE=INE1 BRANCHIND=TM STOCK_FO=0 STOCK_CM=0 STOCK_CDS=10 STOCK_POA=0 RATE=100 "
                  "VAR=85 APP_VAR=90 TM_STK=400 MQ=200 UNUSED_QTY=0 APRVD_QTY=0 SCRIP_APP=Y EXCH_APP=Y ILIQUID_YN= "
                  "APRVDQTY_APPVAR_VAL=0",
                  // No branch: CM stock less the late settlement, the NSDL holding on the same row,
                  // the CDSL holding with its own ISIN on another.
                  "CLIENTCD=N0 SCRIPCD=S1 ISINCODE=INE1 BRANCHIND= STOCK_FO=0 STOCK_CM=70 STOCK_CDS=0 STOCK_POA=12 RATE=100 "
                  "VAR=85 APP_VAR=90 TM_STK= MQ= UNUSED_QTY=0 APRVD_QTY=0 SCRIP_APP= EXCH_APP=Y ILIQUID_YN= "
                  "APRVDQTY_APPVAR_VAL=0",
                  "CLIENTCD=N0 SCRIPCD=S1 ISINCODE=INE1X BRANCHIND= STOCK_FO=0 STOCK_CM=0 STOCK_CDS=0 STOCK_POA=8 RATE=100 "
                  "VAR=85 APP_VAR=90 TM_STK= MQ= UNUSED_QTY=0 APRVD_QTY=0 SCRIP_APP= EXCH_APP=Y ILIQUID_YN= "
                  "APRVDQTY_APPVAR_VAL=0",
                  // No rate at all: no VAR, and no eligible value.
                  "CLIENTCD=N0 SCRIPCD=S3 ISINCODE=INE3 BRANCHIND= STOCK_FO=5 STOCK_CM=0 STOCK_CDS=0 STOCK_POA=0 RATE= VAR= "
                  "APP_VAR=100 TM_STK= MQ= UNUSED_QTY=0 APRVD_QTY=0 SCRIP_APP= EXCH_APP=N ILIQUID_YN=Y "
                  "APRVDQTY_APPVAR_VAL=",
                  // TM over the member cap: 400 held, 200 allowed, each client cut in proportion.
                  "CLIENTCD=T1 SCRIPCD=S1 ISINCODE=INE1 BRANCHIND=TM STOCK_FO=300 STOCK_CM=0 STOCK_CDS=0 STOCK_POA=0 RATE=100 "
                  "VAR=85 APP_VAR=90 TM_STK=400 MQ=200 UNUSED_QTY=150 APRVD_QTY=150 SCRIP_APP=Y EXCH_APP=Y ILIQUID_YN= "
                  "APRVDQTY_APPVAR_VAL=1500",
                  "CLIENTCD=T2 SCRIPCD=S1 ISINCODE=INE1 BRANCHIND=TM STOCK_FO=100 STOCK_CM=0 STOCK_CDS=0 STOCK_POA=0 RATE=100 "
                  "VAR=85 APP_VAR=90 TM_STK=400 MQ=200 UNUSED_QTY=50 APRVD_QTY=50 SCRIP_APP=Y EXCH_APP=Y ILIQUID_YN= "
                  "APRVDQTY_APPVAR_VAL=500",
              }));

    // Values and echoed inputs of one row.
    const auto t1 = db().first(QStringLiteral("SELECT * FROM (%1) Q WHERE CLIENTCD = 'T1'").arg(q.sql), q.binds);
    ASSERT_TRUE(t1);
    EXPECT_EQ(t1->date("WDATE"), d(6, 15));
    EXPECT_EQ(t1->date("CLEARING_DATE"), d(6, 12));
    EXPECT_EQ(t1->text("NSE_SETTNO"), "NG1");
    EXPECT_EQ(t1->text("NFO_APP") + t1->text("BFO_APP") + t1->text("NCDS_APP") + t1->text("BCDS_APP") + t1->text("MCDS_APP"), "YNYNN");
    EXPECT_EQ(t1->text("OQ"), "1000");
    EXPECT_DOUBLE_EQ(t1->value("GROSS_VAL_FO").toDouble(), 30000);
    EXPECT_DOUBLE_EQ(t1->value("VAR_VAL_FO").toDouble(), 4500);      // 15 % of 30000
    EXPECT_DOUBLE_EQ(t1->value("APP_VAR_VAL_FO").toDouble(), 3000);  // 10 %
    EXPECT_EQ(t1->columns().size(), 46);

    // A holding a row does not have is worth 0 at a known haircut, and nothing without one;
    // one it has without a rate is worth 0 at the approved haircut.
    const auto s3 = db().first(QStringLiteral("SELECT * FROM (%1) Q WHERE CLIENTCD = 'N0' AND SCRIPCD = 'S3'").arg(q.sql), q.binds);
    ASSERT_TRUE(s3);
    const auto values = [](const Row& r) {
        QStringList out;
        for (const char* c : {"VAR_VAL_FO", "APP_VAR_VAL_FO", "VAR_VAL_CM", "APP_VAR_VAL_CM", "VAR_VAL_POA", "APP_VAR_VAL_POA"})
            out << r.text(QLatin1String(c));
        return out.join(QLatin1Char('/'));
    };
    EXPECT_EQ(values(*t1), "4500/3000/0/0/0/0");
    EXPECT_EQ(values(*s3), "/0//0//0");
}

TEST_P(TmStockValuation, OneClientKeepsTheBranchTotals)
{
    const QStringList cols{"CLIENTCD", "STOCK_FO", "TM_STK", "UNUSED_QTY", "APRVD_QTY"};
    EXPECT_EQ(lines(db(), Getqry_STK_RPT(inputs("T1")), cols),
              QStringList{"CLIENTCD=T1 STOCK_FO=300 TM_STK=400 UNUSED_QTY=150 APRVD_QTY=150"});
    // Without list and rate dates nothing is approved and nothing valued.
    TmStockInputs bare = inputs("T1");
    bare.annexureDate.clear();
    bare.nseSettNo.clear();
    bare.bseSettNo.clear();
    EXPECT_EQ(lines(db(), Getqry_STK_RPT(bare), {"CLIENTCD", "RATE", "MQ", "APRVD_QTY", "EXCH_APP"}),
              QStringList{"CLIENTCD=T1 RATE= MQ= APRVD_QTY=0 EXCH_APP=N"});
    TmStockInputs bad = inputs();
    bad.asOn = "31-02-2024";
    EXPECT_THROW(Getqry_STK_RPT(bad), kit::Refusal);
}

TEST_P(TmStockValuation, ReadInItsOwnTransaction)
{
    // All of the statement's rows, and no transaction or planner setting left behind, also
    // when the caller holds a transaction of its own.
    const TmStockQuery q = Getqry_STK_RPT(inputs());
    const qint64 expected = qint64(db().rows(q.sql, q.binds).size());
    const auto settings = [&] {
        if (db().engine() != Engine::Postgres) return QString();
        return db().scalar(QStringLiteral("SELECT current_setting('enable_hashagg') || ' ' || current_setting('work_mem')")).toString();
    };
    const auto read = [&] {
        qint64 n = 0;
        readTmStock(db(), q, [&](Result& r) {
            while (r.next()) ++n;
        });
        return n;
    };
    const QString before = settings();
    EXPECT_EQ(read(), expected);
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(settings(), before);
    Transaction tx(db());
    EXPECT_EQ(read(), expected);
    EXPECT_EQ(db().transactionDepth(), 1);
    EXPECT_EQ(settings(), before);
    tx.commit();
}

TEST_P(TmStockValuation, MemberCapCases)
{
    // T1 holds S of a scrip of its own, T2 the rest of the branch total T; the NSEFO list has
    // the member quantity MQ (BSEFO only where the scrip is not in NSEFO).
    struct Case {
        double s, t;
        QVariant mq;
        bool nsefo;
        const char* want;  // UNUSED_QTY/APRVD_QTY/EXCH_APP
    } cases[] = {
        {300, 1500, 1000, true, "100/200/Y"},
        {333, 700, 500, true, "95/238/Y"},
        {400, 400, 400, true, "0/400/Y"},      // T = MQ
        {250, 900, QVariant(), true, "0/250/Y"},  // no member quantity
        {120, 500, 10, false, "0/0/Y"},        // outside the branch's list
        {5, -10, -20, true, "0/5/Y"},          // a branch total below 0 cuts nothing
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString scrip = QStringLiteral("CAP%1").arg(++n);
        const auto add = [&](const char* table, const std::map<QString, QVariant>& v) { test::insertRow(db(), QStringLiteral("SYSADM.") + table, v); };
        add("SHAREMST", {{"SH_CODE", scrip}, {"SH_NAME", scrip}});
        add("DEMATLGR_FO", {{"CLIENTTO", "T1"}, {"SCRIPCD", scrip}, {"DEBIT", c.s}, {"DDATE", d(6, 1)}, {"TRXTYPE", "B"}});
        add("DEMATLGR_FO", {{"CLIENTTO", "T2"}, {"SCRIPCD", scrip}, {"DEBIT", c.t - c.s}, {"DDATE", d(6, 1)}, {"TRXTYPE", "B"}});
        add("ANNEXURE_ALL", {{"WDATE", d(6, 14)}, {"EXCH", c.nsefo ? "NSEFO" : "BSEFO"}, {"SH_CODE", scrip}, {"ISIN", "INX"},
                             {"MEMBER_QTY", c.mq}});
    }
    const TmStockQuery q = Getqry_STK_RPT(inputs("T1"));
    n = 0;
    for (const Case& c : cases) {
        const QString scrip = QStringLiteral("CAP%1").arg(++n);
        const auto r = db().first(QStringLiteral("SELECT * FROM (%1) Q WHERE SCRIPCD = :SC").arg(q.sql),
                                  [&] { Binds b = q.binds; b.push_back({"SC", scrip}); return b; }());
        ASSERT_TRUE(r) << scrip.toStdString();
        EXPECT_EQ(r->text("UNUSED_QTY") + '/' + r->text("APRVD_QTY") + '/' + r->text("EXCH_APP"), c.want) << scrip.toStdString();
        EXPECT_EQ(r->value("TM_STK").toDouble(), c.t) << scrip.toStdString();
    }
}

TEST_P(TmStockValuation, ViewsAndTheirFilters)
{
    struct Case {
        const char* tmClient;
        const char* rptType;
        const char* aprvd;
        const char* exch;
        const char* illiquid;
        QStringList rows;  // CLIENTCD/SCRIPCD of the rows
    } cases[] = {
        {"TM", "Normal", "Both", "ALL", "N", {"B1/S2", "K1/S1", "K2/S1", "T1/S1", "T2/S1"}},
        {"TM", "Exchange", "Y", "ALL", "N", {"K1/S1", "K2/S1", "T1/S1", "T2/S1"}},
        {"TM", "Normal", "N", "ALL", "N", {"B1/S2"}},
        {"TM", "Normal", "Both", "CDS", "Both", {"K1/S1", "K2/S1"}},
        {"TM", "Normal", "Both", "CM", "Both", {}},
        {"CLIENT", "Normal", "Both", "ALL", "N", {"N0/S1", "N0/S1"}},
        {"CLIENT", "Normal", "Both", "ALL", "Y", {"N0/S3"}},
        {"CLIENT", "Exchange", "N", "ALL", "Both", {"N0/S3"}},
        {"CLIENT", "Normal", "Both", "CM", "Both", {"N0/S1"}},
    };
    for (const Case& c : cases) {
        TmStockView v;
        v.inputs = inputs();
        v.tmClient = c.tmClient;
        v.rptType = c.rptType;
        v.scripAprvd = c.aprvd;
        v.exch = c.exch;
        v.illiquid = c.illiquid;
        const TmStockQuery q = tmStockViewQuery(v);
        QStringList got;
        for (const Row& r : db().rows(q.sql, q.binds)) got << r.text("CLIENTCD") + '/' + r.text("SCRIPCD");
        got.sort();
        const QString label = QStringList{c.tmClient, c.rptType, c.aprvd, c.exch, c.illiquid}.join('/');
        EXPECT_EQ(got, c.rows) << label.toStdString();
    }

    TmStockView normal;
    normal.inputs = inputs("T1");
    TmStockQuery q = tmStockViewQuery(normal);
    Result rs = db().query(q.sql, q.binds);
    EXPECT_EQ(rs.columns(), (QStringList{"WDATE", "BRANCHIND", "CLIENTCD", "NAME", "SCRIPCD", "SHNAME", "ISINCODE", "RATE", "VAR",
                                         "APP_VAR", "STOCK", "UNUSED_QTY", "APRVD_QTY", "GROSS_VAL", "VAR_VAL", "APP_VAR_VAL",
                                         "ELG_VALUE"}));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.row().text("STOCK"), "300");
    EXPECT_EQ(rs.row().text("ELG_VALUE"), "1500");

    TmStockView client = normal;
    client.tmClient = "CLIENT";
    client.inputs.clientCode = "N0";
    client.illiquid = "Y";
    q = tmStockViewQuery(client);
    const auto n0 = db().first(q.sql, q.binds);
    ASSERT_TRUE(n0);
    EXPECT_EQ(n0->columns().size(), 27);
    EXPECT_EQ(n0->text("APRVD_YN"), "N");
    EXPECT_EQ(n0->text("VAR_VAL_FO"), "");  // no haircut without a rate row
}

TEST_P(TmStockValuation, DatesFilledFromTheAsOnDate)
{
    struct Case {
        const char* asOn;
        TmStockInputs want;
    } cases[] = {
        {"15-06-2024", {"15-06-2024", "NG1", "BG1", "14-06-2024", "14-06-2024", "14-06-2024", "12-06-2024", ""}},
        {"14-06-2024", {"14-06-2024", "NG0", "", "07-06-2024", "14-06-2024", "14-06-2024", "12-06-2024", ""}},
        // No NG settlement before: the date itself, and whatever starts on it.
        {"07-06-2024", {"07-06-2024", "NG0", "", "07-06-2024", "01-06-2024", "", "", ""}},
        {"", {"", "", "", "", "", "", "", ""}},
        {"99-99-9999", {"99-99-9999", "", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(tmStockDates(s(), c.asOn), c.want) << c.asOn;
    TmStockView v;
    v.inputs = inputs();
    EXPECT_EQ(tmStockFileName(v, false), "STOCK_TM_Normal__15-06-2024.xls");
    v.tmClient = "CLIENT";
    v.rptType = "Exchange";
    v.inputs.clientCode = "N0";
    EXPECT_EQ(tmStockFileName(v, true), "STOCK_CLIENT_Exchange_N0_15-06-2024.csv");
}

TEST_P(TmStockValuation, ShortageListing)
{
    struct Short {
        const char* code;
        QDate day;
        QVariant surplus, req;
    } rows[] = {{"Z9", d(6, 15), -50, 10}, {"A1", d(6, 15), -5, 0}, {"B2", d(6, 15), 20, 30}, {"C3", d(6, 14), -1, 1},
                {"D4", d(6, 15), -7, 3}};
    for (const Short& r : rows)
        test::insertRow(db(), "SYSADM.SHORT_RPT_CLIENT",
                        {{"PARTY_CD", r.code}, {"WDATE", r.day}, {"SURPLUS", r.surplus}, {"REQ", r.req}, {"STK_VAR_CDS", 1.5}});
    for (const auto& [shortOnly, want] : {std::pair{false, "A1 B2 D4 Z9"}, {true, "D4 Z9"}}) {
        const TmStockQuery q = shortageListing("15-06-2024", shortOnly);
        QStringList codes;
        Result rs = db().query(q.sql, q.binds);
        EXPECT_EQ(rs.columns().size(), 20);
        while (rs.next()) codes << rs.row().text("PARTY_CD");
        EXPECT_EQ(codes.join(' '), want);
    }
}

TAMVEX_ON_ENGINES(TmStockValuation);
