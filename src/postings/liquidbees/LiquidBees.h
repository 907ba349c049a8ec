// LiquidBees: the fund's daily factor file imported into LIQUID_BEES_NAV, the units each
// holder accrues day by day (compounded on the units accrued earlier in the run) into
// LIQUID_BEES_NAV_CLIENT with the per-client totals, and the totals credited to the holders
// in the securities ledger.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {

class Session;

namespace liquidbees {

inline constexpr const char* kLiquidBeesMenu = "liq_post";

// Bene: the holdings stand on the firm's beneficiary account (DEBIT - CREDIT per CLIENTTO).
// Pool: on the pool account, and in client rows, while the settlement's payout is ahead.
enum class Mode { Bene, Pool };

// Replaces LIQUID_BEES_NAV with the file's lines (date DD/MM/YYYY, per-unit value, individual
// factor, non-individual factor; empty lines skipped, fields after the fourth ignored), in one
// transaction. A line that cannot be read, or a file without a data line, is refused naming
// the file, the line and the field (kit::Refusal) and nothing changes. Returns the rows stored.
qint64 importFactorFile(Session& session, const QString& path);

// What the screen opens with: the NAV dates of the imported factor file (the first, and the
// last on or before the day), and the fund's scrip and the account holding it when the
// ledger leaves no choice (a scrip of the fund's ISIN or symbol held in a beneficiary account;
// of several, the one coded by its symbol). Empty or invalid when there is nothing to offer.
struct OpeningBoxes {
    QDate firstNav, lastNav;
    QString scripCd, beneCode;
};
OpeningBoxes openingBoxes(Session& session, const QDate& day);

struct AccrualOptions {
    QDate from;        // first NAV date of the accrual
    QString scripCd;
    QString beneCode;  // the beneficiary account (Bene) or the pool account (Pool)
    Mode mode = Mode::Bene;
};

// A client's totals over the run's NAV dates.
struct ClientUnits {
    QString clientCd;
    double qty = 0;   // the sum of the daily balances
    double unit = 0;  // the accrued units, cut (not rounded) to 3 decimals; at least 0.001
};

// Accrues the units of every NAV date on or after `from`, replacing LIQUID_BEES_NAV_CLIENT in
// one transaction, and keeps the totals in this connection's LIQUID_BEES_NAV_CLIENT_POST.
// Returns the totals by client code.
std::vector<ClientUnits> accrueUnits(Session& session, const AccrualOptions& options);

struct PostingOptions {
    QDate postingDate;
    QString settNo;    // Pool only
    QString scripCd;
    QString beneCode;
    Mode mode = Mode::Bene;
    std::vector<ClientUnits> rows;  // as Show left them
};

// Credits the units in DEMATLGR on the posting date: Bene, a pair per client (the client's
// "C" credit, the account's "B" debit, one CONTROLNO); Pool, the client's "C" credit alone.
// A posting of the same date, scrip and account is replaced, after the user agrees. Refuses
// (supv::Refusal) an unknown account or scrip. Returns the clients posted; 0 when the user
// declined the replacement.
qint64 postUnits(Session& session, const PostingOptions& options);

}  // namespace liquidbees
}  // namespace tamvex
