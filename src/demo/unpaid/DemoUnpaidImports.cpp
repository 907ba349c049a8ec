#include "demo/unpaid/DemoUnpaidImports.h"

#include <QDir>

#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/NewFiles.h"
#include "platform/io/TextFile.h"

namespace tamvex {

QString addUnpaidPostingSettings(Settings& settings)
{
    const QString key = QStringLiteral("Firms/UnpaidPostingAccessCode");
    if (settings.value(key).isEmpty()) settings.setValue(key, QStringLiteral("Dematlgr1"));
    return settings.value(key);
}

QStringList writeUnpaidImportSamples(Db& db, const QString& owner, const QString& folder, const QDate& date)
{
    const QString ledger = qualified(owner, QStringLiteral("DEMATLGR")), shares = qualified(owner, QStringLiteral("SHAREMST"));
    const QDate day = db.scalar(QStringLiteral("SELECT MAX(DDATE) FROM %1 WHERE CLIENTCD = 'CUSPA' AND TRXTYPE = 'U' AND DDATE <= :D")
                                    .arg(ledger),
                                {{QStringLiteral("D"), date}})
                          .toDate();
    if (!day.isValid()) return {};
    const std::vector<Row> rows =
        db.rows(QStringLiteral("SELECT L.CLIENTTO, L.SCRIPCD, NVL(L.REF_SETTNO, L.SETTNO) AS SETTNO, M.ISINCODE, SUM(L.DEBIT),"
                               " M.SH_SYMBOL, M.SH_SERIES FROM %1 L JOIN %2 M ON M.SH_CODE = L.SCRIPCD"
                               " WHERE L.CLIENTCD = 'CUSPA' AND L.TRXTYPE = 'U' AND L.DDATE = :D AND NVL(L.REF_SETTNO, L.SETTNO) IS NOT NULL"
                               " GROUP BY L.CLIENTTO, L.SCRIPCD, NVL(L.REF_SETTNO, L.SETTNO), M.ISINCODE, M.SH_SYMBOL, M.SH_SERIES"
                               " HAVING SUM(L.DEBIT) >= 1 ORDER BY L.CLIENTTO, L.SCRIPCD LIMIT 8")
                    .arg(ledger, shares),
                {{QStringLiteral("D"), day}});
    if (rows.empty()) return {};
    QStringList delivery, netSell{QStringLiteral("TRADE DATE,CLIENT CODE,SYMBOL,SERIES,ISIN,NET SELL QTY")};
    const QString dayText = day.toString(QStringLiteral("dd-MM-yyyy"));
    for (const Row& r : rows) {
        const qint64 qty = qint64(r.num(4));
        delivery << QStringList{r.text(0), r.text(1), r.text(2), r.text(3), QString::number(qty)}.join(QLatin1Char(','));
        netSell << QStringList{dayText, r.text(0), r.text(5), r.text(6), r.text(3), QString::number((qty + 1) / 2)}.join(QLatin1Char(','));
    }
    makePrivateFolder(folder);
    const QString ddmmyyyy = day.toString(QStringLiteral("ddMMyyyy"));
    QStringList names;
    for (const auto& [name, lines] : {std::pair{QStringLiteral("DEMAT_DELIVERY_%1.csv").arg(ddmmyyyy), delivery},
                                      std::pair{QStringLiteral("NET_SELL_%1.csv").arg(ddmmyyyy), netSell}}) {
        TextFile f(QDir(folder).filePath(name), Encoding::Windows1252, LineEnd::CrLf);
        f.writeLines(lines);
        f.commit();
        names << name;
    }
    return names;
}

}  // namespace tamvex
