#include "registers/funding_disclosure/FundingDisclosureFiles.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/Refusal.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/numbers/NumberText.h"
#include "platform/db/numbers/Rounding.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
#include "registers/funding/FundingUploadFile.h"

namespace tamvex::registers {

namespace {

// Beyond this debit a client counts as funded.
constexpr const char* kFundedBelow = "-100000";

QString prefix(const QString& exchange) { return exchange.left(1) + QLatin1Char('%'); }

// dd-MMM-yyyy with the English month ("05-Apr-2024").
QString detailDate(const QDate& d) { return QLocale(QLocale::English).toString(d, QStringLiteral("dd-MMM-yyyy")); }

// To the paisa, as many decimals as it has ("-150000", "-150000.5").
QString detailAmount(double v) { return plainNumberText(toPaisa(v)); }

}  // namespace

qint64 fundedClientCount(Session& session, const QDate& obligation, const QString& exchange)
{
    return session.db()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 F WHERE F.TRADE_DATE = :D"
                               " AND ROUND(NVL(F.FA_BALANCE, 0) + NVL(F.SECURITY_VALUE, 0) + NVL(F.DEMAT_VALUE, 0), 2) < %3"
                               " AND F.CLIENTCD IN (SELECT TRN_CLIENTCD FROM %2 WHERE TRN_DATE = :D AND TRN_SETTNO LIKE :X)")
                    .arg(session.table(QStringLiteral("FUNDING_DISCLOSURE")), session.table(QStringLiteral("TRNMAST")),
                         QLatin1String(kFundedBelow)),
                {{"D", obligation}, {"X", prefix(exchange)}})
        .toLongLong();
}

qint64 writeFundingDisclosureUpload(Session& session, const QString& path, const FundingDisclosureRun& run,
                                    const QDate& reportDate)
{
    // The member id of the NSE station, whatever the exchange.
    const auto member = session.db().first(
        QStringLiteral("SELECT MEMBERID FROM %1 WHERE STN_CODE = 'N'").arg(session.table(QStringLiteral("STNMAST"))));
    if (!member) throw kit::Refusal(QStringLiteral("The station master has no NSE station (STN_CODE N) to give the member id."));
    FundingUpload f;
    f.fileDate = reportDate;
    f.memberId = member->text(0);
    f.amount = run.peak.peak.total;
    f.clients = fundedClientCount(session, run.peak.tradeDate, run.exchange);
    writeFundingUploadAs(path, f, {run.month.left(3), run.month.mid(4, 4)});
    return f.clients;
}

QString fundingDetailName(const QDate& day, const QString& exchange)
{
    return safeFileName(QStringLiteral("Funding_") + day.toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('_') + exchange +
                        QStringLiteral(".csv"));
}

QStringList fundingDetailLines(Session& session, const FundingDisclosureRun& run)
{
    // Set A: the peak day's debit balances with the peak day's bills, a client kept when its
    // bills total below -100000 while its balance is in debit; funded for the smaller debt (the
    // bills on equal debts). Set B: the clients with a bill below -100000 anywhere in the
    // pay-in range, shown with zeros unless set A has them. Every line is dated the peak day
    // and the obligation date: the balance row of the peak day carries the trade date of the
    // settlement it was calculated for (an NG settlement's, one day later than the NN
    // settlement's paying in the same day), and it must meet the client's bills all the same.
    // Of several settlements paying in on the peak day, the client's latest row counts, once.
    const QString result = session.table(QStringLiteral("FUNDING_DISCLOSURE"));
    const QString bills = session.table(QStringLiteral("DELV100"));
    const QString sql = QStringLiteral(
        "WITH A_ROWS AS ("
        "SELECT FA_DATE AS PAYIN, :OBL AS TDATE, CLIENTCD, FA_BALANCE AS FA, DEMAT_VALUE AS DV,"
        " SECURITY_VALUE AS SV, 0 AS TB FROM %1 F"
        " JOIN (SELECT CLIENTCD AS LATEST_CODE, MAX(TRADE_DATE) AS LATEST FROM %1 WHERE FA_DATE = :PEAK GROUP BY CLIENTCD) G"
        " ON G.LATEST_CODE = F.CLIENTCD AND F.TRADE_DATE = G.LATEST WHERE FA_DATE = :PEAK AND FA_BALANCE < 0"
        " UNION ALL SELECT DELVDATE, :OBL, CLIENTCD, 0, 0, 0, BILLGROSS FROM %2"
        " WHERE DELVDATE = :PEAK AND SETTNO LIKE :X AND BILLGROSS < 0),"
        " A AS (SELECT PAYIN, TDATE, CLIENTCD, SUM(FA) AS FA, SUM(DV) AS DV, SUM(SV) AS SV, SUM(TB) AS TB FROM A_ROWS"
        " GROUP BY PAYIN, TDATE, CLIENTCD HAVING SUM(TB) < %3 AND SUM(FA) < 0),"
        " B AS (SELECT DISTINCT F.CLIENTCD FROM %1 F WHERE EXISTS (SELECT 1 FROM %2 D WHERE D.CLIENTCD = F.CLIENTCD"
        " AND D.DELVDATE BETWEEN :P1 AND :P2 AND D.SETTNO LIKE :X AND D.BILLGROSS < %3))"
        " SELECT PAYIN, TDATE, CLIENTCD, SUM(FA), SUM(TB), SUM(DV), SUM(SV), SUM(FUND) FROM ("
        "SELECT PAYIN, TDATE, CLIENTCD, FA, TB, DV, SV, CASE WHEN ABS(FA) < ABS(TB) THEN FA ELSE TB END AS FUND FROM A"
        " UNION ALL SELECT :PEAK, :OBL, CLIENTCD, 0, 0, 0, 0, 0 FROM B) X"
        " GROUP BY PAYIN, TDATE, CLIENTCD ORDER BY PAYIN, TDATE, CLIENTCD");
    QStringList lines{QStringLiteral("FA DATE,TRADE DATE,CLIENT,FINANCIAL,TRADE BAL,HOLDING,SECURITY,FUNDING")};
    Result r = session.db().query(sql.arg(result, bills, QLatin1String(kFundedBelow)),
                                  {{"PEAK", run.peak.peak.day},
                                   {"OBL", run.peak.tradeDate},
                                   {"X", prefix(run.exchange)},
                                   {"P1", run.payin.first},
                                   {"P2", run.payin.last}});
    while (r.next()) {
        const Row& row = r.row();
        QStringList f{detailDate(row.date(0)), detailDate(row.date(1)), row.text(2)};
        for (int i = 3; i < 8; ++i) f << detailAmount(row.num(i));
        lines << f.join(QLatin1Char(','));
    }
    return lines;
}

QString writeFundingDetail(Session& session, const QString& folder, const FundingDisclosureRun& run, int* rowsWritten)
{
    const QString path = QDir(folder).filePath(fundingDetailName(GetServerDate(session), run.exchange));
    const QStringList lines = fundingDetailLines(session, run);
    // A line with every amount 0 funds nothing; a file of only such lines is not written.
    static const QRegularExpression allZero(QStringLiteral("^([^,]*,){3}0,0,0,0,0$"));
    const bool funded = std::any_of(lines.begin() + 1, lines.end(), [](const QString& l) { return !allZero.match(l).hasMatch(); });
    if (!funded)
        throw kit::Refusal(QStringLiteral("No client was funded on %1; nothing was written").arg(kit::dateText(run.peak.peak.day)));
    if (rowsWritten) *rowsWritten = int(lines.size()) - 1;
    TextFile file(path);
    file.writeLines(lines);
    file.commit();
    return path;
}

}  // namespace tamvex::registers
