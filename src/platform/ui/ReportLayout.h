// A report laid out as lines of fixed-pitch text, and those lines cut into pages.
//
// Each column takes its width in characters, columns one blank apart. The body holds,
// per group level, a heading line where the group's value changes and, after the group,
// a rule and a subtotal line (label left, sums under the totalled columns) and a blank
// line; at the end a rule and the grand total. Every page starts with the page heading:
// the title and the heading lines centred, "Page n" at the right, the column captions
// and a rule.
//
// A group may start a new page and may head itself with a block of lines; columns may
// show the group's last value or a running sum. A layout given a band width splits
// columns that do not fit it into bands: every band has the same lines (so they cut into
// pages alike), the key columns repeated, and is printed page by page after the one before.
// The report's footer lines close the body, after a blank line, wrapped at the narrowest band.
#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tamvex {

class Report;
struct ReportColumn;

class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text() const { return text_; }

private:
    QString text_;
};

struct ReportLine {
    enum class Kind { Title, Heading, PageNumber, Captions, CaptionRule, GroupHeader, Detail, SubtotalRule,
                      Subtotal, GrandTotalRule, GrandTotal, Blank, GroupBlock, Footer };
    Kind kind = Kind::Detail;
    QString text;
    bool newPage = false;  // the line starts a new page
    bool bold() const;
};

struct ReportPage {
    int first = 0;  // index of the first body line
    int end = 0;    // one past the last
};

class ReportLayout {
public:
    // Throws ReportError when a column, a group or a group heading names a field the data
    // lacks. bandWidth 0: one band of all columns, however wide.
    explicit ReportLayout(const Report& report, int bandWidth = 0);

    int bandCount() const { return int(bands_.size()); }
    int width(int band = 0) const;  // characters of a full line
    const std::vector<ReportLine>& body(int band = 0) const;

    // The page heading of page n (1-based), centred within `lineWidth` characters.
    std::vector<ReportLine> pageHeader(int page, int lineWidth, int band = 0) const;
    int pageHeaderLines() const;

    // Cuts the body into pages of `linesPerPage` lines, heading included. A group
    // heading or a rule never ends a page; blank lines never start one; a line marked
    // newPage always starts one. The same pages for every band.
    std::vector<ReportPage> paginate(int linesPerPage) const;

    // The columns (indexes, in order) of each band of at most `width` characters: key
    // columns in every band, the others each once. width <= 0: one band.
    static std::vector<std::vector<int>> columnBands(const std::vector<ReportColumn>& columns, int width);

private:
    struct Band {
        std::vector<int> columns;
        int width = 0;
        QString captions;
        QString captionRule;
        std::vector<ReportLine> body;
    };
    QString title_;
    QStringList headings_;
    std::vector<Band> bands_;
};

}  // namespace tamvex
