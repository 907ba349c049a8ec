// The Vevevedd Supervision statement of a date: the twelve items summed from the date's
// saved trial lines, the four check scenarios, the statement grid's texts and the date's
// stored row of ENH_SUPERVISION.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace tamvex {

class Session;

namespace supv {

// A, B1, B2, C, D, E1, E2, F, P, MC, MF1, MF2 in this order (rounded to the paisa).
struct StatementItems {
    std::array<double, 12> v{};
    std::array<bool, 12> empty{};  // a stored row's Null items (read as 0 in v)
    double a() const { return v[0]; }
    double b1() const { return v[1]; }
    double b2() const { return v[2]; }
    double c() const { return v[3]; }
    double d() const { return v[4]; }
    double e1() const { return v[5]; }
    double e2() const { return v[6]; }
    double f() const { return v[7]; }
    double p() const { return v[8]; }
    double mc() const { return v[9]; }
    double mf1() const { return v[10]; }
    double mf2() const { return v[11]; }
};

// The item codes in statement order: "A", "B1" ... "MF2".
const QStringList& statementItemCodes();

// G, H, I, J worked out from the items; H is none (shown "0") when G is not negative.
struct Scenarios {
    double g = 0;
    std::optional<double> h;
    double i = 0;
    double j = 0;
};
Scenarios statementScenarios(const StatementItems& items);

// The sums of the date's TRIAL_LIST lines. The firm Corvel (CORVE*) takes the account part
// of COL-CC and COL-CM as 0 minus its total instead of its absolute value.
StatementItems statementSums(Session& session, const QDate& date);

// Replaces the date's ENH_SUPERVISION row by the items in one transaction, after checking
// that every item fits its column (a Refusal names the first that does not).
void storeStatement(Session& session, const QDate& date, const StatementItems& items);

// The stored row of the date, or none.
std::optional<StatementItems> storedStatement(Session& session, const QDate& date);

// showdata_Grid3: the sums of the date, stored as its row.
StatementItems buildStatement(Session& session, const QDate& date);

// The statement grid's texts: 19 rows of 5 columns (column 0 empty). `dateText` is the As
// On Date as typed.
std::vector<QStringList> statementCells(const StatementItems& items, const QString& dateText);

// Grid rows of the items and of the scenario heading.
inline constexpr int kFirstItemRow = 2;
inline constexpr int kLastItemRow = 13;
inline constexpr int kScenarioHeadRow = 14;
inline constexpr int kStatementRows = 19;
inline constexpr int kValueCol = 4;

}  // namespace supv
}  // namespace tamvex
