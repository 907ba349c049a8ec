// The deposit and allocation report: balances of the three ledgers per client (own code and
// margin account), the clients that securities, margin rows and fixed deposits bring in, and
// the allocation of each view.
#include "core/SessionFixture.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "firms/zarvo/allocation/Allocation.h"
#include "firms/zarvo/stock/PledgeLedger.h"
#include "platform/db/numbers/NumberText.h"
#include "support/Printers.h"

namespace tamvex::test::allocation_report {
namespace {

using pledge::text;
using zarvo::allocation::AllocationOptions;

QDate june(int d) { return QDate(2024, 6, d); }

QStringList rowsOf(Db& db, const zarvo::allocation::Report& r)
{
    QStringList out;
    for (const Row& row : db.rows(r.sql, r.binds)) {
        QStringList f;
        for (int i = 0; i < row.size(); ++i) {
            if (i == 2 || i == 3) continue;  // short name and name
            const QVariant& v = row.value(i);
            f << (row.isNull(i) ? QStringLiteral("-")
                  : (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                      ? plainNumberText(row.num(i))
                      : row.text(i));
        }
        out << f.join(QLatin1Char(' '));
    }
    return out;
}

class Allocation : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        ensureTable(s().db(), "SYSADM", kEnStockRplg);
        Db& d = db();
        const auto client = [&](const char* code, const char* shortName, const char* margin = nullptr) {
            insertRow(d, "SYSADM.PARTYMST",
                      {{"PAR_CODE", code}, {"SHORTNM", text(shortName)}, {"MARGINACCOUNT", text(margin)}, {"BRANCHIND", "B1"},
                       {"GROUPCODE", "Sundry Debtors"}});
        };
        client("C1", "S1", "MA");
        client("C2", "S2", "MA");
        client("C3", nullptr);
        client("C4", "S4");
        client("C5", "S5");
        client("C6", "S6");
        for (const char* c : {"C1", "C2", "C3", "C4", "C6"}) insertRow(d, "SYSADM.TMMASTER", {{"CLIENTID", c}, {"EXCHANGE", "N"}});
        insertRow(d, "SYSADM.CUST_CODE", {{"CLIENTID", "C1"}});
        insertRow(d, "COMM.COCUST_CODE", {{"CLIENTID", "C2"}});
        const auto trn = [&](const char* table, const char* code, double dr, double cr, const char* type, const char* seg,
                             const char* exch, QDate day) {
            insertRow(d, table,
                      {{"PARTY_CD", code}, {"DEBIT", dr}, {"CREDIT", cr}, {"TRN_TYPE", text(type)}, {"SEGMENT", text(seg)},
                       {"EXCHANGE", text(exch)}, {"WDATE", day}});
        };
        trn("SYSADM.PARTYTRN", "C1", 0, 1000, "V", "NSE", nullptr, june(3));
        trn("SYSADM.PARTYTRN", "C1", 0, 200, "V", nullptr, nullptr, june(3));  // no segment: F&O
        trn("SYSADM.PARTYTRN", "C1", 50, 0, "V", "NFO", nullptr, june(3));
        trn("SYSADM.PARTYTRN", "MA", 0, 300, "V", "NSE", nullptr, june(3));     // the margin account of two clients
        trn("SYSADM.PARTYTRN", "C1", 0, 77, nullptr, "NSE", nullptr, june(3));  // no type: nowhere
        trn("SYSADM.PARTYTRN", "C1", 0, 999, "V", "NSE", nullptr, june(20));    // after the date
        trn("CURR.PARTYTRN", "C2", 0, 40, "V", nullptr, nullptr, june(3));
        trn("COMM.PARTYTRN", "C1", 0, 10, "V", nullptr, "MCX", june(3));
        trn("COMM.PARTYTRN", "C1", 0, 5, "V", nullptr, nullptr, june(3));       // no exchange: NCDEX
        trn("COMM.PARTYTRN", "C6", 0, 8, "M", nullptr, "MCX", june(3));        // a margin row brings C6 in
        pledge::addScrip(d, "S1", "Alpha", "INE001");
        pledge::addRate(d, "S1", june(13), 10, 0);
        pledge::addLedger(d, {"M", "C3", "S1", "INE001", june(1), 10, 0});
        pledge::addLedger(d, {"M", "C5", "S1", "INE001", june(1), 10, 0});  // not on either list
        insertRow(d, "SYSADM.FDR", {{"HEAD", "FC4"}, {"MATUREDATE", QDate(2025, 1, 1)}});
        insertRow(d, "SYSADM.FDR", {{"HEAD", "FC2"}, {"MATUREDATE", june(1)}});  // matured
        const auto rplg = [&](const char* seg, const char* tm, QVariant allo, QVariant value, QVariant coll, const char* live,
                              const char* cp, QVariant eod, QVariant batch) {
            insertRow(d, "SYSADM.EN_STOCKRPLG",
                      {{"WDATE", june(14)}, {"SEGMENT", seg}, {"TM", text(tm)}, {"CASH_ALLO", allo}, {"CASH_VALUE", value},
                       {"TOT_COLL", coll}, {"LIVE", text(live)}, {"CPCODE", text(cp)}, {"EOD", eod}, {"BATCHNO", batch}});
        };
        rplg("NFO", "S1", 500, 600, QVariant(), nullptr, nullptr, QVariant(), 1);
        rplg("NSE-SX", "S1", 20, QVariant(), QVariant(), nullptr, nullptr, QVariant(), 1);
        rplg("MCX", "S1", QVariant(), QVariant(), 70, nullptr, nullptr, QVariant(), 1);
        rplg("NFO", "S2", 9, QVariant(), QVariant(), "Y", nullptr, QVariant(), 1);
        rplg("MCX", nullptr, QVariant(), QVariant(), QVariant(), nullptr, "CP1", 33, 2);
        rplg("MCX", nullptr, QVariant(), QVariant(), QVariant(), nullptr, "CP1", 99, 1);  // an older batch
        insertRow(d, "COMM.PARTYMST_FIXES", {{"PARTY_CD", "C1"}, {"EXCHANGE", "MCX"}, {"SHORTCODE", "CP1"}});
        insertRow(d, "SYSADM.FOMARGIN", {{"WDATE", june(13)}});
        insertRow(d, "SYSADM.FOMARGIN", {{"WDATE", june(15)}});
    }
    AllocationOptions opts(bool cp) const { return {june(15), june(13), june(14), cp}; }
};

TEST_P(Allocation, DefaultsAndBothViews)
{
    const zarvo::allocation::AllocationDefaults d = zarvo::allocation::allocationDefaults(s());
    EXPECT_EQ(d.date, june(15));
    EXPECT_EQ(d.rplgDate, june(14));
    EXPECT_EQ(d.rateDate, june(13));

    const zarvo::allocation::Report tm = zarvo::allocation::allocationReport(s(), opts(false));
    EXPECT_EQ(rowsOf(db(), tm), (QStringList{"B1 C1 1300 150 0 10 5 1465 0 500 20 70 0 590", "B1 C2 300 0 40 0 0 340 0 0 0 0 0 0",
                                             "B1 C3 0 0 0 0 0 0 0 0 0 0 0 0", "B1 C4 0 0 0 0 0 0 0 0 0 0 0 0",
                                             "B1 C6 0 0 0 0 0 0 0 0 0 0 0 0"}));
    EXPECT_EQ(db().rows(tm.sql, tm.binds).front().columns().mid(10),
              (QStringList{"ALLOCATION_CM", "CASH_ALLO_FNO", "CASH_ALLO_CDS", "CASH_ALLO_MCX", "ALLOCATION_NCDEX", "ALLOCATION_TOTAL"}));

    const zarvo::allocation::Report cp = zarvo::allocation::allocationReport(s(), opts(true));
    EXPECT_EQ(rowsOf(db(), cp), (QStringList{"B1 C1 1300 150 0 10 5 1465 0 20 33 53", "B1 C2 300 0 40 0 0 340 9 0 0 9"}));

    // An empty Date: only the unmatured deposit's client, with zero balances; no RPLG date: no allocation.
    AllocationOptions empty = opts(false);
    empty.date = QDate();
    empty.rplgDate = QDate();
    EXPECT_EQ(rowsOf(db(), zarvo::allocation::allocationReport(s(), empty)), QStringList{"B1 C4 0 0 0 0 0 0 0 0 0 0 0 0"});
}

// A listed Sundry client comes in through its pledges (either ledger) only with a position
// that is not zero in a master scrip whose price (closing rate, else clearing rate) is not zero.
TEST_P(Allocation, PledgesBringInListedSundryClients)
{
    Db& d = db();
    pledge::addScrip(d, "S2", "Beta", "INE002");   // clearing rate only
    pledge::addScrip(d, "S3", "Gamma", "INE003");  // no rate
    pledge::addScrip(d, "S4", "Delta", "INE004");  // closing rate zero, clearing rate not
    pledge::addClgRate(d, "S2", june(13), 5, 0);
    pledge::addRate(d, "S4", june(13), 0, 0);
    pledge::addClgRate(d, "S4", june(13), 4, 0);
    pledge::addRate(d, "S9", june(13), 10, 0);  // not in the scrip master
    struct Case {
        const char* client;
        const char* ledger;  // DEMATLGR_FO or DEMATLGR
        const char* scrip;
        double in, out;
        QDate day;
        const char* scroll;
        const char* group;
        bool listed;
    };
    const Case cases[] = {
        {"D1", "DEMATLGR_FO", "S1", 10, 0, june(1), "S100", "Sundry Debtors", true},
        {"D2", "DEMATLGR_FO", "S2", 10, 0, june(1), "S100", "Sundry Debtors", true},
        {"D3", "DEMATLGR_FO", "S3", 10, 0, june(1), "S100", "Sundry Debtors", false},
        {"D4", "DEMATLGR_FO", "S4", 10, 0, june(1), "S100", "Sundry Debtors", false},
        {"D5", "DEMATLGR_FO", "S9", 10, 0, june(1), "S100", "Sundry Debtors", false},
        {"D6", "DEMATLGR_FO", "S1", 10, 10, june(1), "S100", "Sundry Debtors", false},
        {"D7", "DEMATLGR_FO", "S1", 10, 0, june(20), "S100", "Sundry Debtors", false},
        {"D8", "DEMATLGR_FO", "S1", 10, 0, june(1), "PP100", "Sundry Debtors", false},
        {"D9", "DEMATLGR_FO", "S1", 10, 0, june(1), "S100", "Creditors", false},
        {"E1", "DEMATLGR", "S1", 10, 0, june(1), "S100", "Sundry Debtors", true},
        {"E2", "DEMATLGR", "S3", 10, 0, june(1), "S100", "Sundry Debtors", false},
        {"E3", "DEMATLGR", "S1", 10, 10, june(1), "S100", "Sundry Debtors", false},
        {"E4", "DEMATLGR", "S1", 10, 0, june(1), "PP100", "Sundry Debtors", false},
        {"E5", "DEMATLGR", "S1", 10, 0, june(1), "S100", "Creditors", false},
    };
    for (const Case& c : cases) {
        insertRow(d, "SYSADM.PARTYMST", {{"PAR_CODE", c.client}, {"SHORTNM", c.client}, {"BRANCHIND", "B1"}, {"GROUPCODE", c.group}});
        insertRow(d, "SYSADM.TMMASTER", {{"CLIENTID", c.client}, {"EXCHANGE", "N"}});
        const QString ledger = QStringLiteral("SYSADM.%1").arg(QLatin1String(c.ledger));
        for (const auto& [debit, credit] : {std::pair{c.in, 0.0}, std::pair{0.0, c.out}})
            if (debit > 0 || credit > 0)
                insertRow(d, ledger,
                          {{"TRXTYPE", "M"}, {"CLIENTTO", c.client}, {"SCRIPCD", c.scrip}, {"DDATE", c.day}, {"DEBIT", debit},
                           {"CREDIT", credit}, {"SCROLLNO", c.scroll}});
    }
    // C5's pledge is not on the list (not a member); C3 is a member with a priced pledge.
    QStringList listed;
    const zarvo::allocation::Report r = zarvo::allocation::allocationReport(s(), opts(false));
    for (const Row& row : d.rows(r.sql, r.binds)) listed << row.text("PARTY_CD");
    for (const Case& c : cases) EXPECT_EQ(listed.contains(QLatin1String(c.client)), c.listed) << c.client;
    EXPECT_TRUE(listed.contains(QStringLiteral("C3")));
    EXPECT_FALSE(listed.contains(QStringLiteral("C5")));
}

TAMVEX_ON_ENGINES(Allocation);

}  // namespace
}  // namespace tamvex::test::allocation_report
