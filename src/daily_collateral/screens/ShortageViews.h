// The side views of the final report: clients short of their end-of-day or peak margin per
// segment, and the variable networth (cash, FDR and BG retained) per client or per date.
// Each view is one query whose column names are the grid's captions.
#pragma once

#include <QDate>
#include <QString>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::daily {

enum class SideView {
    Shortage,          // "Shortage Client": end-of-day margin (ALLO_MRG)
    PeakShortage,      // "Peak Shortage Client ": peak margin (ALLO_PEAKMRG)
    VariableNetworth,  // "Variable Networth": per date, client and segment
    VariableNetworthDateWise,
};

struct ViewQuery {
    QString sql;
    Binds binds;
};

// The view's query for the report date (shortage views) or the range from `date` to `toDate`
// (variable networth). Empty amounts count as 0 in every sum.
ViewQuery sideViewQuery(Session& session, SideView view, const QDate& date, const QDate& toDate);

// The margin table a shortage view reads; empty for the other views.
QString sideViewMarginTable(SideView view);

}  // namespace tamvex::daily
