#include "demo/exchange_files/DemoBgFiles.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/NewFiles.h"
#include "platform/io/TextFile.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex {

namespace {

// The firm's NSE member code, posted to its clearing account; a second member has no
// master row and is posted to its own code.
const char* const kDemoTm = "12345";
const char* const kDemoOtherTm = "90377";

QString bgAmount(double v) { return amountText(v); }

}  // namespace

QStringList writeBgFileSamples(Db& db, const QString& owner, const QString& folder, const QDate& date)
{
    const std::vector<Row> rows = db.rows(
        QStringLiteral("SELECT F.NSESETTNO, T.TRN_CLIENTCD, M.SH_SYMBOL, NVL(M.SH_SERIES, 'EQ'), M.ISINCODE, M.SH_CODE,"
                       " SUM(CASE WHEN T.TRN_QTY > 0 THEN T.TRN_QTY ELSE 0 END), SUM(CASE WHEN T.TRN_QTY < 0 THEN -T.TRN_QTY ELSE 0 END),"
                       " SUM(CASE WHEN T.TRN_QTY > 0 THEN T.TRN_QTY * T.TRN_MKTRATE ELSE 0 END),"
                       " SUM(CASE WHEN T.TRN_QTY < 0 THEN -T.TRN_QTY * T.TRN_MKTRATE ELSE 0 END)"
                       " FROM %1 F JOIN %2 T ON T.TRN_SETTNO = F.SETTNO JOIN %3 M ON M.SH_CODE = T.TRN_SCRIP"
                       " WHERE F.SETTNO = (SELECT MAX(S.SETTNO) FROM %1 S WHERE S.SETTNO LIKE 'NN%' AND S.PERIODFROM <= :D"
                       " AND EXISTS (SELECT 1 FROM %2 X WHERE X.TRN_SETTNO = S.SETTNO))"
                       " AND M.SH_SYMBOL IS NOT NULL AND F.NSESETTNO IS NOT NULL"
                       " GROUP BY F.NSESETTNO, T.TRN_CLIENTCD, M.SH_SYMBOL, M.SH_SERIES, M.ISINCODE, M.SH_CODE"
                       " ORDER BY T.TRN_CLIENTCD, M.SH_SYMBOL LIMIT 24")
            .arg(qualified(owner, QStringLiteral("SETTFILE")), qualified(owner, QStringLiteral("TRNMAST_SUMM")),
                 qualified(owner, QStringLiteral("SHAREMST"))),
        {{QStringLiteral("D"), date}});
    if (rows.empty()) return {};
    const QString sett = rows.front().text(0);
    // The member's master row, added once; a row the firm keeps already is left as it is.
    db.exec(QStringLiteral("INSERT INTO %1 (EXCHANGE, TMID, ACTIVE, CASHCODE) SELECT 'N', :T, 'Y', 'NSECLG'"
                           " WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE EXCHANGE = 'N' AND TMID = :T)")
                .arg(qualified(owner, QStringLiteral("TMMASTER"))),
            {{QStringLiteral("T"), QLatin1String(kDemoTm)}});

    QStringList obg{QStringLiteral("Sett Type,Sett No,TM Code,Client Code,Symbol,Series,Scrip Code,Buy Qty,Sell Qty,Buy Value,Sell Value")};
    QStringList funds, debit, fshrt, sshrt, asqr;
    struct Client {
        QString code;
        double buy = 0, sell = 0;
    };
    std::vector<Client> clients;
    const auto addShort = [&](const QString& tm, const QString& code, const Row& r, double qty, double price) {
        const double shortQty = std::max(1.0, std::floor(qty / 2));
        sshrt << QStringList{tm, code, QStringLiteral("N"), sett, r.text(2), r.text(3), r.text(4), QString::number(qty),
                             QString::number(qty - shortQty), QString::number(shortQty)}
                     .join(QLatin1Char(','));
        asqr << QStringList{tm, code, QStringLiteral("N"), sett, r.text(2), r.text(3), r.text(4), QString::number(shortQty),
                            bgAmount(price * 1.05), bgAmount(shortQty * std::round(price * 105) / 100)}
                    .join(QLatin1Char(','));
    };
    for (const Row& r : rows) {
        const QString code = r.text(1);
        if (clients.empty() || clients.back().code != code) clients.push_back({code});
        // Every fifth client trades through the other member.
        const QString tm = QLatin1String(clients.size() % 5 == 0 ? kDemoOtherTm : kDemoTm);
        const double buyQty = r.num(6), sellQty = r.num(7), buy = r.num(8), sell = r.num(9);
        obg << QStringList{QStringLiteral("N"), sett, tm, code, r.text(2), r.text(3), r.text(5), QString::number(buyQty),
                           QString::number(sellQty), bgAmount(buy), bgAmount(sell)}
                   .join(QLatin1Char(','));
        clients.back().buy += buy;
        clients.back().sell += sell;
        // Two sales partly not delivered, then bought in at the auction.
        if (sellQty >= 1 && sshrt.size() < 2) addShort(tm, code, r, sellQty, sell / sellQty);
    }
    if (sshrt.isEmpty()) {  // no sale in the settlement: the first purchase's seller short
        const Row& r = rows.front();
        const double qty = std::max(1.0, r.num(6));
        addShort(QLatin1String(kDemoTm), r.text(1), r, qty, r.num(8) / qty);
    }
    int c = 0;
    for (const Client& cl : clients) {
        const QString tm = QLatin1String((c + 1) % 5 == 0 ? kDemoOtherTm : kDemoTm);
        const double net = cl.buy - cl.sell;
        const double payIn = net > 0 ? net : 0, payOut = net < 0 ? -net : 0;
        const double stt = std::round((cl.buy + cl.sell) * 0.1) / 100, stamp = std::round(cl.buy * 0.015) / 100;
        funds << QStringList{tm, cl.code, bgAmount(payIn), bgAmount(payOut), bgAmount(cl.buy), bgAmount(cl.sell), bgAmount(stt),
                             bgAmount(stamp), bgAmount(payIn > 0 ? payIn + stt + stamp : 0),
                             bgAmount(payOut > 0 ? std::max(payOut - stt - stamp, 0.0) : 0)}
                     .join(QLatin1Char(','));
        if (payIn > 0) {
            debit << QStringList{tm, cl.code, QStringLiteral("ASBA"), QStringLiteral("UMN%1%2").arg(sett).arg(c + 1, 4, 10, QLatin1Char('0')),
                                 QStringLiteral("HDFC0000240"), QStringLiteral("5010%1").arg(c + 1, 8, 10, QLatin1Char('0')),
                                 bgAmount(payIn)}
                         .join(QLatin1Char(','));
            if (c % 3 == 0) {  // blocked less than owed
                const double blocked = std::round(payIn * 80) / 100;
                fshrt << QStringList{tm, cl.code, bgAmount(payIn), bgAmount(blocked), bgAmount(payIn - blocked)}.join(QLatin1Char(','));
            }
        }
        ++c;
    }
    if (fshrt.isEmpty() && !funds.isEmpty()) fshrt << QStringList{QLatin1String(kDemoTm), clients.front().code, QStringLiteral("0.00"),
                                                                  QStringLiteral("0.00"), QStringLiteral("0.00")}.join(QLatin1Char(','));

    const QString dir = QDir(folder).filePath(QStringLiteral("DC"));
    makePrivateFolder(dir);
    QStringList written;
    const std::pair<const char*, const QStringList*> files[] = {{"DCFOBG", &obg},   {"DCFUNDSOBG", &funds}, {"DCDEBIT", &debit},
                                                                {"DCFSHRT", &fshrt}, {"DCSSHRT_RD", &sshrt}, {"DCASQR_RD", &asqr}};
    QStringList readme{QStringLiteral("NSE clearing files of settlement %1 for the BG File screen (Import Process > BG Files).").arg(sett),
                       QStringLiteral("Type %1 in \"NSE SettNo\", choose the file type of the file's name and press Import.").arg(sett),
                       QStringLiteral("After DCFUNDSOBG, the ASBA frame posts its pay-in and pay-out (member %1 to NSECLG, member %2"
                                      " to its own code).")
                           .arg(QLatin1String(kDemoTm), QLatin1String(kDemoOtherTm))};
    for (const auto& [type, lines] : files) {
        if (lines->isEmpty()) continue;
        const QString path = QDir(dir).filePath(QStringLiteral("%1_%2.csv").arg(QLatin1String(type), sett));
        TextFile f(path, Encoding::Windows1252, LineEnd::CrLf);
        f.writeLines(*lines);
        f.commit();
        written << path;
        readme << QStringLiteral("%1: file type %2").arg(QDir(dir).relativeFilePath(path), QLatin1String(type));
    }
    TextFile r(QDir(dir).filePath(QStringLiteral("README.txt")), Encoding::Windows1252, LineEnd::CrLf);
    r.writeLines(readme);
    r.commit();
    return written;
}

}  // namespace tamvex
