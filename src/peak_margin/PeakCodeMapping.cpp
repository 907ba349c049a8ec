#include "peak_margin/PeakCodeMapping.h"

#include "core/session/Session.h"
#include "peak_margin/PeakTables.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex::peak {

namespace {

// One pass: rows of T (the date's, matching `rows`) get `value` of the master row M that
// `match` finds.
struct Pass {
    QString master;  // qualified table
    QString value;   // "M.CASHCODE"
    QString match;   // over M and T
    QString rows;    // over T; empty: every row of the date
    bool onlyEmpty = true;
    QString key;     // T's column the master is searched by, for the error
};

void runPass(Session& session, const QString& table, const QDate& date, const Pass& p)
{
    Db& db = session.db();
    const Binds binds{{QStringLiteral("D"), date}};
    QString where = QStringLiteral("T.WDATE = :D");
    if (p.onlyEmpty) where += QStringLiteral(" AND T.BACKOFF_CODE IS NULL");
    if (!p.rows.isEmpty()) where += QStringLiteral(" AND ") + p.rows;
    // Two master rows for one code: an error on PostgreSQL, a chosen row on SQLite. Refused on both.
    const auto twice = db.first(QStringLiteral("SELECT %1 FROM %2 T WHERE %3 AND (SELECT COUNT(*) FROM %4 M WHERE %5) > 1"
                                               " LIMIT 1")
                                    .arg(p.key, table, where, p.master, p.match),
                                binds);
    if (twice)
        throw DbError(QStringLiteral("%1 holds more than one row for the code %2; the peak rows cannot be given a party")
                          .arg(p.master, twice->text(0)));
    db.exec(QStringLiteral("UPDATE %1 AS T SET BACKOFF_CODE = (SELECT %2 FROM %3 M WHERE %4) WHERE %5")
                .arg(table, p.value, p.master, p.match, where),
            binds);
}

// Own-account rows of the commodity back office: rows matching `rows` get the party code.
void own(Session& session, const QString& table, const QDate& date, const QString& rows, const Binds& extra)
{
    const QString party = firmSetting(session, kComOwnPartyKey);
    if (party.isEmpty()) return;
    Binds binds{{QStringLiteral("D"), date}, {QStringLiteral("P"), party}};
    binds.insert(binds.end(), extra.begin(), extra.end());
    session.db().exec(QStringLiteral("UPDATE %1 AS T SET BACKOFF_CODE = :P WHERE T.WDATE = :D AND T.BACKOFF_CODE IS NULL AND %2")
                          .arg(table, rows),
                      binds);
}

}  // namespace

void runMappingPasses(Session& session, const QString& table, const QDate& date, const MappingOptions& o)
{
    const QString tm = session.table(QStringLiteral("TMMASTER"));
    const QString party = session.table(QStringLiteral("PARTYMST"));
    if (o.commodity) {
        runPass(session, table, date,
            {tm, QStringLiteral("M.CLIENTID"), QStringLiteral("M.EXCHANGE = T.SEGMENT AND M.TMID = T.TMCODE"), {}, true,
             QStringLiteral("T.TMCODE")});
        runPass(session, table, date,
            {session.table(QStringLiteral("PARTYMST_FIXES")), QStringLiteral("M.PARTY_CD"),
             QStringLiteral("M.SHORTCODE = T.CODE AND M.EXCHANGE = T.SEGMENT"), {}, true, QStringLiteral("T.CODE")});
        runPass(session, table, date,
            {party, QStringLiteral("M.PAR_CODE"), QStringLiteral("M.PAR_CODE = T.CODE"), {}, true, QStringLiteral("T.CODE")});
        const QString ownTm = firmSetting(session, kComOwnTmKey);
        const QString ownMember = firmSetting(session, kComOwnMemberKey);
        if (!ownTm.isEmpty())
            own(session, table, date, QStringLiteral("T.CODE = '*OWN*' AND T.TMCODE = :TM"), {{QStringLiteral("TM"), ownTm}});
        if (!ownMember.isEmpty())
            own(session, table, date, QStringLiteral("T.CODE = :OM AND T.TMCODE = :OM"), {{QStringLiteral("OM"), ownMember}});
        return;
    }
    if (session.companyLike(QStringLiteral("VAND")))
        runPass(session, table, date,
            {qualified(QStringLiteral("CURR"), QStringLiteral("TMMASTER")), QStringLiteral("M.CLIENTID"),
             QStringLiteral("M.EXCHANGE = 'NSE' AND M.TMID = T.TMCODE"), QStringLiteral("T.SEGMENT = 'NSE-SX'"), false,
             QStringLiteral("T.TMCODE")});
    runPass(session, table, date,
        {tm, QStringLiteral("M.CASHCODE"), QStringLiteral("M.EXCHANGE = 'N' AND M.TMID = T.TMCODE AND M.UCCODE IS NULL"),
         QStringLiteral("T.SEGMENT = 'NSE' AND T.FILETYPE = 'CM'"), true, QStringLiteral("T.TMCODE")});
    runPass(session, table, date,
        {tm, QStringLiteral("M.CLIENTID"), QStringLiteral("M.EXCHANGE = T.SEGMENT AND M.TMID = T.TMCODE AND M.UCCODE IS NULL"),
         {}, true, QStringLiteral("T.TMCODE")});
    runPass(session, table, date,
        {party, QStringLiteral("M.PAR_CODE"), QStringLiteral("M.CPCODE = T.TMCODE"), {}, true, QStringLiteral("T.TMCODE")});
    if (o.lastPass == PartyBasis::Actual)
        runPass(session, table, date,
            {party, QStringLiteral("M.PAR_CODE"), QStringLiteral("M.PAR_CODE = T.CODE"), {}, true, QStringLiteral("T.CODE")});
    else
        runPass(session, table, date,
            {party, QStringLiteral("M.PAR_CODE"), QStringLiteral("M.SHORTNM = T.CODE"), {}, true, QStringLiteral("T.CODE")});
}

}  // namespace tamvex::peak
