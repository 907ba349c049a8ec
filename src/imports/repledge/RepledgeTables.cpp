#include "imports/repledge/RepledgeTables.h"

#include "core/schema/BackOfficeSchema.h"
#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"

namespace tamvex {

namespace {

// The staging and the main table have the same columns in the same order.
constexpr char kRepledgeHoldLayout[] =
    "HDATE DATE, SCRIPCD VARCHAR2(20), INST_ID VARCHAR2(50), UCC_CP_CODE VARCHAR2(20), PLEDGOR_DPID VARCHAR2(8),"
    " PLEDGOR_CLIENTID VARCHAR2(8), PLEDGEE_DPID VARCHAR2(8), PLEDGEE_CLIENTID VARCHAR2(8), ISIN VARCHAR2(12),"
    " ISIN_DESC VARCHAR2(500), DPM_INST_ID VARCHAR2(50), OPEN_QTY NUMBER, REPLEDGED_QTY NUMBER, CLOSED_QTY NUMBER,"
    " INVOKED_QTY NUMBER, REPLEDGED_INVOKED_QTY NUMBER, REQUESTED_QTY NUMBER, TM_CM_ID VARCHAR2(20),"
    " INDICATOR_FOR_MP VARCHAR2(10), TEMP1 VARCHAR2(10), CLIENTTO VARCHAR2(20), CLIENTCD VARCHAR2(20)";

const char* const kDematRepledgeName = "DEMATLGR_REPLEDGE";

// A column of the dictionary as a layout's type.
QString layoutType(const CatalogColumn& c)
{
    switch (c.kind) {
    case CatalogColumn::Kind::Text: return QStringLiteral("VARCHAR2(%1)").arg(c.length > 0 ? c.length : 4000);
    case CatalogColumn::Kind::Number:
        if (c.precision <= 0) return QStringLiteral("NUMBER");
        return QStringLiteral("NUMBER(%1,%2)").arg(c.precision).arg(c.scale);
    case CatalogColumn::Kind::Date: return QStringLiteral("DATE");
    case CatalogColumn::Kind::Other: break;
    }
    return QStringLiteral("VARCHAR2(4000)");
}

}  // namespace

// The main table by date alone: a date's rows, loaded together, are then visited in the
// order they were stored.
const OwnTable kRepledgeHoldStaging{"REPLEDGE_HOLD_NSDL_TEMP", kRepledgeHoldLayout, {}, "MG01/MG05/VANDU Imp"};
const OwnTable kRepledgeHold{"REPLEDGE_HOLD_NSDL",
                             kRepledgeHoldLayout,
                             {{"REPLEDGE_HOLD_NSDL_IX1", "HDATE"}},
                             "MG01/MG05/VANDU Imp"};

void ensureRepledgeHoldTables(Session& session)
{
    ensureTable(session, kRepledgeHoldStaging);
    ensureTable(session, kRepledgeHold);
}

// The listed form of the copy: what check and upgrade know of it.
const OwnTable kDematRepledge{kDematRepledgeName, kDematLgrLayout, {{"DEMATLGR_REPLEDGE_IX1", "DDATE"}}, "MG01/MG05/VANDU Imp"};

void ensureDematRepledge(Session& session)
{
    Db& db = session.db();
    if (!Catalog(db).tableExists(session.USER, QString::fromLatin1(kDematRepledgeName))) {
        // A new copy takes the ledger's columns as this back office has them.
        QStringList layout;
        for (const CatalogColumn& c : Catalog(db).columns(session.USER, QStringLiteral("DEMATLGR")))
            layout << c.name + QLatin1Char(' ') + layoutType(c);
        if (layout.isEmpty()) throw DbError(QStringLiteral("The table %1 does not exist").arg(session.table(QStringLiteral("DEMATLGR"))));
        const QByteArray text = layout.join(QStringLiteral(", ")).toLatin1();
        ensureTable(db, session.USER, OwnTable{kDematRepledgeName, text.constData(), kDematRepledge.indexes});
    }
    ensureTable(session, kDematRepledge);
}

}  // namespace tamvex
