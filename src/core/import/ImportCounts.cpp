#include "core/import/ImportCounts.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QVariant>
#include <charconv>
#include <cmath>

#include "core/import/ImportFields.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/Ui.h"

namespace tamvex::kit {

namespace {

QString counted(qint64 n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

}  // namespace

QString countsText(qint64 lines, qint64 rows, const QList<qint64>& skippedLines, qint64 skipped)
{
    if (skipped < 0) skipped = skippedLines.size();
    QString text = counted(lines, "line", "lines") + QStringLiteral(" read, ") + counted(rows, "row", "rows") + QStringLiteral(" stored");
    if (skipped <= 0) return text;
    QStringList named;
    for (qint64 n : skippedLines.mid(0, 5)) named << QString::number(n);
    if (skipped > named.size()) named << QStringLiteral("...");
    text += QStringLiteral(", %1 skipped").arg(skipped);
    if (!named.isEmpty())
        text += QStringLiteral(" (%1 %2)").arg(QLatin1String(skipped == 1 ? "line" : "lines"), named.join(QStringLiteral(", ")));
    return text;
}

QString countsText(const FileCounts& c) { return countsText(c.lines, c.rows, c.skippedLines, c.skipped); }

QString storedCountText(qint64 lines, qint64 rows, const QList<qint64>& skippedLines, qint64 skipped)
{
    return QStringLiteral("\n%1.").arg(countsText(lines, rows, skippedLines, skipped));
}

QString storedCountText(const FileCounts& c) { return storedCountText(c.lines, c.rows, c.skippedLines, c.skipped); }

QString namingFile(const QString& path, const QString& text)
{
    const QString name = FieldPlace::ofLine(path, 0).file;
    if (name.isEmpty() || text.contains(name)) return text;
    static const QRegularExpression lineFirst(QStringLiteral("^Line (\\d+): "));
    const QRegularExpressionMatch m = lineFirst.match(text);
    if (m.hasMatch())
        return FieldPlace::ofLine(path, m.captured(1).toLongLong()).text() + QStringLiteral(": ") + text.mid(m.capturedLength());
    return QStringLiteral("%1: %2").arg(name, text);
}

ImportError namingFile(const QString& path, const ImportError& error)
{
    return ImportError(namingFile(path, error.text()), error.namesLine());
}

void storing(const FieldPlace& place, const std::function<void()>& write)
{
    try {
        write();
    } catch (const DbError& e) {
        throw ImportError(storeFailedText(place, e), true);
    }
}

ImportStatus runFileImport(Session& session, const QString& path, const QString& fileType,
                           const std::function<FileCounts()>& body, const QString& doneText)
{
    Db& db = session.db();
    FileCounts counts;
    try {
        BusyCursor busy(session.ui());
        Transaction tx(db);
        counts = body();
        if (counts.rows > 0) tx.commit();
    } catch (const ImportError& e) {
        throw namingFile(path, e);
    } catch (const FieldRefusal& e) {
        throw ImportError(e.text(), true);
    }
    if (counts.rows <= 0) {
        session.ui().message(counts.lines == 0 ? noDataLinesText(path) : nothingImportedText(fileType) + storedCountText(counts),
                             QStringLiteral("Validate"), Icon::Information);
        return ImportStatus::NothingImported;
    }
    session.ui().message(doneText + storedCountText(counts), QStringLiteral("Message"), Icon::Information);
    return ImportStatus::Imported;
}

std::optional<double> cellNumber(const QString& path, const SheetCells& cells, int row, int column, const FieldSpec& field)
{
    const FieldPlace place = FieldPlace::ofCell(path, cells.name(), row, column);
    const QVariant v = cells.value(row, column);
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (!std::isfinite(d)) throw FieldRefusal(place, field.caption, QStringLiteral("\"%1\" is not a number").arg(QString::number(d)));
        char buf[400];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
        if (ec != std::errc()) throw FieldRefusal(place, field.caption, QStringLiteral("\"%1\" does not fit its column").arg(QString::number(d)));
        return readNumber(place, field, QString::fromLatin1(buf, end - buf));
    }
    // A text cell shows its number: "1,234.50" is one cell, no field moved.
    return readNumber(place, field.withThousands(), cells.text(row, column));
}

QString cellText(const QString& path, const SheetCells& cells, int row, int column, const FieldSpec& field)
{
    return readText(FieldPlace::ofCell(path, cells.name(), row, column), field, cells.text(row, column));
}

}  // namespace tamvex::kit
