// The margin carried by the shares credited to a client's pool for settlements not yet paid
// out: the pool quantity of each scrip times the clearing member's MG02 margin per share of
// the date, |(MINIMRG + ADLMRG + losses) / NET_QTY|. Written once for the supervision
// collateral and the daily margin balances.
#pragma once

#include <QString>

namespace tamvex {

// Which MG02 rows carry a margin per share.
enum class PoolNetQty {
    Short,    // NET_QTY < 0
    NonZero,  // NET_QTY <> 0
};

// Qualified tables the rule reads.
struct PoolSources {
    QString ledger;       // DEMATLGR
    QString scrips;       // SHAREMST
    QString settlements;  // SETTFILE
    QString clmg02;       // MARGIN_CLMG02
};

// "SELECT CODE, AMT": per client, rounded to 2 decimals. `dateBind` names the date (":ASON").
// With `perScrip`, "SELECT CODE, SCRIPCD, AMT" per client and symbol (SCRIPCD holds SH_SYMBOL).
QString poolMarginByClient(const PoolSources& from, const QString& dateBind, PoolNetQty rows, bool perScrip = false);

}  // namespace tamvex
