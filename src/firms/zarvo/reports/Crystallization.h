// Weekly crystallization: the bills of a range of trade dates in five segments (CM, NFO, CURR
// and the commodity exchanges), each beside the client's running ledger balance of that
// segment on the bill's posting date.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tamvex {
class Session;
}

namespace tamvex::zarvo::reports {

struct CrystalOptions {
    QDate from, to;
    QString segment = QStringLiteral("ALL");  // "ALL", "CM", "FO", "CURR", "COM"
    bool includeMarginAccount = false;        // margin accounts' rows count for their clients
};

struct CrystalRow {
    QString code, name, exch;
    QDate trDate, postDate;
    double mtm = 0;
    // Empty when the client has no ledger row read on the posting date, or the segment has no ledger.
    std::optional<double> finBal;
};

// The bill rows, by segment (CM, NFO, CURR, commodity), code and dates. Balances are the sum
// of CREDIT less DEBIT up to and including the posting date, of rows whose TRN_TYPE is set
// and not "M". An invalid date, or a to date before the from date, lists nothing.
std::vector<CrystalRow> crystallization(Session& session, const CrystalOptions& options);

}  // namespace tamvex::zarvo::reports
