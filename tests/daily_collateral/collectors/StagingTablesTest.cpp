// The staging tables across the collectors: a run replaces exactly the date's rows of the
// tables it clears and touches no other date or table; older, narrower layouts are brought
// up to the full layout before a run; on both engines.
#include "CollectorFixture.h"

#include "platform/db/Catalog.h"
#include "platform/db/Ddl.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::CollectorTest;
using tamvex::test::kReportDay;

namespace {

class StagingTables : public CollectorTest {};

TEST_P(StagingTables, ARunReplacesOnlyTheDateRowsOfTheTablesItClears)
{
    for (const OwnTable* t : stagingTables()) ensureTable(db(), QStringLiteral("SYSADM"), *t);
    const QStringList money{"EN_ZRV", "EN_MRG_ZRV", "EN_MTM_ZRV", "EN_FDR_ZRV", "EN_BG_ZRV", "EN_T_ZRV", "EN_STK_ZRV",
                            "EN_COMM_ZRV", "EN_P_ZRV", "EN_R_ZRV"};
    const QStringList mtf{"EN_MTF_ZRV", "EN_STK_MTF", "EN_P_R_MTF"};
    const QStringList detail{"EN_T_ZRV_DT", "EN_COMM_ZRV_DT"};
    const QStringList ownCollectors{"EN_P_R_ZRV", "EN_EARLY_ZRV", "EN_ALLO_ZRV", "EN_ALLO_PRO"};
    const QStringList lanto{"EN_P_LANTO", "EN_R_LANTO", "EN_CP_ZRV"};
    struct Case {
        const char* what;
        Builder builder;
        ReportScreen screen;
        QStringList cleared;
    };
    for (const Case& c : {
             Case{"capital market, 65 fields", Builder::Fin, ReportScreen::Daily65, money + mtf + detail + ownCollectors},
             Case{"capital market, 51 fields", Builder::Fin, ReportScreen::Daily51, money + detail + ownCollectors},
             Case{"commodity", Builder::Com, ReportScreen::Daily65, money + ownCollectors},
             Case{"clearing member, 65 fields", Builder::Zarvo, ReportScreen::Daily65, money + lanto + QStringList{"EN_PR_ZRV"}},
             Case{"clearing member, 51 fields", Builder::Zarvo, ReportScreen::Daily51, money + QStringList{"EN_PR_ZRV"}},
             Case{"Report New", Builder::Snapshot, ReportScreen::ReportNew, {"SG_BAL", "SG_STK"}},
         }) {
        for (const OwnTable* t : stagingTables()) {
            const QString table = QStringLiteral("SYSADM.") + QString::fromLatin1(t->name);
            db().exec(QStringLiteral("DELETE FROM ") + table);
            insert(table, {"WDATE", "CODE"}, {{kReportDay, QStringLiteral("STALE")}, {kReportDay.addDays(-1), QStringLiteral("KEEP")}});
        }
        collect(c.builder, inputs(c.screen));
        QStringList cleared, kept;
        for (const OwnTable* t : stagingTables()) {
            const QString name = QString::fromLatin1(t->name);
            const QStringList codes = staged(*t, QStringLiteral("CODE"));
            (codes.contains(QStringLiteral("STALE")) ? kept : cleared) << name;
            EXPECT_EQ(staged(*t, QStringLiteral("CODE"), kReportDay.addDays(-1)), QStringList({"KEEP"})) << c.what << " " << t->name;
        }
        QStringList expected = c.cleared;
        expected.sort();
        cleared.sort();
        EXPECT_EQ(cleared, expected) << c.what;
    }
}

TEST_P(StagingTables, OlderLayoutsAreBroughtUpToTheFullLayoutAndKeepTheirRows)
{
    // The layouts the first collectors created: short codes and names, no SCRIPCD and its
    // neighbours in EN_STK_ZRV, no TRADING_CODE in EN_P_ZRV.
    ddl::createTable(db(), QStringLiteral("SYSADM"), QStringLiteral("EN_STK_ZRV"),
                     QStringLiteral("WDATE DATE, EXCH VARCHAR2(10), CODE VARCHAR2(15), VALUE NUMBER(14,2), ACTYPE VARCHAR2(10),"
                                    " SH_TYPE VARCHAR2(20)"));
    ddl::createTable(db(), QStringLiteral("SYSADM"), QStringLiteral("EN_P_ZRV"),
                     QStringLiteral("WDATE DATE, EXCH VARCHAR2(10), CODE VARCHAR2(15), VALUE NUMBER(14,2), ACTYPE VARCHAR2(10),"
                                    " SH_TYPE VARCHAR2(20), SCRIPCD VARCHAR2(20)"));
    put(QStringLiteral("EN_STK_ZRV"), {{"WDATE", kReportDay.addDays(-7)}, {"EXCH", "CM"}, {"CODE", "OLD"}, {"VALUE", 5.0}});

    // A client code and a scrip name longer than the old columns.
    const QString code = QStringLiteral("CLIENT-0000000000001");
    const QString name = QStringLiteral("A SCRIP WHOSE NAME IS LONGER THAN TWENTY CHARACTERS LIMITED");
    client(code, {{"SHORTNM", code}});
    scrip(QStringLiteral("S1"), name, QStringLiteral("INE000000001"));
    closing(QStringLiteral("S1"), kReportDay, 10, 100, {{"RATE_VAR_NOELM", 100.0}});
    demat("M", code, QStringLiteral("S1"), 3, kReportDay, {{"TRADING_CODE", code}});
    collectCm();
    EXPECT_EQ(staged(kEnStkZrv, QStringLiteral("CODE, SH_TYPE, SCRIPCD, ISIN, STOCK, VALUE")),
              QStringList({code + " " + name + " S1 INE000000001 3.00 30.00"}));
    EXPECT_EQ(staged(kEnStkZrv, QStringLiteral("CODE, VALUE"), kReportDay.addDays(-7)), QStringList({"OLD 5.00"}));

    // The clearing-member run writes the trading code into the table the other collector made.
    demat("M", code, QStringLiteral("S1"), 4, kReportDay, {{"TRADING_CODE", "TC1"}, {"SEGMENT", "FO"}}, "DEMATLGR_FO");
    collect(Builder::Zarvo, inputs());
    EXPECT_EQ(staged(kEnPZrv, QStringLiteral("CODE, TRADING_CODE, EXCH, VALUE")), QStringList({code + " TC1 FO 40.00"}));

    // The server holds the full widths (SQLite keeps any text whatever its declared width).
    if (db().engine() != Engine::Postgres) return;
    const auto width = [&](const char* table, const char* column) {
        for (const CatalogColumn& c : Catalog(db()).columns(QStringLiteral("SYSADM"), QString::fromLatin1(table)))
            if (c.name == QLatin1String(column)) return c.length;
        return -1;
    };
    EXPECT_EQ(width("EN_STK_ZRV", "CODE"), 25);
    EXPECT_EQ(width("EN_STK_ZRV", "SH_TYPE"), 200);
    EXPECT_EQ(width("EN_P_ZRV", "TRADING_CODE"), 25);
}

}  // namespace

TAMVEX_ON_ENGINES(StagingTables);
