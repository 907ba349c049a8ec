// A view of the client end of day: the query the grid is filled from, and a bound list.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::daily {

struct EodQuery {
    QString sql;
    Binds binds;
};

// True when the view has a row; otherwise says "No data found for <what>" and answers false.
bool viewHasRows(Session& session, const EodQuery& view, const QString& what);

// "<column> IN (:<prefix>0, ...)" with one bound value per piece of a comma-separated box,
// as typed; "1 = 0" when the box is empty.
QString eodInList(const QString& column, const QString& prefix, const QString& box, Binds& binds);

}  // namespace tamvex::daily
