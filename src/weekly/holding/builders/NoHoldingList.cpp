#include "weekly/holding/builders/NoHoldingList.h"

#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "weekly/exports/ActiveClients.h"
#include "weekly/shared/BoxLists.h"

namespace tamvex::holding {

void McxRegistrations::load(Session& session, const QDate& from, const QDate& to)
{
    ensureTable(session, kUccCode);
    last_.clear();
    Result r = session.db().query(QStringLiteral("SELECT CODE, MAX(TDATE) FROM %1 WHERE EXCH = 'MCX' AND TDATE >= :F AND TDATE <= :T"
                                                 " AND CODE IS NOT NULL GROUP BY CODE")
                                      .arg(session.table(QStringLiteral("UCC_CODE"))),
                                  {{QStringLiteral("F"), from}, {QStringLiteral("T"), to}});
    while (r.next()) last_.insert(r.row().text(0), r.row().date(1));
}

bool McxRegistrations::registered(const QString& code, const QDate& day) const
{
    const auto it = last_.constFind(code);
    return it != last_.constEnd() && *it >= day;
}

NoHoldingList::NoHoldingList(Session& session, const HoldingRunOptions& o, const McxRegistrations* mcx)
    : session_(session), o_(o), mcx_(mcx)
{
    kavro_ = session.companyLike(QStringLiteral("KAVRO"));
    const QStringList ignore = weekly::boxCodes(o.params.ignCode);
    ignore_ = QSet<QString>(ignore.begin(), ignore.end());
}

void NoHoldingList::prepare()
{
    if (kavro_) return;
    candidates_.clear();
    Result r = session_.db().query(
        QStringLiteral("SELECT PAR_CODE, SHORTNM, ITAXNO, ACSTATUS, ACSTATUSDATE, INTRODATE FROM %1"
                       " WHERE GROUPLEVEL1 = 'Sundry Debtors/Creditors' AND PAR_NAME NOT LIKE 'DM-%' AND PAR_NAME NOT LIKE 'SM-%'"
                       " AND PAR_NAME NOT LIKE 'AP-%' AND PAR_NAME NOT LIKE 'SB-%' AND PAR_CODE IS NOT NULL ORDER BY PAR_CODE")
            .arg(session_.table(QStringLiteral("PARTYMST"))));
    while (r.next()) {
        const Row& row = r.row();
        Candidate c{row.text(0), row.isNull(1) ? row.text(0) : row.text(1), row.text(2), QDate()};
        if (ignore_.contains(c.code)) continue;
        // A closed account counts from its status date, else from its opening date.
        if (row.text(3) == QLatin1String("Closed")) c.closed = row.isNull(4) ? row.date(5) : row.date(4);
        candidates_.push_back(std::move(c));
    }
}

std::vector<std::pair<QString, QString>> NoHoldingList::on(const QDate& day, const QSet<QString>& holders)
{
    std::vector<std::pair<QString, QString>> out;
    auto pan = [](const QString& p) { return p.isEmpty() ? placeholderPan() : p; };
    if (kavro_) {
        exports::MAXTRDATE(session_, o_.activeFrom, day);
        Result r = session_.db().query(QStringLiteral("SELECT M.CODE, P.SHORTNM, P.ITAXNO FROM %1 M JOIN %2 P ON P.PAR_CODE = M.CODE"
                                                      " WHERE P.GROUPLEVEL1 = 'Sundry Debtors/Creditors' ORDER BY M.CODE")
                                           .arg(QString::fromLatin1(exports::kActiveClientTable),
                                                session_.table(QStringLiteral("PARTYMST"))));
        while (r.next()) {
            const Row& row = r.row();
            const QString code = row.text(0);
            if (ignore_.contains(code) || holders.contains(row.isNull(1) ? code : row.text(1))) continue;
            out.emplace_back(code, pan(row.text(2)));
        }
        return out;
    }
    for (const Candidate& c : candidates_) {
        if (c.closed.isValid() && c.closed <= day) continue;
        if (mcx_ && !mcx_->registered(c.code, day)) continue;
        if (holders.contains(c.exchCode)) continue;
        out.emplace_back(c.code, pan(c.pan));
    }
    return out;
}

}  // namespace tamvex::holding
