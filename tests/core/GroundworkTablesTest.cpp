// The definitions that later subsystems share: own tables, per-connection work tables, the
// back office's added columns and indexes, and the program's key/value settings.
#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "core/schema/shared_tables/ClientMoneyTables.h"
#include "core/schema/shared_tables/LogTables.h"
#include "core/schema/import_tables/PledgeStatementTables.h"
#include "core/schema/ProgramSettings.h"
#include "core/schema/shared_tables/SecuritiesTables.h"
#include "core/schema/work_tables/SecuritiesWorkTables.h"
#include "core/schema/work_tables/WorkTables.h"
#include "platform/db/Catalog.h"
#include "platform/db/Ddl.h"

namespace tamvex::test {
namespace {

const OwnTable* const kOwnTables[] = {&kDematLgrPoa, &kCusaRate,   &kDematAllocation, &kEarlyPayin, &kT5DebitRange,
                                      &kSecurityPledge, &kDrCrPledge, &kEmailLog,       &kSmsLog,     &kErrorLog,
                                      &kCmSettledClients, &kQzeVou,   &kSecPledge,      &kCSecPledge, &kTamvexSetting,
                                      &kT5DebitDetailRange};
const TempTable* const kTempTables[] = {
    &kLongTermTempM, &kCapBrokTemp,       &kCapBrokOb1,      &kCapBrokTr1,        &kSchGst,
    &kSchGst1,       &kPayinTemp,         &kDematAllo,       &kT5ScripToday,      &kT5ScripNet,
    &kT5ScripTotal,  &kT5ScripFinal,      &kT5DebitDetail,   &kT5Debit,           &kT5ScripTodayRange,
    &kT5ScripNetRange, &kT5ScripTotalRange, &kT5ScripFinalRange, &kPledgeTxn,     &kStampPost,
    &kLiquidBeesNavClientPost, &kMPledgeFo, &kMPledgeDataFo};

QStringList names(const std::vector<CatalogColumn>& columns)
{
    QStringList out;
    for (const CatalogColumn& c : columns) out << c.name;
    return out;
}

QStringList names(const char* layout)
{
    QStringList out;
    for (const OwnColumn& c : layoutColumns(layout)) out << c.name;
    return out;
}

class GroundworkTablesTest : public SessionDbTest {};

TEST_P(GroundworkTablesTest, EveryOwnTableOnANewAndOnAnOlderDataSource)
{
    db().ensureOwner("NEWOWNER");
    Catalog catalog(db());
    for (const OwnTable* t : kOwnTables) {
        SCOPED_TRACE(t->name);
        const QString name = QString::fromLatin1(t->name);
        // An older version's table: its first column only, with a row.
        const OwnColumn first = layoutColumns(t->layout).front();
        ddl::dropTable(db(), "SYSADM", name);
        ddl::createTable(db(), "SYSADM", name, first.name + QLatin1Char(' ') + first.base);
        db().exec(QStringLiteral("INSERT INTO SYSADM.%1 (%2) VALUES (NULL)").arg(name, first.name));
        ensureTable(s(), *t);
        EXPECT_EQ(names(catalog.columns("SYSADM", name)), names(t->layout));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.%1").arg(name)).toLongLong(), 1);

        // A new data source (here another owner) gets the whole layout and its indexes.
        ensureTable(db(), "NEWOWNER", *t);
        EXPECT_EQ(names(catalog.columns("NEWOWNER", name)), names(t->layout));
        for (const OwnIndex& index : t->indexes) {
            EXPECT_TRUE(catalog.indexExists("SYSADM", index.name)) << index.name;
            EXPECT_TRUE(catalog.indexExists("NEWOWNER", index.name)) << index.name;
        }
    }
}

TEST_P(GroundworkTablesTest, WorkTablesArePrivateToTheirConnection)
{
    Db& other = s().db();  // the session's own connection, a second one to the data source
    for (const TempTable* t : kTempTables) {
        SCOPED_TRACE(t->name);
        const QString name = QString::fromLatin1(t->name);
        const QString first = layoutColumns(t->layout).front().name;
        ensureTempTable(db(), *t);
        ensureTempTable(db(), *t);  // a second call keeps the table and its rows
        ensureTempTable(other, *t);
        EXPECT_EQ(names(Catalog(db()).columns("SYSADM", name)), names(t->layout));

        const auto fill = [&](Db& d, const QString& value) {
            Binds binds{{"V", value}};
            QStringList columns{first}, values{":V"};
            for (const OwnColumn& c : layoutColumns(t->layout))
                if (c.type.contains(QLatin1String("NOT NULL")) && c.name != first) {
                    columns << c.name;
                    values << QStringLiteral(":V") + QString::number(binds.size());
                    binds.push_back({QStringLiteral("V") + QString::number(binds.size()),
                                     c.kind == CatalogColumn::Kind::Text ? QVariant(value) : QVariant(1)});
                }
            d.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(name, columns.join(", "), values.join(", ")),
                   binds);
        };
        const auto count = [&](Db& d) { return d.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(name)).toLongLong(); };
        fill(db(), QStringLiteral("A"));
        fill(db(), QStringLiteral("B"));
        fill(other, QStringLiteral("C"));
        EXPECT_EQ(count(db()), 2);
        EXPECT_EQ(count(other), 1);

        ensureTempTable(db(), *t);
        EXPECT_EQ(count(db()), 2);
        emptyTempTable(db(), *t);
        EXPECT_EQ(count(db()), 0);
        EXPECT_EQ(count(other), 1);

        indexTempTable(other, *t);
        indexTempTable(other, *t);  // indexes made once
        for (const OwnIndex& index : t->indexes) {
            EXPECT_TRUE(Catalog(other).indexExists("SYSADM", index.name)) << index.name;
            EXPECT_FALSE(Catalog(db()).indexExists("SYSADM", index.name)) << index.name;
        }
    }
    // A permanent table of that name in the owner's schema is neither used nor changed.
    ddl::createTable(db(), "SYSADM", "SCH_GST", "CODE VARCHAR2(20)");
    db().exec("INSERT INTO SYSADM.SCH_GST (CODE) VALUES ('KEEP')");
    emptyTempTable(db(), kSchGst);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.SCH_GST").toLongLong(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SCH_GST").toLongLong(), 0);
}

// Client, scrip and account codes take 20 characters, settlement numbers 15.
TEST(GroundworkTableWidths, CodesAndSettlementsAreWideEnough)
{
    const QStringList codes{"CODE",   "CLIENTCD", "CLIENTTO",     "CLIENTID",     "CPUCC",   "TRN_CLIENTCD", "TM",
                            "SCRIPCD", "SCRIP",   "TRN_SCRIP",    "SH_CODE",      "COLLCODE", "OTHERACCOUNT",
                            "TRADING_CODE", "LOGINUSER", "DPCODE"};
    const QStringList settlements{"SETTNO", "TRN_SETTNO", "REF_SETTNO"};
    std::vector<std::pair<const char*, const char*>> layouts;
    for (const OwnTable* t : kOwnTables) layouts.emplace_back(t->name, t->layout);
    for (const TempTable* t : kTempTables) layouts.emplace_back(t->name, t->layout);
    int checked = 0;
    for (const auto& [table, layout] : layouts)
        for (const OwnColumn& c : layoutColumns(layout)) {
            const int least = codes.contains(c.name) ? 20 : settlements.contains(c.name) ? 15 : 0;
            if (least == 0) continue;
            ++checked;
            EXPECT_EQ(c.kind, CatalogColumn::Kind::Text) << table << "." << c.name.toStdString();
            EXPECT_GE(c.length, least) << table << "." << c.name.toStdString();
        }
    EXPECT_GT(checked, 30);
}

TEST_P(GroundworkTablesTest, SettingsReadTheirDefaultUntilSaved)
{
    const ProgramSettings fresh = ProgramSettings::load(s());
    EXPECT_EQ(fresh.value(setting::kExcludedClientCodes), "CNSE,CBSE");
    EXPECT_EQ(fresh.list(setting::kExcludedClientCodes), QStringList({"CNSE", "CBSE"}));
    EXPECT_EQ(fresh.value(setting::kQzeCurrencyLink), "QZCDATA");
    EXPECT_EQ(fresh.value(setting::kOptvalControlAc), "");
    EXPECT_TRUE(fresh.list(setting::kJointBranchCodes).isEmpty());

    ASSERT_TRUE(saveProgramSetting(s(), setting::kExcludedClientCodes, QStringList{"CNSE", "CBSE", "CMKT"}));
    ASSERT_TRUE(saveProgramSetting(s(), setting::kOptvalControlAc, QStringLiteral("CTRL01")));
    ASSERT_TRUE(saveProgramSetting(s(), setting::kOptvalControlAc, QStringLiteral("CTRL02")));  // replaced, not added
    ASSERT_TRUE(saveProgramSetting(s(), setting::kJointBranchCodes, QStringLiteral(" B1, ,B2 ,")));
    ASSERT_TRUE(saveProgramSetting(s(), setting::kQzeCurrencyLink, QString()));  // emptied on purpose

    // What a screen opened on another workstation reads.
    auto other = workstation();
    const ProgramSettings read = ProgramSettings::load(other->session);
    EXPECT_EQ(read.list(setting::kExcludedClientCodes), QStringList({"CNSE", "CBSE", "CMKT"}));
    EXPECT_EQ(read.value(setting::kOptvalControlAc), "CTRL02");
    EXPECT_EQ(read.list(setting::kJointBranchCodes), QStringList({"B1", "B2"}));
    EXPECT_EQ(read.value(setting::kQzeCurrencyLink), "");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.TAMVEX_SETTING WHERE NAME = 'OPTVAL_CONTROLAC'").toLongLong(), 1);

    // Lists as bound conditions: an empty exclusion list excludes nothing, an empty inclusion
    // list selects nothing.
    const auto clients = [&](const QString& condition, const Binds& binds) {
        QStringList out;
        Result r = db().query("SELECT PAR_CODE FROM SYSADM.PARTYMST WHERE " + condition + " ORDER BY PAR_CODE", binds);
        while (r.next()) out << r.row().text(0);
        return out;
    };
    for (const char* code : {"B1", "CMKT", "CNSE", "C1"})
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE) VALUES (:C)", {{"C", code}});
    Binds binds;
    const QString notExcluded = read.notInList(setting::kExcludedClientCodes, "PAR_CODE", "X", binds);
    EXPECT_EQ(clients(notExcluded, binds), QStringList({"B1", "C1"}));
    binds.clear();
    const QString both = read.inList(setting::kJointBranchCodes, "PAR_CODE", "J", binds) + " OR " +
                         read.inList(setting::kExcludedClientCodes, "PAR_CODE", "X", binds);
    EXPECT_EQ(clients(both, binds), QStringList({"B1", "CMKT", "CNSE"}));
    binds.clear();
    EXPECT_TRUE(clients(read.inList(setting::kUpdownExcludedCodes, "PAR_CODE", "U", binds), binds).isEmpty());
    EXPECT_EQ(clients(read.notInList(setting::kUpdownExcludedCodes, "PAR_CODE", "U", binds), binds).size(), 4);

    // A value wider than the column is refused before anything is written.
    EXPECT_FALSE(saveProgramSetting(s(), setting::kOptvalControlAc, QString(2001, QLatin1Char('X'))));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");
    EXPECT_EQ(ProgramSettings::load(s()).value(setting::kOptvalControlAc), "CTRL02");
    EXPECT_TRUE(saveProgramSetting(s(), setting::kOptvalControlAc, QString(2000, QLatin1Char('X'))));
}

TEST_P(GroundworkTablesTest, BackOfficeColumnsAndIndexesOnANewAndAnOlderSchema)
{
    Catalog catalog(db());
    struct Expected {
        const char* schema;
        const char* table;
        const char* column;
    };
    const Expected added[] = {
        {"SYSADM", "DEMATLGR", "REF_SETTNO"},       {"SYSADM", "DEMATLGR", "DPM_ID"},
        {"SYSADM", "DEMATLGR_FO", "DPM_ID"},        {"SYSADM", "DEMATLGR_FO", "TRX_FLAG"},
        {"SYSADM", "BENPAYIN", "REFNO"},            {"SYSADM", "BENPAYIN", "TRFFLAG"},
        {"SYSADM", "PARTYMST", "STATECODE"},        {"SYSADM", "PARTYMST", "TDSPER"},
        {"SYSADM", "STNMAST", "DPID"},              {"SYSADM", "TRNMAST_SUMM", "TRN_BROK"},
        {"SYSADM", "SCRIPSUM", "NETVALUE"},         {"SYSADM", "SCRIPSUM", "SALEBROK"},
        {"SYSADM", "DPHOLDINGMST", "BFACTYPE_NEW"}, {"SYSADM", "CDSL_HOLDINGMST", "BLOCKLOCKFLAG"},
        {"SYSADM", "BANKDETAILS", "CHQ_NAME"},      {"SYSADM", "CAPPCR", "UNCL_CHQNSE"},
        {"SYSADM", "DIGITAL_LOGFILE", "SENDDATE"},  {"SYSADM", "LIQUID_BEES_NAV_CLIENT", "FACTOR"},
        {"SYSADM", "CUTRNMAST", "TRADE_DATE"},      {"CURR", "CUTRNMAST", "TRADE_DATE"},
    };
    for (const Expected& e : added) EXPECT_TRUE(catalog.columnExists(e.schema, e.table, e.column)) << e.table << "." << e.column;
    for (const char* index : {"DEMATLGR_IX3", "DEMATLGR_IX4", "PARTYTRN_IX5", "TRNMAST_IX3", "FOTRNMAST_IX2",
                              "CUTRNMAST_IX1", "TRNMAST_SUMM_IX1", "FODAILYPRICE_IX1"})
        EXPECT_TRUE(catalog.indexExists("SYSADM", index)) << index;
    EXPECT_TRUE(catalog.indexExists("CURR", "CUTRNMAST_IX1"));

    // A schema of the previous version: the pay-in flag as a number, the accrual at 4 decimals.
    ddl::dropTable(db(), "SYSADM", "BENPAYIN");
    ddl::dropTable(db(), "SYSADM", "LIQUID_BEES_NAV_CLIENT");
    ddl::createTable(db(), "SYSADM", "BENPAYIN", "CLIENTCD VARCHAR2(20), DEMCHARG NUMBER(15,2)");
    ddl::createTable(db(), "SYSADM", "LIQUID_BEES_NAV_CLIENT", "CLIENTCD VARCHAR2(20), DIVIDENT NUMBER(15,4)");
    db().exec("INSERT INTO SYSADM.BENPAYIN (CLIENTCD) VALUES ('C1')");
    db().exec("INSERT INTO SYSADM.LIQUID_BEES_NAV_CLIENT (CLIENTCD, DIVIDENT) VALUES ('C1', 1.5)");
    createBackOfficeSchema(db());
    for (const char* column : {"REFNO", "TRFFLAG", "TRNBAL"}) EXPECT_TRUE(catalog.columnExists("SYSADM", "BENPAYIN", column));
    EXPECT_TRUE(catalog.columnExists("SYSADM", "LIQUID_BEES_NAV_CLIENT", "WDATE"));
    db().exec("UPDATE SYSADM.BENPAYIN SET DEMCHARG = :F", {{"F", "Y"}});
    EXPECT_EQ(db().scalar("SELECT DEMCHARG FROM SYSADM.BENPAYIN WHERE CLIENTCD = 'C1'").toString(), "Y");
    db().exec("INSERT INTO SYSADM.LIQUID_BEES_NAV_CLIENT (CLIENTCD, DIVIDENT) VALUES ('C2', ROUND(:D, 10))",
              {{"D", 12.0 * 0.0001234567891}});
    EXPECT_NEAR(db().scalar("SELECT DIVIDENT FROM SYSADM.LIQUID_BEES_NAV_CLIENT WHERE CLIENTCD = 'C2'").toDouble(),
                0.0014814815, 1e-14);
    EXPECT_EQ(db().scalar("SELECT DIVIDENT FROM SYSADM.LIQUID_BEES_NAV_CLIENT WHERE CLIENTCD = 'C1'").toDouble(), 1.5);

    // A flag column that already holds numbers keeps them (and its type).
    ddl::dropTable(db(), "SYSADM", "BENPAYIN");
    ddl::createTable(db(), "SYSADM", "BENPAYIN", "CLIENTCD VARCHAR2(20), DEMCHARG NUMBER(15,2)");
    db().exec("INSERT INTO SYSADM.BENPAYIN (CLIENTCD, DEMCHARG) VALUES ('C1', 12.5)");
    EXPECT_NO_THROW(createBackOfficeSchema(db()));
    EXPECT_EQ(db().scalar("SELECT DEMCHARG FROM SYSADM.BENPAYIN").toDouble(), 12.5);
}

// Columns the securities and turnover screens read, and the vouchers' row id, on a schema of
// the previous version that holds rows.
TEST_P(GroundworkTablesTest, ReadColumnsAndVoucherRowIdsOnAnOlderSchema)
{
    Catalog catalog(db());
    ddl::dropTable(db(), "SYSADM", "DEMATLGR");
    ddl::dropTable(db(), "SYSADM", "SCRIPSUM");
    ddl::createTable(db(), "SYSADM", "DEMATLGR", "SCROLLNO VARCHAR2(20), CLIENTCD VARCHAR2(20), CREDIT NUMBER(15,3)");
    ddl::createTable(db(), "SYSADM", "SCRIPSUM", "CLIENTCD VARCHAR2(20), SETTNO VARCHAR2(15)");
    db().exec("INSERT INTO SYSADM.DEMATLGR (SCROLLNO, CLIENTCD, CREDIT) VALUES ('S1', 'C1', 10)");
    db().exec("INSERT INTO SYSADM.SCRIPSUM (CLIENTCD, SETTNO) VALUES ('C1', 'NN2401')");
    createBackOfficeSchema(db());
    const std::pair<const char*, const char*> added[] = {
        {"DEMATLGR", "CUSPA_VALUE"}, {"DEMATLGR", "POAID"},        {"DEMATLGR", "COLLCODE"},
        {"DEMATLGR", "DDATE"},       {"DEMATLGR_FO", "TRADING_CODE"}, {"DEMATLGR_FO", "TRX_FLAG"},
        {"SCRIPSUM", "TURNOVER"},    {"SCRIPSUM", "NETVALUE"},     {"HOLDINGMST", "CLIENTID"}};
    for (const auto& [table, column] : added)
        EXPECT_TRUE(catalog.columnExists("SYSADM", table, column)) << table << "." << column;
    db().exec("UPDATE SYSADM.DEMATLGR SET CUSPA_VALUE = CREDIT * 12.5, POAID = '12345678', COLLCODE = 'COL1'");
    EXPECT_EQ(db().scalar("SELECT CUSPA_VALUE FROM SYSADM.DEMATLGR WHERE CLIENTCD = 'C1'").toDouble(), 125.0);
    db().exec("UPDATE SYSADM.SCRIPSUM SET TURNOVER = 1000000.25");
    EXPECT_EQ(db().scalar("SELECT TURNOVER FROM SYSADM.SCRIPSUM").toDouble(), 1000000.25);
    // The movement table of the stock screen keeps its own layout (no column twice).
    ensureTable(s(), kDematLgrPoa);
    EXPECT_EQ(names(catalog.columns("SYSADM", "DEMATLGR_POA")), names(kDematLgrPoa.layout));

    // Vouchers of a layout without ROW_ID each get their own, once; new ones follow them.
    ddl::dropTable(db(), "SYSADM", "QZE_VOU");
    ddl::createTable(db(), "SYSADM", "QZE_VOU", "WDATE DATE, CLIENTCD VARCHAR2(12), SERIALNO NUMBER(14)");
    for (int i = 1; i <= 3; ++i)
        db().exec("INSERT INTO SYSADM.QZE_VOU (CLIENTCD, SERIALNO) VALUES ('C1BMC', :N)", {{"N", i}});
    ensureQzeVou(s());
    const auto ids = [&] {
        std::vector<qint64> out;
        Result r = db().query("SELECT ROW_ID FROM SYSADM.QZE_VOU ORDER BY ROW_ID");
        while (r.next()) out.push_back(r.row().isNull(0) ? -1 : r.row().i64(0));
        return out;
    };
    const std::vector<qint64> numbered = ids();
    ASSERT_EQ(numbered.size(), 3u);
    EXPECT_GT(numbered[0], 0);
    EXPECT_LT(numbered[0], numbered[1]);
    EXPECT_LT(numbered[1], numbered[2]);
    ensureQzeVou(s());
    EXPECT_EQ(ids(), numbered);
    const qint64 next = nextQzeVouRowId(s());
    EXPECT_GT(next, numbered[2]);
    db().exec("INSERT INTO SYSADM.QZE_VOU (CLIENTCD, SERIALNO) VALUES ('C2BMC', 4)");  // written without one
    auto other = workstation();
    ensureQzeVou(other->session);
    const std::vector<qint64> all = ids();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_GT(all[3], next);
}

TAMVEX_ON_ENGINES(GroundworkTablesTest);

}  // namespace
}  // namespace tamvex::test
