#include "demo/statements/DemoPmlaMail.h"

#include <QDir>
#include <QRegularExpression>

#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/NewFiles.h"
#include "platform/io/TextFile.h"

namespace tamvex {

namespace demopmla {
namespace {

QString write(const QString& folder, const QString& sub, const QString& name, const QStringList& lines)
{
    const QString dir = QDir(folder).filePath(sub);
    makePrivateFolder(dir);
    const QString path = QDir(dir).filePath(name);
    TextFile f(path, Encoding::Windows1252, LineEnd::CrLf);
    f.writeLines(lines);
    f.commit();
    return path;
}

// "FUTIDXNIFTY28MAR2024" as the exchange writes it: the date part with hyphens.
QString withHyphens(const QString& descriptor)
{
    static const QRegularExpression date(QStringLiteral("(\\d\\d)([A-Z]{3})(\\d{4})"));
    return QString(descriptor).replace(date, QStringLiteral("\\1-\\2-\\3"));
}

}  // namespace
}  // namespace demopmla

qint64 addPmlaMailDemoRows(Db& db, const QString& owner)
{
    const QString rate = qualified(owner, QStringLiteral("RATEFILE")), clg = qualified(owner, QStringLiteral("CLGRATE")),
                  party = qualified(owner, QStringLiteral("PARTYMST"));
    qint64 n = db.exec(QStringLiteral("UPDATE %1 SET NET_TRDQTY = 20000 + MOD(LENGTH(RATE_CODE) * 3571, 9000), TRADES = 2500"
                                      " WHERE TRADES IS NULL")
                           .arg(rate));
    n += db.exec(QStringLiteral("UPDATE %1 SET NO_OF_SHRS = 5000 WHERE NO_OF_SHRS IS NULL").arg(clg));
    n += db.exec(QStringLiteral("UPDATE %1 SET GROSS_INCOME = 500000 + MOD(LENGTH(PAR_CODE) * 104729, 2000000),"
                                " GROSS_INCOMEDATE = :D, MIN_INCOME = 500000, MAX_INCOME = 1000000, NET_WORTH = 2500000,"
                                " NET_WORTHDATE = :D WHERE GROSS_INCOME IS NULL AND GROUPLEVEL1 LIKE 'Sundry%'")
                     .arg(party),
                 {{QStringLiteral("D"), QDate(2024, 3, 31)}});
    return n;
}

QStringList writePmlaMailSamples(Db& db, const QString& owner, const QString& folder, const QDate& date)
{
    QStringList paths;
    const QString fo = qualified(owner, QStringLiteral("FOTRNMAST_SUMM"));
    // Each file for the latest day on or before `date` on which its kind of contract traded.
    for (const bool futures : {true, false}) {
        const QString kind = futures ? QStringLiteral("OPTIONTYPE LIKE 'FX%'") : QStringLiteral("OPTIONTYPE NOT LIKE 'FX%'");
        const QVariant last = db.scalar(
            QStringLiteral("SELECT MAX(TRADE_DATE) FROM %1 WHERE TRADE_DATE <= :D AND TRADESTATUS = '11' AND %2").arg(fo, kind),
            {{QStringLiteral("D"), date}});
        if (last.isNull()) continue;
        const QDate day = last.typeId() == QMetaType::QDate ? last.toDate() : QDate::fromString(last.toString().left(10), Qt::ISODate);
        const std::vector<Row> rows =
            db.rows(QStringLiteral("SELECT SECURITYNAME, OPTIONTYPE, TO_CHAR(STRIKEPRICE), SUM(ABS(TRN_QTY)) FROM %1"
                                   " WHERE TRADE_DATE = :D AND TRADESTATUS = '11' AND %2 GROUP BY SECURITYNAME, OPTIONTYPE, STRIKEPRICE"
                                   " ORDER BY 1, 2, 3")
                        .arg(fo, kind),
                    {{QStringLiteral("D"), day}});
        QStringList lines{futures ? QStringLiteral("CONTRACT_D,PREVIOUS_S,OPEN_PRICE,HIGH_PRICE,LOW_PRICE,CLOSE_PRIC,SETTLEMENT,"
                                                   "NET_CHANGE,OI_NO_CON,TRADED_QUA,TRD_NO_CON,TRADED_VAL")
                                  : QStringLiteral("CONTRACT_D,PREVIOUS_S,OPEN_PRICE,HIGH_PRICE,LOW_PRICE,CLOSE_PRIC,SETTLEMENT,"
                                                   "NET_CHANGE,OI_NO_CON,TRADED_QUA,TRD_NO_CON,UNDRLNG_ST,NOTIONAL_V,PREMIUM_TR")};
        for (const Row& r : rows) {
            // The market traded ten times what the firm's clients did.
            const QString traded = QString::number(qint64(r.num(3)) * 10);
            if (futures)
                lines << QStringLiteral("%1,22000,22010,22200,21950,22150,22150,150,125000,%2,412,9000000.00")
                             .arg(demopmla::withHyphens(r.text(0)), traded);
            else
                lines << QStringLiteral("%1,150,152,190,140,180,180,30,84000,%2,230,22150,1100000.00,95000.00")
                             .arg(demopmla::withHyphens(r.text(0)) + r.text(1) + r.text(2), traded);
        }
        paths << demopmla::write(folder, QStringLiteral("PMLA"),
                                 QStringLiteral("%1_%2.csv").arg(futures ? QStringLiteral("FO") : QStringLiteral("OP"),
                                                                 day.toString(QStringLiteral("ddMMyyyy"))),
                                 lines);
    }
    const std::vector<Row> clients =
        db.rows(QStringLiteral("SELECT PAR_CODE, PAR_NAME FROM %1 WHERE EMAILNO IS NOT NULL AND GROUPLEVEL1 LIKE 'Sundry%'"
                               " ORDER BY PAR_CODE LIMIT 8")
                    .arg(qualified(owner, QStringLiteral("PARTYMST"))));
    if (!clients.empty()) {
        QStringList lines{QStringLiteral("DATE,CODE,NAME,AMT,AMT,BANK/REFNO")};
        const QString quarter = QDate(date.year(), ((date.month() - 1) / 3) * 3 + 1, 1).addDays(-1).toString(QStringLiteral("dd-MM-yyyy"));
        int i = 0;
        for (const Row& r : clients) {
            const double bal = 1250.5 * (i + 1) * (i % 2 ? -1 : 1);
            lines << QStringLiteral("%1,\"%2\",%3,%4,%5,UTR%6")
                         .arg(quarter, r.text(0), QString(r.text(1)).remove(QLatin1Char(',')), QString::number(bal, 'f', 2),
                              QString::number(bal, 'f', 2))
                         .arg(240000 + i);
            ++i;
        }
        paths << demopmla::write(folder, QStringLiteral("ClientMail"),
                                 QStringLiteral("Balance_%1.csv").arg(date.toString(QStringLiteral("ddMMyyyy"))), lines);
    }
    return paths;
}

}  // namespace tamvex
