#include "peak_margin/ClientMarginImport.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <optional>
#include <vector>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/MarginImportTables.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/ui/Ui.h"

namespace tamvex::peak {

namespace {

const QString kNote = QStringLiteral("All amounts in Rs.");

QVariant nmassAmount(QStringView text)
{
    const std::optional<double> a = parseAmount(text);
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

NmassImportResult importClientMargin(Session& session, const ImportRequest& request, const QString& segment)
{
    using daily::kEnNmass;
    ensureTable(session, kEnNmass);
    if (!checkImportFile(session, request.fileName)) return {ImportStatus::FileMissing};
    const QDate date = importDate(session, request.dateText);
    const QString name = QFileInfo(request.fileName).fileName();
    const NmassFileFit fit = nmassFileFit(name, segment, date);
    if (fit != NmassFileFit::Fits) {
        session.ui().message(fit == NmassFileFit::WrongFile ? QStringLiteral("Wrong File Selected!")
                                                            : QStringLiteral("File doesn't belong to Given Date!"),
                             QStringLiteral("Validate"));
        return {ImportStatus::Refused, fit == NmassFileFit::WrongDate};
    }
    checkWidth(QStringLiteral("FILENAME"), name, textWidth(kEnNmass, QStringLiteral("FILENAME")));
    checkWidth(QStringLiteral("SEGMENT"), segment, textWidth(kEnNmass, QStringLiteral("SEGMENT")));
    const int codeWidth = textWidth(kEnNmass, QStringLiteral("CODE"));
    const int totalField = segment == QLatin1String("CM") ? 10 : 11;
    const QString table = session.table(QString::fromLatin1(kEnNmass.name));
    const ImportStatus status = runImport(session, QStringLiteral("client margin"), [&]() -> qint64 {
        Db& db = session.db();
        RowReplace(session, {QStringLiteral("the client margin import"), runDateText(date)}).lock(table, dateKey(date, segment));
        QSet<QString> stored;
        for (const Row& r : db.rows(QStringLiteral("SELECT DISTINCT CODE FROM %1 WHERE WDATE = :D AND SEGMENT = :S AND CODE IS NOT NULL").arg(table),
                                    {{QStringLiteral("D"), date}, {QStringLiteral("S"), segment}}))
            stored.insert(r.text(0));
        // New clients wait here, so that a later line of the same client updates its row.
        std::vector<QVariantList> added;
        QHash<QString, size_t> addedAt;
        const QString update = QStringLiteral("UPDATE %1 SET NONCASH = :N, TOTAL_MARGIN = :T WHERE WDATE = :D AND SEGMENT = :S AND CODE = :C").arg(table);
        qint64 clients = 0;
        std::vector<QStringView> f;
        ImportLines lines(session, request.fileName, {true, true, request.records});
        lines.forEach([&](const QString& line) {
            splitFields(line, QLatin1Char(','), f);
            if (!f.empty() && f[0] == kNote) return true;
            needFields(f, totalField + 1);
            const QString code = f[4].toString();
            checkWidth(QStringLiteral("CODE"), code, codeWidth);
            const QVariant cash = nmassAmount(f[5]), nonCash = nmassAmount(f[6]), total = nmassAmount(f[size_t(totalField)]);
            ++clients;
            if (const auto at = addedAt.constFind(code); at != addedAt.cend()) {
                added[*at][3] = nonCash;
                added[*at][4] = total;
            } else if (stored.contains(code)) {
                db.exec(update, {{QStringLiteral("N"), nonCash}, {QStringLiteral("T"), total}, {QStringLiteral("D"), date},
                                 {QStringLiteral("S"), segment}, {QStringLiteral("C"), code}});
            } else {
                // An empty code is no client to find again: each such line is a row of its own.
                if (!code.isEmpty()) addedAt.insert(code, added.size());
                added.push_back({date, code.isEmpty() ? QVariant() : QVariant(code), cash, nonCash, total, name, segment});
            }
            return true;
        });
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
