// The calculation: every ledger and securities ledger is read twice (the sums up to the first
// pay-in date, then the movements up to the last), every balance runs forward in memory
// from one pay-in date to the next, and the rows are written in one transaction.
#include <QHash>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/numbers/Rounding.h"
#include "registers/funding_disclosure/FundingDisclosure.h"
#include "registers/funding_disclosure/RunningSums.h"

namespace tamvex::registers {

namespace {

struct Settlement {
    QDate tradeDate, payin;
    QString settNo;
};

struct Client {
    QString code;
    bool admitted = false;  // the client filters: a sundry client, not a DD-/DM-/SM-/MTM- name
    int party = -1;         // its own ledger
    int margin = -1;        // its margin account's ledger; -1 without one
};

qint64 paise(double v) { return wholePaise(v); }
qint64 thousandths(double v) { return std::llround(roundHalfAway(v, 3) * 1000); }

// Codes numbered as they are first met.
class Codes {
public:
    int add(const QString& code)
    {
        const auto it = index_.constFind(code);
        if (it != index_.constEnd()) return *it;
        const int i = int(codes_.size());
        index_.insert(code, i);
        codes_.push_back(code);
        return i;
    }
    int find(const QString& code) const { return index_.value(code, -1); }
    const QString& code(int i) const { return codes_[size_t(i)]; }
    int size() const { return int(codes_.size()); }

private:
    QHash<QString, int> index_;
    std::vector<QString> codes_;
};

class Calculation {
public:
    Calculation(Session& session, const FundingDisclosureOptions& o) : s_(session), db_(session.db()), o_(o)
    {
        variant_ = fundingFirmVariant(session);
        mtfOnly_ = variant_ && o.mtfCodeOnly;
    }

    FundingCalculation run(const std::function<void(const QDate&)>& progress);

private:
    QString t(const char* name) const { return s_.table(QString::fromLatin1(name)); }
    void readSettlements();
    void readClients();
    void readLedger();
    void readHoldings();
    void readRates();
    std::map<int, double> deposits(const QDate& tradeDate);
    qint64 write(const std::function<void(const QDate&)>& progress);

    Session& s_;
    Db& db_;
    FundingDisclosureOptions o_;
    bool variant_ = false, mtfOnly_ = false;
    std::vector<Settlement> setts_;
    std::vector<Client> clients_;
    Codes clientCodes_, parties_, scrips_;
    std::vector<int> marginAccounts_;  // the distinct margin accounts (parties), for the MTF run
    RunningSums ledger_;               // paise per party
    RunningSums positions_;            // thousandths per position
    std::vector<std::pair<int, int>> positionOf_;  // position -> (client, scrip)
    QHash<qint64, int> positionIndex_;
    std::vector<std::vector<double>> rates_;  // per settlement, per scrip
    std::map<QDate, std::map<int, double>> deposited_;  // per trade date, per client (firm variant)
};

void Calculation::readSettlements()
{
    QString which = QStringLiteral("SETTNO LIKE 'NG%'");
    Binds binds{{"F", o_.from}, {"T", o_.to}};
    if (variant_) {
        which = QStringLiteral("SETTNO LIKE :X AND SUBSTR(SETTNO, 1, 2) IN ('NN', 'BR')");
        binds.push_back({"X", o_.exchange.left(1) + QLatin1Char('%')});
    }
    for (const Row& r : db_.rows(QStringLiteral("SELECT DISTINCT PERIODFROM, PAYINDATE, SETTNO FROM %1"
                                                " WHERE %2 AND PERIODFROM >= :F AND PERIODTO <= :T")
                                     .arg(t("SETTFILE"), which),
                                 binds))
        if (r.date(1).isValid()) setts_.push_back({r.date(0), r.date(1), r.text(2)});
    std::sort(setts_.begin(), setts_.end(), [](const Settlement& a, const Settlement& b) {
        return std::tie(a.payin, a.tradeDate, a.settNo) < std::tie(b.payin, b.tradeDate, b.settNo);
    });
}

void Calculation::readClients()
{
    Result r = db_.query(QStringLiteral("SELECT PAR_CODE, CASE WHEN GROUPCODE LIKE 'Sundry%' AND PAR_NAME NOT LIKE 'DD-%'"
                                        " AND PAR_NAME NOT LIKE 'DM-%' AND PAR_NAME NOT LIKE 'SM-%' AND PAR_NAME NOT LIKE 'MTM-%'"
                                        " THEN 1 ELSE 0 END, MGNCODE FROM %1"
                                        " WHERE PAR_CODE IS NOT NULL AND (FUNDING_DIS_ENABLE = 'Y' OR FUNDING_DIS_ENABLE IS NULL)"
                                        " ORDER BY PAR_CODE")
                             .arg(t("PARTYMST")));
    std::vector<bool> isMargin;
    while (r.next()) {
        const Row& row = r.row();
        if (clientCodes_.find(row.text(0)) >= 0) continue;
        Client c;
        c.code = row.text(0);
        c.admitted = row.i64(1) == 1;
        if (c.admitted && !mtfOnly_) c.party = parties_.add(c.code);
        if (!row.text(2).isEmpty() && (mtfOnly_ || !variant_)) {
            c.margin = parties_.add(row.text(2));
            if (size_t(c.margin) >= isMargin.size()) isMargin.resize(size_t(c.margin) + 1, false);
            if (!isMargin[size_t(c.margin)]) marginAccounts_.push_back(c.margin);
            isMargin[size_t(c.margin)] = true;
        }
        clientCodes_.add(c.code);
        clients_.push_back(c);
    }
}

void Calculation::readLedger()
{
    QString segment;
    Binds binds{{"P1", setts_.front().payin}, {"PN", setts_.back().payin}};
    if (variant_) {
        segment = QStringLiteral(" AND SEGMENT = :SEG");
        binds.push_back({"SEG", o_.exchange});
    }
    Result open = db_.query(QStringLiteral("SELECT PARTY_CD, SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) FROM %1"
                                           " WHERE WDATE <= :P1%2 GROUP BY PARTY_CD")
                                .arg(t("PARTYTRN"), segment),
                            binds);
    while (open.next())
        if (const int p = parties_.find(open.row().text(0)); p >= 0) ledger_.open(p, paise(open.row().num(1)));
    Result moves = db_.query(QStringLiteral("SELECT PARTY_CD, WDATE, SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) FROM %1"
                                            " WHERE WDATE > :P1 AND WDATE <= :PN%2 GROUP BY PARTY_CD, WDATE")
                                 .arg(t("PARTYTRN"), segment),
                             binds);
    while (moves.next())
        if (const int p = parties_.find(moves.row().text(0)); p >= 0)
            ledger_.move(moves.row().date(1), p, paise(moves.row().num(2)));
}

void Calculation::readHoldings()
{
    // Only the scrips of the share master count.
    QSet<QString> known;
    for (const Row& r : db_.rows(QStringLiteral("SELECT SH_CODE FROM %1 WHERE SH_CODE IS NOT NULL").arg(t("SHAREMST"))))
        known.insert(r.text(0));
    // The firm variant books the "B" rows to the client they went to.
    const QString client = variant_ ? QStringLiteral("CLIENTTO") : QStringLiteral("CLIENTCD");
    const Binds binds{{"TY", variant_ ? QStringLiteral("B") : QStringLiteral("C")},
                      {"P1", setts_.front().payin},
                      {"PN", setts_.back().payin}};
    const auto position = [&](const Row& row) {
        const int c = clientCodes_.find(row.text(0));
        if (c < 0 || !clients_[size_t(c)].admitted || !known.contains(row.text(1))) return -1;
        const int scrip = scrips_.add(row.text(1));
        const qint64 key = (qint64(c) << 32) | qint64(scrip);
        const auto it = positionIndex_.constFind(key);
        if (it != positionIndex_.constEnd()) return *it;
        const int p = int(positionOf_.size());
        positionIndex_.insert(key, p);
        positionOf_.emplace_back(c, scrip);
        return p;
    };
    Result open = db_.query(QStringLiteral("SELECT %2, SCRIPCD, SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) FROM %1"
                                           " WHERE TRXTYPE = :TY AND DDATE <= :P1 GROUP BY %2, SCRIPCD")
                                .arg(t("DEMATLGR"), client),
                            binds);
    while (open.next())
        if (const int p = position(open.row()); p >= 0) positions_.open(p, thousandths(open.row().num(2)));
    Result moves = db_.query(QStringLiteral("SELECT %2, SCRIPCD, DDATE, SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) FROM %1"
                                            " WHERE TRXTYPE = :TY AND DDATE > :P1 AND DDATE <= :PN GROUP BY %2, SCRIPCD, DDATE")
                                 .arg(t("DEMATLGR"), client),
                             binds);
    while (moves.next())
        if (const int p = position(moves.row()); p >= 0) positions_.move(moves.row().date(2), p, thousandths(moves.row().num(3)));
}

void Calculation::readRates()
{
    // The closing rate of each scrip for each settlement; of several rows the highest rate, as
    // the valuation of holdings takes it, so a scrip entered twice is not counted twice.
    std::map<QString, size_t> settIndex;
    QStringList marks;
    Binds binds;
    for (size_t i = 0; i < setts_.size(); ++i) {
        if (settIndex.count(setts_[i].settNo)) continue;
        settIndex[setts_[i].settNo] = i;
        const QString name = QStringLiteral("S%1").arg(i);
        marks << QLatin1Char(':') + name;
        binds.push_back({name, setts_[i].settNo});
    }
    std::vector<std::vector<double>> bySett(setts_.size(), std::vector<double>(size_t(scrips_.size()), 0.0));
    for (const Row& r : db_.rows(QStringLiteral("SELECT RATE_SETTNO, RATE_CODE, MAX(CLOS) FROM %1 WHERE RATE_SETTNO IN (%2)"
                                                " GROUP BY RATE_SETTNO, RATE_CODE")
                                     .arg(t("RATEFILE"), marks.join(QStringLiteral(", "))),
                                 binds)) {
        const int scrip = scrips_.find(r.text(1));
        if (scrip >= 0) bySett[settIndex[r.text(0)]][size_t(scrip)] = r.num(2);
    }
    rates_.resize(setts_.size());
    for (size_t i = 0; i < setts_.size(); ++i) rates_[i] = bySett[settIndex[setts_[i].settNo]];
}

std::map<int, double> Calculation::deposits(const QDate& tradeDate)
{
    // Deposited securities at the trade date, valued at each scrip's price (the latest of its
    // price rows) less the scrip's variance; per client, price and variance a group whose
    // quantities net to zero counts for nothing.
    std::map<int, double> out;
    const QString sql = QStringLiteral(
        "SELECT D.CLIENTCD, SUM(NVL(D.DQTYCREDIT, 0) - NVL(D.DQTYDEBIT, 0)) * P.CLOSPRICE * NVL(S.VARIANCE, 100) / 100"
        " FROM %1 D"
        " JOIN (SELECT SCRIPCD, CLOSPRICE FROM (SELECT SCRIPCD, CLOSPRICE, ROW_NUMBER() OVER (PARTITION BY SCRIPCD"
        " ORDER BY VALUEDATE DESC NULLS LAST, CLOSPRICE DESC) AS PRICE_ROW FROM %2) PR WHERE PRICE_ROW = 1) P"
        " ON P.SCRIPCD = D.SCRIPCD LEFT JOIN %3 S ON S.SH_CODE = D.SCRIPCD"
        " WHERE D.TRXDATE <= :T GROUP BY D.CLIENTCD, P.CLOSPRICE, NVL(S.VARIANCE, 100)"
        " HAVING ROUND(SUM(NVL(D.DQTYCREDIT, 0) - NVL(D.DQTYDEBIT, 0)), 3) <> 0");
    for (const Row& r : db_.rows(sql.arg(t("SECURITYDEPOSIT"), t("SECURITYVALUEPRICE"), t("SHAREMST")), {{"T", tradeDate}})) {
        const int c = clientCodes_.find(r.text(0));
        if (c >= 0 && clients_[size_t(c)].admitted) out[c] += r.num(1);
    }
    return out;
}

qint64 Calculation::write(const std::function<void(const QDate&)>& progress)
{
    auto out = db_.bulkInsert(t("FUNDING_DISCLOSURE"),
                              {"FA_DATE", "TRADE_DATE", "CLIENTCD", "DEMAT_VALUE", "FA_BALANCE", "SECURITY_VALUE"});
    const auto round2 = [](double v) { return toPaisa(v); };
    const size_t n = clients_.size();
    std::vector<qint64> netQty(n);
    std::vector<double> value(n);
    std::vector<bool> held(n);
    for (size_t si = 0; si < setts_.size(); ++si) {
        const Settlement& st = setts_[si];
        ledger_.advanceTo(st.payin);
        if (mtfOnly_) {
            for (int m : marginAccounts_)
                if (const qint64 bal = ledger_.at(m))
                    out->add({st.payin, st.tradeDate, parties_.code(m), 0.0, double(bal) / 100, 0.0});
        } else {
            positions_.advanceTo(st.payin);
            std::fill(netQty.begin(), netQty.end(), 0);
            std::fill(value.begin(), value.end(), 0.0);
            std::fill(held.begin(), held.end(), false);
            const std::vector<double>& rate = rates_[si];
            for (size_t p = 0; p < positionOf_.size(); ++p) {
                const qint64 q = positions_.at(int(p));
                const auto [c, scrip] = positionOf_[p];
                held[size_t(c)] = true;
                netQty[size_t(c)] += q;
                value[size_t(c)] += double(q) / 1000 * rate[size_t(scrip)];
            }
            static const std::map<int, double> none;
            const auto d = deposited_.find(st.tradeDate);
            const std::map<int, double>& deposited = d == deposited_.end() ? none : d->second;
            for (size_t c = 0; c < n; ++c) {
                const Client& cl = clients_[c];
                const bool holdings = held[c] && netQty[c] != 0;
                const qint64 own = cl.party >= 0 ? ledger_.at(cl.party) : 0;
                const qint64 margin = cl.margin >= 0 && !variant_ ? ledger_.at(cl.margin) : 0;
                const auto dep = deposited.find(int(c));
                if (!holdings && own == 0 && margin == 0 && dep == deposited.end()) continue;
                out->add({st.payin, st.tradeDate, cl.code, holdings ? round2(value[c]) : 0.0, double(own + margin) / 100,
                          dep == deposited.end() ? 0.0 : round2(dep->second)});
            }
        }
        if (progress) progress(st.tradeDate);
    }
    return out->finish();
}

FundingCalculation Calculation::run(const std::function<void(const QDate&)>& progress)
{
    FundingCalculation result;
    result.payin = fundingPayinRange(s_, o_.from, o_.to);
    result.peak = fundingPeak(s_, o_.exchange, result.payin);
    readSettlements();
    result.settlements = int(setts_.size());
    if (!setts_.empty()) {
        readClients();
        readLedger();
        if (!mtfOnly_) {
            readHoldings();
            readRates();
            if (variant_)
                for (const Settlement& st : setts_)
                    if (!deposited_.count(st.tradeDate)) deposited_[st.tradeDate] = deposits(st.tradeDate);
        }
    }
    // Without a settlement or a row the last calculation's rows stay as they were.
    if (setts_.empty()) return result;
    Transaction tx(db_);
    RowReplace(s_, RunName{QStringLiteral("the funding disclosure calculation"), runPeriodText(o_.from, o_.to)})
        .replace(t("FUNDING_DISCLOSURE"), QString());
    result.rows = write(progress);
    if (result.rows == 0) return result;
    emptyTempTable(db_, kFundingDates);
    tx.commit();
    return result;
}

}  // namespace

FundingCalculation calculateFundingDisclosure(Session& session, const FundingDisclosureOptions& o,
                                              const std::function<void(const QDate&)>& progress)
{
    return Calculation(session, o).run(progress);
}

}  // namespace tamvex::registers
