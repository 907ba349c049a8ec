#include "daily_collateral/margin_detail/MarginDetailLoad.h"

#include "core/schema/OwnTable.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "daily_collateral/screens/ReportStartup.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"

namespace tamvex::daily {

const std::vector<std::pair<QString, int>>& allocationSeqDefaults()
{
    static const std::vector<std::pair<QString, int>> rows{{"ICEX", 1}, {"NCOM", 2}, {"BCOM", 3}, {"SLB", 4}, {"NCDEX", 5},
                                                           {"MCX", 6},  {"CD", 7},   {"FO", 8},   {"CM", 9}};
    return rows;
}

bool ensureMarginDetailTables(Session& session)
{
    Db& db = session.db();
    ensureTable(session, kSelfCc);
    const bool created = !Catalog(db).tableExists(session.USER, QString::fromLatin1(kAllocationSeq.name));
    if (created) {
        Transaction tx(db);
        ensureTable(session, kAllocationSeq);
        const QString sql = QStringLiteral("INSERT INTO %1 (SEG, SEQ) VALUES (:S, :Q)").arg(session.table(QString::fromLatin1(kAllocationSeq.name)));
        for (const auto& [seg, seq] : allocationSeqDefaults()) db.exec(sql, {{QStringLiteral("S"), seg}, {QStringLiteral("Q"), qint64(seq)}});
        tx.commit();
    } else {
        ensureTable(session, kAllocationSeq);
    }
    for (const OwnTable* t : {&kAllocationMrg, &kAllocationMrg1, &kAllocationMrg2, &kAllocationPro}) ensureTable(session, *t);
    return created;
}

valuation::Haircut marginDetailHaircut(const Session& session)
{
    if (session.companyLike(QStringLiteral("ULV")) || session.companyLike(QStringLiteral("DEXO"))) return valuation::Haircut::NoElm;
    if (session.gEnVarNew == QLatin1String("Y")) return valuation::Haircut::EnVarNew;
    return valuation::Haircut::RateVar;
}

MarginDetailSetup loadMarginDetail(Session& session)
{
    MarginDetailSetup out;
    loadReportSwitches(session, out.proClient);
    out.haircut = marginDetailHaircut(session);
    LoadSeparateDatabases(session);
    ensureMarginDetailTables(session);
    const bool byPostingDate = session.gClientPostingDate.isEmpty() || session.gClientPostingDate == QLatin1String("Y");
    out.balanceTable = byPostingDate ? BalanceTable::Drcrcode : BalanceTable::DrcrcodeReal;
    return out;
}

}  // namespace tamvex::daily
