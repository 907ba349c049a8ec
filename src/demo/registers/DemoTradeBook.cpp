#include "demo/registers/DemoTradeBook.h"

#include "demo/margin/DemoMargin.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addTradeBookDemoData(Db& db, const QString& owner)
{
    const auto t = [&](const char* name) { return qualified(owner, QString::fromLatin1(name)); };
    qint64 n = 0;
    // One contract note a client and trade day, unless the day already has one.
    n += db.exec(QStringLiteral("INSERT INTO %1 (PARTY_CD, PDATE, CONTNO)"
                                " SELECT DISTINCT T.TRN_CLIENTCD, T.TRN_DATE,"
                                " CONCAT('NC', TO_CHAR(T.TRN_DATE, 'YYYYMMDD'), SUBSTR(T.TRN_CLIENTCD, 2))"
                                " FROM %2 T WHERE NOT EXISTS (SELECT 1 FROM %1 C WHERE C.PARTY_CD = T.TRN_CLIENTCD"
                                " AND C.PDATE = T.TRN_DATE)")
                     .arg(t("PARTYCONT_NEW"), t("TRNMAST")));
    // A client trades a scrip once a day in the demo (and an F&O contract once a day): the day,
    // client and scrip number the trade.
    n += db.exec(QStringLiteral("UPDATE %1 SET TRN_TRDNO = CONCAT(TO_CHAR(TRN_DATE, 'YYYYMMDD'), SUBSTR(TRN_CLIENTCD, 4),"
                                " TRN_SCRIP), TRN_ORDNO = CONCAT('1', SUBSTR(TRN_CLIENTCD, 4), TRN_SCRIP),"
                                " TRN_ORDTIME = '09:41:12', TRN_TIME = '09:41:13', TRN_USERID = 'DLR01'"
                                " WHERE TRN_TRDNO IS NULL")
                     .arg(t("TRNMAST")));
    n += db.exec(QStringLiteral("UPDATE %1 SET TRADESTATUS = '11', TRADENO = CONCAT(TO_CHAR(TRADE_DATE, 'DD'), SUBSTR(CLIENTCODE, 4)),"
                                " ORDERNO = CONCAT('2', TO_CHAR(TRADE_DATE, 'DD'), SUBSTR(CLIENTCODE, 4)), NETPRICE = TRADEPRICE, USERID = 'DLR02',"
                                " ORDER_TIME = NVL(ORDER_TIME, '11:05:30'), TRADE_TIME = NVL(TRADE_TIME, '11:05:31')"
                                " WHERE TRADESTATUS IS NULL")
                     .arg(t("FOTRNMAST")));
    return n;
}

qint64 addTodaysTrades(Db& db, const QString& owner, const QDate& lastDay, const QDate& today)
{
    const auto t = [&](const char* name) { return qualified(owner, QString::fromLatin1(name)); };
    if (!lastDay.isValid() || !today.isValid() || today <= lastDay) return 0;
    addMarginFileSettlement(db, owner, today);
    const auto sett = db.first(QStringLiteral("SELECT MIN(SETTNO) FROM %1 WHERE PERIODFROM = :D AND SETTNO LIKE 'NW%'").arg(t("SETTFILE")),
                               {{QStringLiteral("D"), today}});
    if (!sett || sett->isNull(0)) return 0;
    // The first fifteen trades of the last day, by client and scrip.
    return db.exec(QStringLiteral("INSERT INTO %1 (TRN_CLIENTCD, TRN_DATE, TRN_SCRIP, TRN_SYMBOL, TRN_SERIES, TRN_QTY, TRN_MKTRATE,"
                                  " TRN_NETRATE, TRN_BROK, TRN_BROKTYPE, TRN_SETTNO, TRN_DELVSETTNO, TRN_TRNTYPE)"
                                  " SELECT T.TRN_CLIENTCD, :TODAY, T.TRN_SCRIP, T.TRN_SYMBOL, T.TRN_SERIES, T.TRN_QTY, T.TRN_MKTRATE,"
                                  " T.TRN_NETRATE, T.TRN_BROK, T.TRN_BROKTYPE, :S, :S, T.TRN_TRNTYPE FROM %1 T"
                                  " WHERE T.TRN_DATE = :LAST AND SUBSTR(T.TRN_DELVSETTNO, 1, 1) = 'N'"
                                  " ORDER BY T.TRN_CLIENTCD, T.TRN_SCRIP LIMIT 15")
                       .arg(t("TRNMAST")),
                   {{QStringLiteral("TODAY"), today}, {QStringLiteral("S"), sett->text(0)}, {QStringLiteral("LAST"), lastDay}});
}

}  // namespace tamvex
