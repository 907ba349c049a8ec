// What the "Brokerage Calculation" screen reads when it opens and when a settlement is chosen:
// its added columns, the firm's parameters, the station's settlements and a settlement's
// period, brokerage type and trade book.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "turnover/brokerage/BrokerageRules.h"

namespace tamvex {
class Session;
}

namespace tamvex::brokerage {

// PARTYMST.BROK_10_DISC and PARAMETERS.BROK_BILLING_P, added when missing, and the PARA
// options the run reads.
void ensureBrokerageColumns(Session& session);

struct BrokerageParameters {
    QString brokOnCust = QStringLiteral("N");  // PARA.BROKONCUST, "N" when empty or no row
    bool dateBasis = false;                    // PARAMETERS.BROK_BILLING_P is exactly "DateRange"
};
BrokerageParameters loadBrokerageParameters(Session& session);

// SETTNO of every settlement of the station, the latest first.
QStringList stationSettlements(Session& session, const QString& stationCode);
// The settlement of the list that starts on `today` and is an "NG", "BG" or "MN" one (the
// last such); empty text when none.
QString todaysSettlement(Session& session, const QString& stationCode, const QDate& today);
// The settlements of a date-basis run: the station's of the listed types starting on the date.
QStringList dateSettlements(Session& session, const QString& stationCode, const QDate& date);

// Leaving the settlement box: the settlement's period (none when SETTFILE has no row), the
// brokerage type it forces and its trade book.
struct SettlementSetup {
    std::optional<QDate> periodFrom, periodTo;
    bool forcedDelivery = false;
    QString tradeTable;
};
SettlementSetup settlementSetup(Session& session, const QString& settNo, const QString& brokOnCust, FirmList list);

// Combo3 for the "Delivery" type: the next settlement number of an "R" settlement at a
// station whose clearing rates apply; empty text otherwise.
QString nextSettlementShown(Session& session, const QString& settNo);

}  // namespace tamvex::brokerage
