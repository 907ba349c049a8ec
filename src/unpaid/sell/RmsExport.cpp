#include "unpaid/sell/RmsExport.h"

#include <QDir>

#include "core/session/Session.h"
#include "platform/db/Names.h"
#include "platform/db/numbers/NumberText.h"
#include "platform/io/TextFile.h"

namespace tamvex::unpaid {

namespace {

QString number(const Row& row, int i) { return row.isNull(i) ? QString() : oracleNumberText(row.num(i)); }

}  // namespace

QString rmsFileName(RmsLayout layout, const QDate& payin)
{
    return (layout == RmsLayout::Now ? QStringLiteral("Now_") : QStringLiteral("Odin_")) + payin.toString(QStringLiteral("ddMMyyyy")) +
           QStringLiteral(".txt");
}

QStringList rmsLines(Session& session, const QDate& payin, RmsLayout layout)
{
    Result r = session.db().query(
        QStringLiteral("SELECT A.CLIENTCD, A.SCRIPCD, A.SYMBOL, A.SERIES, A.DEBIT, A.CL_RATE, N.MEMBERID FROM %1 A"
                       " JOIN %2 N ON N.STN_CODE = 'N' WHERE A.WDATE = :P AND A.TYPE = 'T_S'"
                       " ORDER BY A.CLIENTCD, A.SCRIPCD, A.SETTNO")
            .arg(session.table("DEMAT_ALLOCATION"), qualified(QStringLiteral("SYSADM"), QStringLiteral("STNMAST"))),
        {{"P", payin}});
    QStringList lines;
    while (r.next()) {
        const Row& row = r.row();
        const QString client = row.text(0), symbol = row.text(2).isEmpty() ? row.text(1) : row.text(2), series = row.text(3);
        const QString qty = number(row, 4);
        if (layout == RmsLayout::Now)
            lines << QStringList{"NSE",  series, symbol, "NA",  "NA",  "NA",  number(row, 5), qty, "0", "SELL", "LIMIT",
                                 "NA",   "CLI",  "CNC",  "DAY", client + QLatin1Char('-') + row.text(6), "NA", "", "", "0", "NA"}
                         .join(QLatin1Char(','));
        else
            lines << QStringList{"1", "1", "2", symbol, series, "1", "", "", "", "MKT", "", qty, "", "", "2", client, "BULK", "", "2", "HO"}
                         .join(QLatin1Char(','));
    }
    return lines;
}

QString exportRms(Session& session, const QDate& payin, RmsLayout layout)
{
    const QStringList lines = rmsLines(session, payin, layout);
    if (lines.isEmpty()) return {};
    TextFile file(QDir(session.programFolder()).filePath(rmsFileName(layout, payin)), Encoding::Utf16LE, LineEnd::CrLf);
    file.writeLines(lines);
    file.commit();
    return file.path();
}

}  // namespace tamvex::unpaid
