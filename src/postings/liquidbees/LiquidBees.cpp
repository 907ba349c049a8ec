#include "postings/liquidbees/LiquidBees.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <map>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/work_tables/SecuritiesWorkTables.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/db/Names.h"
#include "platform/db/numbers/Decimal8.h"
#include "platform/db/numbers/NumberText.h"
#include "platform/io/LineReader.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Ui.h"

namespace tamvex::liquidbees {

namespace {

const QString kNav = QStringLiteral("LIQUID_BEES_NAV");
const QString kNavClient = QStringLiteral("LIQUID_BEES_NAV_CLIENT");

// Quantities and units in 10^-10 of a unit: the accrual rounds each day's units to 10 places.
using Units = __int128;
constexpr qint64 kScale = 10'000'000'000;

Units toUnits(double v) { return Decimal8::fromDouble(v).units() * 100; }
double fromUnits(Units u) { return double(u) / double(kScale); }

struct FactorRow {
    QDate wdate;
    double perUnit = 0, ind = 0, nonInd = 0;
};

// A line of the factor file: date, per-unit value and the two factors, to LIQUID_BEES_NAV's
// NUMBER(15,4) and NUMBER(20,10); fields after the fourth are not read.
FactorRow readFactorLine(const QString& path, const QString& line, qint64 number)
{
    const kit::FieldLine f(kit::FieldPlace::ofLine(path, number), line, QLatin1Char(','));
    if (f.count() < 4)
        throw kit::Refusal(QStringLiteral("Line %1 of %2: 4 fields expected, %3 found. Nothing was imported.")
                               .arg(number)
                               .arg(QFileInfo(path).fileName())
                               .arg(f.count()));
    FactorRow r;
    r.wdate = f.date(1, kit::dateField(QStringLiteral("Date"), {QStringLiteral("dd/MM/yyyy")}).needed());
    const kit::FieldSpec numbers[] = {kit::amountField(QStringLiteral("Per Unit"), 15, 4).needed(),
                                    kit::amountField(QStringLiteral("Individual Factor"), 20, 10).needed(),
                                    kit::amountField(QStringLiteral("Non-individual Factor"), 20, 10).needed()};
    double* targets[] = {&r.perUnit, &r.ind, &r.nonInd};
    for (int i = 0; i < 3; ++i) {
        f.refuseSplitNumber(i + 2, numbers[i], 4);
        *targets[i] = f.amount(i + 2, numbers[i]);
    }
    return r;
}

// One part of a holder's balance: quantity deltas per client that count from their date and,
// with a payout date, only while it is ahead.
struct Delta {
    QString client;
    QDate from;
    QDate until;  // invalid: for good
    Units qty = 0;
};

class Part {
public:
    explicit Part(std::vector<Delta> deltas) : deltas_(std::move(deltas))
    {
        for (size_t i = 0; i < deltas_.size(); ++i) {
            adds_.push_back(i);
            if (deltas_[i].until.isValid()) ends_.push_back(i);
        }
        std::sort(adds_.begin(), adds_.end(), [this](size_t a, size_t b) { return deltas_[a].from < deltas_[b].from; });
        std::sort(ends_.begin(), ends_.end(), [this](size_t a, size_t b) { return deltas_[a].until < deltas_[b].until; });
    }
    // Moves to the date: counts the deltas dated on or before it and no longer those whose
    // payout is on or before it.
    void advance(const QDate& day)
    {
        for (; nextAdd_ < adds_.size() && deltas_[adds_[nextAdd_]].from <= day; ++nextAdd_) {
            const Delta& d = deltas_[adds_[nextAdd_]];
            balance_[d.client] += d.qty;
        }
        for (; nextEnd_ < ends_.size() && deltas_[ends_[nextEnd_]].until <= day; ++nextEnd_) {
            const Delta& d = deltas_[ends_[nextEnd_]];
            balance_[d.client] -= d.qty;
        }
    }
    const QHash<QString, Units>& balances() const { return balance_; }

private:
    std::vector<Delta> deltas_;
    std::vector<size_t> adds_, ends_;
    size_t nextAdd_ = 0, nextEnd_ = 0;
    QHash<QString, Units> balance_;
};

// The ledger's quantities per client and date (and payout date in Pool mode), one query.
std::vector<Delta> ledgerDeltas(Session& session, const QString& sql, const Binds& binds, bool payout)
{
    std::vector<Delta> out;
    Result r = session.db().query(sql, binds);
    while (r.next()) {
        const Row& row = r.row();
        if (row.isNull(0) || row.text(0).isEmpty()) continue;
        Delta d{row.text(0), row.date(1), payout ? row.date(3) : QDate(), toUnits(row.num(2))};
        if (d.qty == 0) continue;
        if (payout && (!d.until.isValid() || d.until <= d.from)) continue;  // never counts
        out.push_back(std::move(d));
    }
    return out;
}

std::vector<Part> balanceParts(Session& session, const AccrualOptions& o, const QDate& last)
{
    const QString lgr = session.table(QStringLiteral("DEMATLGR"));
    const QString sett = session.table(QStringLiteral("SETTFILE"));
    const Binds binds{{QStringLiteral("B"), o.beneCode}, {QStringLiteral("S"), o.scripCd}, {QStringLiteral("L"), last}};
    std::vector<Part> parts;
    if (o.mode == Mode::Bene) {
        parts.emplace_back(ledgerDeltas(session,
                                        QStringLiteral("SELECT CLIENTTO, DDATE, SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)) FROM %1"
                                                       " WHERE CLIENTCD = :B AND SCRIPCD = :S AND DDATE <= :L"
                                                       " GROUP BY CLIENTTO, DDATE")
                                            .arg(lgr),
                                        binds, false));
        return parts;
    }
    // The pool account's rows per CLIENTTO, and the client rows of any account per CLIENTCD.
    parts.emplace_back(ledgerDeltas(session,
                                    QStringLiteral("SELECT D.CLIENTTO, D.DDATE, SUM(NVL(D.CREDIT, 0) - NVL(D.DEBIT, 0)), S.PAYOUTDATE"
                                                   " FROM %1 D JOIN %2 S ON S.SETTNO = D.SETTNO"
                                                   " WHERE D.CLIENTCD = :B AND D.SCRIPCD = :S AND D.DDATE <= :L"
                                                   " GROUP BY D.CLIENTTO, D.DDATE, S.PAYOUTDATE")
                                        .arg(lgr, sett),
                                    binds, true));
    parts.emplace_back(ledgerDeltas(session,
                                    QStringLiteral("SELECT D.CLIENTCD, D.DDATE, SUM(NVL(D.CREDIT, 0) - NVL(D.DEBIT, 0)), S.PAYOUTDATE"
                                                   " FROM %1 D JOIN %2 S ON S.SETTNO = D.SETTNO"
                                                   " WHERE D.TRXTYPE = 'C' AND D.SCROLLNO IS NOT NULL AND D.SCRIPCD = :S"
                                                   " AND D.DDATE <= :L"
                                                   " GROUP BY D.CLIENTCD, D.DDATE, S.PAYOUTDATE")
                                        .arg(lgr, sett),
                                    {binds[1], binds[2]}, true));
    return parts;
}

long double factorOf(double v) { return std::strtold(plainNumberText(v).toLatin1().constData(), nullptr); }

}  // namespace

qint64 importFactorFile(Session& session, const QString& path)
{
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile())
        throw kit::Refusal(QStringLiteral("File Name is  Missing or Invalid!"));
    std::vector<FactorRow> rows;
    try {
        LineReader in(path, FileText::Utf8Else1252);
        while (in.next()) {
            if (!in.fault().isEmpty())
                throw kit::Refusal(QStringLiteral("Line %1 of %2: %3. Nothing was imported.")
                                       .arg(in.number())
                                       .arg(QFileInfo(path).fileName(), in.fault()));
            const QString line = in.text();
            if (line.trimmed().isEmpty()) continue;
            rows.push_back(readFactorLine(path, line, in.number()));
        }
    } catch (const TextFileError& e) {
        throw kit::Refusal(e.text());
    } catch (const kit::FieldRefusal& e) {
        throw kit::Refusal(e.text() + QStringLiteral(". Nothing was imported."));
    }
    if (rows.empty()) throw kit::Refusal(kit::noDataLinesText(path));
    Db& db = session.db();
    Transaction tx(db);
    RowReplace(session, {QStringLiteral("the LiquidBees import"), {}}).replace(session.table(kNav), {});
    try {
        auto out = db.bulkInsert(session.table(kNav), {QStringLiteral("WDATE"), QStringLiteral("PER_UNIT"),
                                                       QStringLiteral("IND_FACTOR"), QStringLiteral("NON_IND_FACTOR")});
        for (const FactorRow& r : rows) out->add({r.wdate, r.perUnit, r.ind, r.nonInd});
        out->finish();
    } catch (const DbError& e) {  // the database's own text goes to the log
        throw kit::Refusal(QFileInfo(path).fileName() + QStringLiteral(": ") + kit::storeFailedReason(e));
    }
    tx.commit();
    return qint64(rows.size());
}

std::vector<ClientUnits> accrueUnits(Session& session, const AccrualOptions& o)
{
    Db& db = session.db();
    std::vector<std::pair<QDate, double>> navs;
    {
        Result r = db.query(QStringLiteral("SELECT WDATE, NON_IND_FACTOR FROM %1 WHERE WDATE >= :D ORDER BY WDATE").arg(session.table(kNav)),
                            {{QStringLiteral("D"), o.from}});
        while (r.next()) navs.emplace_back(r.row().date(0), r.row().num(1));
    }
    struct Total {
        Units qty = 0, units = 0;
    };
    std::map<QString, Total> totals;
    Transaction tx(db);
    RowReplace(session, {QStringLiteral("the LiquidBees Show"), {}}).replace(session.table(kNavClient), {});
    if (!navs.empty()) {
        std::vector<Part> parts = balanceParts(session, o, navs.back().first);
        auto out = db.bulkInsert(session.table(kNavClient),
                                 {QStringLiteral("WDATE"), QStringLiteral("CLIENTCD"), QStringLiteral("SCRIPCD"), QStringLiteral("QTY"),
                                  QStringLiteral("FACTOR"), QStringLiteral("DIVIDENT")});
        QHash<QString, Units> accrued;  // units of the earlier NAV dates of this run
        QHash<QString, Units> balance;
        for (const auto& [day, factor] : navs) {
            balance.clear();
            for (Part& p : parts) {
                p.advance(day);
                for (auto it = p.balances().cbegin(); it != p.balances().cend(); ++it)
                    if (it.value() > 0) balance[it.key()] += it.value();
            }
            for (auto it = accrued.cbegin(); it != accrued.cend(); ++it) balance[it.key()] += it.value();
            const long double f = factorOf(factor);
            for (auto it = balance.cbegin(); it != balance.cend(); ++it) {
                if (it.value() <= 0) continue;
                const Units div = Units(std::llroundl((long double)(it.value()) * f));
                out->add({day, it.key(), o.scripCd, fromUnits(it.value()), factor, fromUnits(div)});
                Total& t = totals[it.key()];
                t.qty += it.value();
                t.units += div;
                accrued[it.key()] += div;
            }
        }
        out->finish();
    }
    std::vector<ClientUnits> result;
    for (const auto& [client, t] : totals) {
        const Units thousandths = t.units / (kScale / 1000);  // cut, not rounded
        if (thousandths <= 0) continue;
        result.push_back({client, fromUnits(t.qty), double(thousandths) / 1000.0});
    }
    emptyTempTable(db, kLiquidBeesNavClientPost);
    auto post = db.bulkInsert(QString::fromLatin1(kLiquidBeesNavClientPost.name),
                              {QStringLiteral("CLIENTCD"), QStringLiteral("QTY"), QStringLiteral("UNIT")});
    for (const ClientUnits& c : result) post->add({c.clientCd, c.qty, c.unit});
    post->finish();
    tx.commit();
    return result;
}

qint64 postUnits(Session& session, const PostingOptions& o)
{
    Db& db = session.db();
    const auto party = db.first(QStringLiteral("SELECT DPCODE, DPACCOUNTNO FROM %1 WHERE PAR_CODE = :C")
                                    .arg(session.table(QStringLiteral("PARTYMST"))),
                                {{QStringLiteral("C"), o.beneCode}});
    if (!party) throw kit::Refusal(QStringLiteral("Bene Code %1 is not in the client master; nothing was posted.").arg(o.beneCode));
    const auto scrip = db.first(QStringLiteral("SELECT ISINCODE FROM %1 WHERE SH_CODE = :S").arg(session.table(QStringLiteral("SHAREMST"))),
                                {{QStringLiteral("S"), o.scripCd}});
    if (!scrip) throw kit::Refusal(QStringLiteral("Scrip Code %1 is not in the scrip master; nothing was posted.").arg(o.scripCd));

    const bool bene = o.mode == Mode::Bene;
    const QString scroll = bene ? QStringLiteral("CORPAC") : QStringLiteral("CORPAC-P");
    const QString settNo = bene ? QStringLiteral("CORPAC") : o.settNo;
    std::vector<postings::Movement> moves;
    for (const ClientUnits& c : o.rows) {
        if (c.clientCd.isEmpty() || c.unit <= 0) continue;
        postings::Movement m;
        m.debitAccount = o.beneCode;
        m.creditAccount = c.clientCd;
        m.qty = c.unit;
        m.scrollNo = scroll;
        m.ddate = o.postingDate;
        m.scripCd = o.scripCd;
        m.isinCode = scrip->text(0);
        m.settNo = settNo;
        m.debitTrxType = QStringLiteral("B");
        m.creditTrxType = QStringLiteral("C");
        for (postings::LegDetails* leg : {&m.debitLeg, &m.creditLeg}) {
            leg->clientDp = party->text(0);
            leg->acNo = party->text(1);
        }
        m.both = {{QStringLiteral("MKTTO"), QStringLiteral("BO")}};
        moves.push_back(std::move(m));
    }
    if (moves.empty()) throw kit::Refusal(QStringLiteral("No units to post. Press \"Show\" first."));

    postings::RunIdentity run;
    run.equal = {{QStringLiteral("SCROLLNO"), scroll}, {QStringLiteral("DDATE"), o.postingDate}, {QStringLiteral("SCRIPCD"), o.scripCd}};
    if (!bene) run.equal.push_back({QStringLiteral("SETTNO"), settNo});
    run.party = o.beneCode;
    const QString lgr = session.table(QStringLiteral("DEMATLGR"));
    const QString where = bene ? QStringLiteral("(CLIENTCD = :P OR CLIENTTO = :P)") : QStringLiteral("CLIENTTO = :P");
    Binds binds{{QStringLiteral("P"), o.beneCode}, {QStringLiteral("R"), scroll}, {QStringLiteral("D"), o.postingDate},
                {QStringLiteral("S"), o.scripCd}};
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE SCROLLNO = :R AND DDATE = :D AND SCRIPCD = :S AND %2").arg(lgr, where);
    if (!bene) {
        sql += QStringLiteral(" AND SETTNO = :T");
        binds.push_back({QStringLiteral("T"), settNo});
    }
    if (db.first(sql + QStringLiteral(" LIMIT 1"), binds) &&
        session.ui().question(QStringLiteral("LiquidBees units of %1 are already posted on %2. Replace them?")
                                  .arg(o.scripCd, o.postingDate.toString(QStringLiteral("dd-MM-yyyy"))),
                              QStringLiteral("Confirm")) != Answer::Yes)
        return 0;
    const LockWait wait = runLockWait(session, {QStringLiteral("the LiquidBees Save"), runDateText(o.postingDate)});
    if (bene) postings::repostMovements(db, session.USER, run, moves, wait);
    else postings::repostSingleLegs(db, session.USER, postings::MovementTable::DematLgr, run, moves, postings::Side::Credit, wait);
    return qint64(moves.size());
}

OpeningBoxes openingBoxes(Session& session, const QDate& day)
{
    Db& db = session.db();
    OpeningBoxes out;
    if (const auto r = db.first(QStringLiteral("SELECT MIN(WDATE), MAX(CASE WHEN WDATE <= :D THEN WDATE END) FROM %1").arg(session.table(kNav)),
                                {{QStringLiteral("D"), day}})) {
        out.firstNav = r->date(0);
        out.lastNav = r->date(1);
    }
    // The fund's scrips standing in a beneficiary account, and the accounts holding them.
    const std::vector<Row> held = db.rows(
        QStringLiteral("SELECT S.SH_CODE, CASE WHEN S.SH_CODE = S.SH_SYMBOL THEN 1 ELSE 0 END, L.CLIENTCD FROM %1 S JOIN %2 L"
                       " ON L.SCRIPCD = S.SH_CODE AND L.TRXTYPE = 'B' WHERE S.ISINCODE = :I OR S.SH_SYMBOL = :Y"
                       " GROUP BY S.SH_CODE, S.SH_SYMBOL, L.CLIENTCD HAVING SUM(NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0)) <> 0"
                       " ORDER BY S.SH_CODE, L.CLIENTCD")
            .arg(session.table(QStringLiteral("SHAREMST")), session.table(QStringLiteral("DEMATLGR"))),
        {{QStringLiteral("I"), QStringLiteral("INF732E01037")}, {QStringLiteral("Y"), QStringLiteral("LIQUIDBEES")}});
    QStringList scrips, bySymbol;
    for (const Row& r : held) {
        if (!scrips.contains(r.text(0))) scrips << r.text(0);
        if (r.i64(1) == 1 && !bySymbol.contains(r.text(0))) bySymbol << r.text(0);
    }
    if (scrips.size() == 1) out.scripCd = scrips.front();
    else if (bySymbol.size() == 1) out.scripCd = bySymbol.front();
    if (out.scripCd.isEmpty()) return out;
    QStringList accounts;
    for (const Row& r : held)
        if (r.text(0) == out.scripCd && !accounts.contains(r.text(2))) accounts << r.text(2);
    if (accounts.size() == 1) out.beneCode = accounts.front();
    return out;
}

}  // namespace tamvex::liquidbees
