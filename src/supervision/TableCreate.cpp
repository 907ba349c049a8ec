#include "supervision/TableCreate.h"

#include "core/schema/ParaOptions.h"
#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "supervision/report/ReportTables.h"

namespace tamvex {

namespace {

const char* const kBalanceStart = "WDATE DATE, CODE VARCHAR2(10), BAL NUMBER(14,2)";
const char* const kBalanceWidening[][2] = {{"WDATE", "DATE"},           {"CASHBAL", "NUMBER(14,2)"},
                                           {"NSEBAL", "NUMBER(14,2)"},   {"BSEBAL", "NUMBER(14,2)"},
                                           {"MCXBAL", "NUMBER(14,2)"},   {"MCXCOMBAL", "NUMBER(14,2)"},
                                           {"NCDEXBAL", "NUMBER(14,2)"}, {"NMCEBAL", "NUMBER(14,2)"},
                                           {"ICEXBAL", "NUMBER(14,2)"}};

class Setup {
public:
    explicit Setup(Session& session) : db_(session.db()), owner_(session.USER), catalog_(db_) {}

    void table(const char* name, const char* columns)
    {
        ddl::ensureTable(db_, owner_, QLatin1String(name), QLatin1String(columns));
    }
    void column(const char* table, const char* name, const char* type)
    {
        ddl::ensureColumn(db_, owner_, QLatin1String(table), QLatin1String(name), QLatin1String(type));
    }
    void balanceTable(const char* name)
    {
        table(name, kBalanceStart);
        for (const auto& c : kBalanceWidening) column(name, c[0], c[1]);
    }
    // An empty copy of `source` with the columns it has now; an existing copy stays as it is.
    void copy(const char* name, const char* source)
    {
        const QString table = QLatin1String(name);
        if (catalog_.tableExists(owner_, table)) return;
        try {
            ddl::createTableAs(db_, owner_, table,
                               QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(qualified(owner_, QLatin1String(source))));
        } catch (const DbError&) {
            // Another workstation may have made it meanwhile.
            if (db_.transactionDepth() > 0 || !catalog_.tableExists(owner_, table)) throw;
        }
    }
    // The index by date (and code) of a per-date table.
    void index(const char* table, bool byCode = true)
    {
        const QString name = QLatin1String(table) + QStringLiteral("_IX1");
        if (catalog_.indexExists(owner_, name)) return;
        QStringList columns = {QStringLiteral("WDATE")};
        if (byCode) columns << QStringLiteral("CODE");
        ddl::createIndex(db_, owner_, name, QLatin1String(table), columns);
    }

private:
    Db& db_;
    QString owner_;
    Catalog catalog_;
};

}  // namespace

void TABLECREATE(Session& session)
{
    Setup s(session);
    ensureParaOptions(session);
    for (const char* t : {"DRCRCODE", "DRCRCODE_REAL", "DRCRCODE_MARGIN", "DRCRCODE_REAL_MARGIN"}) s.balanceTable(t);

    ensureTable(session, kTrialList);
    ensureTable(session, kEnhSupervision);
    const char* securities = "WDATE DATE, CODE VARCHAR2(10), SCRIPCD VARCHAR2(50), STOCK NUMBER(14,2),"
                             " RATE NUMBER(14,2), VAR NUMBER(14,2), STOCKVAL NUMBER(14,2)";
    s.table("SEC_CC", securities);
    s.table("SEC_CM", securities);

    s.column("FOMARGIN", "DELVMGN", "NUMBER(14,2)");

    s.copy("DRCRCODE_PRO", "DRCRCODE");
    s.copy("DRCRCODE_MARGIN_PRO", "DRCRCODE_MARGIN");
    s.copy("DRCRCODE_REAL_PRO", "DRCRCODE_REAL");
    s.copy("DRCRCODE_HSK", "DRCRCODE");
    s.copy("DRCRCODE_MARGIN_HSK", "DRCRCODE_MARGIN");

    s.table("E_CODE", "WDATE DATE, CODE VARCHAR2(10), BAL NUMBER(14,2)");
    s.table("FDRBG", "WDATE DATE, CODE VARCHAR2(10), BAL NUMBER(14,2), EXCH VARCHAR2(10), TYPE VARCHAR2(10)");
    s.table("EN_MTFCOLL", "WDATE DATE, CODE VARCHAR2(20), MTF NUMBER(14,2), COLL NUMBER(14,2)");

    // Writers replace one date at a time.
    for (const char* t : {"DRCRCODE", "DRCRCODE_REAL", "DRCRCODE_MARGIN", "DRCRCODE_REAL_MARGIN", "DRCRCODE_PRO",
                          "DRCRCODE_MARGIN_PRO", "DRCRCODE_REAL_PRO", "DRCRCODE_HSK", "DRCRCODE_MARGIN_HSK", "SEC_CC",
                          "SEC_CM", "E_CODE", "FDRBG", "EN_MTFCOLL"})
        s.index(t);
}

}  // namespace tamvex
