// Share allocation against pay-in obligations: for one settlement and holding date, how much of
// each client's unpaid pay-in obligation can be met from shares under margin pledge ("M") or
// re-pledge ("R"), spread over the client's pledge entries, and the re-pledge quantities written
// as "MGNTRF" transfer rows of DEMATLGR_TMOFF_PLEDGE_CLIENT.
//
// Allocate reads the ledgers once, allocates in memory and leaves its result in this
// connection's M_PLEDGE_FO and M_PLEDGE_DATA_FO; Update writes only what this screen's own
// Allocate of the same settlement and date left, in one transaction that takes the date's lock
// and looks again for the date's "MGNTRF" rows before it writes.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tamvex {
class Session;
}

namespace tamvex::shalo {

inline constexpr const char* kShareAllocationMenu = "sh_alo";
inline constexpr const char* kTransferScroll = "MGNTRF";

struct ShareAllocationOptions {
    QString settNo;           // "SettNo"
    QString holdingDateText;  // "Holding Date", dd-mm-yyyy
};

// What an Allocate was run for.
struct AllocationKey {
    QString settNo;
    QDate holdingDate;
    bool operator==(const AllocationKey&) const = default;
};

// The settlement the screen starts with: the latest normal NSE settlement ("NN") begun by the
// date; empty when there is none.
QString defaultSettlement(Session& session, const QDate& date);

// The quantity of one obligation spread over its entries in order: each entry gets what it
// holds until the quantity is used up; what is left when the entries run out is dropped.
std::vector<double> spreadQuantity(double qty, const std::vector<double>& entries);

// Guard, rebuild and both allocation passes; the key allocated, or nullopt when refused or
// already updated (the user was told).
std::optional<AllocationKey> allocateShares(Session& session, const ShareAllocationOptions& o);

// The entries of this connection's last allocation that received a re-pledge quantity, whose
// client and scrip are in the masters, in the columns "SHOW" lists.
QString allocatedEntriesSql(Session& session);

enum class UpdateOutcome { Updated, AlreadyUpdated, NotAllocated, Nothing, Refused };
// Writes the transfer rows of `own` (this screen's last Allocate) when it is the settlement
// and date of `o`; the rows written into `written`.
UpdateOutcome updateTransfers(Session& session, const ShareAllocationOptions& o, const std::optional<AllocationKey>& own,
                              qint64* written = nullptr);

}  // namespace tamvex::shalo
