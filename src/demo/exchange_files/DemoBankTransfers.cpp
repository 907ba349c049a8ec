#include "demo/exchange_files/DemoBankTransfers.h"

#include <QDir>
#include <QLocale>
#include <QStringList>

#include "exchange_files/bank/BankTransferImport.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/NewFiles.h"
#include "platform/io/TextFile.h"

namespace tamvex {

namespace {

const struct {
    const char *code, *account;
    double amount;
} kTransfers[] = {{"C000001", "50100000000011", 25000}, {"C000002", "50100000000022", 10500.5}, {"C000003", "50100000000033", 7250}};

}  // namespace

qint64 addBankTransferDemoRows(Db& db, const QString& owner)
{
    ensureColumns(db, owner, bank::kPartyMstBrokerColumns);
    const QString master = qualified(owner, QStringLiteral("PARTYMST"));
    // The firm's client-money bank account receives the transfers.
    qint64 rows = db.exec(QStringLiteral("UPDATE %1 SET BROKERID = 'VANDU', SEG = 'EQUITY' WHERE PAR_CODE = 'HDFCCLT'").arg(master));
    for (const auto& t : kTransfers)
        rows += db.exec(QStringLiteral("INSERT INTO %1 (CLIENTCODE, BANKACNO, BANKNAME, AC_TYPE) SELECT :C, :A, 'HDFC BANK', 'Saving'"
                                       " WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE CLIENTCODE = :C AND BANKACNO = :A)")
                            .arg(qualified(QStringLiteral("SYSADM"), QStringLiteral("BANKDETAILS"))),
                        {{QStringLiteral("C"), QString::fromLatin1(t.code)}, {QStringLiteral("A"), QString::fromLatin1(t.account)}});
    return rows;
}

int writeBankTransferSamples(const QString& folder, const QDate& today)
{
    const QString date = today.toString(QStringLiteral("dd-MM-yyyy"));
    QStringList bank{QStringLiteral("CLIENT CODE|BRANCH|SEGMENT|AMOUNT|BROKER ID|UTR NO|REMARKS|ACCOUNT NO|DATE")};
    int n = 0;
    for (const auto& t : kTransfers)
        bank << QStringLiteral("%1|HO|EQUITY|%2|VANDU|UTR%3%4|NEFT|%5|%6")
                    .arg(QString::fromLatin1(t.code))
                    .arg(t.amount, 0, 'f', 2)
                    .arg(today.toString(QStringLiteral("ddMMyy")))
                    .arg(++n, 4, 10, QLatin1Char('0'))
                    .arg(QString::fromLatin1(t.account), date);
    makePrivateFolder(folder);
    TextFile b(QDir(folder).filePath(QStringLiteral("IBT_TRANSFERS.csv")));
    b.writeLines(bank);
    b.commit();

    // NCDEX trades: 45 fields, the trade and expiry dates as the exchange writes them.
    const QString tradeDay = QLocale::c().toString(today, QStringLiteral("dd MMM yyyy"));
    const QDate expiry(today.year(), today.month(), 20);
    const QString expiryText = QLocale::c().toString(expiry.addMonths(1), QStringLiteral("dd-MMM-yyyy"));
    QStringList trades;
    const struct {
        const char *no, *symbol, *buyTm, *sellTm, *buyer, *seller;
        double price;
        int qty;
    } kTrades[] = {{"NCDEX0012000101", "GUARSEED", "TM01", "TM02", "c000001", "c000002", 5420.5, 10},
                   {"NCDEX0012000102", "CASTORSEED", "TM01", "", "c000003", "", 6110, 5},
                   {"NCDEX0012000103", "JEERAUNJHA", "", "TM01", "", "c000002", 24850, 3}};
    int i = 0;
    for (const auto& t : kTrades) {
        QStringList f(45);
        f[0] = QString::fromLatin1(t.no);
        f[1] = QStringLiteral("\"%1 10:%2:00\"").arg(tradeDay).arg(15 + i, 2, 10, QLatin1Char('0'));
        f[4] = QStringLiteral("FUTCOM");
        f[5] = QString::fromLatin1(t.symbol);
        f[6] = expiryText;
        f[10] = QString::fromLatin1(t.buyTm);
        f[11] = QString::fromLatin1(t.sellTm);
        f[12] = QString::number(t.price, 'f', 2);
        f[13] = QStringLiteral("%1 10:%2:00").arg(tradeDay).arg(15 + i, 2, 10, QLatin1Char('0'));
        f[14] = QString::number(t.qty);
        f[20] = QString::fromLatin1(t.buyer).toUpper();
        f[22] = QString::fromLatin1(t.seller).toUpper();
        f[30] = QStringLiteral("U01");
        f[31] = QStringLiteral("U02");
        f[32] = QStringLiteral("10%1").arg(i * 2 + 1, 4, 10, QLatin1Char('0'));
        f[33] = QStringLiteral("10%1").arg(i * 2 + 2, 4, 10, QLatin1Char('0'));
        f[34] = QString::fromLatin1(t.buyer);
        f[35] = QString::fromLatin1(t.seller);
        trades << f.join(QLatin1Char(','));
        ++i;
    }
    const QString ncdex = QDir(folder).filePath(QStringLiteral("ncdex"));
    makePrivateFolder(ncdex);
    TextFile t(QDir(ncdex).filePath(QStringLiteral("NCDEX_TRADES_%1.txt").arg(today.toString(QStringLiteral("ddMMyyyy")))));
    t.writeLines(trades);
    t.commit();
    return 2;
}

}  // namespace tamvex
