#include "demo/statements/DemoNri.h"

#include <QStringList>
#include <cmath>
#include <vector>

#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/db/numbers/Rounding.h"

namespace tamvex {

namespace demonri {
namespace {

double cents(double v) { return toPaisa(v); }

}  // namespace
}  // namespace demonri

qint64 addNriDemoRows(Db& db, const QString& owner, const QDate& today)
{
    const auto t = [&](const char* name) { return qualified(owner, QString::fromLatin1(name)); };
    qint64 n = 0;
    // The F&O trades' side, from the sign of their quantity.
    for (const char* book : {"FOTRNMAST", "FOTRNMAST_SUMM"})
        n += db.exec(QStringLiteral("UPDATE %1 SET BUYSELLIND = CASE WHEN TRN_QTY < 0 THEN '2' ELSE '1' END WHERE BUYSELLIND IS NULL")
                         .arg(t(book)));
    if (!today.isValid()) return n;
    QStringList clients;
    for (const Row& r : db.rows(QStringLiteral("SELECT PAR_CODE FROM %1 WHERE UCICATG = 'NRI' ORDER BY PAR_CODE LIMIT 3").arg(t("PARTYMST"))))
        clients << r.text(0);
    if (clients.isEmpty()) {
        // A small firm without NRI clients: its last two clients become NRI.
        for (const Row& r : db.rows(QStringLiteral("SELECT PAR_CODE FROM %1 WHERE PAR_CODE LIKE 'C%' ORDER BY PAR_CODE DESC LIMIT 2")
                                        .arg(t("PARTYMST"))))
            clients << r.text(0);
        for (const QString& c : clients)
            n += db.exec(QStringLiteral("UPDATE %1 SET UCICATG = 'NRI' WHERE PAR_CODE = :C").arg(t("PARTYMST")), {{QStringLiteral("C"), c}});
        if (clients.isEmpty()) return n;
    }
    std::vector<Row> scrips = db.rows(QStringLiteral("SELECT SH_CODE, SH_SYMBOL FROM %1 WHERE ISINCODE IS NOT NULL AND SH_SYMBOL IS NOT NULL"
                                                     " ORDER BY SH_CODE LIMIT 2")
                                          .arg(t("SHAREMST")));
    if (scrips.size() < 2) return n;
    const QString sett = QStringLiteral("NU") + today.toString(QStringLiteral("yyyyMMdd"));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TRN_SETTNO = :S AND TRN_TRDNO LIKE 'NRI%'").arg(t("TRNMAST")),
                  {{QStringLiteral("S"), sett}})
            .toLongLong() > 0)
        return n;
    n += db.exec(QStringLiteral("INSERT INTO %1 (SETTNO, PERIODFROM, PERIODTO, PAYINDATE, PAYOUTDATE, NSESETTNO)"
                                " SELECT :S, :D, :D, :P1, :P2, :NO WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE SETTNO = :S)")
                     .arg(t("SETTFILE")),
                 {{QStringLiteral("S"), sett},
                  {QStringLiteral("D"), today},
                  {QStringLiteral("P1"), today.addDays(1)},
                  {QStringLiteral("P2"), today.addDays(2)},
                  {QStringLiteral("NO"), today.toString(QStringLiteral("yyyy")) + QString::number(today.dayOfYear()).rightJustified(3, QLatin1Char('0'))}});
    int trade = 0;
    for (int c = 0; c < clients.size(); ++c) {
        const QString client = clients[c];
        const QString contract = QStringLiteral("NRI") + today.toString(QStringLiteral("yyMMdd")) + QString::number(c + 1);
        double balance = 0, stt = 0;
        for (int k = 0; k < 2; ++k) {
            const QString code = scrips[k].text(0), symbol = scrips[k].text(1);
            const double rate = 100 + 50 * k + 10 * c;
            // The first scrip bought in part and sold on balance, the second bought.
            struct Leg {
                double qty, rate;
            };
            std::vector<Leg> legs{{k == 0 ? 40.0 : 100.0 + 25 * c, rate}};
            if (k == 0) legs.push_back({-(100.0 + 25 * c), rate + 1.5});
            double netQty = 0, netValue = 0, brokSum = 0;
            for (const Leg& l : legs) {
                const double brokUnit = 0.05 + 0.00125 * k, net = l.qty > 0 ? l.rate + brokUnit : l.rate - brokUnit;
                const double brok = demonri::cents(std::abs(l.qty) * brokUnit);
                n += db.exec(QStringLiteral("INSERT INTO %1 (TRN_CLIENTCD, TRN_DATE, TRN_SCRIP, TRN_SYMBOL, TRN_SERIES, TRN_QTY, TRN_MKTRATE,"
                                            " TRN_NETRATE, TRN_BROK, BROKROUND, TRN_SETTNO, TRN_DELVSETTNO, TRN_TRNTYPE, TRN_TRDNO,"
                                            " TRN_ORDNO, TRN_TIME, TRN_USERID, TRN_CONTNO)"
                                            " VALUES (:C, :D, :SC, :SY, 'EQ', :Q, :M, :N, :B, :BR, :S, :S, 'N', :T, :O, '10:15:00',"
                                            " 'DLR01', :K)")
                                 .arg(t("TRNMAST")),
                             {{QStringLiteral("C"), client}, {QStringLiteral("D"), today}, {QStringLiteral("SC"), code},
                              {QStringLiteral("SY"), symbol}, {QStringLiteral("Q"), l.qty}, {QStringLiteral("M"), l.rate},
                              {QStringLiteral("N"), net}, {QStringLiteral("B"), brok}, {QStringLiteral("BR"), brokUnit},
                              {QStringLiteral("S"), sett}, {QStringLiteral("T"), QStringLiteral("NRI%1").arg(++trade, 5, 10, QLatin1Char('0'))},
                              {QStringLiteral("O"), QStringLiteral("%1").arg(7000000 + trade)}, {QStringLiteral("K"), contract}});
                netQty += l.qty;
                netValue += demonri::cents(-l.qty * l.rate);
                brokSum += brok;
            }
            const double value = std::abs(netValue), scripStt = demonri::cents(value * 0.001);
            stt += scripStt;
            const double nseTax = demonri::cents(value * 0.0000297), stamp = netQty > 0 ? demonri::cents(value * 0.00015) : 0, gst = demonri::cents(brokSum * 0.09);
            balance += netValue - nseTax - stamp - 2 * gst - scripStt - brokSum;
            n += db.exec(QStringLiteral("INSERT INTO %1 (CLIENTCD, EXCH, SETTNO, TR_DATE, SCRIPCD, JDFLAG, NETQTY, NETVALUE, PURBROK, SALEBROK,"
                                        " STT, NSETAX, STAMP, CGST, SGST, TURNOVER) VALUES (:C, 'N', :S, :D, :SC, 'D', :Q, :V, :PB, 0, :STT,"
                                        " :NT, :ST, :G, :G, :TO)")
                             .arg(t("SCRIPSUM")),
                         {{QStringLiteral("C"), client}, {QStringLiteral("S"), sett}, {QStringLiteral("D"), today},
                          {QStringLiteral("SC"), code}, {QStringLiteral("Q"), netQty}, {QStringLiteral("V"), netValue},
                          {QStringLiteral("PB"), demonri::cents(brokSum)}, {QStringLiteral("STT"), scripStt}, {QStringLiteral("NT"), nseTax},
                          {QStringLiteral("ST"), stamp}, {QStringLiteral("G"), gst}, {QStringLiteral("TO"), value}});
            n += db.exec(QStringLiteral("INSERT INTO %1 (STTDATE, CLIENTCODE, RECORDTYPE, SETTNO, SCRIPCD, SYMBOL, TOTALSTT)"
                                        " VALUES (:D, :C, '30', :S, :SC, :SY, :T)")
                             .arg(t("STTFILECAP")),
                         {{QStringLiteral("D"), today}, {QStringLiteral("C"), client}, {QStringLiteral("S"), sett},
                          {QStringLiteral("SC"), code}, {QStringLiteral("SY"), symbol}, {QStringLiteral("T"), scripStt}});
        }
        n += db.exec(QStringLiteral("INSERT INTO %1 (STTDATE, CLIENTCODE, RECORDTYPE, TYPE, SETTNO, TOTALSTT) VALUES (:D, :C, '20', 'E', 'N', :T)")
                         .arg(t("STTFILECAP")),
                     {{QStringLiteral("D"), today}, {QStringLiteral("C"), client}, {QStringLiteral("T"), demonri::cents(stt)}});
        n += db.exec(QStringLiteral("INSERT INTO %1 (CLIENTCD, SETTNO, BILLNO, TDATE, DELVDATE, BALANCE, NSETAX, STAMPDUTY, STTAMT)"
                                    " SELECT :C, :S, :B, :D, :P, :BAL, 0, 0, :T WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE CLIENTCD = :C"
                                    " AND SETTNO = :S)")
                         .arg(t("DELV100")),
                     {{QStringLiteral("C"), client}, {QStringLiteral("S"), sett}, {QStringLiteral("B"), contract},
                      {QStringLiteral("D"), today}, {QStringLiteral("P"), today.addDays(1)},
                      {QStringLiteral("BAL"), demonri::cents(balance)}, {QStringLiteral("T"), demonri::cents(stt)}});
        n += db.exec(QStringLiteral("INSERT INTO %1 (PARTY_CD, PDATE, CONTNO) SELECT :C, :D, :K WHERE NOT EXISTS (SELECT 1 FROM %1"
                                    " WHERE PARTY_CD = :C AND PDATE = :D)")
                         .arg(t("PARTYCONT_NEW")),
                     {{QStringLiteral("C"), client}, {QStringLiteral("D"), today}, {QStringLiteral("K"), contract}});
        for (const char* type : {"Others", "Saving"})
            n += db.exec(QStringLiteral("INSERT INTO %1 (CLIENTCODE, BANKACNO, BANKNAME, AC_TYPE) SELECT :C, :A, 'AXIS BANK', :T"
                                        " WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE CLIENTCODE = :C AND AC_TYPE = :T)")
                             .arg(t("BANKDETAILS")),
                         {{QStringLiteral("C"), client},
                          {QStringLiteral("A"), QStringLiteral("9170100%1%2").arg(QLatin1Char(type[0])).arg(c + 1, 6, 10, QLatin1Char('0'))},
                          {QStringLiteral("T"), QString::fromLatin1(type)}});
        n += db.exec(QStringLiteral("UPDATE %1 SET BANKADD11 = 'FORT BRANCH, MUMBAI' WHERE PAR_CODE = :C AND BANKADD11 IS NULL")
                         .arg(t("PARTYMST")),
                     {{QStringLiteral("C"), client}});
        n += db.exec(QStringLiteral("UPDATE %1 SET USERDEFINED39 = :R WHERE PARTY_CD = :C AND USERDEFINED39 IS NULL").arg(t("PARTYMST_USERDEF")),
                     {{QStringLiteral("C"), client}, {QStringLiteral("R"), QStringLiteral("FE.MUM/PIS/%1").arg(1001 + c)}});
        n += db.exec(QStringLiteral("INSERT INTO %1 (PARTY_CD, USERDEFINED39) SELECT :C, :R WHERE NOT EXISTS (SELECT 1 FROM %1"
                                    " WHERE PARTY_CD = :C)")
                         .arg(t("PARTYMST_USERDEF")),
                     {{QStringLiteral("C"), client}, {QStringLiteral("R"), QStringLiteral("FE.MUM/PIS/%1").arg(1001 + c)}});
    }
    return n;
}

}  // namespace tamvex
