#include "daily_collateral/allocation/AllocationInputs.h"

#include <algorithm>

#include "core/session/Session.h"
#include "platform/db/Db.h"

namespace tamvex::daily::allo {

namespace {

// The client of a code, added when new.
ClientInput& inputClient(AllocationInputs& in, QHash<QString, int>& index, const QString& code)
{
    auto it = index.constFind(code);
    if (it != index.constEnd()) return in.clients[size_t(*it)];
    index.insert(code, int(in.clients.size()));
    in.clients.push_back({});
    in.clients.back().code = code;
    return in.clients.back();
}

void readUncovered(Session& session, const AllocationOptions& o, AllocationInputs& in, QHash<QString, int>& index)
{
    Result r = session.db().query(
        QStringLiteral("SELECT CLIENTCD, NFO_D, CM_D, CD_D, MCX_D, NCDEX_D, ICEX_D, NCOM_D, BCOM_D, SLB_D FROM %1"
                       " WHERE WDATE = :D AND CLIENTCD IS NOT NULL")
            .arg(session.table(QStringLiteral("ALLO_MRG"))),
        {{QStringLiteral("D"), o.date}});
    while (r.next()) {
        const Row& row = r.row();
        ClientInput& c = inputClient(in, index, row.text(0));
        c.hasRequirement = true;
        for (int s = 0; s < kSegs; ++s) c.uncovered[size_t(s)] += money(row.value(s + 1));
    }
}

void readLines(Session& session, const AllocationOptions& o, AllocationInputs& in, QHash<QString, int>& index)
{
    QHash<QString, int> uccIndex;
    const QString mtf = o.mtfRule ? QStringLiteral(" AND (A52 IS NULL OR A52 <> 'MTF')") : QString();
    Result r = session.db().query(
        QStringLiteral("SELECT PAR_CODE, UCC_CODE, A10, A11, A12, A19, A20, A21, A25, A26, A27 FROM %1"
                       " WHERE WDATE = :D AND PAR_CODE IS NOT NULL%2")
            .arg(session.table(QStringLiteral("EN_DAILY_REP")), mtf),
        {{QStringLiteral("D"), o.date}});
    while (r.next()) {
        const Row& row = r.row();
        ReportLine line;
        const QString ucc = row.text(1);
        if (!ucc.isEmpty()) {
            auto it = uccIndex.constFind(ucc);
            if (it == uccIndex.constEnd()) {
                it = uccIndex.insert(ucc, int(in.uccCodes.size()));
                in.uccCodes.push_back(ucc);
            }
            line.ucc = *it;
        }
        line.a10 = money(row.value(2));
        line.a11 = money(row.value(3));
        line.a12 = money(row.value(4));
        line.a19 = money(row.value(5));
        line.a20 = money(row.value(6));
        line.a21 = money(row.value(7));
        for (int k = 0; k < 3; ++k) line.retained[k] = money(row.value(8 + k));
        inputClient(in, index, row.text(0)).lines.push_back(line);
    }
}

// One row per code: the segments in which it is active as bits, each bit counted once (the
// distinct bits of a code first, then their sum: two plain groupings instead of a distinct
// sum, which sorts the rows of every code apart).
void readRegistrations(Session& session, const AllocationOptions& o, AllocationInputs& in)
{
    QString bits;
    for (Seg s : kFoFirst)
        bits += QStringLiteral(" WHEN '%1' THEN %2").arg(segCode(s)).arg(1u << s);
    Result r = session.db().query(
        QStringLiteral("SELECT B.CODE, SUM(B.BIT) FROM (SELECT DISTINCT CODE, CASE WHEN ACTIVE = 'Y' THEN CASE SEG%1 ELSE 0 END ELSE 0 END"
                       " AS BIT FROM %2 WHERE TDATE = :D AND CODE IS NOT NULL) B GROUP BY B.CODE")
            .arg(bits, session.table(QStringLiteral("UCC_CODE"))),
        {{QStringLiteral("D"), o.date}});
    while (r.next()) in.registrations.insert(r.row().text(0), Registration{SegMask(r.row().i64(1))});
}

}  // namespace

AllocationInputs readAllocationInputs(Session& session, const AllocationOptions& options)
{
    AllocationInputs in;
    QHash<QString, int> index;
    readUncovered(session, options, in, index);
    readLines(session, options, in, index);
    readRegistrations(session, options, in);
    for (const QString& code : options.proCodes) in.pro.insert(code);
    std::sort(in.clients.begin(), in.clients.end(),
              [](const ClientInput& a, const ClientInput& b) { return a.code < b.code; });
    return in;
}

}  // namespace tamvex::daily::allo
