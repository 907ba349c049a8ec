// The Stock Report listings over a small pledge ledger: the holding snapshot in its Stk and
// mail layouts, the approved-stock, mismatch, detail and CDSL re-pledge mismatch listings.
#include <cmath>
#include <functional>

#include "core/SessionFixture.h"
#include "firms/zarvo/stock/PledgeLedger.h"
#include "firms/zarvo/stock/StockListings.h"
#include "platform/db/numbers/NumberText.h"
#include "support/Printers.h"

namespace tamvex::test::stock_listings {
namespace {

using pledge::addApproval;
using pledge::addLedger;
using pledge::addRate;
using pledge::addScrip;
using pledge::Ledger;
using zarvo::stock::Listing;
using zarvo::stock::StockOptions;

const QDate kDay(2024, 6, 15);
const QDate kRate(2024, 6, 14);
const QDate kOld(2024, 6, 1);

// The listing's rows, each as "A B C" of the columns named (numbers plainly, NULL as "-").
QStringList rowsOf(Db& db, const Listing& l, const QStringList& columns)
{
    QStringList out;
    for (const Row& r : db.rows(l.sql, l.binds)) {
        QStringList f;
        for (const QString& c : columns) {
            const QVariant& v = r.value(c);
            f << (r.isNull(c) ? QStringLiteral("-")
                              : (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                                    ? plainNumberText(r.num(c))
                                    : r.text(c));
        }
        out << f.join(QLatin1Char(' '));
    }
    return out;
}

class StockListings : public SessionDbTest {
protected:
    StockOptions opts() const
    {
        StockOptions o;
        o.date = kDay;
        o.rateDate = kRate;
        return o;
    }
    void client(const char* code, const char* shortName, const char* branch = "B1")
    {
        insertRow(db(), "SYSADM.PARTYMST",
                  {{"PAR_CODE", code}, {"PAR_NAME", QStringLiteral("Name ") + code}, {"SHORTNM", pledge::text(shortName)},
                   {"BRANCHIND", branch}, {"EMAILNO", QStringLiteral("%1@x.in").arg(code)}});
    }
    Db& con() { return s().db(); }  // the session's connection, which holds the snapshot table
};

TEST_P(StockListings, StkSnapshotSplitsRepledgesAndTiesParties)
{
    Db& d = db();
    addScrip(d, "S1", "Alpha", "INE001");
    addScrip(d, "S2", "Beta", "INE002");
    addRate(d, "S1", kRate, 200, 10);
    addRate(d, "S1", kRate, 150, 90);  // S1 entered twice: the row of the higher rate, once
    client("C1", "T1");
    // Pledge 100 of S1 in FO, 60 re-pledged in FO under the same scroll: free 40.
    addLedger(d, {"M", "C1", "S1", "INE001", kOld, 100, 0});
    addLedger(d, {"R", "NCLNSDL", "S1", "INE001", kOld, 60, 0, "FO", "T1", "TM1", "N", nullptr, "NCLNSDL", nullptr, "S100"});
    // A re-pledge in CM that matches no pledge: its own row, free -25.
    addLedger(d, {"R", "NCLNSDL", "S1", "INE001", kOld, 25, 0, "CM", "T1", "TM1", "N", nullptr, "NCLNSDL", "X9"});
    // Released, after the date, and a scrip without rates under "Futures" for a code with no party.
    addLedger(d, {"M", "C1", "S2", "INE002", kOld, 10, 10});
    addLedger(d, {"M", "C1", "S2", "INE002", kDay.addDays(1), 5, 0});
    addLedger(d, {"M", "C9", "S2", "INE002", kOld, 7, 0, "Futures", "NOBODY", nullptr, "C"});
    // "Commodity" without EXCHANGE_NEW maps to MCX; "Currency" to CD.
    addLedger(d, {"M", "C1", "S1", "INE001", kOld, 3, 0, "Commodity", "T1", "TM1", "N", "S7"});
    addLedger(d, {"M", "C1", "S1", "INE001", kOld, 4, 0, "Currency", "T1", "TM1", "N", "S8"});

    const QStringList cols{"TYPE", "PAR_CODE", "PAR_NAME", "TRADING_CODE", "SEGMENT", "SCROLLNO", "SCRIPCD", "ISIN", "PLDG_QTY",
                           "RATE", "VALUE", "VAR", "VALUE_VAR", "NCL_RPLG_QTY", "CM_RPLG_QTY", "MCX_RPLG_QTY", "FREE_QTY", "FREE_VALUE"};
    const Listing l = zarvo::stock::stkSnapshot(s(), opts());
    EXPECT_EQ(rowsOf(con(), l, cols),
              (QStringList{"CDSL - - NOBODY FO S100 S2 INE002 7 0 0 0 0 0 0 0 7 0",
                           "NSDL C1 Name C1 T1 CD S8 S1 INE001 4 200 800 10 80 0 0 0 4 800",
                           "NSDL C1 Name C1 T1 CM X9 S1 INE001 0 200 0 10 0 0 25 0 -25 -5000",
                           "NSDL C1 Name C1 T1 FO S100 S1 INE001 100 200 20000 10 2000 60 0 0 40 8000",
                           "NSDL C1 Name C1 T1 MCX S7 S1 INE001 3 200 600 10 60 0 0 0 3 600"}));
    EXPECT_EQ(con().rows(l.sql).front().size(), 25);

    struct Case {
        const char* what;
        StockOptions o;
        int columns;
        QStringList rows;
    };
    StockOptions onlyPledge = opts(), tm = opts(), nsdlC1 = opts(), scroll = opts(), empty = opts();
    onlyPledge.onlyPledge = true;
    tm.includeTmId = true;
    nsdlC1.type = "NSDL";
    nsdlC1.code = "C1";
    scroll.scrollNo = "S100";
    empty.date = QDate();
    for (const Case& c : {Case{"only pledge", onlyPledge, 15, {}}, Case{"with TM_ID", tm, 26, {}},
                          Case{"NSDL of C1", nsdlC1, 25, {"C1 FO 100", "C1 CD 4", "C1 CM 0", "C1 MCX 3"}},
                          Case{"scroll S100", scroll, 25, {"- FO 7", "C1 FO 100"}}, Case{"no date", empty, 25, {}}}) {
        SCOPED_TRACE(c.what);
        const Listing x = zarvo::stock::stkSnapshot(s(), c.o);
        const std::vector<Row> rows = con().rows(x.sql);
        if (!rows.empty()) {
            EXPECT_EQ(rows.front().size(), c.columns);
        }
        if (!c.rows.isEmpty()) {
            QStringList got = rowsOf(con(), x, {"PAR_CODE", "SEGMENT", "PLDG_QTY"});
            std::sort(got.begin(), got.end());
            QStringList want = c.rows;
            std::sort(want.begin(), want.end());
            EXPECT_EQ(got, want);
        }
        if (QString(c.what) == "no date") {
            EXPECT_TRUE(rows.empty());
        }
        if (QString(c.what) == "with TM_ID" && !rows.empty()) {
            EXPECT_EQ(rows.front().columns().at(4), QStringLiteral("TM_ID"));
        }
    }
}

TEST_P(StockListings, MailSnapshotSplitsByPledgeAccountAndDropsRowsWithoutClient)
{
    Db& d = db();
    addScrip(d, "S1", "Alpha", "INE001");
    addRate(d, "S1", kRate, 10, 50);
    client("C1", "TM1");  // the member's own client account
    insertRow(d, "COMM.TMMASTER", {{"TMID", "CTM"}, {"CLIENTID", "CM1"}, {"TMNAME", "Commodity member"}, {"EXCHANGE", "MCX"}});
    addLedger(d, {"M", "X", "S1", "INE001", kOld, 100, 0});
    addLedger(d, {"R", "X", "S1", "INE001", kOld, 60, 0, "FO", "T1", "TM1", "N", nullptr, "NCLNSDL", nullptr, "S100"});
    addLedger(d, {"R", "X", "S1", "INE001", kOld, 15, 0, "FO", "T1", "TM1", "N", nullptr, "MCLCDSL", nullptr, "S100"});
    addLedger(d, {"M", "X", "S1", "INE001", kOld, 9, 0, "CO", "K1", "CTM", "C", "S5", nullptr, nullptr, nullptr, "NCDEX"});
    addLedger(d, {"M", "X", "S1", "INE001", kOld, 8, 0, "FO", "ZZ", "NOBODY"});  // no client: dropped
    StockOptions o = opts();
    o.includeSegment = true;
    const Listing l = zarvo::stock::mailSnapshot(s(), o);
    EXPECT_EQ(rowsOf(con(), l, {"TYPE", "PAR_CODE", "PAR_NAME", "TRADING_CODE", "SEGMENT", "EXCHANGE", "PLDG_QTY", "NCL_REPLDG_QTY",
                                "MCX_REPLDG_QTY", "FREE_QTY", "FREE_VALUE"}),
              (QStringList{"CDSL CM1 Commodity member K1 CO NCDEX 9 0 0 9 90", "NSDL C1 Name C1 T1 FO FO 100 60 15 25 250"}));
    EXPECT_EQ(con().rows(l.sql).front().size(), 24);
    o.includeSegment = false;
    o.onlyPledge = true;
    o.code = "C1";
    const Listing one = zarvo::stock::mailSnapshot(s(), o);
    const std::vector<Row> rows = con().rows(one.sql);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().size(), 15);
}

TEST_P(StockListings, ApprovedMismatchAndDetailListings)
{
    Db& d = db();
    addScrip(d, "S1", "Alpha", "INE001");
    addScrip(d, "S2", "Beta", "INE002");
    addRate(d, "S1", kRate, 100, 30, 0, 20);  // RATE_VAR_NEW 0: the haircut is RATE_VAR_NOELM
    client("C1", "T1");
    client("PRO1", "TM1");
    const QString approvals = QStringLiteral("SYSADM.STOCKAPPROVED");
    zarvo::stock::approvedListing(s(), opts());  // makes the approval table
    addApproval(d, approvals, "FO", "INE001", "CASH", "Y", kOld, QDate(2024, 6, 30));
    addApproval(d, approvals, "FO", "INE002", "NONCASH", "Y", kOld, kDay.addDays(-1));  // ended the day before
    addLedger(d, {"M", "C1", "S1", "INE001", kOld, 100, 0});
    addLedger(d, {"R", "NCLNSDL", "S1", "INE001", kOld, 40, 0, "FO", "T1", "TM1", "N", nullptr, "NCLNSDL", nullptr, "S100"});
    addLedger(d, {"M", "PRO1", "S2", "INE002", kOld, 10, 0, "AL", "TM1", "TM1"});  // own account: "P"
    addLedger(d, {"M", "MPLEDGE", "S1", "INE001", kOld, 5, 0, "FO", "T2"});
    addLedger(d, {"M", "C1", "S1", "INE001", kOld, 1, 0, "FUTURES", "T3"});  // maps apart in the two computations

    const QStringList cols{"CLIENTTO", "CLIENTTYPE", "EXCHANGE", "UCC", "SCRIPCODE", "PLEDGEQTY", "REPLEDGEQTY", "FREEQTY",
                           "CLOSEPRICE", "VARIANCE", "PLEDGEVALUEAHC", "FREEVALUEAHC", "APPROVALSTATU"};
    EXPECT_EQ(rowsOf(d, zarvo::stock::approvedListing(s(), opts()), cols),
              (QStringList{"C1 C FO T1 S1 100 40 60 100 20 2000 1200 Y", "C1 C FUTURES T3 S1 1 0 1 100 20 20 20 N",
                           "PRO1 P FO TM1 S2 10 0 10 0 0 0 0 N"}));
    const std::vector<Row> unapproved = d.rows(zarvo::stock::approvedListing(s(), opts()).sql, zarvo::stock::approvedListing(s(), opts()).binds);
    EXPECT_EQ(unapproved.back().text(14), QStringLiteral("UNAPP"));
    StockOptions tm = opts();
    tm.tmId = "TM1";
    tm.scrollNo = "nothing";  // plays no part here
    tm.type = "CDSL";
    EXPECT_EQ(rowsOf(d, zarvo::stock::approvedListing(s(), tm), {"CLIENTTO", "UCC"}),
              (QStringList{"C1 T1", "C1 T3", "PRO1 TM1"}));
    tm.tradingCode = "T1";
    EXPECT_EQ(rowsOf(d, zarvo::stock::approvedListing(s(), tm), {"CLIENTTO", "UCC"}), QStringList{"C1 T1"});

    // MPLEDGE's pledge and the FUTURES row, whose exchange codes differ, stand in the mismatch.
    QStringList mis = rowsOf(d, zarvo::stock::mismatchListing(s(), opts()),
                             {"TRADING_CODE", "SEGMENT", "ISINCODE", "P", "R", "NVL(PVALUE,0)", "NVL(RVALUE,0)"});
    std::sort(mis.begin(), mis.end());
    EXPECT_EQ(mis, (QStringList{"T2 FO INE001 5 0 100 0", "T3 FO INE001 1 0 20 0"}));

    EXPECT_EQ(rowsOf(d, zarvo::stock::stockDetail(s(), opts()),
                     {"TYPE", "PAR_CODE", "TRADING_CODE", "SEGMENT", "SCRIPCD", "TOTAL_QTY", "VALUE", "VAR", "VALUE_VAR", "APPROVED"}),
              (QStringList{"NSDL C1 T1 FO S1 100 10000 20 2000 Y", "NSDL PRO1 TM1 FO S2 10 0 0 0 N", "NSDL - T2 FO S1 5 500 20 100 Y",
                           "NSDL - T3 FO S1 1 100 20 20 Y"}));
}

TEST_P(StockListings, ValuesAreRoundedToThePaisa)
{
    Db& d = db();
    addScrip(d, "S3", "Gamma", "INE003");
    addRate(d, "S3", kRate, 123.457, 7.33, {}, 7.33);
    client("C1", "T1");
    client("C9", "TM1");  // the member's own account, which the mail layout ties the rows to
    addLedger(d, {"M", "C1", "S3", "INE003", kOld, 3, 0});
    addLedger(d, {"R", "NCLNSDL", "S3", "INE003", kOld, 1, 0, "FO", "T1", "TM1", "N", nullptr, "NCLNSDL", nullptr, "S100"});
    const auto paise = [](const Row& r, const char* column) {
        const double v = r.num(QLatin1String(column));
        return std::abs(v * 100 - std::round(v * 100)) < 1e-6;
    };
    StockOptions withSegment = opts();
    withSegment.includeSegment = true;
    // Each listing is read at once: a snapshot listing refills the session's snapshot table.
    const struct {
        const char* what;
        std::function<Listing()> listing;
        std::vector<const char*> columns;
    } cases[] = {
        {"Stk", [&] { return zarvo::stock::stkSnapshot(s(), opts()); }, {"VALUE", "VALUE_VAR", "NCL_VALUE", "FREE_VALUE"}},
        {"mail", [&] { return zarvo::stock::mailSnapshot(s(), withSegment); }, {"VALUE", "VALUE_VAR", "FREE_VALUE"}},
        {"detail", [&] { return zarvo::stock::stockDetail(s(), opts()); }, {"VALUE", "VALUE_VAR"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Listing l = c.listing();
        const std::vector<Row> rows = con().rows(l.sql, l.binds);
        ASSERT_FALSE(rows.empty());
        for (const Row& r : rows)
            for (const char* column : c.columns) EXPECT_TRUE(paise(r, column)) << column << " " << r.num(QLatin1String(column));
        // 3 x 123.457 = 370.371 is given as 370.37.
        if (QLatin1String(c.what) == QLatin1String("detail")) EXPECT_DOUBLE_EQ(rows.front().num(QStringLiteral("VALUE")), 370.37);
    }
}

TEST_P(StockListings, CdslRepledgeMismatch)
{
    Db& d = db();
    const auto repledge = [&](const char* isin, double qty, const char* dp) {
        addLedger(d, {"R", "NCLCDSL", "S1", isin, kOld, qty, 0, "FO", "T1", "TM1", "C", "S1", nullptr, nullptr, nullptr, nullptr, dp});
    };
    repledge("INE001", 500, "12010900");
    repledge("INE002", 500, "12010900");
    repledge("INE003", 70, "IN300000");  // NSDL: not compared
    // No holding file yet: the ledger up to the Date against nothing.
    EXPECT_EQ(rowsOf(d, zarvo::stock::cdslRepledgeMismatch(s(), opts()), {"ISINCODE", "BALL", "REPLEDGE", "DIFF"}),
              (QStringList{"INE001 500 0 500", "INE002 500 0 500"}));
    const auto file = [&](const char* isin, double qty, QDate day) {
        insertRow(d, "SYSADM.CDSL_HOLDINGMST", {{"ISINCODE", isin}, {"SCRIPCD", "S1"}, {"REPLEDGE", qty}, {"HOLDINGDATE", day}});
    };
    file("INE001", 500, kRate);
    file("INE002", 450, kRate);
    file("INE002", 1, kOld);  // an older file
    EXPECT_EQ(rowsOf(d, zarvo::stock::cdslRepledgeMismatch(s(), opts()), {"ISINCODE", "SCRIPCD", "BALL", "REPLEDGE", "DIFF"}),
              QStringList{"INE002 S1 500 450 50"});
}

TAMVEX_ON_ENGINES(StockListings);

}  // namespace
}  // namespace tamvex::test::stock_listings
