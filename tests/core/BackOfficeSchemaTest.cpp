#include <QElapsedTimer>
#include <algorithm>
#include <map>

#include "core/schema/BackOfficeSchema.h"
#include "platform/db/Catalog.h"
#include "platform/db/Sequences.h"
#include "support/Engines.h"

using namespace tamvex;
using tamvex::test::DbTest;

namespace {

struct NamedColumn {
    const char* schema;
    const char* table;
    const char* column;
};

class BackOfficeSchemaTest : public DbTest {
protected:
    void expectColumns(std::initializer_list<NamedColumn> columns)
    {
        Catalog catalog(db());
        for (const NamedColumn& n : columns)
            EXPECT_TRUE(catalog.columnExists(n.schema, n.table, n.column)) << n.schema << "." << n.table << "." << n.column;
    }
    // Every table's columns as the database reports them, upper case and sorted.
    std::map<QString, QStringList> snapshot(const QString& owner = QStringLiteral("SYSADM"))
    {
        std::map<QString, QStringList> out;
        for (const auto& [schema, table] : backOfficeTables(owner)) {
            Result r = db().query(QStringLiteral("SELECT * FROM %1.%2 WHERE 1 = 0").arg(schema, table));
            QStringList cols;
            for (const QString& c : r.columns()) cols << c.toUpper();
            while (r.next()) {
            }
            cols.sort();
            out[schema + "." + table] = cols;
        }
        return out;
    }
    qint64 count(const QString& sql) { return db().scalar(sql).toLongLong(); }
};

TEST_P(BackOfficeSchemaTest, CreatesEveryTableColumnAndSequence)
{
    QElapsedTimer clock;
    clock.start();
    createBackOfficeSchema(db());
    RecordProperty("create_ms", int(clock.elapsed()));

    Catalog catalog(db());
    for (const auto& [schema, table] : backOfficeTables()) {
        ASSERT_TRUE(catalog.tableExists(schema, table)) << qPrintable(schema + "." + table);
        for (const QString& column : backOfficeColumns(schema, table))
            EXPECT_TRUE(catalog.columnExists(schema, table, column)) << qPrintable(schema + "." + table + "." + column);
    }

    // The tables and columns the program leans on most, named here on their own.
    expectColumns({
        {"SYSADM", "PARTYMST", "MARGINACCOUNT"},  {"SYSADM", "PARTYMST", "ACSTATUSDATE"},
        {"SYSADM", "PARTYTRN", "CONTROLNO"},      {"SYSADM", "PARTYTRN", "ETAX_CLIENT"},
        {"SYSADM", "PARTYTRN", "REALDATE"},       {"SYSADM", "PARTYTRN", "MACHINEIP"},
        {"SYSADM", "PARA", "FINYRFROM"},          {"SYSADM", "PARAMETERS", "CIN_NO"},
        {"SYSADM", "PARA_FIXES", "FOSEBIREGNNO"}, {"SYSADM", "STNMAST", "SEBINO"},
        {"SYSADM", "USERFILE", "PASSWRD1"},       {"SYSADM", "SETTFILE", "PAYINDATE"},
        {"SYSADM", "DEMATLGR", "CONTROLNO"},      {"SYSADM", "RATEFILE", "RATE_VAR_NOELM"},
        {"SYSADM", "CLGRATE", "CLG_RATE"},        {"SYSADM", "FOMARGIN", "PEAKMGN"},
        {"SYSADM", "HOLIDAY", "HDATE"},           {"SYSADM", "BILLNOFILE", "LASTNO"},
        {"SYSADM", "VOUFILE", "NARR1"},           {"SYSADM", "TRNMAST", "TRN_DELVSETTNO"},
        {"SYSADM", "FOBILL", "GSTBILLNO"},        {"SYSADM", "SUBCLIENT", "BENTYPE"},
        {"SYSADM", "FOBILL", "EXCHANGE"},
        {"SYSTEM", "DBMAST", "LINKNAME"},         {"CURR", "CUPARTYMST", "GROUPLEVEL3"},
        {"CURR", "CUPARTYMST_FIXES", "DAILYMARGINACCOUNTCODE"},
        {"CURR", "PARTYTRN", "REALDATE"},         {"CURR", "CUMARGIN", "TOTALMGN"},
        {"CURR", "CUBILL", "GSTBILLNO"},          {"COMM", "COBILL", "NETAMT"},
        {"COMM", "PARTYMST_FIXES", "ENABLEFLAG"}, {"COMM", "PARTYTRN", "CONTROLNO"},
    });

    EXPECT_TRUE(sequences::exists(db(), "SYSADM", "SYSDBSEQUENCE"));
    EXPECT_TRUE(sequences::exists(db(), "SYSADM", "DPTRXN"));
    EXPECT_EQ(sequences::nextval(db(), "SYSADM", "SYSDBSEQUENCE"), 1);

    // Columns and tables that the program adds itself are not part of a back office.
    EXPECT_FALSE(catalog.columnExists("SYSADM", "PARA", "INCL_CLOSED"));
    EXPECT_FALSE(catalog.columnExists("SYSADM", "PARA", "EN_COMPLG_FILE"));
    EXPECT_FALSE(catalog.columnExists("SYSADM", "PARA", "PRO_CLIENT"));
    EXPECT_FALSE(catalog.columnExists("SYSADM", "FOMARGIN", "DELVMGN"));
    EXPECT_FALSE(catalog.columnExists("SYSADM", "DEMATLGR", "QZE_CODE"));
    EXPECT_FALSE(catalog.columnExists("SYSADM", "DEMATLGR", "MAINCODE"));
    EXPECT_FALSE(catalog.columnExists("SYSADM", "PARTYMST", "GROUPLEVEL3_DESC"));
    EXPECT_FALSE(catalog.tableExists("SYSADM", "ENHMNUFILE"));
    EXPECT_FALSE(catalog.tableExists("SYSADM", "HOLD_PARA"));
}

// What the money, margin, collateral, statement and export runs read of the back office,
// in the owner's schema, the commodity and currency schemas and the NSDL depository's.
// The ledgers' twins take every column of their ledger, so the posting writers fill them alike.
TEST(BackOfficeSchemaLayout, LedgerTwinsHaveTheirLedgersColumns)
{
    for (const auto& [twin, ledger] : {std::pair{"PARTYTRNTEMP", "PARTYTRN"}, std::pair{"DEMATLGRTEMP", "DEMATLGR"},
                                       std::pair{"DEMATLGR_CUSA", "DEMATLGR"}}) {
        EXPECT_FALSE(backOfficeColumns("SYSADM", twin).isEmpty()) << twin;
        EXPECT_EQ(backOfficeColumns("SYSADM", twin), backOfficeColumns("SYSADM", ledger)) << twin;
    }
}

TEST_P(BackOfficeSchemaTest, TablesAndColumnsTheRunsRead)
{
    createBackOfficeSchema(db());
    expectColumns({
        // Client master and its lists.
        {"SYSADM", "PARTYMST", "AC_FREEZE"},          {"SYSADM", "PARTYMST", "TM_STATUS"},
        {"SYSADM", "PARTYMST", "EXPENSESCODE"},       {"COMM", "PARTYMST", "AC_FREEZE"},
        {"CURR", "CUPARTYMST", "MARGINACCOUNT"},      {"CURR", "CUPARTYMST", "ACSTATUS"},
        {"SYSADM", "SUBCLIENT", "TYPE"},              {"COMM", "SUBCLIENT", "TYPE"},
        {"SYSADM", "ACGROUP", "CLIENTCD"},            {"COMM", "ACGROUP", "GROUPID"},
        {"COMM", "ACGROUP", "CLIENTCD"},              {"SYSADM", "SETTLEMENT_LIST", "CODE"},
        {"COMM", "SETTLEMENT_LIST", "CODE"},          {"SYSADM", "CM_SETTLED_CLIENTS", "CODE"},
        {"SYSADM", "CM_SETTLED_CLIENTS", "TRADE_DATE"}, {"SYSADM", "CUST_CODE", "CLIENTID"},
        {"SYSADM", "CUST_CODE", "UCCODE"},            {"SYSADM", "CUST_CODE", "EXCHANGE"},
        {"SYSADM", "TMMASTER", "ACTIVE"},             {"COMM", "TMMASTER", "ACTIVE"},
        {"CURR", "TMMASTER", "ACTIVE"},
        // Parameters.
        {"SYSADM", "PARA", "CINNO"},                  {"COMM", "PARA", "CINNO"},
        {"COMM", "PARA", "NSETRDID"},                 {"SYSADM", "PARAMETERS", "WEBSITE"},
        // Money: bank book and deposits.
        {"SYSADM", "BANKDATA", "BOOKDATE"},           {"CURR", "BANKDATA", "BOOKDATE"},
        {"CURR", "BANKDATA", "BANKCODE"},             {"SYSADM", "FDR", "MATUREDATE"},
        {"COMM", "FDR", "MATUREDATE"},                {"COMM", "FDR", "HEAD"},
        // Margins.
        {"SYSADM", "FOMARGIN", "TYPE"},               {"COMM", "FOMARGIN", "TOTALMGN"},
        {"COMM", "FOMARGIN", "PEAKMGN"},              {"COMM", "FOMARGIN", "TYPE"},
        {"SYSADM", "FOMARGIN_MC", "CODE"},            {"SYSADM", "FOMARGIN_MC", "OTHMARGIN"},
        {"COMM", "FOMARGIN_MC", "CODE"},              {"COMM", "FOMARGIN_MC", "MTM"},
        {"COMM", "FOMARGIN_MC", "PEAKMGN"},           {"COMM", "FOMARGIN_MC", "TR_CODE"},
        {"COMM", "FOMARGIN_NC", "CODE"},              {"COMM", "FOMARGIN_NC", "INITMARGIN"},
        {"CURR", "CUMARGIN_MG17", "WDATE"},           {"CURR", "CUMARGIN_MG17", "CLIENTCD"},
        {"CURR", "CUMARGIN_MG17", "MARGIN"},          {"CURR", "CUMARGIN", "PEAKMGN"},
        // Securities and collateral.
        {"SYSADM", "SHAREMST", "SHARE_TYPENEW"},      {"SYSADM", "STOCKPLEDGE", "UCC"},
        {"COMM", "STOCKPLEDGE", "UCC"},               {"COMM", "STOCKPLEDGE", "CONTRACODE"},
        {"SYSADM", "DEMATLGR", "EXCHANGE"},           {"SYSADM", "DEMATLGR_FO", "SEGMENT"},
        {"SYSADM", "TMP_JAN05", "QTY"},               {"SYSADM", "TMP_POOL", "SETT"},
        {"SYSADM", "CDSL_BENE", "QTY"},
        {"SYSADM", "DEMATLGR_FO", "TRADING_CODE"},    {"SYSADM", "DEMATLGR_FO", "TM_ID"},
        {"SYSADM", "DEMATLGR_FO", "SHARE_TYPE"},      {"SYSADM", "DEMATLGR_FO", "EXCHANGE_NEW"},
        {"SYSADM", "DEMATLGR_FO", "SCROLLDATE"},      {"SYSADM", "DEMATLGR_FO", "EARLY_PAYIN"},
        {"SYSADM", "DEMATLGR_COMM", "TRADING_CODE"},  {"SYSADM", "DEMATLGR_COMM", "EXPFLAG"},
        {"COMM", "DEMATLGR_COMM", "TRADING_CODE"},    {"COMM", "DEMATLGR_COMM", "EXPFLAG"},
        {"COMM", "RATEFILE", "RATE_DATE"},            {"COMM", "RATEFILE", "RDATE"},
        {"SYSADM", "CLOSRATE", "WDATE"},              {"COMM", "PHY_ENTRY", "CONTRACODE"},
        {"COMM", "PHY_ENTRY", "BUYSELL"},             {"COMM", "REPLEDGESECVALUE", "INSTRUMENTS"},
        // Reports and lists the firms keep themselves.
        {"SYSADM", "SHORT_RPT_CLIENT", "LDG_BAL"},    {"COMM", "SHORT_RPT", "PHY_STOCK_VAR"},
        {"COMM", "SHORT_RPT_CLIENT", "FDRTP_BAL"},    {"SYSADM", "LAST_DT", "LSTTRD"},
        {"SYSADM", "LAST_SETL_DATE", "DT2"},          {"SYSADM", "STK_RPT", "STOCK_CDS"},
        {"SYSADM", "IGNORE_CODE", "SEG"},             {"SYSADM", "ZRV_TMPRO", "PROSTATUS"},
        {"SYSADM", "ZRV_DAILYESCASH", "FINDATE"},     {"SYSADM", "ZRV_DAILYESCASH", "OTHER_COLLATERALS_CM"},
        {"SYSADM", "ZRV_DAILYESCASH", "EXP_FLAG"},
        // The NSDL depository's database.
        {"NSDLDATA", "PARA", "MAINDPID"},             {"NSDLDATA", "HOLDINGMST", "CLIENTID"},
        {"NSDLDATA", "HOLDINGMST", "ISINCODE"},       {"NSDLDATA", "HOLDINGMST", "HOLDING"},
        {"NSDLDATA", "PARTYTRN", "CLIENTID"},         {"NSDLDATA", "PARTYTRN", "WDATE"},
        {"SYSADM", "HOLDINGMST", "CLIENTID"},
    });
    EXPECT_EQ(nsdlSchema(), "NSDLDATA");

    // The depository keeps its own small layouts, not the back office's.
    Catalog catalog(db());
    EXPECT_FALSE(catalog.columnExists("NSDLDATA", "PARA", "COMPANY"));
    EXPECT_FALSE(catalog.columnExists("NSDLDATA", "PARTYTRN", "PARTY_CD"));
    EXPECT_FALSE(catalog.tableExists("NSDLDATA", "PARTYMST"));
}

TEST_P(BackOfficeSchemaTest, SecondRunChangesNothing)
{
    createBackOfficeSchema(db());
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES (:C, :N)", {{"C", "C1"}, {"N", "ONE"}});
    sequences::nextval(db(), "SYSADM", "SYSDBSEQUENCE");
    const auto before = snapshot();

    createBackOfficeSchema(db());

    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.PARTYMST"), 1);
    EXPECT_EQ(sequences::nextval(db(), "SYSADM", "SYSDBSEQUENCE"), 2);  // the sequence was not made again
}

TEST_P(BackOfficeSchemaTest, AddsMissingColumnsToAnOlderTable)
{
    db().ensureOwner("SYSADM");
    db().exec("CREATE TABLE SYSADM.PARTYTRN (PARTY_CD VARCHAR(20), DEBIT NUMERIC(15,2), CREDIT NUMERIC(15,2))");
    db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, DEBIT, CREDIT) VALUES (:P, :D, :C)",
              {{"P", "C1"}, {"D", 10.5}, {"C", 0.0}});
    // An older currency margin table without its date and client, indexed on them once added.
    db().ensureOwner("CURR");
    db().exec("CREATE TABLE CURR.CUMARGIN_MG17 (MARGIN NUMERIC(15,2))");

    createBackOfficeSchema(db());

    Catalog catalog(db());
    for (const QString& column : backOfficeColumns("SYSADM", "PARTYTRN"))
        EXPECT_TRUE(catalog.columnExists("SYSADM", "PARTYTRN", column)) << qPrintable(column);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE PARTY_CD = 'C1' AND DEBIT = 10.5"), 1);
    EXPECT_TRUE(catalog.columnExists("CURR", "CUMARGIN_MG17", "WDATE"));
    EXPECT_TRUE(catalog.columnExists("CURR", "CUMARGIN_MG17", "CLIENTCD"));
    EXPECT_TRUE(catalog.indexExists("CURR", "CUMARGIN_MG17_IX1"));
}

TEST_P(BackOfficeSchemaTest, IndexesAndKeys)
{
    createBackOfficeSchema(db());
    Catalog catalog(db());
    for (const char* index : {"PARTYTRN_IX1", "PARTYTRN_IX2", "PARTYTRN_IX4", "DEMATLGR_IX1", "RATEFILE_IX1",
                              "CLGRATE_IX1", "PARTYMST_PK", "FOMARGIN_IX1", "SETTFILE_PK", "FOMARGIN_MC_IX1",
                              "DEMATLGR_FO_IX1", "DEMATLGR_FO_IX2", "BANKDATA_IX1", "FDR_IX1", "CM_SETTLED_CLIENTS_IX1",
                              "SHAREMST_IX1", "SUBCLIENT_IX2"})
        EXPECT_TRUE(catalog.indexExists("SYSADM", index)) << index;
    for (const char* index : {"FOMARGIN_IX1", "FOMARGIN_NC_IX1", "DEMATLGR_COMM_IX1", "RATEFILE_IX2", "STOCKPLEDGE_IX1"})
        EXPECT_TRUE(catalog.indexExists("COMM", index)) << index;
    for (const char* index : {"CUMARGIN_IX1", "CUMARGIN_MG17_IX1", "BANKDATA_IX1"})
        EXPECT_TRUE(catalog.indexExists("CURR", index)) << index;
    for (const char* index : {"HOLDINGMST_IX1", "PARTYTRN_IX1"})
        EXPECT_TRUE(catalog.indexExists("NSDLDATA", index)) << index;

    // The account master is keyed by its code.
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE) VALUES (:C)", {{"C", "C1"}});
    EXPECT_THROW(db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE) VALUES (:C)", {{"C", "C1"}}), DbError);
}

// The early pay-in entries up to a date are read through their own index of the ledger,
// which leaves out the rows without a cheque number.
TEST_P(BackOfficeSchemaTest, EarlyPayinEntriesReadThroughTheirIndex)
{
    createBackOfficeSchema(db());
    EXPECT_TRUE(Catalog(db()).indexExists("SYSADM", "PARTYTRN_EPI"));
    const QString read = "SELECT PARTY_CD, SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) FROM SYSADM.PARTYTRN"
                         " WHERE WDATE <= :D AND PARTY_CD IS NOT NULL AND CHQNO = 'EPI' GROUP BY PARTY_CD";
    const Binds d{{"D", QDate(2024, 6, 14)}};
    Transaction tx(db());
    if (engine() == Engine::Postgres) db().exec("SET LOCAL enable_seqscan = off");
    QString plan;
    for (const Row& r : db().rows((engine() == Engine::Postgres ? "EXPLAIN " : "EXPLAIN QUERY PLAN ") + read, d))
        plan += r.text(r.size() - 1) + '\n';
    EXPECT_TRUE(plan.contains("PARTYTRN_EPI", Qt::CaseInsensitive)) << qPrintable(plan);
}

TEST_P(BackOfficeSchemaTest, WithoutIndexesThenIndexes)
{
    BackOfficeSchemaOptions o;
    o.indexes = false;
    o.sequenceStart = 500;
    createBackOfficeSchema(db(), "SYSADM", o);
    Catalog catalog(db());
    EXPECT_FALSE(catalog.indexExists("SYSADM", "PARTYTRN_IX1"));
    EXPECT_EQ(sequences::nextval(db(), "SYSADM", "SYSDBSEQUENCE"), 500);

    createBackOfficeIndexes(db());
    EXPECT_TRUE(catalog.indexExists("SYSADM", "PARTYTRN_IX1"));
    EXPECT_TRUE(catalog.indexExists("COMM", "PARTYTRN_IX1"));
}

TEST_P(BackOfficeSchemaTest, AnOlderMasterWithRepeatedCodesStillGetsItsIndex)
{
    db().ensureOwner("SYSADM");
    db().exec("CREATE TABLE SYSADM.PARTYMST (PAR_CODE VARCHAR(20), PAR_NAME VARCHAR(100))");
    for (int i = 0; i < 2; ++i) db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE) VALUES (:C)", {{"C", "C1"}});

    createBackOfficeSchema(db());

    EXPECT_TRUE(Catalog(db()).indexExists("SYSADM", "PARTYMST_PK"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.PARTYMST"), 2);
    EXPECT_TRUE(Catalog(db()).tableExists("SYSADM", "PARTYTRN"));
}

TEST_P(BackOfficeSchemaTest, AnotherOwnerKeepsTheFixedSchemas)
{
    createBackOfficeSchema(db(), "BACKOFF");
    Catalog catalog(db());
    EXPECT_TRUE(catalog.tableExists("BACKOFF", "PARTYTRN"));
    EXPECT_TRUE(catalog.tableExists("SYSTEM", "DBMAST"));
    EXPECT_TRUE(catalog.tableExists("CURR", "CUPARTYMST"));
    EXPECT_FALSE(catalog.tableExists("BACKOFF", "DBMAST"));
    EXPECT_TRUE(sequences::exists(db(), "BACKOFF", "SYSDBSEQUENCE"));
    EXPECT_THROW(createBackOfficeSchema(db(), "bad owner"), DbError);
}

TEST_P(BackOfficeSchemaTest, AnOwnerNamedLikeAFixedSchemaGetsEveryDefinitionOnce)
{
    // The commodity schema as the owner: its rate file has both rate dates, its ledger its indexes.
    createBackOfficeSchema(db(), "COMM");
    createBackOfficeSchema(db(), "COMM");
    Catalog catalog(db());
    EXPECT_TRUE(catalog.columnExists("COMM", "RATEFILE", "RDATE"));
    EXPECT_TRUE(catalog.columnExists("COMM", "RATEFILE", "RATE_DATE"));
    EXPECT_TRUE(catalog.indexExists("COMM", "RATEFILE_IX2"));
    EXPECT_TRUE(catalog.columnExists("COMM", "PARTYTRN", "CONTROLNO"));
    EXPECT_TRUE(backOfficeColumns("COMM", "RATEFILE", "COMM").contains("RATE_DATE"));
    const auto tables = backOfficeTables("COMM");
    EXPECT_EQ(std::count(tables.begin(), tables.end(), std::pair<QString, QString>("COMM", "RATEFILE")), 1);

    // The depository as the owner keeps the back office's ledger and adds its own columns.
    createBackOfficeSchema(db(), "NSDLDATA");
    EXPECT_TRUE(catalog.columnExists("NSDLDATA", "PARTYTRN", "PARTY_CD"));
    EXPECT_TRUE(catalog.columnExists("NSDLDATA", "PARTYTRN", "CLIENTID"));
    EXPECT_TRUE(catalog.columnExists("NSDLDATA", "PARA", "MAINDPID"));
}

TAMVEX_ON_ENGINES(BackOfficeSchemaTest);

}  // namespace
