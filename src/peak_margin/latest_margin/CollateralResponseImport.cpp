#include "peak_margin/latest_margin/CollateralResponseImport.h"

#include <QFileInfo>
#include <optional>
#include <vector>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "peak_margin/latest_margin/ClientMarginImport.h"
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
    const kit::FieldSpec clientCode = kit::columnField(kEnResp, QStringLiteral("CODE"), QStringLiteral("Client Code")).key();
    const kit::FieldSpec segmentRead = kit::columnField(kEnResp, QStringLiteral("SEGMENT"), QStringLiteral("Segment"));
    const kit::FieldSpec cashRead = kit::columnField(kEnResp, QStringLiteral("CASH"), QStringLiteral("Cash"));
    const QString resp = session.table(QString::fromLatin1(kEnResp.name));
    const QString nmass = session.table(QString::fromLatin1(daily::kEnNmass.name));
    const kit::ImportStatus status = kit::runFileImport(session, request.fileName, QStringLiteral("collateral response"), [&]() -> kit::FileCounts {
        Db& db = session.db();
        RowReplace replace(session, {QStringLiteral("the collateral response import"), runDateText(date)});
        replace.lock({{resp, dateKey(date)}, {nmass, dateKey(date)}});
        replace.replace(resp, dateKey(date), QStringLiteral("WDATE = :D"), {{QStringLiteral("D"), date}});
        auto insert = db.bulkInsert(resp, {QStringLiteral("WDATE"), QStringLiteral("CODE"), QStringLiteral("CASH"),
                                           QStringLiteral("FILENAME"), QStringLiteral("SEGMENT")});
        kit::FileCounts counts;
        kit::ImportLines lines(session, request.fileName, {false, true, {}});
        counts.lines = lines.forEach([&](const QString& line) {
            const kit::FieldPlace place = kit::FieldPlace::ofLine(request.fileName, lines.lineNumber());
            const kit::FieldLine f(place, kit::csvFields(place, line));
            f.needLayout(16);  // fields past the layout are ignored
            // A cash written "1,234.50" would move the response code out of its field.
            f.refuseSplitNumber(8, cashRead, 16);
            // Only the lines of the response that was taken give cash.
            if (f.raw(16) != kResponseTaken) {
                counts.skip(lines.lineNumber());
                return true;
            }
            const QString code = f.code(6, clientCode), segment = f.code(2, segmentRead);
            const std::optional<double> cash = f.number(8, cashRead);
            kit::storing(place, [&] {
                insert->add({date, code, cash ? QVariant(*cash) : QVariant(), name, segment.isEmpty() ? QVariant() : QVariant(segment)});
            });
            showTaken(request, ++counts.rows, false);
            return true;
        });
        kit::storing(kit::FieldPlace::ofLine(request.fileName, 0), [&] { insert->finish(); });
        if (counts.rows == 0) return counts;
        rebuildCashUpd(session, date);
        db.exec(QStringLiteral("UPDATE %1 AS N SET CASH = C.CASH FROM %2 C WHERE C.NAMED = 1 AND N.WDATE = :D AND N.CODE = C.CODE"
                               " AND N.SEGMENT = C.SEGMENT")
                    .arg(nmass, QString::fromLatin1(kEnCashUpd.name)),
                {{QStringLiteral("D"), date}});
        showTaken(request, counts.rows, true);
        return counts;
    }, nmassImportedText(QStringLiteral("Response file"), request.fileName));
    return {status};
}

}  // namespace tamvex::peak
