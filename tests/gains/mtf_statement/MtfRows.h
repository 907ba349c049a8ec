// Back-office rows of the MTF statement's tests: clients with their collateral and funding
// accounts, scrips, collateral stock, funded stock, VaR margins, rates and ledger entries.
#pragma once

#include <QDate>
#include <QVariant>

#include "platform/db/Db.h"
#include "support/InsertRow.h"

namespace tamvex::test::mtf {

// The statement date of the fixtures.
inline QDate day(int offset = 0) { return QDate(2024, 6, 14).addDays(offset); }

inline QVariant textOrNull(const char* t) { return t ? QVariant(QString::fromLatin1(t)) : QVariant(); }

inline void client(Db& db, const char* code, const char* name, const char* coll, const char* mgn)
{
    insertRow(db, "SYSADM.PARTYMST",
              {{"PAR_CODE", code}, {"PAR_NAME", name}, {"COLLCODE", textOrNull(coll)}, {"MGNCODE", textOrNull(mgn)}});
}
inline void scrip(Db& db, const char* code, const char* name, const char* isin)
{
    insertRow(db, "SYSADM.SHAREMST", {{"SH_CODE", code}, {"SH_NAME", name}, {"ISINCODE", isin}});
}
inline void demat(Db& db, const char* account, const char* scrip, double credit, double debit, const QDate& d,
                  const char* type = "C")
{
    insertRow(db, "SYSADM.DEMATLGR",
              {{"CLIENTCD", account}, {"SCRIPCD", scrip}, {"CREDIT", credit}, {"DEBIT", debit}, {"DDATE", d}, {"TRXTYPE", type}});
}
inline void funded(Db& db, const char* client, const char* scrip, double qty, double value, const QDate& d = day())
{
    insertRow(db, "SYSADM.MTF_DETAIL",
              {{"WDATE", d}, {"CLIENTCD", client}, {"SCRIPCD", scrip}, {"TOT_QTY", qty}, {"TOT_VAL", value}});
}
inline void varMargin(Db& db, const char* isin, double var, double elm, const char* dlTrade, const QDate& d = day(),
                      const char* stn = "N")
{
    insertRow(db, "SYSADM.VARMARG",
              {{"ISINCODE", isin}, {"STN", stn}, {"VDATE", d}, {"VARMARGIN", var}, {"ELMRATE", elm}, {"DL_TRADE", textOrNull(dlTrade)}});
}
inline void closing(Db& db, const char* scrip, double clos, const QVariant& varNew = {}, const QDate& d = day())
{
    insertRow(db, "SYSADM.RATEFILE", {{"RATE_CODE", scrip}, {"RDATE", d}, {"CLOS", clos}, {"RATE_VAR_NEW", varNew}});
}
inline void clearing(Db& db, const char* scrip, double rate, const QDate& d = day())
{
    insertRow(db, "SYSADM.CLGRATE", {{"CLG_SCRIPCD", scrip}, {"CDATE", d}, {"CLG_RATE", rate}});
}
inline void ledger(Db& db, const char* party, const QDate& d, double credit, double debit)
{
    insertRow(db, "SYSADM.PARTYTRN", {{"PARTY_CD", party}, {"WDATE", d}, {"CREDIT", credit}, {"DEBIT", debit}});
}

}  // namespace tamvex::test::mtf
