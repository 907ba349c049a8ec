#include <QElapsedTimer>
#include <map>

#include "support/Engines.h"
#include "core/BackOfficeSchema.h"
#include "platform/db/Catalog.h"
#include "platform/db/Sequences.h"

using namespace tamvex;
using tamvex::test::DbTest;

namespace {

class BackOfficeSchemaTest : public DbTest {
protected:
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
    const struct {
        const char* schema;
        const char* table;
        const char* column;
    } named[] = {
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
        {"SYSTEM", "DBMAST", "LINKNAME"},         {"CURR", "CUPARTYMST", "GROUPLEVEL3"},
        {"CURR", "CUPARTYMST_FIXES", "DAILYMARGINACCOUNTCODE"},
        {"CURR", "PARTYTRN", "REALDATE"},         {"CURR", "CUMARGIN", "TOTALMGN"},
        {"CURR", "CUBILL", "GSTBILLNO"},          {"COMM", "COBILL", "NETAMT"},
        {"COMM", "PARTYMST_FIXES", "ENABLEFLAG"}, {"COMM", "PARTYTRN", "CONTROLNO"},
    };
    for (const auto& n : named)
        EXPECT_TRUE(catalog.columnExists(n.schema, n.table, n.column)) << n.schema << "." << n.table << "." << n.column;

    EXPECT_TRUE(sequences::exists(db(), "SYSADM", "SYSDBSEQUENCE"));
    EXPECT_TRUE(sequences::exists(db(), "SYSADM", "DPTRXN"));
    EXPECT_EQ(sequences::nextval(db(), "SYSADM", "SYSDBSEQUENCE"), 1);

    // Columns and tables that the program adds itself are not part of a back office.
    EXPECT_FALSE(catalog.columnExists("SYSADM", "PARA", "INCL_CLOSED"));
    EXPECT_FALSE(catalog.columnExists("SYSADM", "PARA", "EN_COMPLG_FILE"));
    EXPECT_FALSE(catalog.columnExists("SYSADM", "FOMARGIN", "DELVMGN"));
    EXPECT_FALSE(catalog.tableExists("SYSADM", "ENHMNUFILE"));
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

    createBackOfficeSchema(db());

    Catalog catalog(db());
    for (const QString& column : backOfficeColumns("SYSADM", "PARTYTRN"))
        EXPECT_TRUE(catalog.columnExists("SYSADM", "PARTYTRN", column)) << qPrintable(column);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE PARTY_CD = 'C1' AND DEBIT = 10.5"), 1);
}

TEST_P(BackOfficeSchemaTest, IndexesAndKeys)
{
    createBackOfficeSchema(db());
    Catalog catalog(db());
    for (const char* index : {"PARTYTRN_IX1", "PARTYTRN_IX2", "PARTYTRN_IX4", "DEMATLGR_IX1", "RATEFILE_IX1",
                              "CLGRATE_IX1", "PARTYMST_PK", "FOMARGIN_IX1", "SETTFILE_PK"})
        EXPECT_TRUE(catalog.indexExists("SYSADM", index)) << index;

    // The account master is keyed by its code.
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE) VALUES (:C)", {{"C", "C1"}});
    EXPECT_THROW(db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE) VALUES (:C)", {{"C", "C1"}}), DbError);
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

TAMVEX_ON_ENGINES(BackOfficeSchemaTest);

}  // namespace
