#include "gains/older/LongTermTables.h"

namespace tamvex::gains {

namespace {
// Codes and rates wider than the older table's (scrip 6, client 10, brokerage type 2, rates 7,2),
// as wide as the trade books they are copied from.
const char* const kLongTermColumns =
    "TRN_SCRIP VARCHAR2(20) NOT NULL, TRN_SYMBOL VARCHAR2(30), TRN_DATE DATE, TRN_CLIENTCD VARCHAR2(20) NOT NULL,"
    " TRN_QTY NUMBER(10) NOT NULL, TRN_MKTRATE NUMBER(15,4), TRN_BALQTY NUMBER(10), BADLA_RATE NUMBER(15,4),"
    " TRANS_FLAG VARCHAR2(1), TRN_SDATE DATE, BROKTYPE VARCHAR2(5), DAYS NUMBER(5)";
}  // namespace

const OwnTable kLongTerm{"LONGTERM", kLongTermColumns, {{"LONGTERM_IX1", "TRN_CLIENTCD, TRN_SCRIP"}}, "the long-term rebuild"};
const OwnTable kLongTermOp{"LONGTERM_OP", kLongTermColumns, {}, ""};

QString longTermSchema() { return QStringLiteral("SYSADM"); }

void ensureLongTermTables(Db& db)
{
    ensureTable(db, longTermSchema(), kLongTermOp);
    ensureTable(db, longTermSchema(), kLongTerm);
}

}  // namespace tamvex::gains
