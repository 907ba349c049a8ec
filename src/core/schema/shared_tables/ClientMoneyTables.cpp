#include "core/schema/shared_tables/ClientMoneyTables.h"

#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/db/Sequences.h"

namespace tamvex {

const char* const kCmSettledClientsLayout =
    "CODE VARCHAR2(20), TRADE_DATE DATE, DEPOSITBAL NUMBER(15,2), REQUIREDBAL NUMBER(15,2), BPV NUMBER(15,2)";

const OwnTable kCmSettledClients{"CM_SETTLED_CLIENTS", kCmSettledClientsLayout,
                                 {{"CM_SETTLED_CLIENTS_IX1", "CODE, TRADE_DATE"}}};

const OwnTable kQzeVou{"QZE_VOU",
                       "WDATE DATE, CLIENTCD VARCHAR2(20), TYPE VARCHAR2(12), DEBIT NUMBER, CREDIT NUMBER,"
                       " SERIALNO NUMBER(14), POST_FLAG VARCHAR2(1), ROW_ID NUMBER(15)",
                       {{"QZE_VOU_IX1", "WDATE, CLIENTCD"}, {"QZE_VOU_IX2", "ROW_ID"}},
                       "Voucher"};

const OwnTable kMarginResp{"MARGIN_RESP",
                           "ACNO VARCHAR2(100), RESP_TYPE VARCHAR2(100), AMOUNT VARCHAR2(100), NARR VARCHAR2(100),"
                           " COL1 VARCHAR2(100), COL2 VARCHAR2(100), COL3 VARCHAR2(100), COL4 VARCHAR2(100),"
                           " COL5 VARCHAR2(100), FILENAME VARCHAR2(50), FILETYPE VARCHAR2(50), POST VARCHAR2(1),"
                           " EXCH VARCHAR2(10)",
                           {{"MARGIN_RESP_IX1", "FILENAME"}},
                           "Import(F9) of Vou Fund"};

namespace {
const QString kQzeVouRowIds = QStringLiteral("QZE_VOU_ROW_ID");
}

void ensureQzeVou(Session& session)
{
    ensureTable(session, kQzeVou);
    Db& db = session.db();
    const QString table = session.table(QStringLiteral("QZE_VOU"));
    if (!sequences::exists(db, session.USER, kQzeVouRowIds)) {
        const qint64 last = db.scalar(QStringLiteral("SELECT MAX(ROW_ID) FROM %1").arg(table)).toLongLong();
        sequences::create(db, session.USER, kQzeVouRowIds, last + 1);
    }
    Transaction tx(db);
    if (db.engine() == Engine::Postgres) {
        db.exec(QStringLiteral("UPDATE %1 SET ROW_ID = nextval(:S) WHERE ROW_ID IS NULL").arg(table),
                {{QStringLiteral("S"), qualified(session.USER, kQzeVouRowIds).toLower()}});
    } else {
        // The write transaction keeps the count and the numbers drawn (consecutive here) together.
        const qint64 missing = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ROW_ID IS NULL").arg(table)).toLongLong();
        if (missing > 0) {
            const qint64 first = sequences::nextvals(db, session.USER, kQzeVouRowIds, missing).front();
            db.exec(QStringLiteral("UPDATE %1 SET ROW_ID = :B + N.RN FROM (SELECT rowid AS R,"
                                   " ROW_NUMBER() OVER (ORDER BY rowid) - 1 AS RN FROM %1 WHERE ROW_ID IS NULL) N"
                                   " WHERE %1.rowid = N.R")
                        .arg(table),
                    {{QStringLiteral("B"), first}});
        }
    }
    tx.commit();
}

qint64 nextQzeVouRowId(Session& session)
{
    ensureQzeVou(session);
    return sequences::nextval(session.db(), session.USER, kQzeVouRowIds);
}

}  // namespace tamvex
