#include "imports/repledge/RepledgeHold.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QFileInfo>
#include <map>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "imports/repledge/RepledgeTables.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Dialect.h"
#include "platform/db/PlannerSettings.h"
#include "platform/io/LineReader.h"
#include "platform/io/NewFiles.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Ui.h"

namespace tamvex {

namespace {

// The file's fields in order; the loaded table's columns.
const char* const kFileFields[] = {"INST_ID",     "UCC_CP_CODE",   "PLEDGOR_DPID",  "PLEDGOR_CLIENTID",
                                   "PLEDGEE_DPID", "PLEDGEE_CLIENTID", "ISIN",        "ISIN_DESC",
                                   "DPM_INST_ID", "OPEN_QTY",      "REPLEDGED_QTY", "CLOSED_QTY",
                                   "INVOKED_QTY", "REPLEDGED_INVOKED_QTY", "REQUESTED_QTY", "TM_CM_ID",
                                   "INDICATOR_FOR_MP", "TEMP1"};

// What a refusal calls each field.
const char* const kFieldCaptions[] = {"Instruction Id", "UCC/CP Code", "Pledgor DP Id", "Pledgor Client Id",
                                      "Pledgee DP Id", "Pledgee Client Id", "ISIN", "ISIN Description",
                                      "DPM Instruction Id", "Open Qty", "Repledged Qty", "Closed Qty",
                                      "Invoked Qty", "Repledged Invoked Qty", "Requested Qty", "TM/CM Id",
                                      "Indicator", "Temp1"};
static_assert(std::size(kFieldCaptions) == std::size(kFileFields));

// This connection's ISIN -> scrip code of the load.
const QString kScripMap = QStringLiteral("REPLEDGE_SCRIPS");

struct RepledgeScrip {
    QString code;
    QString series;
};

// The scrip of an ISIN as three passes find it: of series EQ, then of another series, then
// of any series. A pass that finds two stops the load.
QString scripOf(const QString& isin, const std::vector<RepledgeScrip>& scrips)
{
    struct Pass {
        const char* kind;
        std::function<bool(const RepledgeScrip&)> takes;
    };
    const Pass passes[] = {
        {" of series EQ", [](const RepledgeScrip& s) { return s.series == QLatin1String("EQ"); }},
        {" of a series other than EQ", [](const RepledgeScrip& s) { return !s.series.isEmpty() && s.series != QLatin1String("EQ"); }},
        {"", [](const RepledgeScrip&) { return true; }},
    };
    for (const Pass& p : passes) {
        QStringList found;
        for (const RepledgeScrip& s : scrips)
            if (p.takes(s)) found << s.code;
        if (found.size() == 1) return found.front();
        if (found.size() > 1)
            throw kit::ImportError(QStringLiteral("ISIN %1 has more than one scrip%2 in SHAREMST (%3): the file was not imported")
                                  .arg(isin, QString::fromLatin1(p.kind), found.join(QStringLiteral(", "))));
    }
    return {};
}

// Fills this connection's scrip map for the staging rows and the date's rows that lack a
// scrip code.
void buildScripMap(Session& session, const QDate& date, const QString& staging, const QString& main)
{
    Db& db = session.db();
    std::map<QString, std::vector<RepledgeScrip>> byIsin;
    Result r = db.query(QStringLiteral("SELECT S.ISINCODE, S.SH_CODE, S.SH_SERIES FROM %1 S WHERE S.ISINCODE IN"
                                       " (SELECT ISIN FROM %2 UNION SELECT ISIN FROM %3 WHERE HDATE = :D AND SCRIPCD IS NULL)")
                            .arg(session.table(QStringLiteral("SHAREMST")), staging, main),
                        {{QStringLiteral("D"), date}});
    while (r.next()) byIsin[r.row().text(0)].push_back({r.row().text(1), r.row().text(2)});
    ddl::dropTempTable(db, kScripMap);
    ddl::createTempTable(db, kScripMap, QStringLiteral("MISIN VARCHAR2(20), MSCRIPCD VARCHAR2(20)"));
    auto insert = db.bulkInsert(kScripMap, {QStringLiteral("MISIN"), QStringLiteral("MSCRIPCD")});
    for (const auto& [isin, scrips] : byIsin) {
        const QString code = scripOf(isin, scrips);
        if (!code.isEmpty()) insert->add({isin, code});
    }
    insert->finish();
}

// The rejected lines with their reasons ("Line n: why", then the line); no rejected line:
// no bad file from an earlier load.
template <class Rejections>
void writeRejected(const QString& path, const Rejections& rejected)
{
    if (rejected.empty()) {
        QFile::remove(path);
        return;
    }
    QSaveFile bad(path);
    if (!bad.open(QIODevice::WriteOnly)) throw kit::ImportError(QStringLiteral("Cannot write %1: %2").arg(path, bad.errorString()));
    privateWhenNew(bad, path);
    for (const auto& r : rejected) {
        bad.write(QStringLiteral("Line %1: %2\n").arg(r.line).arg(r.reason).toUtf8());
        bad.write(r.text);
        bad.write("\n", 1);
    }
    if (!bad.commit()) throw kit::ImportError(QStringLiteral("Cannot write %1: %2").arg(path, bad.errorString()));
}

void validateMessage(Session& session, const QString& text)
{
    session.ui().message(text, QStringLiteral("Validate"), Icon::Information);
}

}  // namespace

QString repledgeBadFile(Session& session)
{
    return QDir(session.programFolder()).filePath(QStringLiteral("imp_repledge_hold.bad"));
}

kit::ImportStatus REPLEDGE_HOLD_NSDL(Session& session, const kit::ImportRequest& request)
{
    ensureRepledgeHoldTables(session);
    if (request.fileName.isEmpty()) {
        session.ui().message(QStringLiteral("Specify the file to import."), QStringLiteral("Information"), Icon::Information);
        return kit::ImportStatus::Refused;
    }
    if (!kit::checkImportFile(session, request.fileName)) return kit::ImportStatus::FileMissing;
    const QDate date = kit::importDate(session, request.dateText);
    const QString staging = session.table(QString::fromLatin1(kRepledgeHoldStaging.name));
    const QString main = session.table(QString::fromLatin1(kRepledgeHold.name));
    const QString badFile = repledgeBadFile(session);

    // Each field by its column; an instruction without its id or its pledgee's account
    // could never be replaced by a later file.
    std::vector<kit::FieldSpec> fieldsRead;
    QStringList columns{QStringLiteral("HDATE")};
    for (int i = 0; i < int(std::size(kFileFields)); ++i) {
        const QString column = QString::fromLatin1(kFileFields[i]);
        kit::FieldSpec field = kit::columnField(kRepledgeHoldStaging, column, QString::fromLatin1(kFieldCaptions[i]));
        if (column == QLatin1String("INST_ID") || column == QLatin1String("PLEDGEE_CLIENTID")) field = field.key();
        fieldsRead.push_back(field);
        columns << column;
    }

    struct Rejection {
        qint64 line;
        QString reason;
        QByteArray text;
    };
    std::vector<Rejection> rejected;
    qint64 dataLines = 0;
    Ui& ui = session.ui();
    const kit::ImportStatus status = kit::runFileImport(session, request.fileName, QStringLiteral("REPLEDGE_HOLD_NSDL"), [&]() -> kit::FileCounts {
        Db& db = session.db();
        // The load empties the shared staging table, and a pledgee account's lines are replaced
        // whatever their date: both tables are locked whole.
        RowReplace hold(session, {QStringLiteral("the import of REPLEDGE_HOLD_NSDL"), runDateText(date)});
        hold.lock(staging, {});
        hold.lock(main, {});
        ProgressShown shown(ui, QStringLiteral("Importing %1").arg(QFileInfo(request.fileName).fileName()), 0);
        db.exec(QStringLiteral("DELETE FROM %1").arg(staging));
        qint64 loaded = 0;
        {
            auto insert = db.bulkInsert(staging, columns);
            QVariantList row(columns.size());
            row[0] = date;
            std::unique_ptr<LineReader> in;
            try {
                in = std::make_unique<LineReader>(request.fileName, FileText::Utf8Else1252);
                while (in->next()) {
                    const qint64 n = in->number();
                    if (n % 1000 == 0) {
                        ui.progressStep(n);
                        if (request.records) request.records(n - 1);
                    }
                    if (n == 1 || in->isEmpty()) continue;  // the header, and lines of nothing
                    const kit::FieldPlace place = kit::FieldPlace::ofLine(request.fileName, n);
                    if (const QString fault = in->fault(); !fault.isEmpty()) {
                        ++dataLines;
                        rejected.push_back({n, QStringLiteral("%1: %2").arg(place.text(), fault), in->bytes().toByteArray()});
                        continue;
                    }
                    QString text = in->text();
                    text.replace(QLatin1Char('\''), QLatin1Char(' '));
                    try {
                        const kit::FieldLine f(place, kit::csvFields(place, text));
                        bool any = false;
                        for (int i = 0; i < int(fieldsRead.size()); ++i) {
                            QVariant v;
                            if (i < f.count() && !f.raw(i + 1).trimmed().isEmpty()) {
                                any = true;
                                if (fieldsRead[i].kind == kit::FieldKind::Text) {
                                    v = f.text(i + 1, fieldsRead[i]);
                                } else {
                                    const double q = f.amount(i + 1, fieldsRead[i]);
                                    v = q == double(qint64(q)) ? QVariant(qint64(q)) : QVariant(q);
                                }
                            }
                            row[i + 1] = v;
                        }
                        if (!any) continue;  // a line of blanks and commas gives no row
                        for (int i = 0; i < int(fieldsRead.size()); ++i)
                            if (fieldsRead[i].required) f.text(i + 1, fieldsRead[i]);  // a blank or missing key
                        ++dataLines;
                    } catch (const kit::FieldRefusal& e) {
                        ++dataLines;
                        rejected.push_back({n, e.text(), in->bytes().toByteArray()});
                        continue;
                    }
                    try {
                        insert->add(row);
                    } catch (const std::exception& e) {
                        throw kit::ImportError(kit::storeFailedText(place, e), true);
                    }
                    ++loaded;
                }
                insert->finish();
            } catch (const TextFileError& e) {
                throw kit::ImportError(e.text());
            } catch (const DbError& e) {
                throw kit::ImportError(kit::storeFailedText(kit::FieldPlace::ofLine(request.fileName, in ? in->number() : 0), e));
            }
            if (in) {
                ui.progressStep(in->number());
                if (request.records) request.records(std::max<qint64>(0, in->number() - 1));
            }
        }
        writeRejected(badFile, rejected);
        if (dataLines == 0) return {};
        if (loaded == 0) return {dataLines, 0};
        // A pledgee account that has lines for the date keeps them.
        db.exec(QStringLiteral("DELETE FROM %1 WHERE PLEDGEE_CLIENTID IN"
                               " (SELECT PLEDGEE_CLIENTID FROM %2 WHERE HDATE = :D AND PLEDGEE_CLIENTID IS NOT NULL)")
                    .arg(staging, main),
                {{QStringLiteral("D"), date}});
        buildScripMap(session, date, staging, main);
        // Earlier lines of the date that found no scrip then (before the move, which gives
        // the new lines theirs).
        db.exec(QStringLiteral("UPDATE %1 SET SCRIPCD = (SELECT MSCRIPCD FROM %2 WHERE MISIN = ISIN)"
                               " WHERE HDATE = :D AND SCRIPCD IS NULL AND ISIN IN (SELECT MISIN FROM %2)")
                    .arg(main, kScripMap),
                {{QStringLiteral("D"), date}});
        QStringList all, picked;
        for (const OwnColumn& c : layoutColumns(kRepledgeHold.layout)) {
            all << c.name;
            picked << (c.name == QLatin1String("SCRIPCD") ? QStringLiteral("M.MSCRIPCD") : QStringLiteral("T.") + c.name);
        }
        db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 T LEFT JOIN %5 M ON M.MISIN = T.ISIN")
                    .arg(main, all.join(QStringLiteral(", ")), picked.join(QStringLiteral(", ")), staging, kScripMap));
        ddl::dropTempTable(db, kScripMap);
        return {dataLines, loaded};
    });
    if (!rejected.empty()) {
        QStringList first;
        for (size_t i = 0; i < rejected.size() && i < 5; ++i) first << QString::number(rejected[i].line);
        if (rejected.size() > 5) first << QStringLiteral("...");
        validateMessage(session, QStringLiteral("%1 lines of the file were rejected (lines %2); they are listed in %3")
                                     .arg(rejected.size())
                                     .arg(first.join(QStringLiteral(", ")), QDir::toNativeSeparators(badFile)));
    }
    return status;
}

QString repledgeAccountSetting(Session& session)
{
    return session.settings().value(QStringLiteral("Firms/RepledgeAccount"));
}

kit::ImportStatus updateRepledgeLedger(Session& session, const QString& dateText, const std::optional<QString>& account)
{
    if (dateText.isEmpty()) {
        validateMessage(session, kit::dateMissingText());
        return kit::ImportStatus::Refused;
    }
    if (account && account->isEmpty()) {
        validateMessage(session, QStringLiteral("The repledge account code is not set (Firms/RepledgeAccount)!"));
        return kit::ImportStatus::Refused;
    }
    const QDate date = kit::importDate(session, dateText);
    ensureRepledgeHoldTables(session);
    ensureDematRepledge(session);
    Db& db = session.db();
    const QString main = session.table(QString::fromLatin1(kRepledgeHold.name));
    const QString ledger = session.table(QStringLiteral("DEMATLGR_REPLEDGE"));
    const QString subclient = session.table(QStringLiteral("SUBCLIENT"));
    const Binds onDate{{QStringLiteral("D"), date}};
    {
        BusyCursor busy(session.ui());
        Transaction tx(db);
        // A demat account of two clients cannot say whose it is. Most back offices have none:
        // the join that names one runs only when there is one.
        const bool anyTwice = db.first(QStringLiteral("SELECT 1 FROM %1 GROUP BY DPCODE, DPACNO HAVING COUNT(*) > 1 LIMIT 1")
                                           .arg(subclient))
                                  .has_value();
        const auto twice = !anyTwice ? std::nullopt : db.first(
            QStringLiteral("SELECT S.DPCODE, S.DPACNO FROM %1 S JOIN"
                           " (SELECT PLEDGOR_DPID AS DP, PLEDGOR_CLIENTID AS AC FROM %2 WHERE HDATE = :D AND CLIENTTO IS NULL"
                           " UNION SELECT PLEDGEE_DPID, PLEDGEE_CLIENTID FROM %2 WHERE HDATE = :D AND CLIENTCD IS NULL) P"
                           " ON S.DPCODE = P.DP AND S.DPACNO = P.AC"
                           " GROUP BY S.DPCODE, S.DPACNO HAVING COUNT(*) > 1 ORDER BY S.DPCODE, S.DPACNO LIMIT 1")
                .arg(subclient, main),
            onDate);
        if (twice)
            throw kit::ImportError(QStringLiteral("The demat account %1 %2 has more than one row in SUBCLIENT: nothing was updated")
                                  .arg(twice->text(0), twice->text(1)));
        // The date's lines were loaded by the import just before: described to the planner
        // before the joins below read them.
        refreshStatistics(db, main, {QStringLiteral("HDATE")});
        // Both sides' clients in one pass over the date's lines (a demat account of two clients
        // was refused above, so each look-up meets at most one row); a code already set stays.
        const auto clientOf = [&](const char* column, const char* dp, const char* account) {
            return QStringLiteral("%1 = COALESCE(%1, (SELECT S.CLIENTCD FROM %2 S WHERE S.DPCODE = R.%3 AND S.DPACNO = R.%4))")
                .arg(QLatin1String(column), subclient, QLatin1String(dp), QLatin1String(account));
        };
        db.exec(QStringLiteral("UPDATE %1 AS R SET %2, %3 WHERE R.HDATE = :D AND (R.CLIENTTO IS NULL OR R.CLIENTCD IS NULL)")
                    .arg(main, clientOf("CLIENTTO", "PLEDGOR_DPID", "PLEDGOR_CLIENTID"),
                         clientOf("CLIENTCD", "PLEDGEE_DPID", "PLEDGEE_CLIENTID")),
                onDate);

        // Values wider than the ledger's columns are named before anything is written.
        Catalog catalog(db);
        const auto width = [&](const QString& column) {
            for (const CatalogColumn& c : catalog.columns(session.USER, QStringLiteral("DEMATLGR_REPLEDGE")))
                if (c.name == column) return c.length;
            return 0;
        };
        const int scrollWidth = width(QStringLiteral("SCROLLNO"));
        if (scrollWidth > 0) {
            const auto wide = db.first(QStringLiteral("SELECT DPM_INST_ID FROM %1%2 WHERE HDATE = :D AND INDICATOR_FOR_MP = '02'"
                                                      " AND LENGTH(DPM_INST_ID) > :W LIMIT 1")
                                           .arg(main, dialect::fullScan(db.engine())),
                                       {{QStringLiteral("D"), date}, {QStringLiteral("W"), qint64(scrollWidth)}});
            if (wide) kit::checkWidth(QStringLiteral("DPM_INST_ID (SCROLLNO)"), wide->text(0), scrollWidth);
        }
        if (account) kit::checkWidth(QStringLiteral("CLIENTCD"), *account, width(QStringLiteral("CLIENTCD")));

        RowReplace(session, {QStringLiteral("the update of DEMATLGR_REPLEDGE"), runDateText(date)}).replaceDate(ledger, QStringLiteral("DDATE"), date);
        Binds binds = onDate;
        if (account) binds.push_back({QStringLiteral("ACC"), *account});
        db.exec(QStringLiteral("INSERT INTO %1 (SCROLLNO, DDATE, CLIENTCD, SCRIPCD, DEBIT, CREDIT, SCROLLDATE, DPCODE, CLIENTDP,"
                               " ACNO, CLIENTTO, ISINCODE, TRXTYPE, TRX_FLAG, TRADING_CODE)"
                               " SELECT DPM_INST_ID, HDATE, %3, SCRIPCD, ROUND(REQUESTED_QTY / 1000.0, 3), 0, HDATE,"
                               " PLEDGEE_CLIENTID, PLEDGOR_DPID, PLEDGOR_CLIENTID, CLIENTTO, ISIN, 'R', 'M', UCC_CP_CODE"
                               " FROM %2 WHERE HDATE = :D AND INDICATOR_FOR_MP = '02'")
                    .arg(ledger, main, account ? QStringLiteral(":ACC") : QStringLiteral("CLIENTCD")),
                binds);
        tx.commit();
    }
    session.ui().message(QStringLiteral("Data Insert into Table DEMATLGR_REPLEDGE  Successfully"), QStringLiteral("Message"),
                         Icon::Information);
    return kit::ImportStatus::Imported;
}

}  // namespace tamvex
