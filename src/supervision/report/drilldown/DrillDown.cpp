#include "supervision/report/drilldown/DrillDown.h"

#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "supervision/report/ReportTables.h"

namespace tamvex::supv {

DrillTarget drillTargetForRow(int row)
{
    switch (row) {
    case 2: return {DrillKind::Accounts, QStringLiteral("CLIENT,SETTLEMENT,FDR"), false};
    case 3: return {DrillKind::Accounts, QStringLiteral("COL-CC"), true};
    case 4: return {DrillKind::Accounts, QStringLiteral("COL-CM"), true};
    case 5: return {DrillKind::Balances, QStringLiteral("CREDITOR"), false};
    case 6: return {DrillKind::Balances, QStringLiteral("DEBITOR"), false};
    case 7: return {DrillKind::SecCc, QStringLiteral("SEC_CC"), true};
    case 8: return {DrillKind::SecCm, QStringLiteral("SEC_CM"), true};
    case 9:
    case 12:
    case 13: return {std::nullopt, QString(), true};
    case 10: return {DrillKind::Pro, QStringLiteral("PRO"), false};
    case 11: return {DrillKind::Margin, QStringLiteral("MARGIN"), false};
    default: return {};
    }
}

QStringList proCodes(const QString& box)
{
    QStringList codes;
    for (const QString& entry : box.split(QLatin1Char(',')))
        if (!entry.isEmpty()) codes << entry;
    return codes;
}

bool drillShowsSplit(DrillKind kind) { return kind == DrillKind::Balances; }

bool drillShowsPosting(DrillKind kind, const DrillInputs& in)
{
    return kind == DrillKind::Balances && in.clientPostingDate == QLatin1String("N");
}

DrillQuery drillQuery(Session& session, const DrillInputs& in, DrillKind kind, const QString& detail)
{
    if (kind == DrillKind::Margin || kind == DrillKind::Pro) return marginDrillQuery(session, in, kind);
    if (!in.asOnDate.isValid()) throw kit::Refusal(QStringLiteral("Invalid Date"));
    DrillQuery q;
    q.binds.push_back({QStringLiteral("D"), in.asOnDate});
    switch (kind) {
    case DrillKind::Accounts: {
        ensureTable(session, kTrialList);
        QStringList marks;
        const QStringList details = detail.split(QLatin1Char(','));
        for (int i = 0; i < details.size(); ++i) {
            marks << QStringLiteral(":K%1").arg(i);
            q.binds.push_back({QStringLiteral("K%1").arg(i), details[i]});
        }
        q.sql = QStringLiteral("SELECT T.CODE, T.AMT AS BAL, 0 AS FIN, 0 AS CASH, 0 AS BAL_POST, NVL(A.GROUPLEVEL1, '*') AS GR"
                               " FROM %1 T LEFT JOIN %2 A ON A.PAR_CODE = T.CODE"
                               " WHERE T.WDATE = :D AND T.DETAIL IN (%3) AND T.CODE <> '#' ORDER BY GR, T.RWNM")
                    .arg(session.table(QStringLiteral("TRIAL_LIST")), session.table(QStringLiteral("PARTYMST")),
                         marks.join(QStringLiteral(", ")));
        break;
    }
    case DrillKind::Balances: {
        const QString sign = detail == QLatin1String("DEBITOR") ? QStringLiteral("< 0") : QStringLiteral("> 0");
        const QString posting = session.table(QStringLiteral("DRCRCODE"));
        if (in.clientPostingDate == QLatin1String("Y"))
            q.sql = QStringLiteral("SELECT CODE, BAL, BAL - CASHBAL AS FIN, CASHBAL AS CASH, 0 AS BAL_POST FROM %1"
                                   " WHERE WDATE = :D AND BAL %2 ORDER BY CODE")
                        .arg(posting, sign);
        else
            q.sql = QStringLiteral("SELECT U.CODE, SUM(U.BAL) AS BAL, SUM(U.FIN) AS FIN, SUM(U.CASH) AS CASH,"
                                   " SUM(U.BAL_POST) AS BAL_POST FROM ("
                                   "SELECT CODE, BAL, BAL - CASHBAL AS FIN, CASHBAL AS CASH, 0 AS BAL_POST FROM %1 WHERE WDATE = :D"
                                   " UNION ALL SELECT CODE, 0, 0, 0, BAL FROM %2 WHERE WDATE = :D) U"
                                   " WHERE U.BAL %3 GROUP BY U.CODE ORDER BY U.CODE")
                        .arg(session.table(QStringLiteral("DRCRCODE_REAL")), posting,
                             detail == QLatin1String("DEBITOR") ? sign : QStringLiteral(">= 0"));
        break;
    }
    case DrillKind::SecCc:
    case DrillKind::SecCm:
        q.sql = QStringLiteral("SELECT CODE, SUM(STOCKVAL) AS BAL, 0 AS FIN, 0 AS CASH, 0 AS BAL_POST FROM %1"
                               " WHERE WDATE = :D GROUP BY CODE ORDER BY CODE")
                    .arg(session.table(kind == DrillKind::SecCc ? QStringLiteral("SEC_CC") : QStringLiteral("SEC_CM")));
        break;
    default: break;
    }
    return q;
}

std::vector<DrillLine> drillLines(Session& session, const DrillInputs& in, DrillKind kind, const QString& detail)
{
    const DrillQuery q = drillQuery(session, in, kind, detail);
    std::vector<DrillLine> lines;
    const bool grouped = kind == DrillKind::Accounts;
    double all = 0, sub = 0;
    QString group;
    bool first = true;
    Result r = session.db().query(q.sql, q.binds);
    while (r.next()) {
        const Row& row = r.row();
        if (grouped) {
            const QString g = row.text(5);
            if (!first && g != group) {
                lines.push_back({group + QStringLiteral(" : "), sub, 0, 0, 0, true});
                sub = 0;
            }
            group = g;
        }
        first = false;
        DrillLine l{row.text(0), row.num(1), row.num(2), row.num(3), row.num(4), false};
        sub += l.bal;
        all += l.bal;
        lines.push_back(std::move(l));
    }
    if (grouped) {
        lines.push_back({group + QStringLiteral(" : "), sub, 0, 0, 0, true});
        lines.push_back({QStringLiteral(" TOT :"), all, 0, 0, 0, true});
    } else {
        lines.push_back({QStringLiteral("Net :"), all, 0, 0, 0, true});
    }
    return lines;
}

}  // namespace tamvex::supv
