#include "gst/numbering/GstNumberingRun.h"

#include "core/rules/ReplaceRows.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/db/Ddl.h"

namespace tamvex::gst {

namespace {

// Column types of the work tables' columns.
QString gstWorkColumnType(const QString& column)
{
    if (column == QLatin1String("TDATE")) return QStringLiteral("DATE");
    if (column == QLatin1String("GSTNO") || column == QLatin1String("CONTROLNO") || column == QLatin1String("ITEMNO") ||
        column == QLatin1String("OLDSR"))
        return QStringLiteral("NUMBER(15)");
    if (column == QLatin1String("FINYEAR") || column == QLatin1String("NEWNO")) return QStringLiteral("NUMBER(4)");
    if (column == QLatin1String("BILLNO") || column == QLatin1String("GSTBILLNO") || column == QLatin1String("OLDNO"))
        return QStringLiteral("VARCHAR2(60)");
    if (column == QLatin1String("ITEMREF")) return QStringLiteral("VARCHAR2(80)");
    return QStringLiteral("VARCHAR2(20)");
}

}  // namespace

Binds NumberingRun::range() const { return {{QStringLiteral("F"), o.from}, {QStringLiteral("T"), o.to}}; }

QString NumberingRun::own(const char* table) const { return session.table(QString::fromLatin1(table)); }

QString NumberingRun::curr(const char* table) const
{
    return session.table(QString::fromLatin1(table), o.currLink, o.currOwner);
}

bool NumberingRun::capital() const { return session.gDbMode == QLatin1String("CAP"); }

bool NumberingRun::ownHas(const char* table) const { return TableExists(session, QString::fromLatin1(table)); }

void NumberingRun::fill(const char* work, const QString& keys, const QString& select, const Binds& binds) const
{
    const QString name = QString::fromLatin1(work);
    const QString columns = keys + QStringLiteral(", ") + QString::fromLatin1(kBillColumns);
    QStringList typed;
    for (const QString& c : (columns + QStringLiteral(", FINYEAR, NEWNO, GSTBILLNO, GSTNO")).split(QLatin1Char(',')))
        typed << c.trimmed() + QLatin1Char(' ') + gstWorkColumnType(c.trimmed());
    ddl::createTempTable(db, name, typed.join(QStringLiteral(", ")));
    db.exec(QStringLiteral("INSERT INTO %1 (%2) %3").arg(name, columns, select), binds);
    ddl::createTempIndex(db, name + QStringLiteral("_IX"), name, {QStringLiteral("CODE"), QStringLiteral("TDATE")});
    ddl::analyze(db, QString(), name);
}

void dropGstWorkTables(Db& db)
{
    for (const char* t : {kSchGst, kSchGst1, "SCH_GST_NEW"}) ddl::dropTempTable(db, QString::fromLatin1(t));
}

QString workValues(const char* work, const QString& columns, const QString& match, const QString& prefer)
{
    // The preference reads the written row, which SQLite lets a derived table's columns do
    // but not the ORDER BY of the subquery itself.
    return QStringLiteral("(SELECT %1 FROM (SELECT S.*, %2 PREF FROM %3 S WHERE %4) S ORDER BY S.PREF, S.GSTNO LIMIT 1)")
        .arg(columns, prefer.isEmpty() ? QStringLiteral("0") : prefer, QString::fromLatin1(work), match);
}

QString hasWorkRow(const char* work, const QString& match)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 S WHERE %2)").arg(QString::fromLatin1(work), match);
}

QString sameState(const QString& rowAlias)
{
    return QStringLiteral("CASE WHEN S.DEALING_STATECD = %1.DEALING_STATECD THEN 0 ELSE 1 END").arg(rowAlias);
}

void refuseTwoStates(const NumberingRun& run, const char* work, const QString& keyColumns, const QString& table,
                     const QString& alias, const QString& match, const QString& rows, const QString& shown,
                     const Binds& binds)
{
    const QString name = QString::fromLatin1(work);
    if (!run.db.first(QStringLiteral("SELECT 1 FROM %1 GROUP BY %2 HAVING COUNT(*) > 1 LIMIT 1").arg(name, keyColumns))) return;
    const auto found = run.db.rows(
        QStringLiteral("SELECT DISTINCT %1 FROM %2 %3 WHERE %4 AND (SELECT COUNT(*) FROM %5 S WHERE %6) > 1"
                       " AND NOT EXISTS (SELECT 1 FROM %5 S WHERE %6 AND S.DEALING_STATECD = %3.DEALING_STATECD) LIMIT 10")
            .arg(shown, table, alias, rows, name, match),
        binds);
    if (found.empty()) return;
    QStringList keys;
    for (const Row& r : found) keys << r.text(0) + QLatin1Char(' ') + kit::dateText(r.date(1));
    throw kit::Refusal(QStringLiteral("These clients have items in two dealing states on one date, and rows of theirs carry"
                                       " neither state: %1. Fill the dealing state of those rows and run Update again;"
                                       " nothing was changed.")
                            .arg(keys.join(QStringLiteral(", "))));
}

}  // namespace tamvex::gst
