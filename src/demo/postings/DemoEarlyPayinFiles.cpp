#include "demo/postings/DemoEarlyPayinFiles.h"

#include <QDir>

#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/NewFiles.h"
#include "platform/io/TextFile.h"

namespace tamvex {

QString writeEarlyPayinSample(Db& db, const QString& owner, const QString& folder, const QDate& date)
{
    const QString sett = qualified(owner, QStringLiteral("SETTFILE")), summ = qualified(owner, QStringLiteral("TRNMAST_SUMM")),
                  shares = qualified(owner, QStringLiteral("SHAREMST"));
    const std::vector<Row> rows = db.rows(
        QStringLiteral("SELECT M.SH_SYMBOL, M.SH_SERIES, M.ISINCODE, T.TRN_CLIENTCD, F.NSESETTNO, SUM(-T.TRN_QTY), F.PERIODFROM"
                       " FROM %1 F JOIN %2 T ON T.TRN_SETTNO = F.SETTNO JOIN %3 M ON M.SH_CODE = T.TRN_SCRIP"
                       " WHERE F.SETTNO = (SELECT MAX(S.SETTNO) FROM %1 S WHERE S.SETTNO LIKE 'NN%' AND S.PERIODFROM <= :D"
                       " AND EXISTS (SELECT 1 FROM %2 X WHERE X.TRN_SETTNO = S.SETTNO AND X.TRN_QTY < 0))"
                       " AND T.TRN_QTY < 0 AND M.SH_SYMBOL IS NOT NULL"
                       " GROUP BY M.SH_SYMBOL, M.SH_SERIES, M.ISINCODE, T.TRN_CLIENTCD, F.NSESETTNO, F.PERIODFROM"
                       " ORDER BY T.TRN_CLIENTCD, M.SH_SYMBOL LIMIT 12")
            .arg(sett, summ, shares),
        {{QStringLiteral("D"), date}});
    if (rows.empty()) return {};
    QStringList lines{QStringLiteral("RECORD TYPE,SYMBOL,SERIES,ISIN,CLIENT CODE,SETTLEMENT TYPE,SETTLEMENT NO,QUANTITY,STATUS")};
    int n = 0;
    for (const Row& r : rows) {
        // Most clients deliver all they sold, some a part; one delivery failed.
        const qint64 sold = qint64(r.num(5));
        const qint64 qty = n % 3 == 1 ? (sold + 1) / 2 : sold;
        lines << QStringList{QStringLiteral("20"), r.text(0), r.text(1), r.text(2), r.text(3), QStringLiteral("N"), r.text(4),
                             QString::number(qty), n == 4 ? QStringLiteral("F") : QStringLiteral("S")}
                     .join(QLatin1Char(','));
        ++n;
    }
    const QString dir = QDir(folder).filePath(QStringLiteral("EarlyPayin"));
    makePrivateFolder(dir);
    const QString path =
        QDir(dir).filePath(QStringLiteral("EarlyPayin_NSE_%1.csv").arg(rows.front().date(6).toString(QStringLiteral("ddMMyyyy"))));
    TextFile f(path, Encoding::Windows1252, LineEnd::CrLf);
    f.writeLines(lines);
    f.commit();
    return path;
}

}  // namespace tamvex
