#include "supervision/report/masters/BankGrouping.h"

#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "supervision/report/ReportTables.h"

namespace tamvex::supv {

namespace grouping_sql {

QString master(Session& session, GroupingView view)
{
    return view == GroupingView::Cap ? session.table(QStringLiteral("PARTYMST"))
                                     : session.table(QStringLiteral("CUPARTYMST"), session.gCurrLink, session.gCurrDbUser);
}

void requireView(Session& session, GroupingView view)
{
    if (view == GroupingView::Curr && session.gCurrLink.isEmpty())
        throw kit::Refusal(QStringLiteral("No currency database is linked."));
    if (view == GroupingView::Cap) ensureColumns(session, kPartyMstGroupDescriptions);
}

QStringList distinctValues(Session& session, GroupingView view, const char* column)
{
    requireView(session, view);
    QStringList out;
    Result r = session.db().query(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 IS NOT NULL ORDER BY %1")
                                      .arg(QLatin1String(column), master(session, view)));
    while (r.next()) out << r.row().text(0);
    return out;
}

std::vector<GroupingRow> read(Session& session, GroupingView view, const QString& condition, const Binds& binds,
                              bool descriptions)
{
    requireView(session, view);
    const bool withDesc = descriptions && view == GroupingView::Cap;
    std::vector<GroupingRow> out;
    Result r = session.db().query(
        QStringLiteral("SELECT PAR_CODE, PAR_NAME, GROUPLEVEL3%1 FROM %2 WHERE %3 ORDER BY PAR_CODE")
            .arg(withDesc ? QStringLiteral(", GROUPLEVEL3_DESC, GRP3BSE_DESC, GRP3MCX_DESC, GRP3NCDEX_DESC") : QString(),
                 master(session, view), condition),
        binds);
    while (r.next()) {
        const Row& row = r.row();
        GroupingRow g;
        g.code = row.text(0);
        g.name = row.text(1);
        g.group = row.text(2);
        if (withDesc) {
            g.descNse = row.text(3);
            g.descBse = row.text(4);
            g.descMcx = row.text(5);
            g.descNcdex = row.text(6);
        }
        out.push_back(std::move(g));
    }
    return out;
}

}  // namespace grouping_sql

const QStringList& supervisionGroups()
{
    static const QStringList groups = {QStringLiteral("CLIENT"), QStringLiteral("FDR"),    QStringLiteral("SETTLEMENT"),
                                       QStringLiteral("COL-CC"), QStringLiteral("COL-CM"), QStringLiteral("SEC-CC"),
                                       QStringLiteral("SEC-CM"), QStringLiteral("BG"),     QStringLiteral("BUSINESS")};
    return groups;
}

QStringList groupLevel1Values(Session& session, GroupingView view)
{
    return grouping_sql::distinctValues(session, view, "GROUPLEVEL1");
}

QStringList groupLevel3Values(Session& session, GroupingView view)
{
    return grouping_sql::distinctValues(session, view, "GROUPLEVEL3");
}

std::vector<GroupingRow> accountsOfLevel1(Session& session, GroupingView view, const QString& level1)
{
    return grouping_sql::read(session, view, QStringLiteral("GROUPLEVEL1 = :L"), {{QStringLiteral("L"), level1}}, true);
}

std::vector<GroupingRow> groupedAccounts(Session& session, GroupingView view, const QString& group)
{
    if (group.isEmpty()) return grouping_sql::read(session, view, QStringLiteral("GROUPLEVEL3 IS NOT NULL"), {}, false);
    return grouping_sql::read(session, view, QStringLiteral("GROUPLEVEL3 = :G"), {{QStringLiteral("G"), group}}, false);
}

int saveGrouping(Session& session, GroupingView view, const std::vector<GroupingRow>& loaded,
                 const std::vector<GroupingRow>& rows)
{
    grouping_sql::requireView(session, view);
    std::vector<const GroupingRow*> changed;
    for (size_t i = 0; i < rows.size(); ++i) {
        const GroupingRow& g = rows[i];
        if (g.code.isEmpty() || (i < loaded.size() && loaded[i] == g)) continue;
        if (!g.group.isEmpty() && !supervisionGroups().contains(g.group))
            throw kit::Refusal(QStringLiteral("Row %1 (%2): \"%3\" is not a group. Choose one of %4 or leave it empty.")
                              .arg(i + 1)
                              .arg(g.code, g.group, supervisionGroups().join(QStringLiteral(", "))));
        for (const QString& d : {g.descNse, g.descBse, g.descMcx, g.descNcdex})
            if (d.size() > 100)
                throw kit::Refusal(QStringLiteral("Row %1 (%2): a description is longer than 100 characters.").arg(i + 1).arg(g.code));
        changed.push_back(&g);
    }
    if (changed.empty()) return 0;

    Db& db = session.db();
    const QString party = session.table(QStringLiteral("PARTYMST"));
    const bool currency = !session.gCurrLink.isEmpty();
    const QString cuParty =
        currency ? session.table(QStringLiteral("CUPARTYMST"), session.gCurrLink, session.gCurrDbUser) : QString();
    Transaction tx(db);
    for (const GroupingRow* g : changed) {
        if (view == GroupingView::Cap)
            db.exec(QStringLiteral("UPDATE %1 SET GROUPLEVEL3 = :G, GROUPLEVEL3_DESC = :N, GRP3BSE_DESC = :B,"
                                   " GRP3MCX_DESC = :M, GRP3NCDEX_DESC = :X WHERE PAR_CODE = :C")
                        .arg(party),
                    {{QStringLiteral("G"), g->group},
                     {QStringLiteral("N"), g->descNse},
                     {QStringLiteral("B"), g->descBse},
                     {QStringLiteral("M"), g->descMcx},
                     {QStringLiteral("X"), g->descNcdex},
                     {QStringLiteral("C"), g->code}});
        else
            db.exec(QStringLiteral("UPDATE %1 SET GROUPLEVEL3 = :G WHERE PAR_CODE = :C").arg(party),
                    {{QStringLiteral("G"), g->group}, {QStringLiteral("C"), g->code}});
        if (currency)
            db.exec(QStringLiteral("UPDATE %1 SET GROUPLEVEL3 = :G WHERE PAR_CODE = :C").arg(cuParty),
                    {{QStringLiteral("G"), g->group}, {QStringLiteral("C"), g->code}});
    }
    tx.commit();
    return int(changed.size());
}

}  // namespace tamvex::supv
