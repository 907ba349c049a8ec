#include <QHash>

#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "weekly/clearing_member/ClearingRun.h"
#include "weekly/clearing_member/ClearingTables.h"
#include "weekly/clearing_member/Staging.h"

namespace tamvex::clearing {

namespace {

struct CapitalParty {
    QString code, flag, margin, tmMargin;
    bool activeIn(const QString& segment) const
    {
        if (segment == QLatin1String("FO")) return activeAt(flag, {3, 8});
        if (segment == QLatin1String("CM")) return activeAt(flag, {1, 2, 17});
        if (segment == QLatin1String("NCOM")) return activeAt(flag, {21});
        if (segment == QLatin1String("BCOM")) return activeAt(flag, {22});
        if (segment == QLatin1String("CD")) return activeAt(flag, {13, 16});
        return false;
    }
};

const QStringList kCashSegments = {QStringLiteral("FO"), QStringLiteral("CM"), QStringLiteral("NCOM"), QStringLiteral("BCOM"),
                                   QStringLiteral("CD")};

// The cash segment of an own ledger row's SEGMENT; empty when it counts in none.
QString cashSegment(const QString& segment)
{
    if (segment.isEmpty() || segment == QLatin1String("NFO")) return QStringLiteral("FO");
    if (segment == QLatin1String("NSE") || segment == QLatin1String("BSE")) return QStringLiteral("CM");
    if (segment == QLatin1String("NCOM") || segment == QLatin1String("BCOM")) return segment;
    return {};
}

enum class Role { Own, Margin, TmMargin };
struct Target {
    int party;
    Role role;
};

class CapitalCollector {
public:
    CapitalCollector(Session& s, const Period& p) : s_(s), period_(p) {}
    void run();

private:
    void readParties();
    void rollLedgers();
    void buildSecurities();

    Session& s_;
    Period period_;
    std::vector<CapitalParty> parties_;
    QStringList codes_;
    SeriesBook cash_, margin_;
};

void CapitalCollector::readParties()
{
    Result r = s_.db().query(QStringLiteral("SELECT PAR_CODE, ACTIVEFLAG, MARGINACCOUNT, TMMARGINACCOUNTCODE FROM %1"
                                            " WHERE INSTR(ACTIVEFLAG, '1') > 0 ORDER BY PAR_CODE")
                                 .arg(s_.table(QStringLiteral("PARTYMST"))));
    while (r.next()) {
        const Row& row = r.row();
        parties_.push_back({row.text(0), row.text(1), row.text(2), row.text(3)});
        codes_ << parties_.back().code;
    }
}

void CapitalCollector::rollLedgers()
{
    // Who each account's rows count for: the party itself, the parties whose margin account it
    // is, the parties whose trading-member margin account it is.
    QHash<QString, std::vector<Target>> owner, currency;
    QHash<QString, int> index;
    for (int i = 0; i < int(parties_.size()); ++i) {
        const CapitalParty& p = parties_[size_t(i)];
        index.insert(p.code, i);
        for (const QString& seg : kCashSegments)
            if (p.activeIn(seg)) cash_.at(i, seg).keep();
        owner[p.code].push_back({i, Role::Own});
        if (!p.margin.isEmpty()) owner[p.margin].push_back({i, Role::Margin});
        if (!p.tmMargin.isEmpty() && activeAt(p.flag, {1, 2, 17, 3, 8})) owner[p.tmMargin].push_back({i, Role::TmMargin});
        if (p.activeIn(QStringLiteral("CD"))) {
            currency[p.code].push_back({i, Role::Own});
            if (!p.tmMargin.isEmpty()) currency[p.tmMargin].push_back({i, Role::TmMargin});
        }
    }
    readLedgerSums(s_.db(), s_.table(QStringLiteral("PARTYTRN")), QStringLiteral("SEGMENT"), period_, [&](const LedgerSum& l) {
        const auto it = owner.constFind(l.account);
        if (it == owner.cend()) return;
        for (const Target& t : *it) {
            if (t.role == Role::TmMargin) {
                margin_.at(t.party, l.key == QLatin1String("NFO") ? QStringLiteral("FO") : QStringLiteral("CM")).add(l.bucket, l.paise);
                continue;
            }
            if (t.role == Role::Own && l.marginScrip) continue;
            const QString seg = cashSegment(l.key);
            if (!seg.isEmpty() && parties_[size_t(t.party)].activeIn(seg)) cash_.at(t.party, seg).add(l.bucket, l.paise);
        }
    });
    // Without a currency back office there is no currency ledger to read: the capital
    // market's own ledger is not read again as one.
    if (s_.gCurrLink.isEmpty()) return;
    // Currency margin accounts count for the fixes row's party on the row's exchange.
    QHash<QString, std::vector<std::pair<int, QString>>> cuMargin;
    Result f = s_.db().query(QStringLiteral("SELECT PARTY_CD, EXCHANGE, MARGINACCOUNT FROM %1 WHERE MARGINACCOUNT IS NOT NULL")
                                 .arg(s_.table(QStringLiteral("CUPARTYMST_FIXES"), s_.gCurrLink, s_.gCurrDbUser)));
    while (f.next()) {
        const int i = index.value(f.row().text(0), -1);
        if (i >= 0 && parties_[size_t(i)].activeIn(QStringLiteral("CD"))) cuMargin[f.row().text(2)].push_back({i, f.row().text(1)});
    }
    const QString cd = QStringLiteral("CD");
    readLedgerSums(s_.db(), s_.table(QStringLiteral("PARTYTRN"), s_.gCurrLink, s_.gCurrDbUser), QStringLiteral("EXCHANGE"), period_,
                   [&](const LedgerSum& l) {
                       if (const auto it = currency.constFind(l.account); it != currency.cend())
                           for (const Target& t : *it) {
                               if (t.role == Role::TmMargin) margin_.at(t.party, cd).add(l.bucket, l.paise);
                               else if (!l.marginScrip) cash_.at(t.party, cd).add(l.bucket, l.paise);
                           }
                       if (const auto it = cuMargin.constFind(l.account); it != cuMargin.cend())
                           for (const auto& [party, exchange] : *it)
                               if (exchange == l.key) cash_.at(party, cd).add(l.bucket, l.paise);
                   });
}

// The period's collateral movements of DEMATLGR_FO per party, scrip, segment and account
// type, before the period in one row: blocks "M" (client or pro by the trading code) and "B"
// (pro when the party is an F&O trading member).
void CapitalCollector::buildSecurities()
{
    createHoldings(s_, QStringLiteral("CM_SEC_ZRV"),
                   QStringLiteral("D.CLIENTTO AS CODE, D.SCRIPCD AS SCRIPCD, CASE WHEN D.TRXTYPE = 'B' THEN 'FO' ELSE %1 END AS SEGMENT,"
                                  " CASE WHEN D.TRXTYPE = 'B' THEN 'FO' ELSE %1 END AS EXCH,"
                                  " CASE WHEN D.TRXTYPE = 'M' THEN %2 WHEN T.CLIENTID IS NULL THEN 'C' ELSE 'P' END AS ACTYPE")
                       .arg(collateralSegmentSql(), tradingAccountTypeSql()),
                   5,
                   QStringLiteral(" LEFT JOIN (SELECT DISTINCT CLIENTID FROM %1 WHERE EXCHANGE = 'NFO') T ON T.CLIENTID = D.CLIENTTO")
                       .arg(s_.table(QStringLiteral("TMMASTER"))),
                   QStringLiteral("D.TRXTYPE IN ('M', 'B')"), period_);
}


void CapitalCollector::run()
{
    ensureCollateralTables(s_);
    readParties();
    rollLedgers();
    buildSecurities();
    const std::vector<SeriesBook::Entry> cash = cash_.finish(), margin = margin_.finish();
    const QString fdr = s_.table(QStringLiteral("FDR"));
    const QString depositSegment =
        QStringLiteral("CASE F.SEGMENT WHEN 'NFO' THEN 'FO' WHEN 'NSE-SX' THEN 'CD' WHEN 'NSE' THEN 'CM' WHEN 'BSE' THEN 'CM' ELSE 'FO' END");
    for (int i = 0; i < period_.days(); ++i) {
        const QDate day = period_.day(i);
        const QDate valuation = valuationDate(s_, day);
        replaceStagedDay(s_, day, false, [&] {
            insertSeries(s_.db(), s_.table(QLatin1String(kFinEnZrv.name)), cash, codes_, i, day);
            insertDeposits(s_, s_.table(QLatin1String(kFdrEnZrv.name)), fdr, QStringLiteral("FDR"), depositSegment, day);
            insertDeposits(s_, s_.table(QLatin1String(kBgEnZrv.name)), fdr, QStringLiteral("BG"), depositSegment, day);
            insertCustodialParticipants(s_, day, false);
            insertCollateralSecurities(s_, QStringLiteral("CM_SEC_ZRV"), day, valuation);
            insertSeries(s_.db(), s_.table(QLatin1String(kTfinEnZrv.name)), margin, codes_, i, day);
        });
    }
    ddl::dropTempTable(s_.db(), QStringLiteral("CM_SEC_ZRV"));
    describeStagedDays(s_);
}

}  // namespace

void stageCapitalMarket(Session& session, const Period& period)
{
    if (period.days() == 0) return;
    CapitalCollector(session, period).run();
}

}  // namespace tamvex::clearing
