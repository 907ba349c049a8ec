#include "peak_margin/ClientMarginImport.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <optional>
#include <vector>

#include "core/rules/ReplaceRows.h"
#include "core/schema/TempTable.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/MarginImportTables.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/PlannerSettings.h"
#include "platform/ui/Ui.h"

namespace tamvex::peak {

namespace {

const QString kNote = QStringLiteral("All amounts in Rs.");

// The file's margins of clients the date's segment already holds, for one update of their rows.
const TempTable kNmassMargins{"NMASS_MARGINS", "CODE VARCHAR2(25), NONCASH NUMBER(14,2), TOTAL_MARGIN NUMBER(14,2)",
                              {{"NMASS_MARGINS_IX1", "CODE"}}};

QVariant nmassAmount(QStringView text)
{
    const std::optional<double> a = kit::parseAmount(text);
    return a ? QVariant(*a) : QVariant();
}

}  // namespace

NmassFileFit nmassFileFit(const QString& name, const QString& segment, const QDate& date)
{
    // Only 15 characters are compared: a segment of three letters or more never fits.
    const bool fits = segment == QLatin1String("CM") ? name.startsWith(QLatin1String("CMMrgnDtlsLevel3_CM"))
                                                     : name.left(15) == QStringLiteral("ClientMargin_") + segment;
    if (!fits) return NmassFileFit::WrongFile;
    if (name.right(12).left(8) != date.toString(QStringLiteral("ddMMyyyy"))) return NmassFileFit::WrongDate;
    return NmassFileFit::Fits;
}

NmassImportResult importClientMargin(Session& session, const kit::ImportRequest& request, const QString& segment)
{
    using daily::kEnNmass;
    ensureTable(session, kEnNmass);
    if (!kit::checkImportFile(session, request.fileName)) return {kit::ImportStatus::FileMissing};
    const QDate date = kit::importDate(session, request.dateText);
    const QString name = QFileInfo(request.fileName).fileName();
    const NmassFileFit fit = nmassFileFit(name, segment, date);
    if (fit != NmassFileFit::Fits) {
        session.ui().message(fit == NmassFileFit::WrongFile ? QStringLiteral("Wrong File Selected!")
                                                            : QStringLiteral("File doesn't belong to Given Date!"),
                             QStringLiteral("Validate"));
        return {kit::ImportStatus::Refused, fit == NmassFileFit::WrongDate};
    }
    kit::checkWidth(QStringLiteral("FILENAME"), name, textWidth(kEnNmass, QStringLiteral("FILENAME")));
    kit::checkWidth(QStringLiteral("SEGMENT"), segment, textWidth(kEnNmass, QStringLiteral("SEGMENT")));
    const int codeWidth = textWidth(kEnNmass, QStringLiteral("CODE"));
    const int totalField = segment == QLatin1String("CM") ? 10 : 11;
    const QString table = session.table(QString::fromLatin1(kEnNmass.name));
    ensureTempTable(session.db(), kNmassMargins);
    const kit::ImportStatus status = kit::runImport(session, QStringLiteral("client margin"), [&]() -> qint64 {
        Db& db = session.db();
        RowReplace(session, {QStringLiteral("the client margin import"), runDateText(date)}).lock(table, dateKey(date, segment));
        QSet<QString> stored;
        for (const Row& r : db.rows(QStringLiteral("SELECT DISTINCT CODE FROM %1 WHERE WDATE = :D AND SEGMENT = :S AND CODE IS NOT NULL").arg(table),
                                    {{QStringLiteral("D"), date}, {QStringLiteral("S"), segment}}))
            stored.insert(r.text(0));
        // New clients wait here, so that a later line of the same client updates its row.
        std::vector<QVariantList> added;
        QHash<QString, size_t> addedAt;
        QHash<QString, std::pair<QVariant, QVariant>> updated;  // a later line of a client wins
        qint64 clients = 0;
        std::vector<QStringView> f;
        kit::ImportLines lines(session, request.fileName, {true, true, request.records});
        lines.forEach([&](const QString& line) {
            kit::splitFields(line, QLatin1Char(','), f);
            if (!f.empty() && f[0] == kNote) return true;
            kit::needFields(f, totalField + 1);
            const QString code = f[4].toString();
            kit::checkWidth(QStringLiteral("CODE"), code, codeWidth);
            const QVariant cash = nmassAmount(f[5]), nonCash = nmassAmount(f[6]), total = nmassAmount(f[size_t(totalField)]);
            ++clients;
            if (const auto at = addedAt.constFind(code); at != addedAt.cend()) {
                added[*at][3] = nonCash;
                added[*at][4] = total;
            } else if (stored.contains(code)) {
                updated.insert(code, {nonCash, total});
            } else {
                // An empty code is no client to find again: each such line is a row of its own.
                if (!code.isEmpty()) addedAt.insert(code, added.size());
                added.push_back({date, code.isEmpty() ? QVariant() : QVariant(code), cash, nonCash, total, name, segment});
            }
            return true;
        });
        if (!updated.isEmpty()) {
            const QString margins = QString::fromLatin1(kNmassMargins.name);
            emptyTempTable(db, kNmassMargins);
            auto rows = db.bulkInsert(margins, {QStringLiteral("CODE"), QStringLiteral("NONCASH"), QStringLiteral("TOTAL_MARGIN")});
            for (auto it = updated.cbegin(); it != updated.cend(); ++it) rows->add({it.key(), it->first, it->second});
            rows->finish();
            indexTempTable(db, kNmassMargins);
            refreshStatistics(db, margins, {QStringLiteral("CODE")});
            db.exec(QStringLiteral("UPDATE %1 AS N SET NONCASH = (SELECT M.NONCASH FROM %2 M WHERE M.CODE = N.CODE),"
                                   " TOTAL_MARGIN = (SELECT M.TOTAL_MARGIN FROM %2 M WHERE M.CODE = N.CODE)"
                                   " WHERE N.WDATE = :D AND N.SEGMENT = :S AND N.CODE IN (SELECT CODE FROM %2)")
                        .arg(table, margins),
                    {{QStringLiteral("D"), date}, {QStringLiteral("S"), segment}});
        }
        auto insert = db.bulkInsert(table, {QStringLiteral("WDATE"), QStringLiteral("CODE"), QStringLiteral("CASH"), QStringLiteral("NONCASH"),
                                            QStringLiteral("TOTAL_MARGIN"), QStringLiteral("FILENAME"), QStringLiteral("SEGMENT")});
        for (const QVariantList& row : added) insert->add(row);
        insert->finish();
        return clients;
    });
    return {status};
}

QDate previousBillDate(Session& session, const QDate& date)
{
    if (!date.isValid()) return {};
    const QString bills = session.gDbMode == QLatin1String("COM") ? QStringLiteral("COBILL") : QStringLiteral("FOBILL");
    if (!Catalog(session.db()).tableExists(session.USER, bills)) return {};
    const auto r = session.db().first(QStringLiteral("SELECT MAX(BDATE) FROM %1 WHERE BDATE < :D").arg(session.table(bills)),
                                      {{QStringLiteral("D"), date}});
    return r ? r->date(0) : QDate();
}

}  // namespace tamvex::peak
