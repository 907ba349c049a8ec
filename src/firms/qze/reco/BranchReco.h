// The firm QZE's branch reconciliations over the equity ledger (SYSADM): each branch's own
// capital-market balance against what the control accounts "SAD" and "CM1" hold for it and its
// "...HDFCN" bank account; one branch's money split by segment; and the daily interest base of
// each client (the lower of its ledger balance and its deposit credit after margin).
#pragma once

#include <QString>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::qze::reco {

inline constexpr const char* kBranchRecoMenu = "br_reco";
inline constexpr const char* kBranchReco2Menu = "bra_Rec";
inline constexpr const char* kInterestMenu = "int_rep";

struct RecoOptions {
    QString date;      // dd-mm-yyyy; empty: no ledger row counts
    QString fromCode;  // empty: every branch
    QString toCode;
    bool operator==(const RecoOptions&) const = default;
};

// PAR_CODE, PAR_NAME, NSECAP, BSECAP, TOTAL, SAD_BAL, CM_BAL, NET_BAL, BANK_BAL, DIFF.
Result branchReco(Session& session, const RecoOptions& options);

struct SegmentOptions {
    QString date;    // dd-mm-yyyy
    QString branch;  // the branch code
    bool operator==(const SegmentOptions&) const = default;
};

// CODE, NAME, BRANCHIND, the eight segment columns, NETDR, NETCR: the branch's clients' day,
// its "CM1" and "SAD" balances per account, its bank account.
Result branchSegments(Session& session, const SegmentOptions& options);

struct InterestOptions {
    QString from, to;  // dd-mm-yyyy; an empty one gives nothing
    bool branchWise = false;
    bool operator==(const InterestOptions&) const = default;
};

// TRADE_DATE, BRANCHIND, CODE, BAL per client and day; TRADE_DATE, BRANCHIND, BAL per branch
// and day (ordered by branch) when branch-wise.
Result interestBase(Session& session, const InterestOptions& options);
// The export's name: "Interest_" and the first day without its dashes, ".xls".
QString interestFileName(const QString& from);

}  // namespace tamvex::qze::reco
