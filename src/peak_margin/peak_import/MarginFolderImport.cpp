#include "peak_margin/peak_import/MarginFolderImport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <optional>
#include <vector>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/import/ImportFrame.h"
#include "core/rules/DateRoutines.h"
#include "core/rules/ReplaceRows.h"
#include "core/screen/DateBoxes.h"
#include "core/schema/import_tables/PeakMaxNewTable.h"
#include "core/screen/Refusal.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "peak_margin/peak_import/PeakCodeMapping.h"
#include "peak_margin/peak_import/PeakTables.h"
#include "platform/db/Db.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Ui.h"

namespace tamvex::peak {

namespace {

const QStringList kPeakImportColumns{QStringLiteral("WDATE"),   QStringLiteral("CODE"),         QStringLiteral("PEAK"),
                           QStringLiteral("FILENAME"), QStringLiteral("SEGMENT"),      QStringLiteral("TMCODE"),
                           QStringLiteral("BACKOFF_CODE"), QStringLiteral("FILENO"), QStringLiteral("FILETYPE")};
// LATEST_MARGIN's columns in the same order.
const QStringList kLatestImportColumns{QStringLiteral("WDATE"),  QStringLiteral("ACTUAL_CODE"), QStringLiteral("MARGIN"),
                                       QStringLiteral("FILENAME"), QStringLiteral("SEGMENT"), QStringLiteral("TMCODE"),
                                       QStringLiteral("CODE"),   QStringLiteral("FILENO"),      QStringLiteral("FILETYPE")};

// The date a commodity line carries in its field 0: dd-mm-yyyy, ddmmyyyy, dd-MON-yyyy,
// ddMONyyyy (any case, "-", "/" or blank between) or yyyy-mm-dd. Invalid when it is none.
QDate lineDate(QStringView text)
{
    static const QRegularExpression dmy(QStringLiteral("^(\\d{1,2})[-/ ]?([A-Za-z]{3}|\\d{2})[-/ ]?(\\d{4})$"));
    static const QRegularExpression ymd(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const QString t = text.trimmed().toString();
    if (const auto m = ymd.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const auto m = dmy.match(t);
    if (!m.hasMatch()) return {};
    int month = 0;
    const QString mon = m.captured(2).toUpper();
    if (mon.at(0).isDigit()) month = mon.toInt();
    else
        for (int i = 0; i < 12; ++i)
            if (mon == QLatin1String(months[i])) month = i + 1;
    return QDate(m.captured(3).toInt(), month, m.captured(1).toInt());
}

// A run stopped by a file of another date.
struct WrongDate {};

// A run stopped by a file without a data line.
struct NoDataLines {
    QString path;
};

// The lines of one file as rows of the table.
class FileRows {
public:
    FileRows(const FileFamily& family, const QString& fileName, const QDate& date, const PeakCodeMapper& mapper, const OwnTable& table,
             bool latest)
        : f_(family), fileName_(fileName), date_(date), mapper_(mapper)
    {
        kit::checkWidth(QStringLiteral("FILENAME"), fileName, 50);
        kit::checkWidth(QStringLiteral("FILENO"), f_.fileNo, 20);
        const QString codeColumn = latest ? QStringLiteral("ACTUAL_CODE") : QStringLiteral("CODE");
        code_ = kit::columnField(table, codeColumn, QStringLiteral("Client Code")).key();
        tm_ = kit::columnField(table, QStringLiteral("TMCODE"), QStringLiteral("TM Code"));
        // A member's line is keyed by its member code.
        if (f_.codeField < 0) tm_ = tm_.key();
        amount_ = kit::columnField(table, latest ? QStringLiteral("MARGIN") : QStringLiteral("PEAK"), QStringLiteral("Margin")).needed();
    }

    QVariantList row(const kit::FieldLine& f) const
    {
        const int needed = std::max({f_.codeField, f_.tmField, f_.amountField, f_.amountField2, f_.lineDate ? 0 : -1});
        f.needAtLeast(needed + 1);
        if (f_.lineDate) {
            const QString text = f.raw(1);
            if (!text.trimmed().isEmpty()) {
                const QDate d = lineDate(text);
                if (!d.isValid()) throw kit::FieldRefusal(f.place(), QStringLiteral("Date"), QStringLiteral("\"%1\" is not a date").arg(kit::quotedValue(text)));
                if (d != date_) throw WrongDate{};
            }
        }
        double amount = 0;
        if (f_.amountField2 >= 0) {
            // The layout's own reading: the leading numbers of the two fields, summed.
            amount = leadingNumber(f.raw(f_.amountField + 1)) + leadingNumber(f.raw(f_.amountField2 + 1));
            if (!std::isfinite(amount) || std::abs(amount) >= 1e9)
                throw kit::FieldRefusal(f.place(), amount_.caption, QStringLiteral("%1 does not fit the column").arg(amount, 0, 'g', 15));
        } else {
            f.refuseSplitNumber(f_.amountField + 1, amount_);
            amount = f.amount(f_.amountField + 1, amount_);
        }
        const QString code = f_.codeField >= 0 ? f.code(f_.codeField + 1, code_) : QString();
        const QString tm = f_.tmField >= 0 ? f.code(f_.tmField + 1, tm_) : f_.tmCode;
        kit::checkWidth(QStringLiteral("TMCODE"), tm, 20);
        return {date_, text(code), amount, fileName_, f_.segment, text(tm), mapper_.code(f_.segment, f_.fileType, code, tm),
                f_.fileNo, f_.fileType};
    }

private:
    static QVariant text(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
    const FileFamily& f_;
    QString fileName_;
    QDate date_;
    const PeakCodeMapper& mapper_;
    kit::FieldSpec code_, tm_, amount_;
};

void tellValidate(Session& session, const QString& text)
{
    session.ui().message(text, QStringLiteral("Validate"), Icon::Information);
}

QString settingMissing(const char* key)
{
    return QStringLiteral("The setting %1 is not set; it is needed for the file ").arg(QLatin1String(key));
}

}  // namespace

QString peakTableName(const FolderImportOptions& o)
{
    if (o.latest) return QString::fromLatin1(daily::kLatestMargin.name);
    return QString::fromLatin1(o.newPeak ? kPeakMaxNew.name : kPeakMax.name);
}

namespace {

// copyLatestMargins inside the caller's transaction.
void copyLatestMarginsIn(Session& session, const QDate& date)
{
    Db& db = session.db();
    const QString latest = session.table(QString::fromLatin1(daily::kLatestMargin.name));
    const QString nmass = session.table(QString::fromLatin1(daily::kEnNmass.name));
    const Binds d{{QStringLiteral("D"), date}};
    // Only pairs an EN_NMASS row of the date meets can make its margin ambiguous.
    Result twice = db.query(QStringLiteral("SELECT L.ACTUAL_CODE, L.SEGMENT FROM %1 L WHERE L.WDATE = :D AND EXISTS (SELECT 1"
                                           " FROM %2 N WHERE N.WDATE = :D AND N.CODE = L.ACTUAL_CODE AND N.SEGMENT = L.SEGMENT)"
                                           " GROUP BY L.ACTUAL_CODE, L.SEGMENT HAVING COUNT(*) > 1 ORDER BY 1, 2")
                                .arg(latest, nmass),
                            d);
    if (twice.next())
        throw kit::Refusal(QStringLiteral("The client %1 of segment %2 has more than one margin row of the date (a folder of one"
                                          " file per segment is read); nothing was imported and the date's margin rows were not changed")
                               .arg(twice.row().text(0), twice.row().text(1)));
    db.exec(QStringLiteral("UPDATE %1 AS N SET TOTAL_MARGIN = (SELECT L.MARGIN FROM %2 L WHERE L.WDATE = :D"
                           " AND L.ACTUAL_CODE = N.CODE AND L.SEGMENT = N.SEGMENT) WHERE N.WDATE = :D AND EXISTS (SELECT 1"
                           " FROM %2 L WHERE L.WDATE = :D AND L.ACTUAL_CODE = N.CODE AND L.SEGMENT = N.SEGMENT)")
                .arg(nmass, latest),
            d);
}

}  // namespace

void copyLatestMargins(Session& session, const QDate& date)
{
    ensureTable(session, daily::kEnNmass);
    Transaction tx(session.db());
    copyLatestMarginsIn(session, date);
    tx.commit();
}

FolderImportResult importMarginFolder(Session& session, const FolderImportOptions& o)
{
    FolderImportResult result;
    if (o.dateText.trimmed().isEmpty()) {
        tellValidate(session, QStringLiteral("Date is Missing"));
        result.outcome = FolderImportOutcome::DateMissing;
        return result;
    }
    const QDate date = ToServerDate(session, o.dateText);
    const QDir dir(o.folder);
    if (o.folder.trimmed().isEmpty() || !dir.exists()) {
        tellValidate(session, QStringLiteral("Folder is Missing or Invalid!"));
        result.outcome = FolderImportOutcome::FolderMissing;
        return result;
    }
    ensureTable(session, o.latest ? daily::kLatestMargin : o.newPeak ? kPeakMaxNew : kPeakMax);
    if (o.latest) ensureTable(session, daily::kEnNmass);

    const Profile profile = o.latest ? Profile::LatestMargin : o.commodity ? Profile::PeakCom : Profile::PeakCap;
    const char* memberKey = o.commodity ? kMcxComMemberKey : kMcxMemberKey;
    FamilyCodes codes{firmSetting(session, memberKey), o.newPeak};
    struct Pick {
        QString name;
        FileFamily family;
    };
    std::vector<Pick> files;
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        if (codes.mcxMember.isEmpty() && name.startsWith(QLatin1String("MCX_PeakMargin"))) {
            tellValidate(session, settingMissing(memberKey) + name);
            result.outcome = FolderImportOutcome::Refused;
            return result;
        }
        if (const auto family = fileFamily(name, profile, codes)) files.push_back({name, *family});
        else result.skipped << name;
    }

    // A folder without a file to read gives no rows: the date's rows stay as they are.
    if (files.empty()) {
        QString text = QStringLiteral("%1 holds no margin file of a known kind: nothing was imported and the rows of %2 were not changed.")
                           .arg(QDir::toNativeSeparators(o.folder), kit::dateText(date));
        if (!result.skipped.isEmpty())
            text += QStringLiteral("\nThese files are of no known kind and were not read:\n") + result.skipped.join(QLatin1Char('\n'));
        tellValidate(session, text);
        result.outcome = FolderImportOutcome::NoFiles;
        return result;
    }

    const QString table = session.table(peakTableName(o));
    Db& db = session.db();
    qint64 linesRead = 0;
    try {
        Transaction tx(db);
        RowReplace(session, {QStringLiteral("the peak import"), runDateText(date)}).replaceDate(table, QStringLiteral("WDATE"), date);
        // The back-office codes of the rows, from the masters as this transaction sees them.
        const PeakCodeMapper mapper(session, {o.commodity && !o.latest,
                                              o.newPeak && !o.shortBasis ? PartyBasis::Actual : PartyBasis::Short, o.latest,
                                              o.proCode});
        {
            std::unique_ptr<BulkInsert> insert = db.bulkInsert(table, o.latest ? kLatestImportColumns : kPeakImportColumns);
            for (const Pick& p : files) {
                const QString path = dir.filePath(p.name);
                if (o.pathShown) o.pathShown(QDir::toNativeSeparators(path));
                if (!p.family.nameDate.isEmpty() && p.family.nameDate != date.toString(QStringLiteral("ddMMyyyy")))
                    throw WrongDate{};
                FileRows rows(p.family, p.name, date, mapper, o.latest ? daily::kLatestMargin : o.newPeak ? kPeakMaxNew : kPeakMax,
                              o.latest);
                qint64 n = 0;
                try {
                    kit::ImportLines lines(session, path, {p.family.dropFirst, false, {}});
                    n = lines.forEach([&](const QString& line) {
                        const kit::FieldPlace place = kit::FieldPlace::ofLine(path, lines.lineNumber());
                        const QVariantList row = rows.row(kit::FieldLine(place, kit::csvFields(place, line)));
                        kit::storing(place, [&] { insert->add(row); });
                        ++result.rows;
                        if (o.progress && (lines.lineNumber() % 1000 == 1)) o.progress(p.name, lines.lineNumber());
                        return true;
                    });
                    if (o.progress) o.progress(p.name, lines.lineNumber());
                } catch (const kit::ImportError& e) {
                    throw kit::namingFile(path, e);
                }
                if (n == 0) throw NoDataLines{path};
                linesRead += n;
            }
            kit::storing(kit::FieldPlace::ofLine(o.folder, 0), [&] { insert->finish(); });
        }
        // A client with two margin rows stops the run here: the date's rows stay as they were.
        if (o.latest) copyLatestMarginsIn(session, date);
        tx.commit();
    } catch (const WrongDate&) {
        tellValidate(session, QStringLiteral(" File Does not Belong to Given Date!"));
        result.outcome = FolderImportOutcome::WrongDate;
        result.rows = 0;
        return result;
    } catch (const NoDataLines& e) {
        tellValidate(session, kit::noDataLinesText(e.path));
        result.outcome = FolderImportOutcome::Refused;
        result.rows = 0;
        return result;
    }
    if (!result.skipped.isEmpty())
        tellValidate(session, QStringLiteral("These files are of no known kind and were not read:\n") +
                              result.skipped.join(QLatin1Char('\n')));
    session.ui().message(QStringLiteral("File imported Successfully") + kit::storedCountText(linesRead, result.rows), QStringLiteral("Message"),
                         Icon::Information);
    return result;
}

}  // namespace tamvex::peak
