// The blocks the capital gain statements are written of, the default one and the firm
// layouts alike: rows grouped by client under a heading each, and a totalled section.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "gains/capgain/StatementWriter.h"
#include "platform/db/Db.h"

namespace tamvex::gains {

// The statements' last column; headings and totals rows are bold up to it.
inline constexpr int kStatementLastCol = 18;

// Rows grouped by client (by scrip name with `dateWise`, the columns CODE and SH_NAME): a
// group opens with the "Client:  <code> " heading, merged across and centred, and closes with
// its totals row ("** Client Totals", "** Scrip Totals") right below its last row and one
// empty row; the last group's totals come one empty row below it, in pink. `writeRow` writes a
// row on the current one; `writeTotals(last)` the totals beside the label (and, but for the
// last, starts them again).
void writeClientGroups(StatementWriter& w, const std::vector<Row>& rows, bool dateWise,
                       const std::function<void(const Row&)>& writeRow, const std::function<void(bool last)>& writeTotals);

// A section of one row an item, `before` rows down: its bold heading, its bold captions, the
// rows on `colour` across the captions' columns, then one empty row and the totals of the
// `totalled` columns, labelled, in pink; it ends on that row.
struct TotalledSection {
    QString heading;
    QStringList captions;
    QColor colour;
    std::vector<int> totalled;
    QString totalsLabel;
    int before = 2;
    std::vector<int> amounts = {};  // totalled columns written to two decimals, as their rows are
};

// Writes the section with `count` rows, row i by `writeRow(i)`; the totals.
ColumnTotals writeTotalledSection(StatementWriter& w, const TotalledSection& section, std::size_t count,
                                  const std::function<void(std::size_t i)>& writeRow);

}  // namespace tamvex::gains
