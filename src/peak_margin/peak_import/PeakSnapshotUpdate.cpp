#include "peak_margin/peak_import/PeakSnapshotUpdate.h"

#include <QDate>

#include "core/rules/DateRoutines.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/import_tables/PeakMaxNewTable.h"
#include "core/session/Session.h"
#include "peak_margin/peak_import/PeakTables.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/ui/Ui.h"

namespace tamvex::peak {

namespace {

const char* const kSnapshotColumns = "WDATE, CODE, PEAK, FILENAME, SEGMENT, TMCODE, BACKOFF_CODE, FILENO, FILETYPE";

// A segment's back-office rows: the margin table and what each column takes.
struct Source {
    const char* segment;
    QString table;
    const char* where;  // over the margin table, besides the date
    const char* code;
    const char* peak;
    const char* backOffice;
    const char* tmKey;
};

std::vector<Source> sources(Session& session)
{
    const QString fom = session.table(QStringLiteral("FOMARGIN"));
    return {
        {"NSE-SX", qualified(QStringLiteral("CURR"), QStringLiteral("CUMARGIN")), "", "ACTUALCODE",
         "NVL(INITMARGIN, 0) + NVL(MTMVALUE, 0)", "CLIENTCD", kPeakNseTmKey},
        {"NFO", fom, " AND NVL(EXCHANGE, 'NFO') = 'NFO'", "ACTUALCODE", "NVL(INITMARGIN, 0) + NVL(MTMVALUE, 0)", "CLIENTCD",
         kPeakNseTmKey},
        {"MCXCO", qualified(QStringLiteral("COMM"), QStringLiteral("FOMARGIN_MC")), " AND EXCHANGE = 'MCX'", "CODE",
         "NVL(INITMARGIN, 0)", "CODE", kPeakMcxTmKey},
        {"NCDEX", qualified(QStringLiteral("COMM"), QStringLiteral("FOMARGIN_NC")), " AND EXCHANGE = 'NCDEX'", "CODE",
         "NVL(INITMARGIN, 0)", "CODE", kPeakNcdexTmKey},
        {"NSE", fom, " AND EXCHANGE = 'NSE'", "ACTUALCODE", "NVL(INITMARGIN, 0)", "CLIENTCD", kPeakNseTmKey},
    };
}

}  // namespace

SnapshotUpdateOutcome updatePeakSnapshots(Session& session, const QString& dateText, qint64* inserted)
{
    qint64 added = 0;
    if (!dateText.trimmed().isEmpty()) {
        const QDate date = ToServerDate(session, dateText);
        ensureTable(session, kPeakMaxNew);
        const QString table = session.table(QString::fromLatin1(kPeakMaxNew.name));
        Db& db = session.db();
        Transaction tx(db);
        RowReplace(session, {QStringLiteral("the peak Update"), runDateText(date)}).lock(table, dateKey(date));
        const Binds d{{QStringLiteral("D"), date}};
        for (const auto& [from, to] : {std::pair{"04", "05"}, std::pair{"06", "07"}}) {
            const Binds b{{QStringLiteral("D"), date}, {QStringLiteral("F"), QString::fromLatin1(from)},
                          {QStringLiteral("T"), QString::fromLatin1(to)}};
            if (db.first(QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = :D AND SEGMENT = 'NSE' AND FILENO = :T LIMIT 1")
                             .arg(table),
                         {b[0], b[2]}))
                continue;
            added += db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT WDATE, CODE, PEAK, FILENAME, SEGMENT, TMCODE,"
                                            " BACKOFF_CODE, :T, FILETYPE FROM %1 WHERE WDATE = :D AND SEGMENT = 'NSE'"
                                            " AND FILENO = :F")
                                 .arg(table, QLatin1String(kSnapshotColumns)),
                             b);
        }
        std::vector<std::pair<QString, QString>> last;
        for (const Row& r : db.rows(QStringLiteral("SELECT SEGMENT, MAX(FILENO) FROM %1 WHERE WDATE = :D GROUP BY SEGMENT"
                                                   " ORDER BY SEGMENT, 2")
                                        .arg(table),
                                    d))
            last.emplace_back(r.text(0), r.text(1));
        const std::vector<Source> all = sources(session);
        for (const auto& [segment, fileNo] : last) {
            const auto source = std::find_if(all.begin(), all.end(),
                                             [&](const Source& s) { return segment == QLatin1String(s.segment); });
            if (source == all.end()) continue;
            bool ok = false;
            const int n = fileNo.trimmed().toInt(&ok);
            if (!ok)
                throw DbError(QStringLiteral("The largest snapshot number of segment %1 is \"%2\", not a number")
                                  .arg(segment, fileNo));
            if (n >= 9) continue;
            const QString tm = firmSetting(session, source->tmKey);
            if (tm.isEmpty()) {
                session.ui().message(QStringLiteral("The setting %1 (the member code of the %2 back-office rows) is not set")
                                         .arg(QLatin1String(source->tmKey), segment),
                                     QStringLiteral("Validate"), Icon::Information);
                return SnapshotUpdateOutcome::Refused;
            }
            for (int k = n + 1; k <= 9; ++k)
                added += db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT WDATE, %3, %4, 'From BackOffice', :S, :TM, %5,"
                                                " :N, 'TM' FROM %6 WHERE WDATE = :D%7")
                                     .arg(table, QLatin1String(kSnapshotColumns), QLatin1String(source->code),
                                          QLatin1String(source->peak), QLatin1String(source->backOffice), source->table,
                                          QLatin1String(source->where)),
                                 {{QStringLiteral("D"), date},
                                  {QStringLiteral("S"), segment},
                                  {QStringLiteral("TM"), tm},
                                  {QStringLiteral("N"), QStringLiteral("0%1").arg(k)}});
        }
        tx.commit();
    }
    if (inserted) *inserted = added;
    session.ui().message(QStringLiteral("Record Insert Successfully"), QStringLiteral("Message"), Icon::Information);
    return SnapshotUpdateOutcome::Updated;
}

}  // namespace tamvex::peak
