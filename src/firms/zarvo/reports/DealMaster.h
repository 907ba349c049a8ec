// The trading-member names per exchange (DEALDUMP_TM): listed, saved (a code and exchange
// renamed or added), deleted.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/schema/OwnTable.h"

namespace tamvex {
class Session;
}

namespace tamvex::zarvo::reports {

extern const OwnTable kDealDumpTm;

struct DealEntry {
    QString code, name, exchange;
};

// Every entry, by code and exchange.
std::vector<DealEntry> dealEntries(Session& session);
// The name of the code at the exchange; nullopt when there is no entry.
std::optional<QString> dealName(Session& session, const QString& code, const QString& exchange);
// Why the entry cannot be saved (a value wider than its column), or nullopt.
std::optional<QString> dealRefusal(const DealEntry& entry);
// Renames the entry of the code and exchange, or adds it, in one transaction.
void saveDeal(Session& session, const DealEntry& entry);
// Deletes every row of the code and exchange; the rows deleted.
qint64 deleteDeal(Session& session, const QString& code, const QString& exchange);

}  // namespace tamvex::zarvo::reports
