#include "demo/supervision/DemoSupervision.h"

#include <algorithm>

#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/schema/ParaOptions.h"
#include "core/session/UserRights.h"
#include "demo/DemoSession.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "supervision/report/statement/SupervisionSettings.h"
#include "supervision/report/statement/TrialLines.h"

namespace tamvex {

qint64 addSupervisionDemoData(Db& db, const QString& owner, const std::vector<QDate>& days)
{
    if (days.empty()) return 0;
    auto t = [&](const char* table) { return qualified(owner, QLatin1String(table)); };
    qint64 n = 0;

    // The accounts that hold the deposited securities, named in the parameters.
    ensureColumns(db, owner, kParaOptions);
    db.exec(QStringLiteral("UPDATE %1 SET SECCODE_CC = 'SECCC', SECCODE_CM = 'SECCM'").arg(t("PARA")));
    auto party = db.bulkInsert(t("PARTYMST"), {"PAR_CODE", "PAR_NAME", "SHORTNM", "GROUPCODE", "GROUPLEVEL1", "BRANCHIND", "INTRODATE"});
    party->add({"SECCC", "SECURITIES WITH CLEARING CORPORATION", "SECCC", "Current Assets", "Current Assets", "HO", QDate(2004, 6, 1)});
    party->add({"SECCM", "SECURITIES WITH CLEARING MEMBER", "SECCM", "Current Assets", "Current Assets", "HO", QDate(2004, 6, 1)});
    n += party->finish();

    // Securities lodged at the start of the year and moved every twentieth trading day.
    QStringList scrips;
    for (const Row& r : db.rows(QStringLiteral("SELECT SH_CODE FROM %1 ORDER BY SH_CODE LIMIT 60").arg(t("SHAREMST"))))
        scrips << r.text(0);
    auto deposit = db.bulkInsert(t("SECURITYDEPOSIT"), {"CLIENTCD", "SCRIPCD", "TRXDATE", "DQTYCREDIT", "DQTYDEBIT"});
    for (int k = 0; k < scrips.size(); ++k) {
        const QString account = k % 2 ? QStringLiteral("SECCM") : QStringLiteral("SECCC");
        const double lodged = 100.0 * (1 + k % 7);
        deposit->add({account, scrips[k], days[size_t(k % 5) % days.size()], lodged, 0.0});
        for (size_t d = 20 + size_t(k % 20); d < days.size(); d += 20) {
            const bool release = (d / 20 + size_t(k)) % 3 == 0;
            deposit->add({account, scrips[k], days[d], release ? 0.0 : 10.0 * (1 + k % 3), release ? 10.0 * (1 + k % 3) : 0.0});
        }
    }
    n += deposit->finish();

    // The clearing corporation's repledges of the last ten trading days: a quarter of some
    // derivatives clients' margin.
    ensureTable(db, owner, kEnStockRplg);
    n += db.exec(QStringLiteral("INSERT INTO %1 (WDATE, SEGMENT, CLIENT, RPLG) SELECT M.WDATE, M.EXCHANGE, M.CLIENTCD,"
                                " ROUND(M.TOTALMGN * 0.25, 2) FROM %2 M WHERE M.WDATE >= :FROM AND M.EXCHANGE = 'NFO'"
                                " AND M.CLIENTCD LIKE :ENDING")
                     .arg(t("EN_STOCKRPLG"), t("FOMARGIN")),
                 {{QStringLiteral("FROM"), days[days.size() > 10 ? days.size() - 10 : 0]}, {QStringLiteral("ENDING"), QStringLiteral("%3")}});

    // Opening bank vouchers of the grouped bank accounts, some not yet realised.
    auto opening = db.bulkInsert(t("PARTYTRN_OPN"), {"PARTY_CD", "WDATE", "REALDATE", "BILLNO", "NARR", "DEBIT", "CREDIT"});
    const char* const banks[] = {"HDFCCLT", "ICICICLT", "HDFCCLG", "AXISOWN"};
    for (int i = 0; i < 24; ++i) {
        const bool receipt = i % 3 != 0;
        const QDate real = i % 4 == 0 ? QDate() : days[size_t(i) % days.size()];
        const double amount = 25000.0 * (1 + i % 9);
        opening->add({QLatin1String(banks[i % 4]), days[0].addDays(-1), real.isValid() ? QVariant(real) : QVariant(),
                      QStringLiteral("%1OP%2").arg(receipt ? "BRV" : "BPV").arg(i + 1, 4, 10, QLatin1Char('0')),
                      QStringLiteral("OPENING UNCLEARED ITEM"), receipt ? amount : 0.0, receipt ? 0.0 : amount});
    }
    n += opening->finish();
    return n;
}

DemoSupervisionRuns runDemoSupervision(const ConnectInfo& info, const QString& owner, bool commodity, const std::vector<QDate>& days,
                                       const QDate& today, int fridays)
{
    DemoSupervisionRuns out;
    if (days.empty()) return out;
    DemoSession s(info, owner, commodity, today);
    // The firm's own run, as its administrator.
    s->gUserRights = std::make_shared<const UserRights>(UserRights::unrestricted());
    supv::prepareSupervisionTables(*s);
    const supv::SupervisionSettings options = supv::loadSupervisionSettings(*s);
    // "Calc & Save Data" of the day: its balances, its trial lines and its statement.
    const auto save = [&](const QDate& day) {
        supv::calcAndSaveDay(*s, options, day);
        ++out.statements;
    };
    // Every day of the last two weeks (from the Monday of the week before the last trading
    // day's), which the weekly and daily files of those days read; the last Fridays before
    // them, which the history shows; and the days up to the one the firm is made, the screens'
    // default date.
    const QDate last = days.back();
    out.firstDay = last.addDays(1 - last.dayOfWeek() - 7);
    std::vector<QDate> saved;
    QDate day = last;
    while (day.dayOfWeek() != Qt::Friday) day = day.addDays(-1);
    out.lastFriday = day;
    for (int i = 0; i < fridays && day >= days.front(); ++i, day = day.addDays(-7))
        if (day < out.firstDay) saved.push_back(day);
    std::sort(saved.begin(), saved.end());
    // Every calendar day from that Monday to today, as Calc & Save Data of the period saves
    // them: the weekly ledger files of those weeks take their holidays and week-ends too.
    for (QDate d = out.firstDay; d <= std::max(last, today); d = d.addDays(1)) saved.push_back(d);
    for (const QDate& d : saved) save(d);
    return out;
}

}  // namespace tamvex
