#include "demo/weekly/DemoWeekly.h"

#include <QStringList>
#include <algorithm>
#include <random>

#include "core/schema/import_tables/CpMasterTable.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/schema/shared_tables/HoldingParameterTable.h"
#include "demo/DemoSession.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "supervision/BalanceOptions.h"
#include "supervision/balances/Drcrcode.h"
#include "supervision/TableCreate.h"
#include "weekly/funds_securities/balance/BalanceDates.h"
#include "weekly/funds_securities/balance/BalanceRequest.h"
#include "weekly/funds_securities/balance/BalanceShow.h"
#include "weekly/funds_securities/FundsParameters.h"
#include "weekly/funds_securities/FundsTables.h"

namespace tamvex {

qint64 weeklyDemoPairs(int clients) { return std::max(1, clients); }

namespace {

// The opening holdings of the demat accounts: a receipt on the first day for every client and
// scrip of an account ("B" rows of a SUBCLIENT account) whose running balance would otherwise
// fall below zero, so the account never hands out more than it received for the client. The
// client's ledger gives it ("C" credit); both legs carry the scroll number "OPENBAL".
qint64 addOpeningHoldings(Db& db, const QString& owner, const QDate& first)
{
    struct Shortfall {
        QString account, client, scrip;
        double qty;
    };
    std::vector<Shortfall> openings;
    QString key;
    Shortfall run;
    double balance = 0, lowest = 0;
    const auto close = [&] {
        if (!key.isEmpty() && lowest < 0) openings.push_back({run.account, run.client, run.scrip, -lowest});
    };
    Result r = db.query(QStringLiteral("SELECT L.CLIENTCD, L.CLIENTTO, L.SCRIPCD, L.DDATE,"
                                       " SUM(COALESCE(L.DEBIT, 0) - COALESCE(L.CREDIT, 0)) FROM %1 L"
                                       " WHERE L.TRXTYPE = 'B' AND L.CLIENTTO IS NOT NULL"
                                       " AND EXISTS (SELECT 1 FROM %2 C WHERE C.CLIENTCD = L.CLIENTCD)"
                                       " GROUP BY L.CLIENTCD, L.CLIENTTO, L.SCRIPCD, L.DDATE ORDER BY 1, 2, 3, 4")
                            .arg(qualified(owner, QStringLiteral("DEMATLGR")), qualified(owner, QStringLiteral("SUBCLIENT"))));
    while (r.next()) {
        const Row& row = r.row();
        const QString k = row.text(0) + QChar(0x1f) + row.text(1) + QChar(0x1f) + row.text(2);
        if (k != key) {
            close();
            key = k;
            run = {row.text(0), row.text(1), row.text(2), 0};
            balance = lowest = 0;
        }
        balance += row.num(4);
        lowest = std::min(lowest, balance);
    }
    close();
    if (openings.empty()) return 0;
    auto b = db.bulkInsert(qualified(owner, QStringLiteral("DEMATLGR")),
                           {"SCROLLNO", "DDATE", "SCROLLDATE", "CLIENTCD", "CLIENTTO", "SCRIPCD", "DEBIT", "CREDIT", "TRXTYPE"});
    for (const Shortfall& o : openings) {
        b->add({QStringLiteral("OPENBAL"), first, first, o.account, o.client, o.scrip, o.qty, 0.0, QStringLiteral("B")});
        b->add({QStringLiteral("OPENBAL"), first, first, o.client, o.account, o.scrip, 0.0, o.qty, QStringLiteral("C")});
    }
    return b->finish();
}

}  // namespace

qint64 createWeeklyDemoRows(Db& db, const QString& owner, qint64& nextControl, quint64 seed, const std::vector<QDate>& days)
{
    struct DemoHolder {
        QString code, mgn, coll;
    };
    std::vector<DemoHolder> clients;
    for (const Row& r : db.rows(QStringLiteral("SELECT PAR_CODE, MGNCODE, COLLCODE FROM %1 WHERE PAR_CODE LIKE 'C%'"
                                               " AND GROUPCODE = 'Sundry Debtors/Creditors' ORDER BY PAR_CODE")
                                    .arg(qualified(owner, QStringLiteral("PARTYMST")))))
        clients.push_back({r.text(0), r.text(1), r.text(2)});
    QStringList scrips;
    for (const Row& r : db.rows(QStringLiteral("SELECT SH_CODE FROM %1 ORDER BY SH_CODE").arg(qualified(owner, QStringLiteral("SHAREMST")))))
        scrips << r.text(0);
    if (clients.empty() || scrips.isEmpty() || days.empty()) return 0;

    std::mt19937_64 rng(seed ^ 0x5745454B4C59ULL);
    const auto below = [&](qint64 n) { return qint64(rng() % quint64(std::max<qint64>(1, n))); };
    // A trading day among the first `n` of the year.
    const auto early = [&](qint64 n) { return days[size_t(below(std::min<qint64>(n, qint64(days.size()))))]; };
    auto demat = db.bulkInsert(qualified(owner, QStringLiteral("DEMATLGR")),
                               {"DDATE", "CLIENTCD", "CLIENTTO", "SCRIPCD", "DEBIT", "CREDIT", "TRXTYPE", "CONTROLNO"});
    const QString firm = QStringLiteral("BEN01");
    const qint64 pairs = weeklyDemoPairs(int(clients.size()));
    qint64 rows = 0;
    for (qint64 i = 0; i < pairs; ++i) {
        const DemoHolder& c = clients[size_t(below(qint64(clients.size())))];
        // A few holdings stand under the client's margin or collateral account code.
        QString account = c.code;
        if (!c.mgn.isEmpty() && below(4) == 0) account = c.mgn;
        else if (!c.coll.isEmpty() && below(4) == 0) account = c.coll;
        const QDate day = early(40);
        const QString scrip = scrips[int(below(scrips.size()))];
        const double qty = double(1 + below(500));
        const qint64 control = nextControl++;
        demat->add({day, account, firm, scrip, 0.0, qty, QStringLiteral("C"), control});
        demat->add({day, firm, account, scrip, qty, 0.0, QStringLiteral("C"), control});
        rows += 2;
    }
    demat->finish();

    auto deposits = db.bulkInsert(qualified(owner, QStringLiteral("SECURITYDEPOSIT")),
                                  {"CLIENTCD", "SCRIPCD", "TRXDATE", "DQTYCREDIT", "DQTYDEBIT", "REFNO"});
    for (const DemoHolder& c : clients) {
        if (below(20) != 0) continue;
        for (qint64 k = 1 + below(2); k > 0; --k) {
            deposits->add({c.code, scrips[int(below(scrips.size()))], early(60), double(10 + below(990)), 0.0,
                           QStringLiteral("DEP")});
            ++rows;
        }
    }
    deposits->finish();
    rows += addOpeningHoldings(db, owner, days.front());
    return rows;
}

void createDemoHoldingParameters(Db& db, const QString& owner)
{
    ensureTable(db, owner, kHoldPara);
    const QString table = qualified(owner, QStringLiteral("HOLD_PARA"));
    if (db.first(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table))) return;
    db.exec(QStringLiteral("INSERT INTO %1 (PRO_CODE, N_BENE, PRO, COLL, CM_COLL, N_NPOOL, N_CPOOL, B_NPOOL, B_CPOOL,"
                           " M_NPOOL, M_CPOOL, BEN_MINUS_PLG, HOLDINGMST, SECURITYDEPOSIT, IGN_NEGHOLD, MEM_PANNO, EPI)"
                           " VALUES ('BEN01,POOL01', '10000101', '10000102', '10000103', '10000104', '10000105',"
                           " '1208160000000105', '10000106', '1208160000000106', '10000107', '1208160000000107',"
                           " '0', '0', '0', '1', 'AAACM1234K', '10000108')")
                .arg(table));
}

void createDemoHoldingAccountTypes(Db& db, const QString& owner)
{
    db.exec(QStringLiteral("UPDATE %1 SET TYPE = CASE CLIENTCD WHEN 'BEN01' THEN 'CLNTBENE' WHEN 'POOL01' THEN 'POOL'"
                           " WHEN 'PLG-NSE' THEN 'PLEDGE' ELSE 'MTF' END"
                           " WHERE CLIENTCD IN ('BEN01', 'POOL01', 'PLG-NSE', 'MTF-NSE') AND TYPE IS NULL")
                .arg(qualified(owner, QStringLiteral("SUBCLIENT"))));
}

qint64 addFinBankDemoData(Db& db, const QString& owner)
{
    const char* const accounts[][3] = {{"HDFCCLT", "50200012345678", "HDFC0000240"},
                                       {"ICICICLT", "000405012345", "ICIC0000004"},
                                       {"HDFCCLG", "50200087654321", "HDFC0000240"},
                                       {"AXISOWN", "917020012345678", "UTIB0000009"}};
    qint64 changed = 0;
    for (const auto& a : accounts)
        changed += db.exec(QStringLiteral("UPDATE %1 SET BANKACNO1 = :N, IFSCCODE = :I WHERE PAR_CODE = :C")
                               .arg(qualified(owner, QStringLiteral("PARTYMST"))),
                           {{QStringLiteral("N"), QLatin1String(a[1])}, {QStringLiteral("I"), QLatin1String(a[2])},
                            {QStringLiteral("C"), QLatin1String(a[0])}});
    // The 14022022 ledger file reads the option MTM (none in the demo).
    ensureTable(db, owner, kEnOptMtm);
    return changed;
}

qint64 addClearingMemberDemoData(Db& db, const QString& owner, const std::vector<QDate>& days)
{
    if (days.empty()) return 0;
    ensureTable(db, owner, kEnCpMaster);
    const char* const participants[][5] = {{"FPI", "CPB0001", "NORTHSTAR GLOBAL FUND", "AAACN1111F", "BSE"},
                                           {"FPI", "CPF0001", "EASTBRIDGE EQUITY FUND", "AAACE2222F", "FO"},
                                           {"MF", "CPF0002", "SUNRISE MUTUAL FUND", "AAACS3333F", "FO"},
                                           {"FPI", "CPC0001", "BLUEWATER CURRENCY FUND", "AAACB4444F", "CD"},
                                           {"", "CPM0001", "GOLDLEAF COMMODITIES", "", "MCX"},
                                           {"CORP", "CPN0001", "HARVEST AGRO TRADE", "AAACH5555F", "NCDEX"}};
    auto b = db.bulkInsert(qualified(owner, QStringLiteral("EN_CPMASTER")),
                           {QStringLiteral("CATEGORY"), QStringLiteral("CPCODE"), QStringLiteral("CLIENTNAME"), QStringLiteral("PAN"),
                            QStringLiteral("EXCHANGE"), QStringLiteral("UDATE")});
    for (QDate d = days.back().addDays(-6); d <= days.back(); d = d.addDays(1))
        for (const auto& p : participants)
            b->add({QLatin1String(p[0]), QLatin1String(p[1]), QLatin1String(p[2]), QLatin1String(p[3]), QLatin1String(p[4]), d});
    qint64 rows = b->finish();
    // One in a hundred F&O clients is a trading member of the clearing member: its collateral
    // deposited as "B" counts as its own.
    rows += db.exec(QStringLiteral("INSERT INTO %1 (EXCHANGE, TMID, CLIENTID, ACTIVE) SELECT 'NFO', CONCAT('TM', SUBSTR(PAR_CODE, 2)),"
                                   " PAR_CODE, 'Y' FROM %2 WHERE PAR_CODE LIKE :L AND SUBSTR(ACTIVEFLAG, 3, 1) = '1'")
                        .arg(qualified(owner, QStringLiteral("TMMASTER")), qualified(owner, QStringLiteral("PARTYMST"))),
                    {{QStringLiteral("L"), QStringLiteral("C%00")}});
    return rows;
}

int buildWeekEndBalances(const ConnectInfo& info, const QString& owner, const std::vector<QDate>& days)
{
    if (days.empty()) return 0;
    DemoSession s(info, owner, false, days.back().addDays(1));
    TABLECREATE(*s);
    s->gIgnCustCode = s->gMgnFin = s->gInclCom = QStringLiteral("N");
    BalanceOptions options;
    int fridays = 0;
    for (QDate d = days.front(); d <= days.back(); d = d.addDays(1)) {
        if (d.dayOfWeek() != Qt::Friday) continue;
        options.asOnDate = options.marginDate = d;
        DRCRCODE(*s, options);
        ++fridays;
    }
    return fridays;
}

bool showDemoFundsBalance(const ConnectInfo& info, const QString& owner, const QDate& today)
{
    DemoSession s(info, owner, false, today);
    fundsec::ensureFundsSecuritiesSchema(*s);
    const fundsec::FundsParameters parameters = fundsec::loadFundsParameters(*s);
    fundsec::BalanceRequest r;
    r.exchange = QStringLiteral("NSE");
    r.asOn = today;
    r.asOnText = today.toString(QStringLiteral("dd-MM-yyyy"));
    r.rateDate = fundsec::rateDateFor(*s, today);
    r.periodStart = fundsec::periodStartFor(today);
    r.proClient = parameters.proClient;
    return fundsec::showBalance(*s, parameters, r).has_value();
}

}  // namespace tamvex
