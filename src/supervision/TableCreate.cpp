#include "supervision/TableCreate.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/schema/OwnTable.h"
#include "core/schema/ParaOptions.h"
#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "supervision/report/ReportTables.h"

namespace tamvex {

namespace {

#define BALANCE_LAYOUT                                                                                                    \
    "WDATE DATE, CODE VARCHAR2(10), BAL NUMBER(14,2), CASHBAL NUMBER(14,2), NSEBAL NUMBER(14,2), BSEBAL NUMBER(14,2),"   \
    " MCXBAL NUMBER(14,2), MCXCOMBAL NUMBER(14,2), NCDEXBAL NUMBER(14,2), NMCEBAL NUMBER(14,2), ICEXBAL NUMBER(14,2)"
#define SECURITIES_LAYOUT                                                                                                 \
    "WDATE DATE, CODE VARCHAR2(10), SCRIPCD VARCHAR2(50), STOCK NUMBER(14,2), RATE NUMBER(14,2), VAR NUMBER(14,2),"       \
    " STOCKVAL NUMBER(14,2)"
// Writers replace one date at a time: each table is indexed by date and code.
#define PER_DATE(name, layout) {name, layout, {{name "_IX1", "WDATE, CODE"}}, "Supervision Calc"}

}  // namespace

// The per-date balance tables (the PRO and HSK ones are copies of the ones they are made
// from, kCopies below), and the securities, EPI, FD/BG and MTF collateral tables.
const OwnTable kSupervisionTables[14] = {
    PER_DATE("DRCRCODE", BALANCE_LAYOUT),
    PER_DATE("DRCRCODE_REAL", BALANCE_LAYOUT),
    PER_DATE("DRCRCODE_MARGIN", BALANCE_LAYOUT),
    PER_DATE("DRCRCODE_REAL_MARGIN", BALANCE_LAYOUT),
    PER_DATE("DRCRCODE_PRO", BALANCE_LAYOUT),
    PER_DATE("DRCRCODE_MARGIN_PRO", BALANCE_LAYOUT),
    PER_DATE("DRCRCODE_REAL_PRO", BALANCE_LAYOUT),
    PER_DATE("DRCRCODE_HSK", BALANCE_LAYOUT),
    PER_DATE("DRCRCODE_MARGIN_HSK", BALANCE_LAYOUT),
    PER_DATE("SEC_CC", SECURITIES_LAYOUT),
    PER_DATE("SEC_CM", SECURITIES_LAYOUT),
    PER_DATE("E_CODE", "WDATE DATE, CODE VARCHAR2(10), BAL NUMBER(14,2)"),
    PER_DATE("FDRBG", "WDATE DATE, CODE VARCHAR2(10), BAL NUMBER(14,2), EXCH VARCHAR2(10), TYPE VARCHAR2(10)"),
    PER_DATE("EN_MTFCOLL", "WDATE DATE, CODE VARCHAR2(20), MTF NUMBER(14,2), COLL NUMBER(14,2)"),
};

#undef PER_DATE
#undef SECURITIES_LAYOUT
#undef BALANCE_LAYOUT

namespace {

// The copies among them, each made empty from its source as the source is then; a copy that
// exists keeps its columns (tamvex-admin upgrade completes it).
const std::pair<const char*, const char*> kCopies[] = {{"DRCRCODE_PRO", "DRCRCODE"},
                                                       {"DRCRCODE_MARGIN_PRO", "DRCRCODE_MARGIN"},
                                                       {"DRCRCODE_REAL_PRO", "DRCRCODE_REAL"},
                                                       {"DRCRCODE_HSK", "DRCRCODE"},
                                                       {"DRCRCODE_MARGIN_HSK", "DRCRCODE_MARGIN"}};

void copyOf(Session& session, const OwnTable& copy, const char* source)
{
    Db& db = session.db();
    const QString owner = session.USER, table = QLatin1String(copy.name);
    Catalog catalog(db);
    if (!catalog.tableExists(owner, table)) {
        try {
            ddl::createTableAs(db, owner, table, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(qualified(owner, QLatin1String(source))));
        } catch (const DbError&) {
            // Another workstation may have made it meanwhile.
            if (db.transactionDepth() > 0 || !catalog.tableExists(owner, table)) throw;
        }
    }
    for (const OwnIndex& i : copy.indexes)
        if (!catalog.indexExists(owner, QLatin1String(i.name)))
            ddl::createIndex(db, owner, QLatin1String(i.name), table, QString::fromLatin1(i.columns).split(QStringLiteral(", ")));
}

}  // namespace

void TABLECREATE(Session& session)
{
    ensureParaOptions(session);
    for (const OwnTable& t : kSupervisionTables) {
        const auto copy = std::find_if(std::begin(kCopies), std::end(kCopies), [&](const auto& c) { return qstrcmp(c.first, t.name) == 0; });
        if (copy == std::end(kCopies)) ensureTable(session, t);
    }
    for (const auto& [name, source] : kCopies)
        for (const OwnTable& t : kSupervisionTables)
            if (qstrcmp(t.name, name) == 0) copyOf(session, t, source);
    ensureTable(session, kTrialList);
    ensureTable(session, kEnhSupervision);
    ddl::ensureColumn(session.db(), session.USER, QStringLiteral("FOMARGIN"), QStringLiteral("DELVMGN"), QStringLiteral("NUMBER(14,2)"));
}

}  // namespace tamvex
