// What a file import tells besides its fields: the counts a success message ends in, an
// error text with the file's name in front, a database error while a line is stored, and
// the one-transaction run of a file that tells a file without a data line from one whose
// lines gave no row.
#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "core/import/ImportFrame.h"

namespace tamvex {
class SheetCells;
}

namespace tamvex::kit {

struct FieldPlace;
struct FieldSpec;

// What one file gave.
struct FileCounts {
    qint64 lines = 0;    // data lines read, blank ones not counted
    qint64 rows = 0;     // rows stored
    qint64 skipped = 0;  // lines passed over on purpose (a note, a total)
    QList<qint64> skippedLines = {};  // the first five of them
    void skip(qint64 line)
    {
        ++skipped;
        if (skippedLines.size() < 5) skippedLines << line;
    }
};

// "4 lines read, 2 rows stored, 2 skipped (lines 2, 5)"; the first five skipped lines are
// named, "..." after them when there are more.
QString countsText(const FileCounts& counts);
QString countsText(qint64 lines, qint64 rows, const QList<qint64>& skippedLines = {}, qint64 skipped = -1);
// The same on a line of its own after a success text: "\n<counts>.".
QString storedCountText(const FileCounts& counts);
QString storedCountText(qint64 lines, qint64 rows, const QList<qint64>& skippedLines = {}, qint64 skipped = -1);

// The text led by the file's name where it does not name it already: "Line 3: ..." becomes
// "in.csv, line 3: ...", any other text "in.csv: ...".
QString namingFile(const QString& path, const QString& text);
ImportError namingFile(const QString& path, const ImportError& error);

// Runs `write`; a database error becomes an ImportError of storeFailedText(place, e).
void storing(const FieldPlace& place, const std::function<void()>& write);

// Runs `body` in one transaction. Rows: committed, `doneText` and the counts shown. No data
// line: rolled back, noDataLinesText(path) shown ("Validate"). Data lines but no row: rolled
// back, nothingImportedText(fileType) and the counts shown. An ImportError that does not
// name the file gets its name in front and reaches the caller.
ImportStatus runFileImport(Session& session, const QString& path, const QString& fileType,
                           const std::function<FileCounts()>& body, const QString& doneText = importedText());

// A workbook cell read as `field` says; the place names the sheet and the cell. A number
// cell must be finite and fit the field (it is read in its shortest plain digits); a text
// cell is read as a text line's field would be, its number shown with thousands commas
// or not (a cell holds one value: "1,234.50" moves no field), and a number cell the
// workbook could not read ("1e309") is refused.
std::optional<double> cellNumber(const QString& path, const SheetCells& cells, int row, int column, const FieldSpec& field);
QString cellText(const QString& path, const SheetCells& cells, int row, int column, const FieldSpec& field);

}  // namespace tamvex::kit
