// Small pieces the balance Calcs share: a comma list bound piece by piece, the broker's
// CASH_ALLOCATE row of a date, and amounts held exactly to the paisa.
#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/Db.h"
#include "platform/db/numbers/Decimal8.h"
#include "supervision/BalanceTablesNeeded.h"

namespace tamvex {
class Session;
}

namespace tamvex::balance {

// "<column> IN (:P0, ...)" over the comma-separated pieces of a list, as typed; "1 = 0"
// for an empty list.
QString listCondition(const QString& column, const QString& list, const QString& prefix, Binds& binds);

// The broker's cash per segment and its bank balance on a date (CASH_ALLOCATE).
struct BrokerCash {
    QHash<QString, Decimal8> cash;        // <S>_CASH, 0 when empty
    QHash<QString, Decimal8> nonFunded;   // <S>_NONFUNDED_BG, 0 when empty
    std::optional<Decimal8> bankBalance;  // empty when BANKBALANCE is
};
std::optional<BrokerCash> brokerCash(Session& session, const QDate& date);

// A stored amount (NUMBER(14,2)) read exactly.
inline Decimal8 paise(const QVariant& v) { return v.isNull() ? Decimal8() : Decimal8::fromDouble(v.toDouble(), 2); }

}  // namespace tamvex::balance
