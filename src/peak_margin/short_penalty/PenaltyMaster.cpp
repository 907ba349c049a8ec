#include "peak_margin/short_penalty/PenaltyMaster.h"

#include <cmath>

#include "core/import/ImportFrame.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "peak_margin/short_penalty/PenaltyTables.h"
#include "platform/db/Db.h"
#include "platform/ui/Ui.h"

namespace tamvex::peak {

namespace {

PenaltyRate rateOf(const Row& r) { return {r.text(0), r.isNull(1) ? QString() : r.text(1), r.text(2)}; }

PenaltySaveOutcome refuse(Session& session, const QString& text, Icon icon = Icon::Critical)
{
    session.ui().message(text, QStringLiteral("Validate"), icon);
    return PenaltySaveOutcome::Refused;
}

}  // namespace

std::vector<PenaltyRate> penaltyRates(Session& session)
{
    ensureTable(session, kPenaltyMst);
    std::vector<PenaltyRate> out;
    for (const Row& r : session.db().rows(QStringLiteral("SELECT CODE, CHRG, PEN_YN FROM %1 ORDER BY CODE")
                                              .arg(session.table(QStringLiteral("PENALTY_MST")))))
        out.push_back(rateOf(r));
    return out;
}

std::optional<PenaltyRate> penaltyRate(Session& session, const QString& code)
{
    ensureTable(session, kPenaltyMst);
    const auto r = session.db().first(QStringLiteral("SELECT CODE, CHRG, PEN_YN FROM %1 WHERE CODE = :C ORDER BY CODE LIMIT 1")
                                          .arg(session.table(QStringLiteral("PENALTY_MST"))),
                                      {{QStringLiteral("C"), code}});
    if (!r) return std::nullopt;
    return rateOf(*r);
}

PenaltySaveOutcome savePenaltyRate(Session& session, const QString& code, const QString& chrg, const QString& penYn)
{
    if (code.isEmpty()) return refuse(session, QStringLiteral("Code is Mising"));
    if (chrg.isEmpty()) return refuse(session, QStringLiteral("Chrg is Mising"));
    if (code.size() > 20) return refuse(session, QStringLiteral("Code is longer than 20 characters"));
    std::optional<double> rate;
    try {
        rate = kit::parseAmount(chrg);
    } catch (const kit::ImportError&) {
    }
    if (!rate || !std::isfinite(*rate) || std::fabs(*rate) >= 1e12)
        return refuse(session, QStringLiteral("Chrg is not a rate (a number of at most 12 digits before the point)"));
    ensureTable(session, kPenaltyMst);
    const QString table = session.table(QStringLiteral("PENALTY_MST"));
    {
        Db& db = session.db();
        Transaction tx(db);
        RowReplace(session, {QStringLiteral("Save"), code}).replace(table, code, QStringLiteral("CODE = :C"),
                                                                     {{QStringLiteral("C"), code}});
        db.exec(QStringLiteral("INSERT INTO %1 (CODE, CHRG, PEN_YN) VALUES (:C, ROUND(:R, 2), :Y)").arg(table),
                {{QStringLiteral("C"), code}, {QStringLiteral("R"), *rate}, {QStringLiteral("Y"), penYn}});
        tx.commit();
    }
    session.ui().message(QStringLiteral("Successfully Updated"), QStringLiteral("Message"), Icon::Information);
    return PenaltySaveOutcome::Saved;
}

}  // namespace tamvex::peak
