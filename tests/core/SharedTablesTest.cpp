#include <gtest/gtest.h>

#include <QSet>

#include "SessionFixture.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/schema/import_tables/CpMasterTable.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/schema/shared_tables/HoldingParameterTable.h"
#include "core/schema/shared_tables/MarginBalanceTable.h"
#include "core/schema/import_tables/MarginFileTables.h"
#include "core/schema/ParaOptions.h"
#include "platform/db/Catalog.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"

namespace tamvex::test {
namespace {

const std::vector<const OwnTable*> kShared = {
    &kSupervision, &kUccCode, &kComSettledClients, &kHoldPara, &kEnCpMaster, &kEnCp, &kMarginClmg02, &kEnOptMtm,
    &kEnStockRplg, &kMarginMg02, &kMarginMg02Mcx, &kMarginBse, &kSlbMg02, &kFoMarginMg17, &kMarginBal};

QStringList layoutNames(const OwnTable& t)
{
    QStringList out;
    for (const OwnColumn& c : layoutColumns(t.layout)) out << c.name;
    return out;
}

class SharedTables : public SessionDbTest {
protected:
    // Asked on the connection that changed the schema.
    std::vector<CatalogColumn> columns(const OwnTable& t)
    {
        return Catalog(s().db()).columns("SYSADM", QString::fromLatin1(t.name));
    }
    QStringList names(const OwnTable& t)
    {
        QStringList out;
        for (const CatalogColumn& c : columns(t)) out << c.name;
        return out;
    }
};

TEST_P(SharedTables, EveryTableIsCreatedWithItsFullLayoutAndIndexes)
{
    ensureClearingImportTables(s());
    ensureCpMasterTables(s());
    for (const OwnTable* t : kShared) ensureTable(s(), *t);
    for (const OwnTable* t : kShared) {
        SCOPED_TRACE(t->name);
        const std::vector<OwnColumn> want = layoutColumns(t->layout);
        const std::vector<CatalogColumn> have = columns(*t);
        ASSERT_EQ(have.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(have[i].name, want[i].name);
            EXPECT_EQ(have[i].kind, want[i].kind) << want[i].name.toStdString();
            EXPECT_EQ(have[i].length, want[i].length) << want[i].name.toStdString();
            EXPECT_EQ(have[i].precision, want[i].precision) << want[i].name.toStdString();
            EXPECT_EQ(have[i].scale, want[i].scale) << want[i].name.toStdString();
        }
        for (const OwnIndex& ix : t->indexes) EXPECT_TRUE(Catalog(s().db()).indexExists("SYSADM", ix.name)) << ix.name;
    }
    // The margin dates and record types are required.
    EXPECT_THROW(s().db().exec("INSERT INTO SYSADM.MARGIN_MG02 (CLIENTCD) VALUES ('C1')"), DbError);
    // A second round changes nothing.
    s().db().exec("INSERT INTO SYSADM.SUPERVISION (WDATE, ORD, AMOUNT) VALUES (:D, 1, 10.5)",
                  {{"D", QDate(2024, 6, 14)}});
    for (const OwnTable* t : kShared) ensureTable(s(), *t);
    EXPECT_EQ(s().db().scalar("SELECT AMOUNT FROM SYSADM.SUPERVISION").toDouble(), 10.5);
}

struct OlderLayout {
    const OwnTable* table;
    const char* layout;                                     // as an older program left it
    const char* kept;                                       // a text column of its row
    std::vector<std::pair<const char*, QString>> nowFits;  // values the older widths refused
};

TEST_P(SharedTables, OlderNarrowerLayoutsAreCompletedAndWidenedKeepingTheirRows)
{
    const QString code25(25, QLatin1Char('C'));
    const std::vector<OlderLayout> cases = {
        {&kUccCode, "CODE VARCHAR2(10), EXCH VARCHAR2(10), FILETYPE VARCHAR2(1)", "CODE",
         {{"CODE", code25}, {"FILETYPE", "CO"}}},
        {&kComSettledClients, "CODE VARCHAR2(10), TRADE_DATE DATE", "CODE", {{"CODE", code25}}},
        {&kEnOptMtm, "SEGMENT VARCHAR2(5), WDATE DATE, CODE VARCHAR2(12)", "CODE", {{"CODE", code25}}},
        {&kEnStockRplg, "WDATE DATE, SEGMENT VARCHAR2(6), CLIENT VARCHAR2(15), RPLG NUMBER", "CLIENT",
         {{"CLIENT", code25}}},
        {&kMarginBal,
         "WDATE DATE, CLIENTCD VARCHAR2(20), NSEBAL NUMBER(14,2), CASH NUMBER(14,2), EPI NUMBER(14,2),"
         " PLG NUMBER(14,2), COMM_PLG NUMBER(14,2), CUSA NUMBER(14,2), POOL NUMBER(14,2), PEAK NUMBER(14,2),"
         " DELV NUMBER(14,2), UNREL_STK NUMBER(14,2), T1 NUMBER(14,2), T2 NUMBER(14,2), TOTAL NUMBER(14,2)",
         "CLIENTCD", {{"CLIENTCD", code25}}},
        {&kEnCpMaster,
         "CATEGORY VARCHAR2(10), CPCODE VARCHAR2(12), CLIENTNAME VARCHAR2(200), REGPASSPORTNO VARCHAR2(50),"
         " PAN VARCHAR2(10), FPIINVESTCATG VARCHAR2(50), MARGININDICATOR VARCHAR2(20), MAINCPCODE VARCHAR2(12),"
         " EXCHANGE VARCHAR2(5), UDATE DATE",
         "CPCODE", {{"CPCODE", code25}, {"MAINCPCODE", code25}}},
    };
    for (const OlderLayout& c : cases) {
        SCOPED_TRACE(c.table->name);
        const QString table = qualified("SYSADM", QString::fromLatin1(c.table->name));
        ddl::createTable(s().db(), "SYSADM", c.table->name, c.layout);
        s().db().exec(QString("INSERT INTO %1 (%2) VALUES ('OLD1')").arg(table, c.kept));

        ensureTable(s(), *c.table);
        EXPECT_EQ(names(*c.table), layoutNames(*c.table));
        for (const OwnIndex& ix : c.table->indexes) EXPECT_TRUE(Catalog(s().db()).indexExists("SYSADM", ix.name));
        if (engine() == Engine::Postgres) {
            for (const CatalogColumn& col : columns(*c.table)) {
                if (col.kind == CatalogColumn::Kind::Text) {
                    EXPECT_EQ(col.length, textWidth(*c.table, col.name)) << col.name.toStdString();
                }
            }
        }

        for (const auto& [column, value] : c.nowFits)
            s().db().exec(QString("INSERT INTO %1 (%2) VALUES (:V)").arg(table, column), {{"V", value}});
        EXPECT_EQ(s().db().scalar(QString("SELECT COUNT(*) FROM %1 WHERE %2 = 'OLD1'").arg(table, c.kept)).toLongLong(),
                  1);
        // Complete now: a second call changes nothing.
        ensureTable(s(), *c.table);
        EXPECT_EQ(s().db().scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toLongLong(),
                  1 + static_cast<qint64>(c.nowFits.size()));
    }
}

TEST_P(SharedTables, ParaGetsEveryOptionColumnWithItsDefault)
{
    // A parameters row from before most options.
    ddl::dropTable(s().db(), "SYSADM", "PARA");
    ddl::createTable(s().db(), "SYSADM", "PARA", "COMPANY VARCHAR2(100), INCL_CLOSED VARCHAR2(1), PRO_CLIENT VARCHAR2(20)");
    s().db().exec("INSERT INTO SYSADM.PARA (COMPANY, INCL_CLOSED, PRO_CLIENT) VALUES ('A', 'Y', 'P1')");
    ensureParaOptions(s());
    ensureParaOptions(s());
    const Row p = *s().db().first(
        "SELECT INCL_CLOSED, PRO_CLIENT, EN_RPLG_FILE, SECURITY_VARELM, MARGIN_TYPE, EN_VARNEW, EN_BANKNO, FO_TM_PRO,"
        " EN_COMPLG_FILE FROM SYSADM.PARA");
    const QStringList expected = {"Y", "P1", "N", "Y", "MG13", "N", "", "", "N"};
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(p.text(i), expected[i]) << p.columns()[i].toStdString();
    EXPECT_EQ(Catalog(s().db()).columns("SYSADM", "PARA").size(), layoutColumns(kParaOptions.layout).size() + 1);
    // A code list as long as the parameters screen allows.
    s().db().exec("UPDATE SYSADM.PARA SET PRO_CLIENT = :P", {{"P", QString(50, QLatin1Char('P'))}});
}

TEST(SharedTableLayouts, NamesAndCodeWidths)
{
    QSet<QString> seen;
    for (const OwnTable* t : kShared) {
        SCOPED_TRACE(t->name);
        EXPECT_FALSE(seen.contains(t->name));
        seen.insert(t->name);
        EXPECT_TRUE(isIdent(QString::fromLatin1(t->name)));
        for (const OwnIndex& ix : t->indexes) {
            EXPECT_FALSE(seen.contains(ix.name)) << ix.name;
            seen.insert(ix.name);
            EXPECT_TRUE(isIdent(QString::fromLatin1(ix.name))) << ix.name;
        }
    }
    // Client codes of every width the back office holds.
    const std::vector<std::pair<const OwnTable*, const char*>> codes = {
        {&kUccCode, "CODE"},         {&kComSettledClients, "CODE"}, {&kEnCpMaster, "CPCODE"},
        {&kEnCp, "CPCODE"},          {&kMarginClmg02, "CLIENTCD"},  {&kMarginClmg02, "ORGCLIENTCODE"},
        {&kEnOptMtm, "CODE"},        {&kEnStockRplg, "CLIENT"},     {&kEnStockRplg, "ACTUAL_CODE"},
        {&kMarginMg02, "CLIENTCD"},  {&kMarginMg02, "ORGCLIENTCODE"}, {&kSlbMg02, "CLIENTCD"},
        {&kMarginBse, "CLIENTCD"},   {&kMarginBse, "ORGCLIENTCODE"}, {&kMarginBal, "CLIENTCD"}};
    for (const auto& [t, column] : codes) EXPECT_GE(textWidth(*t, column), 25) << t->name << "." << column;
    EXPECT_GE(textWidth(kUccCode, "FILETYPE"), 2);
    EXPECT_EQ(textWidth(kEnCpMaster, "CLIENTNAME"), 200);
    // A required column keeps its kind.
    const OwnColumn date = layoutColumns(kMarginMg02.layout).front();
    EXPECT_EQ(date.base, "DATE");
    EXPECT_EQ(date.kind, CatalogColumn::Kind::Date);
    EXPECT_EQ(textWidth(kMarginMg02, "RECORD_TYPE"), 2);
}

}  // namespace

TAMVEX_ON_ENGINES(SharedTables);

}  // namespace tamvex::test
