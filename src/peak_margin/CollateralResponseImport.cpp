#include "peak_margin/CollateralResponseImport.h"

#include <QFileInfo>
#include <optional>
#include <vector>

#include "core/rules/ReplaceRows.h"
#include "core/schema/DailyCollateralTables.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/MarginImportTables.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"

namespace tamvex::peak {

const OwnTable kEnResp{"EN_RESP",
                       "WDATE DATE, ACTUAL_CODE VARCHAR2(20), CODE VARCHAR2(20), CASH NUMBER(14,2), FILENAME VARCHAR2(50),"
                       " SEGMENT VARCHAR2(20)",
                       {{"EN_RESP_IX1", "WDATE, CODE"}},
                       "NMASS files of MARGIN Import"};
const TempTable kEnCashUpd{"EN_CASHUPD", "WDATE DATE, CODE VARCHAR2(25), SEGMENT VARCHAR2(20), CASH NUMBER(14,2), NAMED NUMBER(1)",
                           {{"EN_CASHUPD_IX1", "CODE, SEGMENT"}}};

namespace {

const QString kResponseTaken = QStringLiteral("01050100");

// The response rows of the date, the clearing cash value per statement segment whose sum is
// not 0, and the option MTM on "FO", summed per client and segment.
void rebuildCashUpd(Session& session, const QDate& date)
{
    Db& db = session.db();
    emptyTempTable(db, kEnCashUpd);
    db.exec(QStringLiteral(
                "INSERT INTO %1 (WDATE, CODE, SEGMENT, CASH, NAMED) SELECT WDATE, CODE, SEGMENT, ROUND(SUM(CASH), 2), MAX(NAMED) FROM ("
                "SELECT WDATE, CODE, SEGMENT, CASH, 1 NAMED FROM %2 WHERE WDATE = :D"
                " UNION ALL SELECT WDATE, CLIENT, CASE SEGMENT WHEN 'NFO' THEN 'FO' WHEN 'NSE' THEN 'CM' WHEN 'NSE-SX' THEN 'CD'"
                " ELSE SEGMENT END, SUM(CASH_VALUE), 0 FROM %3 WHERE WDATE = :D GROUP BY WDATE, SEGMENT, CLIENT HAVING SUM(CASH_VALUE) <> 0"
                " UNION ALL SELECT WDATE, CODE, 'FO', VALUE, 0 FROM %4 WHERE WDATE = :D"
                ") X GROUP BY WDATE, CODE, SEGMENT")
                .arg(QString::fromLatin1(kEnCashUpd.name), session.table(QString::fromLatin1(kEnResp.name)),
                     session.table(QString::fromLatin1(kEnStockRplg.name)), session.table(QString::fromLatin1(kEnOptMtm.name))),
            {{QStringLiteral("D"), date}});
    indexTempTable(db, kEnCashUpd);
    ddl::analyze(db, {}, QString::fromLatin1(kEnCashUpd.name));
}

}  // namespace

NmassImportResult importCollateralResponse(Session& session, const kit::ImportRequest& request)
{
    ensureTable(session, kEnResp);
    if (!kit::checkImportFile(session, request.fileName)) return {kit::ImportStatus::FileMissing};
    if (refuseMissingDate(session, request)) return {kit::ImportStatus::Refused, true};
    const QDate date = kit::importDate(session, request.dateText);
    // The rebuild reads the clearing cash and the option MTM, whichever import fills them first.
    ensureTable(session, kEnStockRplg);
    ensureTable(session, kEnOptMtm);
    ensureTable(session, daily::kEnNmass);
    const QString name = QFileInfo(request.fileName).fileName();
    kit::checkWidth(QStringLiteral("FILENAME"), name, textWidth(kEnResp, QStringLiteral("FILENAME")));
    const int codeWidth = textWidth(kEnResp, QStringLiteral("CODE"));
    const int segmentWidth = textWidth(kEnResp, QStringLiteral("SEGMENT"));
    const QString resp = session.table(QString::fromLatin1(kEnResp.name));
    const QString nmass = session.table(QString::fromLatin1(daily::kEnNmass.name));
    const kit::ImportStatus status = kit::runImport(session, QStringLiteral("collateral response"), [&]() -> qint64 {
        Db& db = session.db();
        RowReplace replace(session, {QStringLiteral("the collateral response import"), runDateText(date)});
        replace.lock({{resp, dateKey(date)}, {nmass, dateKey(date)}});
        replace.replace(resp, dateKey(date), QStringLiteral("WDATE = :D"), {{QStringLiteral("D"), date}});
        auto insert = db.bulkInsert(resp, {QStringLiteral("WDATE"), QStringLiteral("CODE"), QStringLiteral("CASH"),
                                           QStringLiteral("FILENAME"), QStringLiteral("SEGMENT")});
        qint64 taken = 0;
        std::vector<QStringView> f;
        kit::ImportLines lines(session, request.fileName, {false, true, {}});
        lines.forEach([&](const QString& line) {
            kit::splitFields(line, QLatin1Char(','), f);
            kit::needFields(f, 16);
            if (f[15] != kResponseTaken) return true;
            const QString code = f[5].toString(), segment = f[1].toString();
            kit::checkWidth(QStringLiteral("CODE"), code, codeWidth);
            kit::checkWidth(QStringLiteral("SEGMENT"), segment, segmentWidth);
            const std::optional<double> cash = kit::parseAmount(f[7]);
            insert->add({date, code.isEmpty() ? QVariant() : QVariant(code), cash ? QVariant(*cash) : QVariant(), name,
                         segment.isEmpty() ? QVariant() : QVariant(segment)});
            showTaken(request, ++taken, false);
            return true;
        });
        insert->finish();
        if (taken == 0) return 0;
        rebuildCashUpd(session, date);
        db.exec(QStringLiteral("UPDATE %1 AS N SET CASH = C.CASH FROM %2 C WHERE C.NAMED = 1 AND N.WDATE = :D AND N.CODE = C.CODE"
                               " AND N.SEGMENT = C.SEGMENT")
                    .arg(nmass, QString::fromLatin1(kEnCashUpd.name)),
                {{QStringLiteral("D"), date}});
        showTaken(request, taken, true);
        return taken;
    });
    return {status};
}

}  // namespace tamvex::peak
