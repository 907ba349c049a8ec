#include "movement/movement_log/MovementLog.h"

#include "core/session/Session.h"

namespace tamvex::movement {

QStringList movementLogTypes()
{
    return {QStringLiteral("FO Margin Movement"), QStringLiteral("MTF Movement"), QStringLiteral("MTF Reverce Movement"),
            QStringLiteral("Manual Movement")};
}

MovementLogQuery movementLogQuery(Session& session, const MovementLogOptions& o)
{
    QString columns;
    QString table;
    if (o.detail) {
        columns = QStringLiteral("WDATE, CODE, EXCHANGE, SCRIP, SCRIPNAME, ISIN, QTY, RATE, SECURITY_MOVE, SHORTAGE, STOCKVALUE");
        table = QStringLiteral("RMS_STATUS_DETAIL");
    } else {
        // The MTF saves also record the fund figures: show them for those types.
        const bool mtf = o.type.startsWith(QLatin1String("MTF"));
        columns = mtf ? QStringLiteral("WDATE, CODE, EXCHANGE, MTF_NET, SALE_TODAY, AMT_POST, SECURITY_MOVE, SHORTAGE, "
                                       "NET_SHORT, STOCKVALUE, VOUCHER")
                      : QStringLiteral("WDATE, CODE, EXCHANGE, SECURITY_MOVE, SHORTAGE, NET_SHORT, STOCKVALUE");
        table = QStringLiteral("RMS_STATUS");
    }
    // Upper-case headings on both engines.
    QStringList named;
    for (const QString& c : columns.split(QStringLiteral(", "))) named << c + QStringLiteral(" AS \"") + c + QLatin1Char('"');
    return {QStringLiteral("SELECT %1 FROM %2 WHERE WDATE = :d AND EXCHANGE = :x AND TYPE = :t")
                .arg(named.join(QStringLiteral(", ")), session.table(table)),
            {{QStringLiteral("d"), o.date}, {QStringLiteral("x"), o.exchange}, {QStringLiteral("t"), o.type}}};
}

QStringList movementLogTitle(const QString& company, const QString& type, const QString& exchange, const QString& from,
                             const QString& to)
{
    return {company, type, QStringLiteral("Exchange :") + exchange, QStringLiteral("Dates :") + from + QStringLiteral(" To ") + to,
            QString()};
}

QString movementLogFileName(const QString& type, const QString& fromText)
{
    return type + QString(fromText).remove(QLatin1Char('-')) + QStringLiteral(".xls");
}

}  // namespace tamvex::movement
