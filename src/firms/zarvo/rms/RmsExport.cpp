#include "firms/zarvo/rms/RmsExport.h"

#include <QDir>
#include <QStringList>

#include "core/rules/DateRoutines.h"
#include "core/schema/OwnTable.h"
#include "core/session/Session.h"
#include "core/valuation/HoldingValuation.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/db/numbers/NumberText.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Ui.h"

namespace tamvex::zarvo::rms {
namespace {

QString fixed(const char* schema, const char* table) { return qualified(QLatin1String(schema), QLatin1String(table)); }

QString number(const Row& r, int i) { return r.isNull(i) ? QString() : plainNumberText(r.num(i)); }

std::vector<QStringList> stockLines(Session& s, const RmsExportOptions& o, const QDate& rateDate)
{
    const bool stock1 = o.type == RmsFile::Stock1;
    valuation::ScripRates rates{fixed("SYSADM", "RATEFILE"), fixed("SYSADM", "CLGRATE"), valuation::RateKey::onDate(rateDate)};
    rates.scrips = QStringLiteral("SELECT DISTINCT SCRIPCD FROM %1 WHERE TRXTYPE = 'M' AND DDATE <= :HDATE")
                       .arg(fixed("SYSADM", "DEMATLGR_FO"));
    // Ticked, a scrip without any haircut counts 0; unticked, its margin field stays empty.
    const QString hc = o.noElmVar ? valuation::haircut(rates, valuation::Haircut::NonZeroNoElm)
                                  : valuation::haircutOrNull(rates, valuation::Haircut::RateVar);
    QString more, joins, keys;
    if (stock1) {
        ensureTable(s, daily::kStockApproved);
        more = QStringLiteral(", SH.SH_NAME AS SH_NAME, NVL(A.APPROVED, 'N') AS APPROVED");
        joins = QStringLiteral(" JOIN %1 SH ON SH.SH_CODE = D.SCRIPCD LEFT JOIN %2 A ON A.SEGMENT = 'FO' AND A.ISIN = D.ISINCODE"
                               " AND A.FROM_DATE <= :HDATE AND A.TO_DATE >= :HDATE")
                    .arg(fixed("SYSADM", "SHAREMST"), s.table(QStringLiteral("STOCKAPPROVED")));
        keys = QStringLiteral(", SH_NAME, APPROVED");
    }
    const QString sql =
        QStringLiteral("SELECT CLIENTTO, ISINCODE, HC, RATE, SUM(Q) AS QTY%1 FROM (SELECT D.CLIENTTO, D.ISINCODE,"
                       " D.DEBIT - D.CREDIT AS Q, %2 AS RATE, %3 AS HC%4 FROM %5 D%6%7 WHERE D.TRXTYPE = 'M' AND D.DDATE <= :HDATE) X"
                       " GROUP BY CLIENTTO, ISINCODE, RATE, HC%1 HAVING SUM(Q) <> 0"
                       " ORDER BY CLIENTTO, ISINCODE, RATE, HC%1")
            .arg(keys, valuation::priceOrNull(rates), hc, more, fixed("SYSADM", "DEMATLGR_FO"),
                 valuation::rateJoins(rates, QStringLiteral("D.SCRIPCD")), joins);
    Binds binds{{"HDATE", o.holdingDate}};
    valuation::addRateBinds(rates, binds);
    std::vector<QStringList> out;
    for (Result r = s.db().query(sql, binds); r.next();) {
        const Row& row = r.row();
        const QString margin = row.isNull(2) ? QString() : plainNumberText(100.0 - row.num(2));
        QStringList f{QString(), row.text(0), row.text(1), QString(), margin, number(row, 3), number(row, 4), QString()};
        if (stock1) f << row.text(5) << row.text(6);
        out.push_back(f);
    }
    return out;
}

std::vector<QStringList> depositLines(Session& s)
{
    const QString cm = fixed("SYSADM", "PARTYTRN"), comm = fixed("COMM", "PARTYTRN"), curr = fixed("CURR", "PARTYTRN");
    const QString amt = QStringLiteral("T.CREDIT - T.DEBIT");
    const QString kept = QStringLiteral("T.TRN_TYPE IS NOT NULL AND T.TRN_TYPE <> 'M'");
    const QString sql =
        QStringLiteral(
            "SELECT CODE, ROUND(SUM(AMT), 2) FROM ("
            " SELECT T.PARTY_CD AS CODE, NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0) AS AMT FROM %1 T WHERE %4"
            " UNION ALL SELECT P.PAR_CODE, %5 FROM %1 T LEFT JOIN %6 P ON P.MARGINACCOUNT = T.PARTY_CD WHERE %4"
            " UNION ALL SELECT P.PAR_CODE, %5 FROM %1 T LEFT JOIN %6 P ON P.FOLINKCODE = T.PARTY_CD WHERE %4"
            " UNION ALL SELECT T.PARTY_CD, %5 FROM %2 T WHERE %4"
            " UNION ALL SELECT F.PARTY_CD, %5 FROM %2 T LEFT JOIN %7 F ON F.CASHMARGINACCOUNTCODE = T.PARTY_CD"
            " AND F.EXCHANGE = T.EXCHANGE WHERE %4"
            " UNION ALL SELECT T.PARTY_CD, %5 FROM %3 T WHERE %4"
            " UNION ALL SELECT F.PARTY_CD, %5 FROM %3 T LEFT JOIN %8 F ON F.CASHMARGINACCOUNTCODE = T.PARTY_CD WHERE %4"
            ") X GROUP BY CODE ORDER BY CODE NULLS LAST")
            .arg(cm, comm, curr, kept, amt, fixed("SYSADM", "PARTYMST"), fixed("COMM", "PARTYMST_FIXES"),
                 fixed("CURR", "CUPARTYMST_FIXES"));
    std::vector<QStringList> out;
    for (Result r = s.db().query(sql); r.next();) {
        const Row& row = r.row();
        out.push_back({row.text(0), number(row, 1)});
    }
    return out;
}

}  // namespace

QString rmsFilePath(Session& session, RmsFile type)
{
    return QDir(session.programFolder())
        .filePath(type == RmsFile::Deposit ? QStringLiteral("DEPOSIT.txt") : QStringLiteral("Stock_detail.txt"));
}

int exportRmsFile(Session& session, const RmsExportOptions& options)
{
    Ui& ui = session.ui();
    std::vector<QStringList> lines;
    if (options.type == RmsFile::Deposit) {
        lines = depositLines(session);
    } else {
        if (options.rateDate.trimmed().isEmpty()) {
            ui.message(QStringLiteral("Rate Date Is Missing"), QStringLiteral("Validate"));
            return 0;
        }
        const QDate rateDate = QDate::fromString(options.rateDate.trimmed(), QStringLiteral("dd-MM-yyyy"));
        if (!rateDate.isValid()) {
            ui.message(QStringLiteral("Invalid Date"), QStringLiteral("Validate"));
            return 0;
        }
        lines = stockLines(session, options, rateDate);
    }
    if (lines.empty()) {
        ui.message(QStringLiteral("No Record Found!"), QStringLiteral("Validate"));
        return 0;
    }
    const QString path = rmsFilePath(session, options.type);
    TextFile file(path);
    for (const QStringList& f : lines) file.writeLine(f.join(QLatin1Char(',')));
    file.commit();
    ui.message(QStringLiteral("File Exported Successfully : %1\n\n%2 line(s) written")
                   .arg(QDir::toNativeSeparators(path))
                   .arg(lines.size()),
               QStringLiteral("Message"));
    return int(lines.size());
}

}  // namespace tamvex::zarvo::rms
