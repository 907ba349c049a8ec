#include "supervision/trial/TrialComposer.h"

#include "core/session/Session.h"

namespace tamvex::trial {

QString quoted(const QStringList& constants)
{
    QStringList q;
    for (const QString& v : constants) q << QLatin1Char('\'') + v + QLatin1Char('\'');
    return q.join(QStringLiteral(", "));
}

QString inConstants(const QString& column, const QStringList& constants)
{
    return QStringLiteral("%1 IN (%2)").arg(column, quoted(constants));
}

Composer::Composer(Session& session, const TrialOptions& options, TrialQuery query)
    : options_(options), query_(query), ctx_(session, options.balance), binds_(ctx_.binds())
{
    binds_.push_back({QStringLiteral("MDATE"), options.balance.marginDate});
    binds_.push_back({QStringLiteral("CDATE"), options.currMarginDate});
    binds_.push_back({QStringLiteral("COMDATE"), options.comMarginDate});
    binds_.push_back({QStringLiteral("MFT"), options.marginFileType});
    binds_.push_back({QStringLiteral("MTYPE"), options.marginType});
    binds_.push_back({QStringLiteral("NEVER"), QDate(2050, 3, 31)});  // an opening voucher not yet realised
}

bool Composer::newer() const
{
    return query_ == TrialQuery::Group3TrialQuery_01 || newFormat();
}

bool Composer::commodity() const { return query_ == TrialQuery::Group3_Com; }

bool Composer::newFormat() const
{
    return query_ == TrialQuery::Group3TrialQuery_02 || query_ == TrialQuery::Group3TrialQuery_03;
}

QString Composer::t(const char* table) const { return ctx_.t(QLatin1String(table)); }

QString Composer::at(const char* table, const QString& link, const QString& owner) const
{
    return ctx_.at(QLatin1String(table), link, owner);
}

bool Composer::hasCurrency() const { return !session().gCurrLink.isEmpty(); }
bool Composer::hasFo() const { return !session().gFoLink.isEmpty(); }
bool Composer::hasBse() const { return !session().gBseLink.isEmpty(); }

bool Composer::hasCommodity() const
{
    return !session().gComLink.isEmpty() && session().gInclCom == QLatin1String("Y");
}

bool Composer::hasNsdl() const { return !session().gDpLink.isEmpty() && session().gInclDp == QLatin1String("Y"); }
bool Composer::hasCdsl() const { return !session().gDpcLink.isEmpty() && session().gInclDp == QLatin1String("Y"); }

QString Composer::foMargin(const char* table) const
{
    const Session& s = session();
    return at(table, s.gFoLink.isEmpty() ? s.gNseLink : s.gFoLink, s.USER);
}

QString Composer::proOut(const QString& code) const
{
    const QString list = ctx_.proCodeList();
    return list.isEmpty() ? QString() : QStringLiteral(" AND %1 NOT IN (%2)").arg(code, list);
}

QString Composer::proOnly(const QString& code) const
{
    const QString list = ctx_.proCodeList();
    return list.isEmpty() ? QStringLiteral(" AND 1 = 0") : QStringLiteral(" AND %1 IN (%2)").arg(code, list);
}

QString Composer::mainTags(const QString& b) const
{
    QStringList tags = {QStringLiteral("F&OMAR"), QStringLiteral("F&OMT"), QStringLiteral("CDSMAR")};
    if (newer()) tags << QStringLiteral("SLBMAR");
    return balance::scripNotIn(b, tags);
}

QString Composer::currencyTags(const QString& b) const { return balance::scripNotIn(b, {QStringLiteral("CDSMAR")}); }

QString Composer::clientTable() const
{
    return t(options_.clientPostingDate == QLatin1String("Y") ? "DRCRCODE" : "DRCRCODE_REAL");
}

void Composer::add(const QString& select) { lines_ << select; }

QString Composer::statement() const
{
    QStringList members;
    for (int i = 0; i < lines_.size(); ++i)
        members << QStringLiteral("SELECT %1 AS SEQ, L%1.ORD, L%1.GR, L%1.CODE, L%1.NAME, L%1.BAL FROM (%2) L%1")
                       .arg(i + 1)
                       .arg(lines_[i]);
    return QStringLiteral("SELECT T.ORD AS ORD, T.GR AS GR, T.CODE AS CODE, T.NAME AS NAME, ROUND(T.BAL, 2) AS BAL"
                          " FROM (%1) T ORDER BY T.SEQ, T.GR, T.CODE, T.NAME")
        .arg(members.join(QStringLiteral(" UNION ALL ")));
}

QString signedTotal(int ord, const char* label, const QStringList& members)
{
    return QStringLiteral("SELECT %1 AS ORD, '%2' AS GR, '#' AS CODE,"
                          " CASE WHEN S.BAL < 0 THEN 'Debtors' ELSE 'Creditors' END AS NAME, S.BAL AS BAL"
                          " FROM (SELECT SUM(U.BAL) AS BAL FROM (%3) U) S WHERE ROUND(S.BAL, 2) <> 0")
        .arg(ord)
        .arg(QLatin1String(label), members.join(QStringLiteral(" UNION ALL ")));
}

}  // namespace tamvex::trial
