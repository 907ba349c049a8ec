// The clients that hold nothing on a date, for the no-holding lists: the firm's clients
// ("Sundry Debtors/Creditors", names not beginning "DM-", "SM-", "AP-" or "SB-", not
// closed by the date), or for the firm Kavro the clients active in the last twelve months;
// less the ignore codes and less every client whose exchange code holds something.
#pragma once

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <utility>
#include <vector>

#include "weekly/holding/HoldingOptions.h"

namespace tamvex::holding {

// Clients registered for MCX (UCC_CODE) with a file date from a day to the run's to date.
class McxRegistrations {
public:
    void load(Session& session, const QDate& from, const QDate& to);
    bool registered(const QString& code, const QDate& day) const;

private:
    QHash<QString, QDate> last_;  // the latest file date within the period
};

class NoHoldingList {
public:
    // mcx: only clients registered for MCX (not for Kavro).
    NoHoldingList(Session& session, const HoldingRunOptions& o, const McxRegistrations* mcx);
    void prepare();
    // (client code, PAN or the placeholder), by code. DbError on failure.
    std::vector<std::pair<QString, QString>> on(const QDate& day, const QSet<QString>& holders);

private:
    struct Candidate {
        QString code, exchCode, pan;
        QDate closed;  // closed on this date (invalid: open)
    };
    Session& session_;
    HoldingRunOptions o_;
    const McxRegistrations* mcx_;
    bool kavro_ = false;
    QSet<QString> ignore_;
    std::vector<Candidate> candidates_;
};

}  // namespace tamvex::holding
