// The collateral lines of a date (SUPERVISION, ORD 1 to 14): their captions, the date's
// amounts, the CC02 retained value of line 14 and the save of the whole set.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tamvex {

class Session;

namespace supv {

// The captions of rows 1 to 14 (capital-market mode) or 1 to 9 (commodity mode).
QStringList collateralCaptions(bool commodityMode);

// The retained value of the clearing corporation's CC02 rows of the date in EN_STOCKRPLG:
// per client and cash allocation, the allocation less the uncovered margin, negative
// groups left out; none when no group counts.
std::optional<double> cc02RetainedValue(Session& session, const QDate& date);

// Show: the amount of each row (0 where the date has no line; the total of an ORD's lines);
// in capital-market mode row 14 takes the CC02 retained value (empty when there is none).
// Index 0 is row 1.
std::vector<std::optional<double>> collateralAmounts(Session& session, const QDate& date, bool commodityMode);

// Save: replaces the date's lines by one line per row (ORD the row number), in one
// transaction; a row still at the total of its ORD's several lines keeps those lines (with the
// row's caption), so a Save without an edit changes no amount. Every row is checked first: a caption of at most 50 characters, an amount
// that is empty or a number that fits NUMBER(14,2) (a Refusal names the first that fails).
void saveCollateralLines(Session& session, const QDate& date, const std::vector<std::pair<QString, QString>>& rows);

}  // namespace supv
}  // namespace tamvex
