// The bank balance files: the member's bank accounts with the balance that the supervision
// report saved for each of six days, or for one date, under each exchange's captions.
#include <QLocale>

#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "weekly/fin_bank/FinBankSchema.h"
#include "weekly/fin_bank/LedgerBuilds.h"

namespace tamvex::finbank {

namespace {

// The account type by exchange: the exchange's own description, else the general one, else
// the class. ICEX, BCOM and any other exchange take NSE's rule.
QString bankTypeText(const QString& exchange)
{
    const QString general = QStringLiteral("NVL(P.GROUPLEVEL3_DESC, P.GROUPLEVEL3)");
    const char* own = exchange == QLatin1String("BSE")     ? "GRP3BSE_DESC"
                      : exchange == QLatin1String("MCX")   ? "GRP3MCX_DESC"
                      : exchange == QLatin1String("NCDEX") ? "GRP3NCDEX_DESC"
                                                           : nullptr;
    return own ? QStringLiteral("NVL(P.%1, %2)").arg(QLatin1String(own), general) : general;
}

QString bankDayCaption(const QString& exchange, const QDate& day)
{
    return exchange == QLatin1String("MCX") ? QLocale::c().toString(day, QStringLiteral("dd MMM yyyy"))
                                            : day.toString(QStringLiteral("dd-MM-yyyy"));
}

}  // namespace

std::optional<LedgerFile> showBankBalances(Session& s, const FinBankRequest& r, bool sixDays)
{
    const QString& x = r.exchange;
    const int days = sixDays ? 6 : 1;
    LedgerFile file;
    if (x == QLatin1String("MCX"))
        file.captions = {QStringLiteral("Account Number*"), QStringLiteral("IFSC Code*"),
                         QStringLiteral("Purpose of Account(Own/Client/Settlement/Any Other)*(shall be in form of drop down)")};
    else if (x == QLatin1String("NCDEX"))
        file.captions = {QStringLiteral("Bank Account Number"), QStringLiteral("IFSC Code"),
                         QStringLiteral("Bank AccounT Type(1-Client 2-Settlement 3-Own 4-Any Other) ")};
    else
        file.captions = {QStringLiteral("Bank Account No."), QStringLiteral("IFSC"), QStringLiteral("Bank AccounT Type")};
    // Day 1 is the From date as typed, except in MCX's long form.
    file.captions << (x == QLatin1String("MCX") ? bankDayCaption(x, r.from) : r.fromText);
    for (int k = 1; k < days; ++k) file.captions << bankDayCaption(x, r.from.addDays(k));
    file.markAmounts(3, 3 + days - 1);

    if (!requireTable(s, s.USER, QStringLiteral("TRIAL_LIST"), QStringLiteral("Save Calc Data"))) return std::nullopt;
    QStringList balances;
    Binds binds;
    for (int k = 0; k < days; ++k) {
        balances << QStringLiteral("ROUND(0 - SUM(CASE WHEN T.WDATE = :D%1 THEN T.AMT ELSE 0 END), 2)").arg(k);
        binds.push_back({QStringLiteral("D%1").arg(k), r.from.addDays(k)});
    }
    binds.push_back({QStringLiteral("F"), r.from});
    binds.push_back({QStringLiteral("T"), r.from.addDays(days - 1)});
    const QString ifsc = s.gDbMode == QLatin1String("COM") ? QStringLiteral("P.IFSC") : QStringLiteral("P.IFSCCODE");
    const QString type = bankTypeText(x);
    const QString sql = QStringLiteral("SELECT P.BANKACNO1, %1 AS IFSCCODE, %2 AS BANKACTYPE, %3 FROM %4 T JOIN %5 P ON P.PAR_CODE = T.CODE"
                                       " WHERE T.WDATE >= :F AND T.WDATE <= :T AND T.DETAIL IN ('CLIENT', 'SETTLEMENT', 'FDR', 'BUSINESS')"
                                       " AND T.CODE <> '#' AND P.GROUPLEVEL1 LIKE 'Bank A%'"
                                       " GROUP BY T.CODE, P.BANKACNO1, %1, %2 ORDER BY T.CODE")
                            .arg(ifsc, type, balances.join(QStringLiteral(", ")), s.table(QStringLiteral("TRIAL_LIST")),
                                 s.table(QStringLiteral("PARTYMST")));
    Result rs = s.db().query(sql, binds);
    const bool quoted = x == QLatin1String("BSE");
    QStringList cells;
    while (rs.next()) {
        const Row& row = rs.row();
        cells.clear();
        const QString account = row.text(0);
        cells << (quoted && !row.isNull(0) ? QLatin1Char('"') + account + QLatin1Char('"') : account) << row.text(1) << row.text(2);
        for (int k = 0; k < days; ++k) cells << amountCell(row, 3 + k);
        file.add(cells);
    }
    return file;
}

}  // namespace tamvex::finbank
