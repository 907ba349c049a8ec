// The clients of the per-client register runs: the export's client list (clients with
// movements in the period, and those holding securities from before it) and the mail list
// (clients with movements in the period and an e-mail address). Both leave out the codes of
// "Ignore Client".
#pragma once

#include <QString>
#include <vector>

namespace tamvex {

class Session;

namespace registers {

struct ActivityWindow;
struct SecurityRegisterOptions;

struct RegisterClient {
    QString code, name, email;
};

// The export's clients, by code: movements ('C' rows of a known scrip and client) in the
// period, and unless "Ignore Opening" clients whose holdings before the period do not net to 0
// over all their scrips together; each once. Filters: Client, Ignore Client, Branch, Active
// Client Only, Dateto Code Only and the exchange's deliveries (the window's bills).
std::vector<RegisterClient> securityRegisterExportClients(Session& session, const SecurityRegisterOptions& o,
                                                          const ActivityWindow& window);

// The mail's clients, by code: movements in the period and an e-mail address; the export's
// filters but Branch, and no clients with only holdings from before the period.
std::vector<RegisterClient> securityRegisterMailClients(Session& session, const SecurityRegisterOptions& o,
                                                        const ActivityWindow& window);

}  // namespace registers
}  // namespace tamvex
