#include "postings/share_allocation/ShareAllocation.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/rules/DateRoutines.h"
#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/work_tables/SecuritiesWorkTables.h"
#include "core/schema/work_tables/TempTable.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/db/PackedRows.h"
#include "platform/ui/Ui.h"
#include "postings/auction/AuctionPenalty.h"

namespace tamvex::shalo {

namespace {

const QString kTransferTable = QStringLiteral("DEMATLGR_TMOFF_PLEDGE_CLIENT");

void tell(Session& session, const QString& text, const QString& title = {})
{
    session.ui().message(text, title, Icon::Information);
}

// Quantities are shares to three decimals: sums and differences are kept there.
double qty3(double q) { return roundHalfAway(q, 3); }

std::optional<AllocationKey> keyOf(Session& session, const ShareAllocationOptions& o)
{
    QString text = o.holdingDateText.trimmed();
    if (!NormalizeDateText(session, text)) {
        tell(session, QStringLiteral("Invalid Date"));
        return std::nullopt;
    }
    return AllocationKey{o.settNo.trimmed().toUpper(), ToServerDate(session, text)};
}

bool transfersExist(Session& session, const QDate& date)
{
    return session.db()
        .first(QStringLiteral("SELECT 1 FROM %1 WHERE DDATE = :D AND SCROLLNO = :S LIMIT 1").arg(session.table(kTransferTable)),
               {{QStringLiteral("D"), date}, {QStringLiteral("S"), QString::fromLatin1(kTransferScroll)}})
        .has_value();
}

// The net "M" and "R" quantities of a securities ledger per party (TRADING_CODE = SHORTNM) and
// scrip, as union rows of the obligation query.
QString pledgeSource(Session& session, const QString& ledger)
{
    return QStringLiteral(
               " UNION ALL SELECT P.PAR_CODE, L.SCRIPCD, 0, 0, 0, 0,"
               " CASE WHEN L.TRXTYPE = 'M' THEN NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0) ELSE 0 END,"
               " CASE WHEN L.TRXTYPE = 'R' THEN NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0) ELSE 0 END"
               " FROM %1 L JOIN %2 P ON P.SHORTNM = L.TRADING_CODE WHERE L.TRXTYPE IN ('M', 'R')")
        .arg(session.table(ledger), session.table(QStringLiteral("PARTYMST")));
}

struct Obligation {
    QString client, scrip;
    double obligation = 0, beni = 0, direct = 0, poa = 0, left = 0, mPledge = 0, rPledge = 0, mQty = 0, rQty = 0;
};

std::vector<Obligation> obligations(Session& session, const AllocationKey& key)
{
    const QString lgr = session.table(QStringLiteral("DEMATLGR"));
    QString sql = QStringLiteral(
                      "SELECT CL, SC, SUM(OB), SUM(BENI), SUM(DIR), SUM(POA), SUM(MP), SUM(RP) FROM ("
                      "SELECT CLIENTTO AS CL, SCRIPCD AS SC, 0 AS OB, SUM(CREDIT) AS BENI, 0 AS DIR, 0 AS POA, 0 AS MP, 0 AS RP"
                      " FROM %1 WHERE SETTNO = :S AND TRXTYPE = 'B' AND SCROLLNO IS NOT NULL AND CREDIT > 0 GROUP BY CLIENTTO, SCRIPCD"
                      " UNION ALL SELECT CLIENTTO, SCRIPCD, 0, SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)), 0, 0, 0, 0"
                      " FROM %1 WHERE TRXTYPE = 'B' GROUP BY CLIENTTO, SCRIPCD"
                      " UNION ALL SELECT CLIENTCD, SCRIPCD, DEBIT, 0, 0, 0, 0, 0"
                      " FROM %1 WHERE SETTNO = :S AND TRXTYPE = 'C' AND SCROLLDATE IS NULL AND DEBIT > 0"
                      " UNION ALL SELECT CLIENTCD, SCRIPCD, 0, 0, SUM(CREDIT), 0, 0, 0"
                      " FROM %1 WHERE SETTNO = :S AND TRXTYPE = 'C' AND SCROLLNO IS NOT NULL AND CREDIT > 0 GROUP BY CLIENTCD, SCRIPCD"
                      " UNION ALL SELECT PARTY_CODE, SCRIP_CODE, 0, 0, 0, SUM(HOLDING), 0, 0 FROM %2"
                      " WHERE PARTY_CODE IS NOT NULL AND WDATE = :D AND CONCAT(BFACTYPE_NEW, BLOCKLOCKFLAG) IN ('21F', '22F')"
                      " GROUP BY PARTY_CODE, SCRIP_CODE"
                      " UNION ALL SELECT PARTY_CODE, SCRIPCD, 0, 0, 0, SUM(HOLDING), 0, 0 FROM %3"
                      " WHERE PARTY_CODE IS NOT NULL AND HOLDINGDATE = :D AND BLOCKLOCKFLAG = 'F' GROUP BY PARTY_CODE, SCRIPCD")
                      .arg(lgr, session.table(QStringLiteral("DPHOLDINGMST")), session.table(QStringLiteral("CDSL_HOLDINGMST")));
    // The F&O ledger's pledges count for the firm Vandu only.
    if (session.companyLike(QStringLiteral("VAN"))) sql += pledgeSource(session, QStringLiteral("DEMATLGR_FO"));
    sql += pledgeSource(session, QStringLiteral("DEMATLGR"));
    sql += QStringLiteral(") X WHERE CL IS NOT NULL AND SC IS NOT NULL GROUP BY CL, SC ORDER BY CL, SC");

    // Streamed: most pairs owe nothing and are not kept.
    std::vector<Obligation> out;
    Result rs = session.db().query(sql, {{QStringLiteral("S"), key.settNo}, {QStringLiteral("D"), key.holdingDate}});
    while (rs.next()) {
        const Row& r = rs.row();
        Obligation o;
        o.client = r.text(0);
        o.scrip = r.text(1);
        o.obligation = qty3(r.num(2));
        o.beni = qty3(r.num(3));
        o.direct = qty3(r.num(4));
        o.poa = qty3(r.num(5));
        o.mPledge = qty3(r.num(6));
        o.rPledge = qty3(r.num(7));
        o.left = qty3(o.obligation - (o.beni + o.direct + o.poa));
        if (!(o.left > 0)) continue;
        o.mQty = std::min(o.left, o.mPledge);
        o.rQty = std::min(o.left, o.rPledge);
        out.push_back(std::move(o));
    }
    return out;
}

// The pledge ledger rows of one securities ledger, with the demat account of their client
// code (one per code: the first of SUBCLIENT, else of SUBCLIENT_FO).
QString entrySource(Session& session, int source, const QString& ledger)
{
    return QStringLiteral(
               "SELECT %1 AS SRC, L.CLIENTCD, L.SCRIPCD, L.TRXTYPE, NVL(L.DEBIT, 0) AS DR, NVL(L.CREDIT, 0) AS CR, L.DPM_ID,"
               " L.SCROLLNO, L.CLIENTDP, CONCAT(L.CLIENTDP, L.ACNO) AS CLIENTID, L.TRX_FLAG, P.PAR_CODE AS CLIENTTO,"
               " NVL(A.DPCD, B.DPCD) AS DPCD FROM %2 L JOIN %3 P ON P.SHORTNM = L.TRADING_CODE"
               " LEFT JOIN A ON A.CLIENTCD = L.CLIENTCD LEFT JOIN B ON B.CLIENTCD = L.CLIENTCD WHERE L.TRXTYPE IN ('M', 'R')")
        .arg(source)
        .arg(session.table(ledger), session.table(QStringLiteral("PARTYMST")));
}

// The entries in allocation order: DPCD, CLIENTCD, REF, CLIENTID, TRX_FLAG, CLIENTTO, SCRIPCD,
// TRXTYPE and the quantity.
QString entriesSql(Session& session)
{
    const QString account = QStringLiteral(
        "SELECT CLIENTCD, MIN(CONCAT(DPCODE, DPACNO)) AS DPCD FROM %1"
        " WHERE CLIENTCD IS NOT NULL AND (DPCODE IS NOT NULL OR DPACNO IS NOT NULL) GROUP BY CLIENTCD");
    QString sql = QStringLiteral("WITH A AS (%1), B AS (%2), E AS (%3")
                      .arg(account.arg(session.table(QStringLiteral("SUBCLIENT"))),
                           account.arg(session.table(QStringLiteral("SUBCLIENT_FO"))),
                           entrySource(session, 1, QStringLiteral("DEMATLGR")));
    // The F&O ledger's entries, as entries of their own, for the firm Vandu only.
    if (session.companyLike(QStringLiteral("VAND")))
        sql += QStringLiteral(" UNION ALL ") + entrySource(session, 2, QStringLiteral("DEMATLGR_FO"));
    const QString keys = QStringLiteral("DPCD, CLIENTCD, %1 AS REF, CLIENTID, TRX_FLAG, CLIENTTO, SCRIPCD, TRXTYPE");
    sql += QStringLiteral(
               ") SELECT DPCD, CLIENTCD, REF, CLIENTID, TRX_FLAG, CLIENTTO, SCRIPCD, TRXTYPE, SUM(Q) FROM ("
               "SELECT SRC, %1, DR - CR AS Q FROM E WHERE TRXTYPE = 'M'"
               " UNION ALL SELECT SRC, %2, DR FROM E WHERE TRXTYPE = 'R' AND DR > 0"
               " UNION ALL SELECT SRC, %1, -CR FROM E WHERE TRXTYPE = 'R' AND CR > 0"
               ") X GROUP BY SRC, TRXTYPE, DPCD, CLIENTCD, REF, CLIENTID, TRX_FLAG, CLIENTTO, SCRIPCD"
               " HAVING TRXTYPE = 'R' OR SUM(Q) <> 0"
               " ORDER BY SRC, CLIENTTO, SCRIPCD, TRXTYPE, REF NULLS LAST, CLIENTCD NULLS LAST, CLIENTID NULLS LAST,"
               " DPCD NULLS LAST, TRX_FLAG NULLS LAST")
               .arg(keys.arg(QStringLiteral("NVL(DPM_ID, SCROLLNO)")),
                    keys.arg(QStringLiteral("CASE WHEN CLIENTDP LIKE 'IN%' THEN DPM_ID ELSE SCROLLNO END")));
    return sql;
}

// One quantity spread over entries taken in order: each gets what it holds until the
// quantity is used up, the later ones nothing.
class Spread {
public:
    explicit Spread(double qty, bool active = true) : left_(qty3(qty)), done_(!active) {}
    double give(double held)
    {
        if (done_) return 0;
        const double q = qty3(held);
        if (q < left_) {
            left_ = qty3(left_ - q);
            return q;
        }
        done_ = true;
        return q == left_ ? q : left_;
    }

private:
    double left_;
    bool done_;
};

BulkField realField(double v)
{
    BulkField f;
    f.kind = BulkField::Real;
    f.real = v;
    return f;
}

QString pairKey(const QString& client, const QString& scrip) { return client + QChar(0x1f) + scrip; }

QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

}  // namespace

QString defaultSettlement(Session& session, const QDate& date)
{
    const std::optional<Row> r = session.db().first(
        QStringLiteral("SELECT SETTNO FROM %1 WHERE SETTNO LIKE 'NN%' AND PERIODFROM <= :D ORDER BY PERIODFROM DESC, SETTNO DESC LIMIT 1")
            .arg(session.table(QStringLiteral("SETTFILE"))),
        {{QStringLiteral("D"), date}});
    return r ? r->text(0) : QString();
}

std::vector<double> spreadQuantity(double qty, const std::vector<double>& entries)
{
    std::vector<double> out;
    out.reserve(entries.size());
    Spread spread(qty);
    for (const double held : entries) out.push_back(spread.give(held));
    return out;
}

std::optional<AllocationKey> allocateShares(Session& session, const ShareAllocationOptions& o)
{
    const std::optional<AllocationKey> key = keyOf(session, o);
    if (!key) return std::nullopt;
    if (transfersExist(session, key->holdingDate)) {
        tell(session, QStringLiteral("Already Process Done"));
        return std::nullopt;
    }
    const std::vector<Obligation> owed = obligations(session, *key);

    // Two spreads per obligation, each from the full obligation left: margin pledges, then
    // re-pledges; the entries are read in order and allocated as they come.
    struct Spreads {
        Spread margin, repledge;
    };
    std::vector<Spreads> spreads;
    spreads.reserve(owed.size());
    QHash<QString, qsizetype> byPair;
    byPair.reserve(qsizetype(owed.size()));
    for (const Obligation& ob : owed) {
        byPair.insert(pairKey(ob.client, ob.scrip), qsizetype(spreads.size()));
        spreads.push_back({Spread(ob.mQty, ob.mQty != 0), Spread(ob.rQty, ob.rQty != 0)});
    }
    // The entries as they will be written, kept packed until then.
    PackedRows entries;
    qint64 released = 0;
    {
        Result r = session.db().query(entriesSql(session));
        std::array<QByteArray, 7> texts;  // DPCD, CLIENTCD, REF, CLIENTID, TRX_FLAG, CLIENTTO, SCRIPCD
        std::array<BulkField, 12> fields;
        while (r.next()) {
            const Row& row = r.row();
            double mPledge = 0, rPledge = 0, mRel = 0, rRel = 0;
            (row.text(7) == QLatin1String("M") ? mPledge : rPledge) = qty3(row.num(8));
            const auto found = byPair.constFind(pairKey(row.text(5), row.text(6)));
            if (found != byPair.cend()) {
                Spreads& sp = spreads[size_t(*found)];
                mRel = sp.margin.give(mPledge);
                rRel = sp.repledge.give(rPledge);
                if (rRel > 0) ++released;
            }
            for (size_t k = 0; k < texts.size(); ++k) {
                texts[k] = row.text(int(k)).toUtf8();
                fields[k] = {};  // an empty text is written as NULL
                if (texts[k].isEmpty()) continue;
                fields[k].kind = BulkField::Text;
                fields[k].data = texts[k].constData();
                fields[k].size = texts[k].size();
            }
            fields[7] = realField(mPledge);
            fields[8] = realField(rPledge);
            fields[9] = realField(mRel);
            fields[10] = realField(rRel);
            fields[11] = {};
            fields[11].kind = BulkField::Integer;
            fields[11].integer = entries.rows() + 1;  // ROW_ID
            entries.add(fields.data(), int(fields.size()));
        }
    }

    if (entries.rows() == 0) {
        tell(session, QStringLiteral("No pledge entry to allocate for SettNo %1 and Holding Date %2: nothing was allocated")
                          .arg(key->settNo, runDateText(key->holdingDate)));
        return std::nullopt;
    }

    Db& db = session.db();
    Transaction tx(db);
    emptyTempTable(db, kMPledgeFo);
    emptyTempTable(db, kMPledgeDataFo);
    {
        auto rows = db.bulkInsert(QString::fromLatin1(kMPledgeFo.name),
                                  {QStringLiteral("CLIENTTO"), QStringLiteral("SCRIPCD"), QStringLiteral("OBLIGATION"),
                                   QStringLiteral("BENI"), QStringLiteral("DIRECT"), QStringLiteral("POA"),
                                   QStringLiteral("OBLIGATION_PAYIN"), QStringLiteral("M_PLEDGE"), QStringLiteral("R_PLEDGE"),
                                   QStringLiteral("M_QTY"), QStringLiteral("R_QTY")});
        for (const Obligation& ob : owed)
            rows->add({ob.client, ob.scrip, ob.obligation, ob.beni, ob.direct, ob.poa, ob.left, ob.mPledge, ob.rPledge,
                       ob.mQty, ob.rQty});
        rows->finish();
    }
    {
        auto rows = db.bulkInsert(QString::fromLatin1(kMPledgeDataFo.name),
                                  {QStringLiteral("DPCD"), QStringLiteral("CLIENTCD"), QStringLiteral("SCROLLNO"),
                                   QStringLiteral("CLIENTID"), QStringLiteral("TRX_FLAG"), QStringLiteral("CLIENTTO"),
                                   QStringLiteral("SCRIPCD"), QStringLiteral("M_PLEDGE"), QStringLiteral("R_PLEDGE"),
                                   QStringLiteral("M_PLEDGE_REL"), QStringLiteral("R_PLEDGE_REL"), QStringLiteral("ROW_ID")});
        entries.writeTo(*rows);
        rows->finish();
    }
    indexTempTable(db, kMPledgeFo);
    indexTempTable(db, kMPledgeDataFo);
    tx.commit();
    tell(session, QStringLiteral("Successfully Allocated\n%1 entries, %2 with a re-pledge quantity.")
                      .arg(entries.rows())
                      .arg(released));
    return key;
}

QString allocatedEntriesSql(Session& session)
{
    ensureTempTable(session.db(), kMPledgeDataFo);
    return QStringLiteral(
               "SELECT D.DPCD, D.CLIENTCD, D.SCROLLNO, D.CLIENTID, D.TRX_FLAG, D.CLIENTTO, NVL(P.SHORTNM, P.PAR_CODE) AS UCC,"
               " D.SCRIPCD, S.SH_SYMBOL, S.ISINCODE, D.M_PLEDGE, D.R_PLEDGE, D.M_PLEDGE_REL, D.R_PLEDGE_REL"
               " FROM %1 D JOIN %2 P ON P.PAR_CODE = D.CLIENTTO JOIN %3 S ON S.SH_CODE = D.SCRIPCD"
               " WHERE D.R_PLEDGE_REL > 0 ORDER BY D.ROW_ID")
        .arg(QString::fromLatin1(kMPledgeDataFo.name), session.table(QStringLiteral("PARTYMST")),
             session.table(QStringLiteral("SHAREMST")));
}

UpdateOutcome updateTransfers(Session& session, const ShareAllocationOptions& o, const std::optional<AllocationKey>& own,
                              qint64* written)
{
    if (written) *written = 0;
    const std::optional<AllocationKey> key = keyOf(session, o);
    if (!key) return UpdateOutcome::Refused;
    const QString dateText = runDateText(key->holdingDate);
    if (!own || *own != *key) {
        tell(session,
             QStringLiteral("Press Allocate for SettNo %1 and Holding Date %2 first: Update writes only that allocation")
                 .arg(key->settNo, dateText),
             QStringLiteral("Validate"));
        return UpdateOutcome::NotAllocated;
    }
    Db& db = session.db();
    Transaction tx(db);
    // The date's lock, then the guard again: two workstations never both write a date.
    RowReplace(session, {QStringLiteral("Update"), dateText}).lock(session.table(kTransferTable), dateKey(key->holdingDate));
    if (transfersExist(session, key->holdingDate)) {
        tell(session, QStringLiteral("Already Updated"));
        return UpdateOutcome::AlreadyUpdated;
    }
    ensureTempTable(db, kMPledgeDataFo);
    const QString sub = session.table(QStringLiteral("SUBCLIENT"));
    const QString subFo = session.table(QStringLiteral("SUBCLIENT_FO"));
    const QString tmId = session.settings().value(QLatin1String(auction::kTradingMemberCodeKey)).trimmed();
    std::vector<postings::Movement> moves;
    for (const Row& r : db.rows(
             QStringLiteral(
                 "SELECT D.CLIENTTO, D.SCRIPCD, D.R_PLEDGE_REL, P.DPCODE, P.DPACCOUNTNO, NVL(P.SHORTNM, P.PAR_CODE), S.ISINCODE,"
                 " NVL((SELECT MIN(F.CLIENTCD) FROM %4 F WHERE F.DPACNO = SUBSTR(D.CLIENTID, 9, 10)),"
                 " (SELECT MIN(C.CLIENTCD) FROM %5 C WHERE C.DPACNO = SUBSTR(D.CLIENTID, 9, 10)))"
                 " FROM %1 D JOIN %2 P ON P.PAR_CODE = D.CLIENTTO JOIN %3 S ON S.SH_CODE = D.SCRIPCD"
                 " WHERE D.R_PLEDGE_REL > 0 ORDER BY D.ROW_ID")
                 .arg(QString::fromLatin1(kMPledgeDataFo.name), session.table(QStringLiteral("PARTYMST")),
                      session.table(QStringLiteral("SHAREMST")), subFo, sub))) {
        postings::Movement m;
        m.table = postings::MovementTable::DematLgrTmoffPledgeClient;
        m.debitAccount = r.text(0);
        m.creditAccount = r.text(0);  // one row per entry: only the debit leg is written
        m.qty = r.num(2);
        m.scrollNo = QString::fromLatin1(kTransferScroll);
        m.ddate = key->holdingDate;
        m.scripCd = r.text(1);
        m.isinCode = r.text(6);
        m.debitTrxType = QStringLiteral("M");
        m.debitLeg.clientTo = r.text(0);
        m.debitLeg.clientDp = r.text(3);
        m.debitLeg.acNo = r.text(4);
        m.debitLeg.dpCode = r.text(7);
        m.both = {{QStringLiteral("SCROLLDATE"), QVariant()},
                  {QStringLiteral("MKTTO"), QStringLiteral("GC")},
                  {QStringLiteral("TM_ID"), textOrNull(tmId)},
                  {QStringLiteral("TRADING_CODE"), r.text(5)}};
        moves.push_back(std::move(m));
    }
    if (moves.empty()) {
        tell(session,
             QStringLiteral("No re-pledge quantity was allocated for SettNo %1 and Holding Date %2: nothing was written")
                 .arg(key->settNo, dateText),
             QStringLiteral("Message"));
        return UpdateOutcome::Nothing;
    }
    const qint64 n = postings::postSingleLegs(db, session.USER, moves, postings::Side::Debit);
    tx.commit();
    if (written) *written = n;
    tell(session, QStringLiteral(" Successfully Updated\n%1 transfer row(s) written.").arg(n), QStringLiteral("Message"));
    return UpdateOutcome::Updated;
}

}  // namespace tamvex::shalo
