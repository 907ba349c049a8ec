#include "movement/holding_block/MovementSave.h"

#include <functional>
#include <map>

#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Sequences.h"
#include "platform/db/numbers/Decimal8.h"

namespace tamvex::movement {

namespace {

// The depositories' databases and their POA view; fixed names of the back office.
const QString kCdslLink = QStringLiteral("OLDCDSL");
const QString kNsdlLink = QStringLiteral("OLDNSDL");
const QString kPoaView = QStringLiteral("VW_CLIENT_POA_TELVAN");

// As the column stores it (PostgreSQL's NUMERIC rounds a half away from zero).
double stored(double v, int places) { return Decimal8::fromDouble(v, places).toDouble(); }

// The links whose POA view can be read; the others are named in `unreachable`. Asked
// before a transaction begins: SQLite attaches a linked database only outside one.
QStringList poaLinks(Db& db, QStringList* unreachable)
{
    QStringList links;
    for (const QString& link : {kCdslLink, kNsdlLink}) {
        if (db.hasOwner(link) && Catalog(db).tableOrViewExistsAnyCase(link, kPoaView))
            links << link;
        else if (unreachable)
            *unreachable << link;
    }
    return links;
}

// CDSL first (DP id and client id), then NSDL (client id); of several POA records of one
// account the smallest id is taken.
qint64 stampPoaIds(Session& session, const QDate& holdingDate, const QStringList& links)
{
    Db& db = session.db();
    const QString moves = session.table(QStringLiteral("DEMATLGR_POA"));
    const QString open = QStringLiteral("M.DDATE = :D AND M.MKTTO IN ('PO', 'MT', 'PB') AND M.POAID IS NULL");
    const Binds day{{QStringLiteral("D"), holdingDate}};
    const auto stamp = [&](const QString& link, const QString& poa, const QString& match) -> qint64 {
        if (!links.contains(link)) return 0;
        const QString view = session.table(kPoaView, link, session.USER);
        return db.exec(QStringLiteral("UPDATE %1 AS M SET POAID = (SELECT MIN(%3) FROM %2 V WHERE %4)"
                                      " WHERE %5 AND EXISTS (SELECT 1 FROM %2 V WHERE %4 AND %3 IS NOT NULL)")
                           .arg(moves, view, poa, match, open),
                       day);
    };
    qint64 n = stamp(kCdslLink, QStringLiteral("V.MASTER_POA"),
                     QStringLiteral("SUBSTR(V.CLIENT_CODE, 1, 8) = M.CLIENTDP AND SUBSTR(V.CLIENT_CODE, 9, 8) = M.ACNO"));
    n += stamp(kNsdlLink, QStringLiteral("LPAD(TO_CHAR(V.POA_ID), 8, '0')"), QStringLiteral("TRIM(V.BENEF_ACCNO) = M.ACNO"));
    return n;
}

}  // namespace

QString movementWorkbookName(const QString& type, const QDateTime& at)
{
    return type + QLatin1Char('_') + at.toString(QStringLiteral("dd-MM-yyyy HHmmss")) + QStringLiteral(".xls");
}

namespace {

// How one listed row is recorded: the account it goes to or comes from, and its kind.
struct MoveKind {
    const Beneficiary* account;
    QString kind, collCode;
};

// Per client and shortfall: the counted and full values moved, as the log stores them.
using ClientSums = std::map<std::pair<QString, double>, std::pair<Decimal8, Decimal8>>;

// The moves above 0 shares and their detail rows, in the caller's transaction; the sums of
// the detail rows per client and shortfall.
ClientSums writeMoves(Session& session, const SaveOptions& o, const std::vector<const MovementRow*>& moved,
                      const QString& logType, const std::function<MoveKind(const MovementRow&)>& kindOf, SaveResult& result)
{
    Db& db = session.db();
    const std::vector<qint64> controls =
        sequences::nextvals(db, session.USER, QStringLiteral("SYSDBSEQUENCE"), qint64(moved.size()));
    auto moves = db.bulkInsert(session.table(QStringLiteral("DEMATLGR_POA")),
                               {"SCROLLNO", "DDATE", "CLIENTCD", "SCRIPCD", "DEBIT", "CREDIT", "SCROLLDATE", "DPCODE", "CLIENTDP",
                                "ACNO", "CONTROLNO", "ISINCODE", "TRXTYPE", "MKTTO", "CLIENTTO", "COLLCODE"});
    auto details = db.bulkInsert(session.table(QStringLiteral("RMS_STATUS_DETAIL")),
                                 {"WDATE", "CODE", "EXCHANGE", "SCRIP", "SECURITY_MOVE", "SHORTAGE", "STOCKVALUE", "TYPE", "QTY",
                                  "RATE", "SCRIPNAME", "ISIN"});
    ClientSums perClient;
    for (std::size_t i = 0; i < moved.size(); ++i) {
        const MovementRow& r = *moved[i];
        const MoveKind k = kindOf(r);
        moves->add({QStringLiteral("MGNTRF"), o.holdingDate, k.account->clientCode, r.scrip, r.trfQty, 0.0, o.execDate,
                    k.account->dpAccount, r.dpId, r.clientId, controls[i], r.isin, QStringLiteral("B"), k.kind, r.client,
                    k.collCode.isEmpty() ? QVariant() : QVariant(k.collCode)});
        const double securityMove = stored(r.countedValue, 2), stockValue = stored(r.fullValue, 2);
        const double shortage = stored(r.shortfall, 2);
        details->add({o.holdingDate, r.client, o.exchange, r.scrip, securityMove, shortage, stockValue, logType, r.trfQty,
                      stored(r.fullValue / r.trfQty, 4), r.scripName, r.isin});
        auto& sums = perClient[{r.client, shortage}];
        sums.first += Decimal8::fromDouble(securityMove);
        sums.second += Decimal8::fromDouble(stockValue);
    }
    result.moves = moves->finish();
    result.details = details->finish();
    return perClient;
}

std::vector<const MovementRow*> toMove(const std::vector<MovementRow>& rows)
{
    std::vector<const MovementRow*> moved;
    for (const MovementRow& r : rows)
        if (r.trfQty > 0) moved.push_back(&r);
    return moved;
}

}  // namespace

SaveResult saveFoMarginMoves(Session& session, const SaveOptions& o, const std::vector<MovementRow>& rows)
{
    const std::vector<const MovementRow*> moved = toMove(rows);
    SaveResult result;
    if (moved.empty()) return result;

    Db& db = session.db();
    ensureMovementTable(session);
    const QStringList links = o.poaInclude ? poaLinks(db, &result.unreachable) : QStringList();
    Transaction tx(db);
    const QString logType = QString::fromLatin1(kFoMarginLogType);
    const ClientSums perClient = writeMoves(session, o, moved, logType,
                                            [&](const MovementRow&) { return MoveKind{&o.target, QStringLiteral("PO"), {}}; }, result);

    // One summary row per client and shortfall of this save.
    auto summary = db.bulkInsert(session.table(QStringLiteral("RMS_STATUS")),
                                 {"WDATE", "CODE", "EXCHANGE", "SECURITY_MOVE", "SHORTAGE", "NET_SHORT", "STOCKVALUE", "TYPE"});
    for (const auto& [key, sums] : perClient)
        summary->add({o.holdingDate, key.first, o.exchange, sums.first.toDouble(), key.second,
                      (Decimal8::fromDouble(key.second) - sums.first).toDouble(), sums.second.toDouble(), logType});
    result.summaries = summary->finish();

    if (o.poaInclude) result.poaStamped = stampPoaIds(session, o.holdingDate, links);
    tx.commit();
    return result;
}

SaveResult saveMtfMoves(Session& session, const SaveOptions& o, const QString& type, bool reverse,
                        const std::vector<MovementRow>& rows, const std::vector<ReleaseLine>& released)
{
    const std::vector<const MovementRow*> moved = toMove(rows);
    SaveResult result;
    Db& db = session.db();
    ensureMovementTable(session);
    const QStringList links = o.poaInclude ? poaLinks(db, &result.unreachable) : QStringList();
    Transaction tx(db);
    ClientSums perClient;
    if (!moved.empty())
        perClient = writeMoves(session, o, moved, type,
                               [&](const MovementRow& r) {
                                   return r.marker == QLatin1String("N") ? MoveKind{&o.source, QStringLiteral("BN"), r.collCode}
                                                                         : MoveKind{&o.target, QStringLiteral("MT"), r.collCode};
                               },
                               result);

    // Per client: what this save moved, and the day's unposted fund moves of the kind.
    struct Summary {
        Decimal8 securityMove, stockValue, shortage, netShort, voucher;
        Decimal8 mtfNet, saleToday, finBal, amtPost;
    };
    std::map<QString, Summary> summaries;
    for (const auto& [key, sums] : perClient) {
        Summary& s = summaries[key.first];
        s.securityMove += sums.first;
        s.stockValue += sums.second;
        s.shortage += Decimal8::fromDouble(key.second);
        s.netShort += Decimal8::fromDouble(key.second) - sums.first;
    }
    for (const ReleaseLine& f : released) {
        if (f.mgnCode.isEmpty()) continue;  // not posted
        Summary& s = summaries[f.client];
        s.mtfNet += Decimal8::fromDouble(f.netAmt, 2);
        s.saleToday += Decimal8::fromDouble(f.amtToday, 2);
        s.finBal += Decimal8::fromDouble(f.bal, 2);
        s.amtPost += Decimal8::fromDouble(f.amtPost, 2);
    }
    Result funds = db.query(QStringLiteral("SELECT CLIENTCD, SUM(AMOUNT), SUM(MTF_NET_SHORT) FROM %1 WHERE WDATE = :HD"
                                           " AND EXCHANGE = :EX AND NVL(POST_FLAG, 'N') = 'N' AND %2 GROUP BY CLIENTCD")
                                .arg(session.table(QStringLiteral("MTF_STOCK_VOUCHER")),
                                     reverse ? QStringLiteral("REVFLAG = 'Y'") : QStringLiteral("NVL(REVFLAG, 'N') = 'N'")),
                            {{QStringLiteral("HD"), o.holdingDate}, {QStringLiteral("EX"), o.exchange}});
    while (funds.next()) {
        const QString client = funds.row().text(0);
        const bool moves = summaries.count(client) > 0;
        Summary& s = summaries[client];
        s.voucher += Decimal8::fromDouble(funds.row().num(1));
        if (!moves) s.shortage += Decimal8::fromDouble(funds.row().num(2));
    }
    if (moved.empty() && summaries.empty()) return result;

    auto summary = db.bulkInsert(session.table(QStringLiteral("RMS_STATUS")),
                                 {"WDATE", "CODE", "EXCHANGE", "SECURITY_MOVE", "SHORTAGE", "NET_SHORT", "STOCKVALUE", "TYPE",
                                  "VOUCHER", "MTF_NET", "SALE_TODAY", "FIN_BAL", "AMT_POST"});
    for (const auto& [client, s] : summaries)
        summary->add({o.holdingDate, client, o.exchange, s.securityMove.toDouble(), s.shortage.toDouble(), s.netShort.toDouble(),
                      s.stockValue.toDouble(), type, s.voucher.toDouble(), s.mtfNet.toDouble(), s.saleToday.toDouble(),
                      s.finBal.toDouble(), s.amtPost.toDouble()});
    result.summaries = summary->finish();

    if (o.poaInclude) result.poaStamped = stampPoaIds(session, o.holdingDate, links);
    tx.commit();
    return result;
}

QString poaNotStampedNote(const QStringList& unreachable)
{
    if (unreachable.isEmpty()) return {};
    QStringList depositories;
    for (const QString& link : unreachable) {
        depositories << (link == kCdslLink ? QStringLiteral("CDSL") : link == kNsdlLink ? QStringLiteral("NSDL") : link);
        qWarning("POA ids not stamped: the link %s or its view %s cannot be read", qPrintable(link), qPrintable(kPoaView));
    }
    return QStringLiteral("\nThe POA ids of these moves are not stamped: the POA records of %1 could not be read "
                          "(the program log names what is missing).")
        .arg(depositories.join(QStringLiteral(" and ")));
}

qint64 UpdatePoaId(Session& session, const QDate& holdingDate, QStringList* unreachable)
{
    return stampPoaIds(session, holdingDate, poaLinks(session.db(), unreachable));
}

}  // namespace tamvex::movement
