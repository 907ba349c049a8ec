// A report laid out as lines of fixed-pitch text, and those lines cut into pages.
//
// Each column takes its width in characters, columns one blank apart. The body holds,
// per group level, a heading line where the group's value changes and, after the group,
// a rule and a subtotal line (label left, sums under the totalled columns) and a blank
// line; at the end a rule and the grand total. Every page starts with the page heading:
// the title and the heading lines centred, "Page n" at the right, the column captions
// and a rule.
#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tamvex {

class Report;

class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text() const { return text_; }

private:
    QString text_;
};

struct ReportLine {
    enum class Kind { Title, Heading, PageNumber, Captions, CaptionRule, GroupHeader, Detail, SubtotalRule,
                      Subtotal, GrandTotalRule, GrandTotal, Blank };
    Kind kind = Kind::Detail;
    QString text;
    bool bold() const;
};

struct ReportPage {
    int first = 0;  // index of the first body line
    int end = 0;    // one past the last
};

class ReportLayout {
public:
    // Throws ReportError when a column or group names a field the data lacks.
    explicit ReportLayout(const Report& report);

    int width() const { return width_; }  // characters of a full line
    const std::vector<ReportLine>& body() const { return body_; }

    // The page heading of page n (1-based), centred within `lineWidth` characters.
    std::vector<ReportLine> pageHeader(int page, int lineWidth) const;
    int pageHeaderLines() const;

    // Cuts the body into pages of `linesPerPage` lines, heading included. A group
    // heading or a rule never ends a page; blank lines never start one.
    std::vector<ReportPage> paginate(int linesPerPage) const;

private:
    QString title_;
    QStringList headings_;
    QString captions_;
    QString captionRule_;
    std::vector<ReportLine> body_;
    int width_ = 0;
};

}  // namespace tamvex
