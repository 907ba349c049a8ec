#include "demo/stock/DemoTmStock.h"

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addTmStockDemoRows(Db& db, const QString& owner, const std::vector<QDate>& days, const QDate& today)
{
    if (days.size() < 6) return 0;
    const auto t = [&](const char* name) { return qualified(owner, QString::fromLatin1(name)); };
    const std::vector<Row> scrips =
        db.rows(QStringLiteral("SELECT SH_CODE, ISINCODE FROM %1 WHERE ISINCODE IS NOT NULL ORDER BY SH_CODE LIMIT 6").arg(t("SHAREMST")));
    if (scrips.size() < 6) return 0;
    const QDate listDay = days.back();
    qint64 rows = 0;

    // The trading-member clients: derivatives in the owner's master, currency in CURR's.
    struct Client {
        const char* code;
        const char* name;
        const char* branch;
        bool currency;
    } clients[] = {{"TM01", "TM CLIENT ONE", "TM", false},       {"TM02", "TM CLIENT TWO", "TM", false},
                   {"TMB01", "TMB CLIENT ONE", "TMB", false},    {"TMN01", "TMN CURRENCY ONE", "TMN", true},
                   {"TMC01", "TMC CURRENCY ONE", "TMC", true},   {"TMM01", "TMM CURRENCY ONE", "TMM", true}};
    // Each of them is a client of the derivatives back office too (with its NFO code); the
    // currency master is shared by every owner's demo, so a client already there stays.
    for (const Client& c : clients) {
        const Binds binds{{QStringLiteral("C"), QString::fromLatin1(c.code)},
                          {QStringLiteral("N"), QString::fromLatin1(c.name)},
                          {QStringLiteral("B"), QString::fromLatin1(c.branch)}};
        rows += db.exec(QStringLiteral("INSERT INTO %1 (PAR_CODE, PAR_NAME, BRANCHIND) VALUES (:C, :N, :B)").arg(t("PARTYMST")), binds);
        rows += db.exec(QStringLiteral("INSERT INTO %1 (PARTY_CD, EXCHANGE, SHORTCODE) VALUES (:C, 'NFO', :C)").arg(t("PARTYMST_FIXES")),
                        binds);
        if (c.currency)
            rows += db.exec(QStringLiteral("INSERT INTO CURR.CUPARTYMST (PAR_CODE, PAR_NAME, BRANCHIND) SELECT :C, :N, :B"
                                           " WHERE NOT EXISTS (SELECT 1 FROM CURR.CUPARTYMST WHERE PAR_CODE = :C)"),
                            binds);
    }

    // Their collateral in the firm's beneficiary account, segment by branch.
    struct Move {
        const char* client;
        const char* exchange;
        int scrip;
        double in, out;
        size_t daysBack;
    } moves[] = {{"TM01", "NFO", 0, 600, 0, 5},   {"TM01", "NFO", 1, 200, 0, 5}, {"TM01", "NFO", 1, 0, 50, 2},
                 {"TM01", "NFO", 5, 50, 0, 4},    {"TM02", "NFO", 0, 400, 0, 4}, {"TM02", "NFO", 2, 150, 0, 3},
                 {"TMB01", "BFO", 0, 300, 0, 4},  {"TMB01", "BFO", 3, 100, 0, 3}, {"TMN01", "NSE", 0, 250, 0, 3},
                 {"TMC01", "BSE", 1, 120, 0, 2},  {"TMM01", "MCX", 2, 90, 0, 2}};
    auto fo = db.bulkInsert(t("DEMATLGR_FO"),
                            {"SCROLLNO", "DDATE", "CLIENTCD", "CLIENTTO", "SCRIPCD", "ISINCODE", "DEBIT", "CREDIT", "TRXTYPE", "EXCHANGE",
                             "SEGMENT", "TRADING_CODE", "TM_ID"});
    int serial = 0;
    for (const Move& m : moves) {
        const Row& s = scrips[size_t(m.scrip)];
        fo->add({QStringLiteral("TMSTK%1").arg(++serial, 4, 10, QLatin1Char('0')), days[days.size() - 1 - m.daysBack],
                 QStringLiteral("PLG-TM"), QString::fromLatin1(m.client), s.text(0), s.text(1), m.in, m.out, QStringLiteral("B"),
                 QString::fromLatin1(m.exchange), qstrcmp(m.exchange + 1, "FO") == 0 ? QStringLiteral("FO") : QStringLiteral("CD"),
                 QString::fromLatin1(m.client), QStringLiteral("12345")});
    }
    rows += fo->finish();

    // The exchanges' approved lists of the last trading day; TM's NSEFO cap on the first scrip
    // and TMB's and TMC's caps are exceeded.
    struct Listed {
        const char* exch;
        int scrip;
        double overall, member;
    } lists[] = {{"NSEFO", 0, 5000, 500}, {"NSEFO", 1, 4000, 1000}, {"NSEFO", 2, 3000, 0}, {"NSEFO", 5, 900, 100},
                 {"BSEFO", 0, 2000, 100}, {"BSEFO", 1, 2000, 500},  {"NSECDS", 0, 800, 1000}, {"BSECDS", 1, 600, 50},
                 {"MCXCDS", 2, 500, 0}};
    auto annex = db.bulkInsert(t("ANNEXURE_ALL"), {"WDATE", "EXCH", "SH_CODE", "ISIN", "OVERALL_QTY", "MEMBER_QTY"});
    for (const Listed& l : lists) {
        const Row& s = scrips[size_t(l.scrip)];
        annex->add({listDay, QString::fromLatin1(l.exch), s.text(0), s.text(1), l.overall, l.member});
    }
    rows += annex->finish();
    rows += db.exec(QStringLiteral("INSERT INTO %1 (WDATE, EXCH, SHCODE, ISIN) VALUES (:D, 'BSE', :S, :I)").arg(t("BSE_ILLIQUID")),
                    {{QStringLiteral("D"), listDay}, {QStringLiteral("S"), scrips[5].text(0)}, {QStringLiteral("I"), scrips[5].text(1)}});
    rows += db.exec(QStringLiteral("INSERT INTO %1 (WDATE) VALUES (:D)").arg(t("CLEARING_MARGIN")), {{QStringLiteral("D"), listDay}});

    // The closing and clearing rates of the last trading day under the settlements that the
    // screen picks for it (the rows of the date carry the rate settlements' numbers).
    const QString calendar = t("SETTFILE");
    const auto settlement = [&](const char* kind) {
        return db.scalar(QStringLiteral("SELECT MAX(SETTNO) FROM %1 WHERE SETTNO LIKE :K AND PERIODFROM = :D").arg(calendar),
                         {{QStringLiteral("K"), QLatin1String(kind) + QLatin1Char('%')}, {QStringLiteral("D"), listDay}})
            .toString();
    };
    const QString ng = settlement("NG"), bg = settlement("BG");
    if (!ng.isEmpty())
        rows += db.exec(QStringLiteral("INSERT INTO %1 (RATE_CODE, CLOS, RATE_VAR, RATE_VAR_NEW, RATE_VAR_NOELM, RATE_SETTNO)"
                                       " SELECT RATE_CODE, CLOS, RATE_VAR, RATE_VAR_NEW, RATE_VAR_NOELM, :S FROM %1 WHERE RDATE = :D")
                            .arg(t("RATEFILE")),
                        {{QStringLiteral("S"), ng}, {QStringLiteral("D"), listDay}});
    if (!bg.isEmpty())
        rows += db.exec(QStringLiteral("INSERT INTO %1 (CLG_SCRIPCD, CLG_RATE, RATE_VAR, RATE_VAR_NOELM, CLG_SETTNO)"
                                       " SELECT CLG_SCRIPCD, CLG_RATE, RATE_VAR, RATE_VAR_NOELM, :S FROM %1 WHERE CDATE = :D")
                            .arg(t("CLGRATE")),
                        {{QStringLiteral("S"), bg}, {QStringLiteral("D"), listDay}});

    // Free holdings of an ordinary client in its own demat account on the day the firm is made.
    const QVariant holder = db.scalar(
        QStringLiteral("SELECT MIN(PAR_CODE) FROM %1 WHERE GROUPCODE LIKE 'Sun%' AND (BRANCHIND IS NULL OR BRANCHIND NOT LIKE 'TM%')").arg(t("PARTYMST")));
    if (!holder.isNull()) {
        rows += db.exec(QStringLiteral("INSERT INTO %1 (PARTY_CODE, SCRIP_CODE, ISINCODE, HOLDING, WDATE, BLOCKLOCKFLAG)"
                                       " VALUES (:P, :S, :I, 25, :D, 'F')")
                            .arg(t("DPHOLDINGMST")),
                        {{QStringLiteral("P"), holder}, {QStringLiteral("S"), scrips[0].text(0)},
                         {QStringLiteral("I"), scrips[0].text(1)}, {QStringLiteral("D"), today}});
        rows += db.exec(QStringLiteral("INSERT INTO %1 (PARTY_CODE, SCRIPCD, ISINCODE, HOLDING, HOLDINGDATE, BLOCKLOCKFLAG)"
                                       " VALUES (:P, :S, :I, 40, :D, 'F')")
                            .arg(t("CDSL_HOLDINGMST")),
                        {{QStringLiteral("P"), holder}, {QStringLiteral("S"), scrips[1].text(0)},
                         {QStringLiteral("I"), scrips[1].text(1)}, {QStringLiteral("D"), today}});
    }
    return rows;
}

}  // namespace tamvex
