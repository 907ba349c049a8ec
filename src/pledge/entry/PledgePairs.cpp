#include "pledge/entry/PledgePairs.h"

#include "core/rules/Postings.h"
#include "core/schema/OwnTable.h"

namespace tamvex::pledge {

namespace {

// Codes go into VARCHAR2 columns that PostgreSQL checks and SQLite does not: checked here.
void checkPledgeWidth(const QString& value, int width, const char* what)
{
    if (value.size() > width)
        throw DbError(QStringLiteral("%1 \"%2\" is longer than %3 characters").arg(QLatin1String(what), value).arg(width));
}

}  // namespace

static_assert(kPledgeNumberWidth == 25, "the pledge columns' width");
const OwnColumns kPledgeColumns{"DEMATLGR", "AGR_NO VARCHAR2(25), DOC_NO VARCHAR2(25)"};

void ensurePledgeColumns(Db& db, const QString& owner) { ensureColumns(db, owner, kPledgeColumns); }

qint64 postPairs(Db& db, const QString& owner, PairKind kind, const PairAccounts& a, const std::vector<PairLine>& lines)
{
    for (const auto& [value, width, what] : {std::tuple{a.clientCd, 20, "Client code"}, {a.clientTo, 20, "Client code"},
                                             {a.fromBene, 20, "Account"}, {a.toBene, 20, "Account"},
                                             {a.fromDp, 20, "DP id"}, {a.toDp, 20, "DP id"},
                                             {a.agreementNo, kPledgeNumberWidth, "Agreement No"}})
        checkPledgeWidth(value, width, what);

    const bool pledge = kind == PairKind::Pledge;
    // The "B" row names the beneficiary account and the pledgee's participant; the "L" row the
    // pledgee account and the pledgor's participant.
    const postings::LegDetails bene{.clientTo = a.clientTo, .clientDp = a.toDp, .acNo = a.toBene, .dpCode = a.fromBene};
    const postings::LegDetails pledged{.clientTo = a.clientTo, .clientDp = a.fromDp, .acNo = a.fromBene, .dpCode = a.toBene};
    std::vector<postings::Movement> moves;
    moves.reserve(lines.size());
    for (const PairLine& l : lines) {
        if (l.qty == 0) continue;
        checkPledgeWidth(l.scripCd, 20, "Scrip");
        checkPledgeWidth(l.isinCode, 20, "ISIN");
        checkPledgeWidth(l.docNo, kPledgeNumberWidth, "Doc No");
        checkPledgeWidth(l.srNo, kPledgeNumberWidth, "Serial No");
        postings::Movement m;
        m.debitAccount = m.creditAccount = a.clientCd;
        m.qty = l.qty;
        m.scrollNo = QLatin1String(pledge ? kPledgeScroll : kReleaseScroll);
        m.ddate = a.date;
        m.scrollDate = a.scrollDate;
        m.scripCd = l.scripCd;
        m.isinCode = l.isinCode;
        m.debitTrxType = QLatin1String(pledge ? kPledgedType : kBeneficiaryType);
        m.creditTrxType = QLatin1String(pledge ? kBeneficiaryType : kPledgedType);
        m.debitLeg = pledge ? pledged : bene;
        m.creditLeg = pledge ? bene : pledged;
        m.both = {{QStringLiteral("AGR_NO"), a.agreementNo}, {QStringLiteral("DOC_NO"), l.docNo},
                  {QStringLiteral("SR_NO"), l.srNo}};
        moves.push_back(std::move(m));
    }
    if (moves.empty()) return 0;
    return postings::postMovements(db, owner, moves);
}

}  // namespace tamvex::pledge
