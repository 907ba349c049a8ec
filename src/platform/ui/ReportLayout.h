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

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstddef>
#include <iterator>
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

class ReportLayout;

// The body lines of one band, each line made on access from the layout's compact text.
class ReportBody {
public:
    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = ReportLine;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = ReportLine;
        iterator(const ReportLayout* layout, int band, size_t i) : layout_(layout), band_(band), i_(i) {}
        ReportLine operator*() const;
        iterator& operator++()
        {
            ++i_;
            return *this;
        }
        iterator operator++(int)
        {
            iterator was = *this;
            ++i_;
            return was;
        }
        bool operator==(const iterator& o) const { return i_ == o.i_; }
        bool operator!=(const iterator& o) const { return i_ != o.i_; }

    private:
        const ReportLayout* layout_;  // not the body: an iterator may outlive it
        int band_;
        size_t i_;
    };

    ReportBody(const ReportLayout& layout, int band) : layout_(&layout), band_(band) {}
    size_t size() const;
    bool empty() const { return size() == 0; }
    ReportLine operator[](size_t i) const;
    ReportLine front() const { return (*this)[0]; }
    ReportLine back() const { return (*this)[size() - 1]; }
    iterator begin() const { return {layout_, band_, 0}; }
    iterator end() const { return {layout_, band_, size()}; }

private:
    const ReportLayout* layout_;
    int band_;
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
    ReportBody body(int band = 0) const { return ReportBody(*this, band); }
    // A body line, its text alone, and the band's count of lines.
    ReportLine line(int band, size_t i) const;
    QString lineText(int band, size_t i) const;
    size_t lineCount(int band = 0) const;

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
        // The body: per line its kind and where its text is, Latin-1 where it can be.
        struct Entry {
            quint64 offset;
            quint32 length;
            quint8 kind;  // ReportLine::Kind
            bool newPage;
            bool wide;    // the text is in utf16
            bool packed;  // runs of blanks kept as '\x01' and their length
        };
        std::vector<Entry> lines;
        QByteArray latin1;
        std::vector<char16_t> utf16;
        std::vector<Entry> lastOfKind;  // a line the same as the last of its kind shares its text
        QByteArray scratch;
        void add(ReportLine::Kind kind, QStringView text, bool newPage);
    };
    QString title_;
    QStringList headings_;
    std::vector<Band> bands_;
};

inline size_t ReportBody::size() const { return layout_->lineCount(band_); }
inline ReportLine ReportBody::operator[](size_t i) const { return layout_->line(band_, i); }
inline ReportLine ReportBody::iterator::operator*() const { return layout_->line(band_, i_); }

}  // namespace tamvex
