// SHOW_BLOCK: each client's early pay-in of the run date (deliveries of the day's NG and NU
// settlements against the client's "DL" sales of them), split 80/20, into this connection's
// EPI_CALC.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {
class Session;
}

namespace tamvex::dmargin {

// The NG and NU numbers of the settlement box: its third to sixth characters after each prefix.
QStringList epiSettlements(const QString& settNo);

// Replaces the rows of this connection's EPI_CALC; rows written.
qint64 SHOW_BLOCK(Session& session, const QDate& runDate, const QString& settNo);

}  // namespace tamvex::dmargin
