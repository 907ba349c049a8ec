#include "daily_collateral/files/AllocationFileFormat.h"

#include <QDir>

#include "core/schema/OwnTable.h"
#include "core/session/Session.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "platform/db/Db.h"
#include "platform/db/numbers/Decimal8.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"

namespace tamvex::daily {

const char* const kAllocationHeader =
    "CURRENT DATE,SEGMENT INDICATOR,CLEARING MEMBER CODE,TRADING CODE,CP CODE,CLIENT CODE,ACCOUNT TYPE,"
    "CASH & CASH EQUIVALENTS AMOUNT,FILLER1,FILLER2,FILLER3,FILLER4,FILLER5,FILLER6,ACTION";
const char* const kAllocationHeaderMcx =
    "CURRENT DATE,SEGMENT INDICATOR,CLEARING MEMBER CODE,TRADING MEMBER CODE,CP CODE,CLIENT CODE,ACCOUNT TYPE,"
    "CASH & CASH EQUIVALENTS AMOUNT,FILLER1,FILLER2,FILLER3,FILLER4,FILLER5,FILLER6,ACTION";
const char* const kAllocationHeaderShort =
    "CURRENT DATE,SEGMENT,CM CODE,TM CODE,CP CODE,CLI CODE,ACCOUNT TYPE,AMOUNT,FILLER1,FILLER2,FILLER3,FILLER4,FILLER5,"
    "FILLER6,ACTION";

QString allocationFileName(Session& session, const AllocationFileName& in)
{
    const QString today = in.today.toString(QStringLiteral("ddMMyyyy"));
    if (in.vandu && (in.segments == QLatin1String("MCX") || in.exch == QLatin1String("MCX"))) {
        ensureTable(session, kSelfCc);
        const QVariant memid = session.db().scalar(
            QStringLiteral("SELECT MAX(MEMID) FROM %1 WHERE EXCHANGE = 'MCX'").arg(session.table(kSelfCc.name)));
        const QString mcx = memid.isNull() || memid.toString().isEmpty() ? QStringLiteral("PRO") : memid.toString();
        return QStringLiteral("MCCLCOLL_") + mcx + QLatin1Char('_') + today + QStringLiteral(".001");
    }
    if (in.exch == QLatin1String("ICCL")) return QStringLiteral("ICCLCOLL_") + in.memberId + QLatin1Char('_') + today + QStringLiteral("_0001.csv");
    return in.memberId + QStringLiteral("_ALLOC_") + in.date.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".T0001");
}

QString allocationFileDate(const QDate& d)
{
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (!d.isValid()) return {};
    return QStringLiteral("%1-%2-%3").arg(d.day(), 2, 10, QLatin1Char('0')).arg(QLatin1String(kMonths[d.month() - 1])).arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString allocationAmount(double amount) { return Decimal8::fromDouble(amount, 8).toText(); }

QString allocationLine(const QStringList& fields, const QString& action)
{
    return (QStringList(fields) << QString() << QString() << QString() << QString() << QString() << QString() << action).join(QLatin1Char(','));
}

QString writeAllocationFile(const QString& folder, const QString& name, const QStringList& lines)
{
    const QString path = QDir(folder).filePath(safeFileName(name));
    TextFile file(path, Encoding::Windows1252, LineEnd::CrLf);
    file.writeLines(lines);
    file.commit();
    return path;
}

}  // namespace tamvex::daily
