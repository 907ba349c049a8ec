// The walks that spread one client's collateral over its rows of a date, exchange by
// exchange: the simple walk (delivery shortfalls of the previous bill date, delivery margin,
// MTM loss), the deposit-and-pledge walk against the requirement, and the peak shortfall
// charged against the peak margins. Pure: the caller selects and orders the rows and writes
// what the walk answers.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace tamvex::dmargin {

// Ranking codes, compared as text: NSE, NFO, NSE-SX, MCX, NCDEX, NCOM, BCOM, ICEX; any other
// code ranks by its own text (so "NSESX" and "SLB" come after them all).
QString mainRank(const QString& exch);
// The peak order: NFO first, NSE last.
QString peakRank(const QString& exch);
// A client's first exchange in the requirement run, which lists only NSE, NFO, NSE-SX, MCX
// and NCDEX.
QString firstRank(const QString& exch);

struct Allotted {
    double allocation = 0;
    double remaining = 0;  // what is left after the row
};

// Each amount in turn takes the lesser of itself and what is left (all of what is left when
// equal); rows reached with nothing left get 0. A negative amount below what is left is
// taken whole and so gives back its size.
std::vector<Allotted> simpleWalk(const std::vector<double>& amounts, double deposit);

struct RequirementRow {
    QString exch;
    double total = 0;
};
// The deposit against each row's requirement; the pledge is usable on MCX, NCDEX and ICEX rows
// only and is spent before the deposit there. With `nseEpi` (the earlier screen's peak walk),
// an NSE row takes that early pay-in value in place of the pledge, and it is never used up.
std::vector<Allotted> depositWalk(const std::vector<RequirementRow>& rows, double deposit, double pledge,
                                  std::optional<double> nseEpi = std::nullopt);

// What the peak walk does to one row's PEAK_DEPOSIT: subtracts `less`, or sets it to 0.
struct PeakCharge {
    bool zero = false;
    double less = 0;
};
// The shortfall charged row by row against each peak margin until it is spent; rows reached
// after that are not charged (the answer is shorter than `peaks`), what is left at the end
// is dropped.
std::vector<PeakCharge> peakWalk(const std::vector<double>& peaks, double shortfall);

}  // namespace tamvex::dmargin
