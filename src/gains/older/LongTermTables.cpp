#include "gains/older/LongTermTables.h"

namespace tamvex::gains {

namespace {
// Codes and rates wider than the older table's (scrip 6, client 10, rates 7,2).
const char* const kLongTermColumns =
    "TRN_SCRIP VARCHAR2(20) NOT NULL, TRN_SYMBOL VARCHAR2(30), TRN_DATE DATE, TRN_CLIENTCD VARCHAR2(20) NOT NULL,"
    " TRN_QTY NUMBER(10) NOT NULL, TRN_MKTRATE NUMBER(15,4), TRN_BALQTY NUMBER(10), BADLA_RATE NUMBER(15,4),"
    " TRANS_FLAG VARCHAR2(1), TRN_SDATE DATE, BROKTYPE VARCHAR2(2), DAYS NUMBER(5)";
}  // namespace

const OwnTable kLongTerm{"LONGTERM", kLongTermColumns, {}, "the long-term rebuild"};
const OwnTable kLongTermOp{"LONGTERM_OP", kLongTermColumns, {}, ""};

QString longTermSchema() { return QStringLiteral("SYSADM"); }

void ensureLongTermTables(Db& db)
{
    ensureTable(db, longTermSchema(), kLongTermOp);
    ensureTable(db, longTermSchema(), kLongTerm);
}

}  // namespace tamvex::gains
