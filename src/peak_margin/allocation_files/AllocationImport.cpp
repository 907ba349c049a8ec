#include "peak_margin/allocation_files/AllocationImport.h"

#include <QDir>
#include <algorithm>
#include <vector>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/import/ImportFrame.h"
#include "core/rules/DateRoutines.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "peak_margin/allocation_files/AllocationFileTables.h"
#include "peak_margin/allocation_files/AllocationReaders.h"
#include "platform/ui/Ui.h"

namespace tamvex::allocation {

namespace {

struct WrongDate {};

void tellValidate(Session& session, const QString& text)
{
    session.ui().message(text, QStringLiteral("Validate"), Icon::Information);
}

void tellSkipped(Session& session, const QStringList& skipped)
{
    if (!skipped.isEmpty())
        tellValidate(session, QStringLiteral("These files are of no known kind and were not read:\n") +
                                  skipped.join(QLatin1Char('\n')));
}

// A file another report of the screen reads: it shares the folder, and is no stray.
bool ofAnotherReport(Session& session, const QString& name)
{
    for (const QString& exchange : allocationExchanges())
        for (const QString& report : allocationReports(exchange))
            if (const AllocationReader* r = allocationReader(exchange, report); r && allocationFamily(session, *r, name)) return true;
    return false;
}

// The columns after the six leading ones, as the table's layout gives them.
struct Column {
    QString name;
    bool number = false;
    int width = 0;
    kit::FieldSpec read;  // the column's own precision and scale, or width
};

std::vector<Column> ownColumns(const OwnTable& table)
{
    std::vector<Column> columns;
    const std::vector<OwnColumn> all = layoutColumns(table.layout);
    for (size_t i = 6; i < all.size(); ++i)
        columns.push_back({all[i].name, all[i].kind == CatalogColumn::Kind::Number, all[i].length,
                           kit::columnField(table, all[i].name, all[i].name)});
    return columns;
}

// A run stopped by a file without a data line.
struct NoDataLines {
    QString path;
};

QStringList columnNames(const OwnTable& table)
{
    QStringList names;
    for (const OwnColumn& c : layoutColumns(table.layout)) names << c.name;
    return names;
}

// The lines of one file as rows of the table, in the bulk insert's fields.
class FileRows {
public:
    FileRows(const AllocationFamily& family, const std::vector<Column>& columns, const QString& fileName,
             const QString& exchange, const QDate& date)
        : f_(family), columns_(columns), date_(date)
    {
        kit::checkWidth(QStringLiteral("FILENAME"), fileName, 100);
        const QString fileNo = f_.noFileNo ? QString() : f_.fileNo.isEmpty() ? fileName.right(6).left(2) : f_.fileNo;
        leading_ = {exchange.toUtf8(), f_.segment.toUtf8(), fileName.left(6).toUtf8(), fileName.toUtf8(), fileNo.toUtf8()};
        fields_.resize(6 + columns_.size());
        texts_.resize(columns_.size());
        // The row's key: the client where the file carries one, else the trading member.
        for (const char* name : {"CLIENT", "TMID"}) {
            for (size_t i = 0; i < columns_.size() && key_ < 0; ++i)
                if (columns_[i].name == QLatin1String(name) && f_.fieldMap[i] >= 0) key_ = int(i);
            if (key_ >= 0) break;
        }
        fields_[0].kind = BulkField::Value;
        fields_[0].value = &date_;
        for (size_t i = 0; i < leading_.size(); ++i) text(fields_[i + 1], leading_[i]);
    }

    // The row of a line; valid until the next line.
    const BulkField* row(const kit::FieldLine& line)
    {
        line.needAtLeast(f_.fieldsNeeded);
        for (size_t i = 0; i < columns_.size(); ++i) {
            const Column& c = columns_[i];
            const int source = f_.fieldMap[i];
            BulkField& out = fields_[6 + i];
            out = {};
            if (source == kZero) {
                if (c.number) out.kind = BulkField::Real;
                else text(out, texts_[i] = QByteArrayLiteral("0"));
            } else if (source == kNull || (int(i) != key_ && line.raw(source + 1).isEmpty())) {
            } else if (c.number) {
                const std::optional<double> a = line.number(source + 1, c.read);
                if (a) {
                    out.kind = BulkField::Real;
                    out.real = *a;
                }
            } else {
                QString value = line.raw(source + 1);
                if (std::find(f_.unquotedFields.begin(), f_.unquotedFields.end(), source) != f_.unquotedFields.end())
                    value.remove(QLatin1Char('\''));
                value = kit::readText(line.place(), int(i) == key_ ? c.read.key() : c.read, value);
                text(out, texts_[i] = value.toUtf8());
            }
        }
        return fields_.data();
    }
    int size() const { return int(fields_.size()); }

private:
    // Empty text is NULL.
    static void text(BulkField& f, const QByteArray& bytes)
    {
        f.kind = bytes.isEmpty() ? BulkField::Null : BulkField::Text;
        f.data = bytes.constData();
        f.size = bytes.size();
    }

    const AllocationFamily& f_;
    const std::vector<Column>& columns_;
    const QVariant date_;
    std::vector<QByteArray> leading_, texts_;
    std::vector<BulkField> fields_;
    int key_ = -1;  // the key column among columns_; -1: none
};

}  // namespace

void ensureAllocationTables(Session& session)
{
    for (const OwnTable* t : allocationTables()) ensureTable(session, *t);
}

AllocationImportResult importAllocationFiles(Session& session, const AllocationImportOptions& o)
{
    AllocationImportResult result;
    if (o.dateText.trimmed().isEmpty()) {
        tellValidate(session, QStringLiteral("Date is Missing"));
        result.outcome = AllocationImportOutcome::DateMissing;
        return result;
    }
    const AllocationReader* reader = allocationReader(o.exchange, o.report);
    if (!reader) {
        tellValidate(session, QStringLiteral("Choose an exchange and one of its report files: nothing was imported"));
        result.outcome = AllocationImportOutcome::NoReader;
        return result;
    }
    const QDate date = ToServerDate(session, o.dateText);
    const QDir dir(o.folder);
    if (o.folder.trimmed().isEmpty() || !dir.exists()) {
        tellValidate(session, QStringLiteral("Folder is Missing or Invalid!"));
        result.outcome = AllocationImportOutcome::FolderMissing;
        return result;
    }
    for (const AllocationFamily& f : reader->families)
        if (f.memberKey && session.settings().value(QLatin1String(f.memberKey)).trimmed().isEmpty()) {
            tellValidate(session, QStringLiteral("The setting %1 is not set; it names the %2 files")
                                      .arg(QLatin1String(f.memberKey),
                                           f.prefix + (f.afterMember.isEmpty() ? QString() : "*" + f.afterMember)));
            result.outcome = AllocationImportOutcome::Refused;
            return result;
        }
    ensureTable(session, *reader->table);

    struct Pick {
        QString name;
        AllocationFamily family;
    };
    std::vector<Pick> files;
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        if (auto family = allocationFamily(session, *reader, name)) files.push_back({name, std::move(*family)});
        else if (!ofAnotherReport(session, name)) result.skipped << name;
    }

    const QString table = session.table(QString::fromLatin1(reader->table->name));
    const std::vector<Column> columns = ownColumns(*reader->table);
    const QString dateText = date.toString(QStringLiteral("ddMMyyyy"));
    Db& db = session.db();
    qint64 linesRead = 0;
    try {
        Transaction tx(db);
        QString where = QStringLiteral("WDATE = :D");
        Binds binds{{QStringLiteral("D"), date}};
        if (!reader->segments.isEmpty()) {
            QStringList names;
            for (int i = 0; i < reader->segments.size(); ++i) {
                names << QStringLiteral(":S%1").arg(i);
                binds.push_back({QStringLiteral("S%1").arg(i), reader->segments[i]});
            }
            where += QStringLiteral(" AND SEGMENT IN (%1)").arg(names.join(QStringLiteral(", ")));
        }
        RowReplace(session, {QStringLiteral("the allocation file import"), runDateText(date)})
            .replace(table, dateKey(date, reader->segments.isEmpty() ? QString() : reader->exchange), where, binds);
        {
            std::unique_ptr<BulkInsert> insert = db.bulkInsert(table, columnNames(*reader->table));
            for (const Pick& p : files) {
                const QString path = dir.filePath(p.name);
                if (o.pathShown) o.pathShown(QDir::toNativeSeparators(path));
                const QString cut = nameDate(p.family, p.name);
                qint64 n = 0;
                try {
                    FileRows rows(p.family, columns, p.name, reader->exchange, date);
                    kit::ImportLines lines(session, path, {p.family.heading, false, {}});
                    qint64 stored = 0;
                    n = lines.forEach([&](const QString& line) {
                        const kit::FieldPlace place = kit::FieldPlace::ofLine(path, lines.lineNumber());
                        const BulkField* row = rows.row(kit::FieldLine(place, kit::csvFields(place, line)));
                        if (!cut.isEmpty() && cut != dateText) throw WrongDate{};
                        kit::storing(place, [&] { insert->addFields(row, rows.size()); });
                        ++stored;
                        ++result.rows;
                        if (o.progress && stored % 1000 == 1) o.progress(p.name, stored - 1, stored);
                        return true;
                    });
                    if (o.progress) o.progress(p.name, stored, stored);
                } catch (const kit::ImportError& e) {
                    throw kit::namingFile(path, e);
                }
                if (n == 0) throw NoDataLines{path};
                linesRead += n;
            }
            kit::storing(kit::FieldPlace::ofLine(o.folder, 0), [&] { insert->finish(); });
        }
        if (result.rows == 0) {
            tellSkipped(session, result.skipped);
            tellValidate(session, kit::nothingImportedText(o.report));
            result.outcome = AllocationImportOutcome::NothingImported;
            return result;
        }
        tx.commit();
    } catch (const WrongDate&) {
        tellValidate(session, QStringLiteral(" File Does not Belong to Given Date!"));
        result.outcome = AllocationImportOutcome::WrongDate;
        result.rows = 0;
        return result;
    } catch (const NoDataLines& e) {
        tellValidate(session, kit::noDataLinesText(e.path));
        result.outcome = AllocationImportOutcome::Refused;
        result.rows = 0;
        return result;
    }
    tellSkipped(session, result.skipped);
    session.ui().message(QStringLiteral("File imported Successfully") + kit::storedCountText(linesRead, result.rows),
                         QStringLiteral("Message"), Icon::Information);
    return result;
}

Result allocationRecordCounts(Session& session, const QDate& date)
{
    QStringList arms;
    Binds binds;
    int i = 0;
    for (const OwnTable* t : allocationTables()) {
        arms << QStringLiteral("SELECT WDATE, SEGMENT, FILENAME, COUNT(*) AS IMPORTRECORD FROM %1 WHERE WDATE = :D%2"
                               " GROUP BY WDATE, SEGMENT, FILENAME")
                    .arg(session.table(QString::fromLatin1(t->name)))
                    .arg(i);
        binds.push_back({QStringLiteral("D%1").arg(i), date});
        ++i;
    }
    return session.db().query(arms.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY SEGMENT, FILENAME"),
                              binds);
}

}  // namespace tamvex::allocation
