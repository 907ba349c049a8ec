// Small pledge ledgers built in code for the Zarvo stock tests: DEMATLGR_FO rows, rates,
// scrips and approvals, each with only the columns a case is about.
#pragma once

#include <QDate>
#include <QVariant>

#include "support/InsertRow.h"

namespace tamvex::test::pledge {

// A DEMATLGR_FO row; nullptr / empty leaves the column NULL.
struct Ledger {
    const char* type;  // TRXTYPE "M" or "R"
    const char* client;  // CLIENTTO
    const char* scrip;
    const char* isin;
    QDate date;
    QVariant debit;
    QVariant credit;
    const char* segment = "FO";
    const char* tradingCode = "T1";
    const char* tmId = "TM1";
    const char* flag = "N";  // TRX_FLAG
    const char* scroll = "S100";
    const char* clientCd = nullptr;
    const char* instrId = nullptr;
    const char* purpose = nullptr;
    const char* exchangeNew = nullptr;
    const char* clientDp = nullptr;
};

inline QVariant text(const char* v) { return v ? QVariant(QString::fromUtf8(v)) : QVariant(); }

inline void addLedger(Db& db, const Ledger& l)
{
    insertRow(db, QStringLiteral("SYSADM.DEMATLGR_FO"),
              {{"TRXTYPE", text(l.type)},      {"CLIENTTO", text(l.client)},      {"SCRIPCD", text(l.scrip)},
               {"ISINCODE", text(l.isin)},     {"DDATE", l.date},                 {"DEBIT", l.debit},
               {"CREDIT", l.credit},           {"SEGMENT", text(l.segment)},      {"TRADING_CODE", text(l.tradingCode)},
               {"TM_ID", text(l.tmId)},        {"TRX_FLAG", text(l.flag)},        {"SCROLLNO", text(l.scroll)},
               {"CLIENTCD", text(l.clientCd)}, {"INSTR_ID", text(l.instrId)},     {"PURPOSE", text(l.purpose)},
               {"EXCHANGE_NEW", text(l.exchangeNew)}, {"CLIENTDP", text(l.clientDp)}});
}

inline void addRate(Db& db, const char* scrip, QDate date, QVariant clos, QVariant var, QVariant varNew = {},
                    QVariant noElm = {})
{
    insertRow(db, QStringLiteral("SYSADM.RATEFILE"),
              {{"RATE_CODE", text(scrip)}, {"RDATE", date}, {"CLOS", clos}, {"RATE_VAR", var}, {"RATE_VAR_NEW", varNew},
               {"RATE_VAR_NOELM", noElm}});
}

inline void addClgRate(Db& db, const char* scrip, QDate date, QVariant rate, QVariant var, QVariant noElm = {})
{
    insertRow(db, QStringLiteral("SYSADM.CLGRATE"),
              {{"CLG_SCRIPCD", text(scrip)}, {"CDATE", date}, {"CLG_RATE", rate}, {"RATE_VAR", var}, {"RATE_VAR_NOELM", noElm}});
}

inline void addScrip(Db& db, const char* code, const char* name, const char* isin)
{
    insertRow(db, QStringLiteral("SYSADM.SHAREMST"), {{"SH_CODE", text(code)}, {"SH_NAME", text(name)}, {"ISINCODE", text(isin)}});
}

inline void addApproval(Db& db, const QString& table, const char* segment, const char* isin, const char* flag,
                        const char* approved, QDate from, QDate to)
{
    insertRow(db, table,
              {{"SEGMENT", text(segment)}, {"ISIN", text(isin)}, {"FLAG", text(flag)}, {"APPROVED", text(approved)},
               {"FROM_DATE", from}, {"TO_DATE", to}});
}

}  // namespace tamvex::test::pledge
