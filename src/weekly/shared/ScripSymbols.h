// One symbol per scrip: NODFILE may hold several rows of a scrip; readers take the
// smallest symbol, so that a join never repeats a ledger row.
#pragma once

#include <QString>

namespace tamvex::weekly {

// A derived table "(SELECT SCRIPCD, MIN(SYMBOL) AS SYMBOL FROM <nodfile> ...)" with one
// row per scrip code, to be LEFT JOINed on SCRIPCD. `nodfile` is the qualified table.
QString oneSymbolPerScrip(const QString& nodfile);

}  // namespace tamvex::weekly
