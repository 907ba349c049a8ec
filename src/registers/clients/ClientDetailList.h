// The client detail list: the firm's clients (groups beginning "Sun") narrowed by one list
// kind, one market segment's traded set over a period, the "KRA Clients" variant, an
// account-status filter and a branch; 25 columns of identification, depository, bank,
// contact and segment details.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace tamvex {

class Session;

namespace registers {

enum class ClientKind {
    Active,
    InActive,
    WithoutPan,
    WithoutEmail,
    Enabled,
    Disabled,
    All,
    KraNotUploaded,
    ActiveKraNotUploaded,
    ActiveCkycNotUploaded,
    HighRisk,
    MediumRisk,
    LowRisk,
};

enum class ClientSegment { NseCash, NseFo, NseCombined, BseCash, BseFo, BseCombined, Currency, AllCombined };

struct ClientDetailOptions {
    QDate from, to;  // the trading period, both days in; invalid when the box is empty
    ClientKind kind = ClientKind::All;
    ClientSegment segment = ClientSegment::NseCash;
    bool kraClients = false;  // "KRA Clients"
    QString filter;           // "Enabled", "Disabled"; anything else keeps every status
    QString branch;           // empty: every branch; a client without one is "HO"
    QString currLink, currOwner;  // the separate currency database; no currency trades without a link
};

// The 25 column titles of the grid.
QStringList clientDetailHeadings();

// One row per client (25 texts; columns 19 to 25 only for the kind "All"), by client code.
std::vector<QStringList> clientDetailRows(Session& session, const ClientDetailOptions& o);

}  // namespace registers
}  // namespace tamvex
