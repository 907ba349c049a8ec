// A report as paginated fixed-pitch text, for printing on a line printer ("Dos Print").
//
// A page holds `linesPerPage` lines, its heading included; a line holds the characters
// that fit the printable width at the printer's pitch (longer lines are cut). Pages
// after the first start with a form feed. With column bands, columns beyond the line
// continue on the following pages, band after band.
#pragma once

#include <QString>
#include <functional>

namespace tamvex {

class Report;
struct BatchText;

struct TextPageSetup {
    int linesPerPage = 72;         // 12-inch paper at 6 lines per inch
    double charsPerInch = 10;      // pitch
    double lineWidthInches = 8.0;  // printable width
    int charsPerLine() const;
};

// The whole text; lines end in "\n", pages after the first start with "\f".
QString reportText(const Report& report, const TextPageSetup& setup);

// The same text a line at a time, without its "\n" (the "\f" at the head of a page's first
// line), for a large report whose text is not wanted whole.
void forEachReportTextLine(const Report& report, const TextPageSetup& setup, const std::function<void(const QString&)>& line);

// The same text as a file's content for a BatchWriter: its Windows-1252 CR LF bytes, made a
// line at a time, or the text when a line cannot be encoded so.
BatchText batchReportText(const Report& report, const TextPageSetup& setup);

// Writes reportText to `path` in Windows-1252 with CRLF line ends (through a temporary
// file, so a failure leaves no partial file). Throws ReportError or TextFileError.
void writeReportText(const Report& report, const TextPageSetup& setup, const QString& path);

}  // namespace tamvex
