// The holdings of each date of a run, by the member's demat account in which they lie: what
// the holding builders give the writers, one line per account, client and security.
#pragma once

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

#include "core/screen/Refusal.h"
#include "weekly/holding/HoldingOptions.h"

namespace tamvex {

class Session;

namespace holding {

struct HoldingLine {
    QString memberAcNo;  // MEMBERACNO
    QString type;        // "CLNTBENE", "POOL", "EPI", "TM COLL", "CM COLL", "OWN" or an account's type
    QString shortNm;     // the client's exchange code ("OWN" for the member's own holding, as a builder says)
    QString parName;
    QString itaxNo;      // empty: no PAN
    QString isin;
    QString shName;      // the scrip's symbol (or name, as the builder takes it)
    QString secType;     // "EQ", "MF", "PREF" or "BOND"
    double pledge = 0, free = 0, total = 0;
};

// Run-wide values the writers and builders share: the member ids after the look-up of the
// stations "B", "M" and "N", in that order.
struct HoldingContext {
    QString memberId;     // of station "N" (empty when there is none)
    QString bseMemberId;  // of station "B"
    QString cmId;         // clearing-member id of station "N"
};
HoldingContext loadHoldingContext(Session& session);

// Lines a source gives at a time, when it gives a date's lines in pieces.
inline constexpr size_t kLinePiece = 8192;

class HoldingSource {
public:
    virtual ~HoldingSource() = default;
    // Reads what the period needs. DbError on failure.
    virtual void prepare(const QDate& from, const QDate& to) = 0;
    // The lines of a date, in the builder's order; dates come in ascending order.
    virtual std::vector<HoldingLine> linesOn(const QDate& day) = 0;

    // The same a piece at a time: startLinesOn(day), which may run statements, then
    // nextLines() until it gives false. By default the whole date is one piece.
    virtual void startLinesOn(const QDate& day);
    // The next piece into `piece` (its memory may be kept from piece to piece); false when the
    // date has no more. Works in memory only. A piece's texts may be views of the source's own:
    // they hold while the source lives.
    virtual bool nextLines(std::vector<HoldingLine>& piece);
    // True when the date's lines are those the source last gave (nothing changed since): then
    // the run may call againLines() instead of startLinesOn(day).
    virtual bool sameLinesOn(const QDate& day) const { return (void)day, false; }
    // The pieces of the date last started given again from the first.
    virtual void againLines() { startLinesOn(day_); }
    // True when startLinesOn, nextLines and againLines work in memory only (no statement,
    // nothing the writer reads), so that the run may have them made on a thread of their own
    // while it writes.
    virtual bool takesLinesAside() const { return false; }

private:
    QDate day_;
    std::vector<HoldingLine> whole_;  // the date's lines, until nextLines() hands them out
    bool handed_ = false;
};

// The builder's source for the run. A refusal the builder finds before the run (a code
// that several clients carry) is thrown as HoldingRefusal.
std::unique_ptr<HoldingSource> makeHoldingSource(Session& session, const HoldingRunOptions& o, Builder builder,
                                                 const HoldingContext& context);

class HoldingRefusal : public kit::Refusal {
public:
    using kit::Refusal::Refusal;
};

}  // namespace holding
}  // namespace tamvex
