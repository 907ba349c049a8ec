// The day's stamp duty per client: the turnover of the date over the cash, F&O and currency
// trade books (|quantity| × price; F&O and currency positions brought or carried forward
// left out), at the rate and cap of TAXMASTER's "STAMPDUTY" rows found for the client, else
// its branch ("HO" when it has none), else its state ("DEF"), else the default client
// "ZZZZZZ"; rate and cap each from the first level that has one. Each client is debited and
// the control account credited under a CONTROLNO of their own; a later posting of the date
// replaces all its "STAMP/" rows in one transaction. The bill number is "STAMP/<client>-<ddmm read
// as a number>": 512 on 5 December, 1512 on 15 December.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace tamvex {
class Session;
}

namespace tamvex::stamp {

inline constexpr const char* kStampPostMenu = "stamp_post";

struct StampPostOptions {
    QString dateText;     // "Date", dd-mm-yyyy
    QString controlCode;  // "Control Code"
};

struct StampDuty {
    QString client;
    double turnover = 0;
    double rate = 0;  // per cent
    double cap = 0;
    double amount = 0;  // min(turnover × rate / 100, cap), to the paisa
};

// The date's duty per client with a client master row, by client code; codes with turnover
// but no client master row go into `unknown` (never posted).
std::vector<StampDuty> stampDuties(Session& session, const QDate& date, QStringList* unknown = nullptr);

enum class StampPostOutcome {
    Posted,
    Refused,  // a "Validate" message said why
    Nothing,  // no trades on the date: said so, the date's earlier posting left as it was
};

// The last day on or before `day` with trades in any of the three books; invalid when none.
QDate lastTradeDate(Session& session, const QDate& day);

// `POST` with its checks: the control code must be a client master account; a duty of 0.00
// gets no pair and is counted as skipped. Database errors reach the caller with nothing changed.
StampPostOutcome postStampDuty(Session& session, const StampPostOptions& options, qint64* pairs = nullptr);

}  // namespace tamvex::stamp
