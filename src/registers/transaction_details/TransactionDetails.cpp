#include "registers/transaction_details/TransactionDetails.h"

#include "core/import/ImportFields.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/ui/DisplayFormat.h"
#include "core/screen/DateBoxes.h"
#include "registers/trade_detail/TradeDetailCsv.h"

namespace tamvex::registers {

bool transactionExchangeListed(const QString& exchange)
{
    return exchange == QLatin1String("NSE") || exchange == QLatin1String("BSE");
}

double transactionThreshold(const QString& valueText)
{
    const kit::FieldSpec value = kit::amountField(QStringLiteral("Value >="), 18, 4).needed();
    return *kit::readNumber(kit::FieldPlace{QStringLiteral("Transaction Details")}, value, valueText);
}

std::vector<TransactionDetailLine> transactionDetailLines(Session& session, const TransactionDetailOptions& o)
{
    if (!transactionExchangeListed(o.exchange)) return {};
    const double threshold = transactionThreshold(o.value);
    const QDate from = kit::requireDate(o.dateFrom, QStringLiteral("From Date"));
    const QDate to = kit::requireDate(o.dateTo, QStringLiteral("To Date"));
    kit::requireOrder(from, to);
    Binds binds{{QStringLiteral("DFROM"), from},
                {QStringLiteral("DTO"), to},
                {QStringLiteral("STN"), o.exchange.left(1)},
                {QStringLiteral("VAL"), threshold}};
    QString where;
    if (o.side == TradeSide::Buy) where += QStringLiteral(" AND T.TRN_QTY > 0");
    if (o.side == TradeSide::Sale) where += QStringLiteral(" AND T.TRN_QTY < 0");
    if (!o.ignoreCode.isEmpty()) {
        where += QStringLiteral(" AND T.TRN_CLIENTCD <> :IGN");
        binds.push_back({QStringLiteral("IGN"), o.ignoreCode});
    }
    if (!o.userId.isEmpty()) {
        where += QStringLiteral(" AND T.TRN_USERID = :USR");
        binds.push_back({QStringLiteral("USR"), o.userId});
    }
    const QString sql =
        QStringLiteral(
            "SELECT T.TRN_DATE, T.TRN_CLIENTCD, P.PAR_NAME, P.PAR_ADD1, P.PAR_ADD2, P.PAR_ADD3, P.PAR_ADD4, P.PINCODE,"
            " ROUND(ABS(T.TRN_QTY * T.TRN_MKTRATE), 4), S.SH_NAME, P.ITAXNO, ABS(T.TRN_QTY)"
            " FROM %1 T JOIN %2 P ON T.TRN_CLIENTCD = P.PAR_CODE JOIN %3 S ON S.SH_CODE = T.TRN_SCRIP"
            " WHERE T.TRN_DATE BETWEEN :DFROM AND :DTO AND SUBSTR(T.TRN_DELVSETTNO, 1, 1) = :STN"
            " AND ROUND(ABS(T.TRN_QTY * T.TRN_MKTRATE), 4) > :VAL%4")
            .arg(session.table(QStringLiteral("TRNMAST")), session.table(QStringLiteral("PARTYMST")),
                 session.table(QStringLiteral("SHAREMST")), where);
    std::vector<TransactionDetailLine> lines;
    Result rs = session.db().query(sql, binds);
    while (rs.next()) {
        const Row& r = rs.row();
        TransactionDetailLine l;
        l.tradeDate = r.date(0);
        l.clientCode = r.text(1);
        l.clientName = r.text(2);
        l.address = QStringList{r.text(3), r.text(4), r.text(5), r.text(6)}.join(QLatin1Char(' '));
        l.pinCode = r.text(7);
        l.amount = r.num(8);
        l.scripName = r.text(9);
        l.pan = r.text(10);
        l.quantity = r.num(11);
        lines.push_back(std::move(l));
    }
    return lines;
}

std::optional<QString> transactionIgnoreCode(Session& session, const QString& exchange)
{
    if (!transactionExchangeListed(exchange)) return QString();
    const auto r = session.db().first(
        QStringLiteral("SELECT ACCODE FROM %1 WHERE STN_CODE = :S LIMIT 1").arg(session.table(QStringLiteral("STNMAST"))),
        {{QStringLiteral("S"), exchange.left(1)}});
    if (!r) return std::nullopt;
    return r->text(0);
}

QString transactionExportName(const TransactionDetailOptions& o)
{
    const char* side = o.side == TradeSide::Buy ? "B" : o.side == TradeSide::Sale ? "S" : "A";
    return o.exchange + QLatin1Char('_') + QString(o.dateFrom).remove(QLatin1Char('-')) + QLatin1Char('_') +
           QLatin1String(side) + QStringLiteral(".xls");
}

QString transactionDateText(const QDate& date) { return tradeDetailCsvDate(date); }

}  // namespace tamvex::registers
