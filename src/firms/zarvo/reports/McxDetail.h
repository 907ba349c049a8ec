// The MCX detail file (a workbook or CSV file, one heading row, 87 columns) loaded into
// MCX_DETAIL under a date, replacing that date's rows.
#pragma once

#include <QDate>
#include <QString>

#include "core/schema/OwnTable.h"

namespace tamvex {
class Session;
}

namespace tamvex::zarvo::reports {

extern const OwnTable kMcxDetail;

struct McxDetailOutcome {
    QString message, title;
    qint64 rows = 0;
};

// Reads and checks every row first (a number column holding no number or one out of range, a
// text longer than its column, a value past the 87 columns of a comma-separated file: refused,
// naming the sheet and cell; a file without rows after the heading: refused), then replaces
// the date's rows in one transaction.
McxDetailOutcome importMcxDetail(Session& session, const QDate& date, const QString& path);

}  // namespace tamvex::zarvo::reports
