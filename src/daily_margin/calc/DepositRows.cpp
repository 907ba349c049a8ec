#include "daily_margin/calc/DepositRows.h"

#include <algorithm>

#include "core/session/Session.h"
#include "daily_margin/calc/DepositAllocation.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"

namespace tamvex::dmargin {

const QString kDepositTable = QStringLiteral("SYSADM.MARGIN_DEPOSIT");

namespace {

const char* const kDepositNames[kAmountCols] = {
    "INIT", "PEAK", "T1_MTM", "T1_DELV", "T2_MTM", "T2_OTH", "TOTAL", "DEPOSIT", "TOT_DEP", "REM_DEP", "PEAK_DEPOSIT",
    "TOT_PEAK", "REM_PEAK", "POOL", "COMM_PLG", "SHORT_MARGIN", "SHORT_FINAL", "DEPOSIT_FINAL", "SHORT_PEAK",
    "SPANMARGIN", "MTMLOSS", "MTMVALUE", "DELVMGN", "TOTALMGN", "VAR_ELM", "EPI", "DEPOSIT_MTM", "REM_DEP_MTM",
    "SHORT_MTM", "DEPO_MTMT1", "DEPOSIT_DELV", "REM_DEP_DELV", "SHORT_DELV", "DEPO_DELVT1", "PEAK_REQ",
    "SHORT_CARRIED"};

QStringList depositColumns()
{
    QStringList cols{QStringLiteral("WDATE"), QStringLiteral("EXCH"), QStringLiteral("CLIENTCD"), QStringLiteral("ACTUALCODE"),
                     QStringLiteral("ACTYPE")};
    for (const char* n : kDepositNames) cols << QLatin1String(n);
    return cols;
}

QVariant cell(const Amt& a) { return a ? QVariant(*a) : QVariant(); }
QVariant cell(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

}  // namespace

std::vector<DepRow> readDepositRows(Db& db, const QDate& from, const QDate& to)
{
    std::vector<DepRow> rows;
    for (const Row& dbRow : db.rows(QStringLiteral("SELECT %1 FROM %2 WHERE WDATE BETWEEN :F AND :T").arg(depositColumns().join(QStringLiteral(", ")), kDepositTable),
                                    {{QStringLiteral("F"), from}, {QStringLiteral("T"), to}})) {
        DepRow r;
        r.wdate = dbRow.date(0);
        r.exch = dbRow.text(1);
        r.client = dbRow.text(2);
        r.actual = dbRow.text(3);
        r.actype = dbRow.text(4);
        for (int c = 0; c < kAmountCols; ++c)
            if (!dbRow.isNull(5 + c)) r.a[c] = dbRow.num(5 + c);
        rows.push_back(std::move(r));
    }
    return rows;
}

qint64 writeDepositRows(Db& db, const std::vector<DepRow>& rows, const QDate& countDate)
{
    qint64 n = 0;
    auto out = db.bulkInsert(kDepositTable, depositColumns());
    for (const DepRow& r : rows) {
        QVariantList values{r.wdate, cell(r.exch), cell(r.client), cell(r.actual), cell(r.actype)};
        for (const Amt& a : r.a) values << cell(a);
        out->add(values);
        if (r.wdate == countDate) ++n;
    }
    out->finish();
    return n;
}

DepositRowSet::DepositRowSet(std::vector<DepRow> rows) : rows_(std::move(rows))
{
    for (int i = 0; i < int(rows_.size()); ++i) groups_[{rows_[i].wdate, rows_[i].client}].push_back(i);
}

void DepositRowSet::sortBy(std::vector<int>& idx, QString (*rank)(const QString&)) const
{
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
        const QString ra = rank(rows_[a].exch), rb = rank(rows_[b].exch);
        return ra != rb ? ra < rb : rows_[a].actual < rows_[b].actual;
    });
}

void DepositRowSet::writeGroup(int i, Col c, Amt v)
{
    for (int j : groups_[{rows_[i].wdate, rows_[i].client}])
        if (rows_[j].exch == rows_[i].exch) rows_[j][c] = v;
}

Amt DepositRowSet::least(const std::vector<int>& idx, Col c) const
{
    Amt out;
    for (int i : idx)
        if (rows_[i][c]) out = out ? std::min(*out, *rows_[i][c]) : *rows_[i][c];
    return out;
}

double DepositRowSet::maxOf(const std::vector<int>& idx, Col c) const
{
    Amt out;
    for (int i : idx)
        if (rows_[i][c]) out = out ? std::max(*out, *rows_[i][c]) : *rows_[i][c];
    return z(out);
}

QString DepositRowSet::firstExchange(const std::vector<int>& idx) const
{
    QString best, exch;
    for (int i : idx) {
        const QString r = firstRank(rows_[i].exch);
        if (exch.isEmpty() || r < best) best = r, exch = rows_[i].exch;
    }
    return exch;
}

void DepositRowSet::ownAccounts(const QDate& from, const QDate& to, const QStringList& proClients)
{
    for (DepRow& r : rows_) {
        if (r.wdate < from || r.wdate > to || !proClients.contains(r.client)) continue;
        r[DEPOSIT_FINAL] = r[TOTALMGN];
        r[PEAK_DEPOSIT] = r[PEAK];
        r[SHORT_PEAK] = r[SHORT_MARGIN] = r[SHORT_FINAL] = 0.0;
        r.actype = QStringLiteral("P");
    }
}

QString requirementSources(Session& s, bool earlierRun)
{
    Catalog cat(s.db());
    const auto has = [&](const QString& owner, const char* t) {
        return cat.tableExists(owner.isEmpty() ? s.USER : owner, QString::fromLatin1(t));
    };
    const auto at = [&](const QString& owner, const char* t) {
        return s.table(QString::fromLatin1(t), QString(), owner.isEmpty() ? s.USER : owner);
    };
    const QString none = QStringLiteral(", 0, 0, 0, 0");
    QStringList parts;
    parts << QStringLiteral("SELECT EXCHANGE AS EXCH, CLIENTCD, ACTUALCODE, INITMARGIN + MTMVALUE AS REQ, PEAKMGN AS PK, MARGIN AS SPAN,"
                            " MTMLOSS AS ML, MTMVALUE AS MV, NVL(DELVMGN, 0) + NVL(ADLMGN, 0) AS DM, TOTALMGN AS TM, VAR_ELM AS VE,"
                            " 0 AS T1M, 0 AS T1D, 0 AS T2M, 0 AS T2O FROM %1 WHERE WDATE = :D")
                 .arg(s.table(QStringLiteral("FOMARGIN")));
    const bool cu = has(s.gCurrDbUser, "CUMARGIN"), mc = has(s.gComDbUser, "FOMARGIN_MC"), nc = has(s.gComDbUser, "FOMARGIN_NC");
    if (cu)
        parts << QStringLiteral("SELECT CONCAT(EXCHANGE, 'SX'), CLIENTCD, ACTUALCODE, INITMARGIN + MTMVALUE, PEAKMGN, INITMARGIN, MTMLOSS,"
                                " MTMVALUE, 0, TOTALMGN, 0%2 FROM %1 WHERE WDATE = :D")
                     .arg(at(s.gCurrDbUser, "CUMARGIN"), none);
    if (mc)
        parts << QStringLiteral("SELECT EXCHANGE, CODE, TR_CODE, INITMARGIN, PEAKMGN, INITMARGIN, MTM, 0, OTHMARGIN,"
                                " INITMARGIN + MTM + OTHMARGIN, 0%2 FROM %1 WHERE WDATE = :D")
                     .arg(at(s.gComDbUser, "FOMARGIN_MC"), none);
    if (nc)
        parts << QStringLiteral("SELECT EXCHANGE, CODE, TR_CODE, CASE WHEN INITMARGIN < 0 THEN 0 ELSE INITMARGIN END, PEAKMGN, INITMARGIN,"
                                " MTM, 0, OTHMARGIN, INITMARGIN + CASE WHEN MTM < 0 THEN 0 ELSE MTM END + OTHMARGIN, 0%2"
                                " FROM %1 WHERE WDATE = :D")
                     .arg(at(s.gComDbUser, "FOMARGIN_NC"), none);
    if (!s.gComDbUser.isEmpty() && s.gComDbUser != s.USER && has(s.gComDbUser, "FOMARGIN"))
        parts << QStringLiteral("SELECT EXCHANGE, CLIENTCD, ACTUALCODE, CASE WHEN INITMARGIN < 0 THEN 0 ELSE INITMARGIN END, PEAKMGN,"
                                " 0, 0, 0, 0, 0, 0%2 FROM %1 WHERE WDATE = :D AND EXCHANGE = 'ICEX'")
                     .arg(at(s.gComDbUser, "FOMARGIN"), none);
    parts << QStringLiteral("SELECT 'SLB', CLIENTCD, CLIENTCD, MARGIN_TOTAL, 0, 0, 0, 0, 0, %2, 0%3 FROM %1"
                            " WHERE MARGIN_DATE = :D AND RECORD_TYPE = '20'")
                 .arg(s.table(QStringLiteral("SLB_MG02")), earlierRun ? QStringLiteral("0") : QStringLiteral("MARGIN_TOTAL"), none);
    if (!earlierRun) return parts.join(QStringLiteral(" UNION ALL "));

    // The two bill dates before the run date: MTM and delivery margin of the previous one, MTM
    // and other margin of the older one.
    const QString zeros = QStringLiteral("0, 0, 0, 0, 0, 0, 0, 0");
    const auto earlier = [&](const QString& exch, const QString& code, const QString& actual, const QString& table,
                             const QString& amounts, const char* date) {
        parts << QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE WDATE = :%7")
                     .arg(exch, code, actual, zeros, amounts, table, QLatin1String(date));
    };
    const QString fo = s.table(QStringLiteral("FOMARGIN"));
    const QString ex = QStringLiteral("EXCHANGE"), cl = QStringLiteral("CLIENTCD"), ac = QStringLiteral("ACTUALCODE"),
                  cd = QStringLiteral("CODE"), tr = QStringLiteral("TR_CODE"), cuExch = QStringLiteral("CONCAT(EXCHANGE, 'SX')");
    const QString ncMtm = QStringLiteral("CASE WHEN MTM < 0 THEN 0 ELSE MTM END");
    earlier(ex, cl, ac, fo, QStringLiteral("MTMLOSS, DELVMGN, 0, 0"), "T1");
    if (cu) earlier(cuExch, cl, ac, at(s.gCurrDbUser, "CUMARGIN"), QStringLiteral("MTMLOSS, 0, 0, 0"), "T1");
    if (mc) earlier(ex, cd, tr, at(s.gComDbUser, "FOMARGIN_MC"), QStringLiteral("MTM, 0, 0, 0"), "T1");
    if (nc) earlier(ex, cd, tr, at(s.gComDbUser, "FOMARGIN_NC"), ncMtm + QStringLiteral(", 0, 0, 0"), "T1");
    earlier(ex, cl, ac, fo,
            QStringLiteral("0, 0, MTMLOSS, CASE WHEN EXCHANGE = 'NSE' THEN ADLMGN ELSE TOTALMGN - INITMARGIN - MTMVALUE - MTMLOSS END"), "T2");
    if (cu) earlier(cuExch, cl, ac, at(s.gCurrDbUser, "CUMARGIN"), QStringLiteral("0, 0, MTMLOSS, 0"), "T2");
    if (mc) earlier(ex, cd, tr, at(s.gComDbUser, "FOMARGIN_MC"), QStringLiteral("0, 0, MTM, OTHMARGIN"), "T2");
    if (nc)
        earlier(ex, cd, tr, at(s.gComDbUser, "FOMARGIN_NC"),
                QStringLiteral("0, 0, %1, CASE WHEN OTHMARGIN < 0 THEN 0 ELSE OTHMARGIN END").arg(ncMtm), "T2");
    return parts.join(QStringLiteral(" UNION ALL "));
}

}  // namespace tamvex::dmargin
