#include "firms/zarvo/stock/RiskView.h"

#include <QHash>
#include <array>
#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "core/rules/DateRoutines.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/tables/ReportTables.h"
#include "firms/zarvo/stock/DailyHoldings.h"
#include "firms/zarvo/stock/SegmentCodes.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex::zarvo::stock {

const OwnTable kRiskData{"RISK_DATA",
                         "DT DATE, CODE VARCHAR2(20), CLIENT_TYPE VARCHAR2(10), EXCH VARCHAR2(10), CASH NUMBER,"
                         " NONCASH NUMBER, UNAPPROVE NUMBER",
                         {{"RISK_DATA_IX1", "DT, CODE"}},
                         "Stock Report (Risk)"};

namespace {

// The columns of a movement row.
struct RiskCol {
    enum : int { Client, TradingCode, TmId, Isin, Scrip, Segment, CountingDay, Change, ClientType };
};

// The approval rows whose period meets the range, by segment and ISIN.
class Approvals {
public:
    Approvals(Db& db, const QString& approved, const QDate& from, const QDate& to)
    {
        for (Result r = db.query(QStringLiteral("SELECT SEGMENT, ISIN, FLAG, FROM_DATE, TO_DATE FROM %1 WHERE FROM_DATE <= :T"
                                                " AND TO_DATE >= :F AND SEGMENT IS NOT NULL AND ISIN IS NOT NULL")
                                     .arg(approved),
                                 {{"F", from}, {"T", to}});
             r.next();)
            rows_[{r.row().text(0), r.row().text(1)}].push_back({r.row().isNull(2) ? QString() : r.row().text(2), r.row().date(3),
                                                                 r.row().date(4)});
    }
    struct Approval {
        QString flag;  // null: counts in no category
        QDate from, to;
    };
    const std::vector<Approval>* of(const Row& holding) const
    {
        if (holding.isNull(RiskCol::Segment) || holding.isNull(RiskCol::Isin)) return nullptr;
        const auto it = rows_.constFind({holding.text(RiskCol::Segment), holding.text(RiskCol::Isin)});
        return it == rows_.cend() ? nullptr : &it.value();
    }

private:
    QHash<std::pair<QString, QString>, std::vector<Approval>> rows_;
};

// Values each holding on each day and writes each client's sums per client type and segment
// ("*" for none), day by day and client by client.
void storeRisk(Db& db, const QString& table, const std::vector<std::pair<QDate, QDate>>& days, const std::vector<Row>& moves,
               const DayRates& rates, const Approvals& approved)
{
    DayFold fold(moves, RiskCol::CountingDay, days.front().first, int(days.size()));
    // What each holding brings to its client's sums.
    struct Holding {
        int client;  // its client's number, in the rows' order
        QByteArray type, segment;
        const std::vector<const DayRate*>* rates;
        const std::vector<Approvals::Approval>* approvals;
    };
    std::vector<Holding> holdings;
    std::vector<QByteArray> clients;
    for (int n = 0; n < fold.holdings(); ++n) {
        const Row& h = fold.holding(n);
        const QByteArray code = h.text(RiskCol::Client).toUtf8();
        if (clients.empty() || clients.back() != code) clients.push_back(code);
        holdings.push_back({int(clients.size()) - 1, h.text(RiskCol::ClientType).toUtf8(),
                            h.isNull(RiskCol::Segment) ? QByteArrayLiteral("*") : h.text(RiskCol::Segment).toUtf8(),
                            rates.of(h.text(RiskCol::Scrip)), approved.of(h)});
    }
    auto insert = db.bulkInsert(table, {"DT", "CODE", "CLIENT_TYPE", "EXCH", "CASH", "NONCASH", "UNAPPROVE"});
    std::vector<QByteArray> dayText;
    for (const auto& d : days) dayText.push_back(d.first.toString(Qt::ISODate).toLatin1());
    const Decimal8 hundred(100);
    // The sums of one client on one day: CASH, NONCASH, UNAPPROVE per client type and segment.
    struct Sums {
        const Holding* of;  // the first holding of its type and segment
        std::array<Decimal8, 3> sum;
    };
    std::vector<Sums> sums;
    int sumsDay = -1, sumsClient = -1;
    const auto flush = [&] {
        if (sums.empty()) return;
        std::sort(sums.begin(), sums.end(), [](const Sums& a, const Sums& b) {
            return std::tie(a.of->type, a.of->segment) < std::tie(b.of->type, b.of->segment);
        });
        const QByteArray& day = dayText[size_t(sumsDay)];
        const QByteArray& code = clients[size_t(sumsClient)];
        for (const Sums& x : sums) {
            const QByteArray cash = x.sum[0].toText().toLatin1(), noncash = x.sum[1].toText().toLatin1(),
                             unapproved = x.sum[2].toText().toLatin1();
            const BulkField row[] = {{BulkField::Plain, day.constData(), day.size()},
                                     {BulkField::Text, code.constData(), code.size()},
                                     {BulkField::Text, x.of->type.constData(), x.of->type.size()},
                                     {BulkField::Text, x.of->segment.constData(), x.of->segment.size()},
                                     {BulkField::Plain, cash.constData(), cash.size()},
                                     {BulkField::Plain, noncash.constData(), noncash.size()},
                                     {BulkField::Plain, unapproved.constData(), unapproved.size()}};
            insert->addFields(row, 7);
        }
        sums.clear();
    };
    fold.run([&](int n, int day, const Decimal8& qty) {
        const Holding& h = holdings[size_t(n)];
        if (day != sumsDay || h.client != sumsClient) {
            flush();
            sumsDay = day;
            sumsClient = h.client;
        }
        const DayRate* rate = h.rates ? (*h.rates)[size_t(day)] : nullptr;
        const Decimal8 value = rate ? (qty * rate->rate * rate->var).dividedBy(hundred, Decimal8::kPlaces) : Decimal8();
        auto it = std::find_if(sums.begin(), sums.end(), [&](const Sums& x) { return x.of->type == h.type && x.of->segment == h.segment; });
        if (it == sums.end()) it = sums.insert(sums.end(), Sums{&h, {}});
        std::array<Decimal8, 3>& sum = it->sum;
        const QDate dt = days[size_t(day)].first;
        bool listed = false;
        if (h.approvals)
            for (const Approvals::Approval& a : *h.approvals) {
                if (a.from > dt || a.to < dt) continue;
                listed = true;
                if (a.flag == QLatin1String("CASH")) sum[0] += value;
                else if (a.flag == QLatin1String("NONCASH")) sum[1] += value;
                else if (a.flag == QLatin1String("UNAPPROVE")) sum[2] += value;
            }
        if (!listed) sum[2] += value;
    });
    flush();
    insert->finish();
}

}  // namespace

RiskRun runRisk(Session& s, const QString& from, const QString& to)
{
    const QDate f = ToServerDate(s, from), t = ToServerDate(s, to);
    Db& db = s.db();
    ensureTable(db, QStringLiteral("SYSADM"), kRiskData);
    ensureTable(db, QStringLiteral("SYSADM"), daily::kStockApproved);
    RiskRun run;
    std::vector<std::pair<QDate, QDate>> days;
    for (QDate d = f; d <= t; d = d.addDays(1)) {
        run.lastRateDate = PreviousWorkingDay(s, d, 1);
        days.emplace_back(d, QDate::fromString(run.lastRateDate, QStringLiteral("dd-MM-yyyy")));
    }
    run.days = int(days.size());
    const QString table = sys("RISK_DATA");
    if (!days.empty()) {
        Transaction tx(db);
        RowReplace(s, {QStringLiteral("the risk view"), runPeriodText(f, t)})
            .replacePeriod(table, f, t, QStringLiteral("DT >= :F AND DT <= :T"), {{"F", f}, {"T", t}});
        const QString seg = segmentCode(SegmentMap::Approval);
        // Each holding's movements by counting day, sorted by holding (client first).
        const std::vector<Row> moves = db.rows(
            QStringLiteral("SELECT D.CLIENTTO, D.TRADING_CODE, D.TM_ID, D.ISINCODE, D.SCRIPCD, %1 AS SEG, %2 AS D0,"
                           " SUM(D.DEBIT - D.CREDIT) AS Q, CASE WHEN D.TRADING_CODE = D.TM_ID THEN 'P' ELSE 'C' END AS CT"
                           " FROM %3 D WHERE D.TRXTYPE = 'M' AND D.DDATE <= :TODT AND D.CLIENTTO <> 'MPLEDGE'"
                           " AND D.SCRIPCD IN (SELECT SH_CODE FROM %4) GROUP BY 1, 2, 3, 4, 5, 6, 7 ORDER BY 1, 2, 3, 4, 5, 6, 7")
                .arg(seg, countingDay(QStringLiteral("D.DDATE")), sys("DEMATLGR_FO"), sys("SHAREMST")),
            {{"FROMDT", f}, {"TODT", t}});
        const DayRates rates(db, days, sys("RATEFILE"), sys("CLGRATE"),
                             QStringLiteral("SELECT SCRIPCD AS SC FROM %1 WHERE TRXTYPE = 'M'").arg(sys("DEMATLGR_FO")),
                             QStringLiteral("NVL(Z.CLOS, NVL(Z.CLG_RATE, 0))"),
                             QStringLiteral("NVL(CASE WHEN Z.R_VAR_NEW > 0 THEN Z.R_VAR_NEW ELSE Z.R_NOELM END, NVL(Z.C_VAR, 0))"));
        const Approvals approved(db, sys("STOCKAPPROVED"), f, t);
        storeRisk(db, table, days, moves, rates, approved);
        tx.commit();
    }
    run.rows = {QStringLiteral("SELECT DT, CODE, CLIENT_TYPE, EXCH, CASH, NONCASH, UNAPPROVE FROM %1 WHERE DT >= :F AND DT <= :T"
                               " ORDER BY DT, CODE, CLIENT_TYPE, EXCH")
                    .arg(table),
                {{"F", f}, {"T", t}}};
    return run;
}

}  // namespace tamvex::zarvo::stock
