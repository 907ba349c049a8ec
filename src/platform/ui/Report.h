// A report: a title, heading lines, columns, optional groups with subtotals and a grand
// total, over the rows of one query. Rendered by ReportLayout into lines and pages, and
// from there to the report window, a printer, a PDF file or fixed-pitch text.
//
// Rows are grouped in the order given: a group starts wherever its field's value
// changes, so the query orders its rows by the group fields.
//
// A statement per client, for instance:
//   r.groups = {{.field = "CODE", .caption = "Client", .newPage = true,
//                .headerBlock = {"Client : {CODE}", "Name   : {NAME}"}}};
//   r.columns.push_back({.field = "AMOUNT", .caption = "Balance", .width = 14,
//                        .alignment = Qt::AlignRight, .format = "#,##0.00",
//                        .aggregate = ReportAggregate::Last, .running = true});
#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QByteArray>
#include <QVariant>
#include <utility>
#include <vector>

#include "platform/db/Db.h"

namespace tamvex {

// What a column shows in the subtotals and the grand total.
enum class ReportAggregate {
    None,
    Sum,        // the sum of its values
    Last,       // the value of the group's last row (a closing balance)
    SumOfLast,  // the innermost group: its last value; outer groups and the grand total:
                // the sum of the innermost groups' last values
};

struct ReportColumn {
    QString field{};    // data field shown (case-insensitive); empty: the field at the column's position
    QString caption{};  // heading
    int width = 10;   // in characters
    Qt::Alignment alignment = Qt::AlignLeft;
    QString format{};   // display format (DisplayFormat.h): "0.00", "#,##0.00", "dd-MM-yyyy"
    bool total = false;  // summed in the subtotals and the grand total (ReportAggregate::Sum)
    ReportAggregate aggregate = ReportAggregate::None;  // when not None, in place of `total`
    // Shows the running sum of its field, restarted where a group of level `runningReset`
    // (0: outermost; -1: innermost) or an outer one starts; the aggregates take the sums shown.
    bool running = false;
    int runningReset = -1;
    bool key = false;  // repeated at the left of every column band

    ReportAggregate aggregateKind() const
    {
        return aggregate != ReportAggregate::None ? aggregate : total ? ReportAggregate::Sum : ReportAggregate::None;
    }
};

struct ReportGroup {
    QString field{};    // data field whose value change starts a new group
    QString caption{};  // group heading "<caption> : <value>", subtotal "Total <caption> : <value>"
    bool newPage = false;  // every group after the first starts a new page
    // Heading lines in place of the one-line heading: "{FIELD}" is replaced by the field's
    // value in the group's first row ("Name : {NAME}").
    QStringList headerBlock{};
};

// Paper for printing and PDF, in millimetres.
struct ReportPaper {
    QSizeF sizeMm{210.0, 297.0};  // A4
    bool landscape = false;
    double marginMm = 10.0;
};

class Report {
public:
    QString title;
    QStringList headerLines;
    std::vector<ReportColumn> columns;
    std::vector<ReportGroup> groups;  // outermost first
    bool grandTotal = true;           // shown when a column is totalled
    QString grandTotalCaption = QStringLiteral("Grand Total");
    // Closing text after the body and the grand total, once at the end; each line is wrapped
    // at the report's line width.
    QStringList footerLines;
    ReportPaper paper;
    QString printerName;  // printer chosen by name (from the settings); empty: the default printer
    // Wide reports: the columns that do not fit a line at `bandFontPoints` (on paper) or
    // the line's characters (text) continue in bands on the following pages, each band
    // with the key columns. Off: the font shrinks until the whole line fits.
    bool columnBands = false;
    double bandFontPoints = 8;

    // The data: field names and rows (values as the Db layer gives them).
    void setData(Result& rs);  // reads rs to its end
    void setData(const std::vector<Row>& rows);
    void setData(QStringList fields, std::vector<QVariantList> rows);
    // The data a row at a time, so that a report of many rows is never held as lists:
    // beginData with the field names, then appendRow per row.
    void beginData(QStringList fields);
    void appendRow(const QVariantList& values);
    const QStringList& fields() const { return fields_; }

    // The rows are kept compactly; value() gives one value back as it was set.
    int rowCount() const { return int(sizes_.size()); }
    int rowSize(int row) const { return int(sizes_[size_t(row)]); }
    QVariant value(int row, int column) const;  // invalid past the row's end
    QVariantList row(int row) const;
    // Every row as a list, made on the first call and kept: a large report reads value().
    const std::vector<QVariantList>& rows() const;

    // Index of a data field (case-insensitive); -1 when absent.
    int fieldIndex(const QString& name) const;

private:
    // One field down the rows: a value is stored only where it differs from the row above.
    // A value is a tag and 8 bytes (a number, a date's day, a text's place, an index into
    // others_); texts are in one Latin-1 or UTF-16 buffer.
    struct Cells {
        std::vector<quint64> changed;  // per row a bit: a value of its own
        std::vector<quint32> before;   // per word of `changed`: the bits set in the words before it
        std::vector<quint8> tags;
        std::vector<quint64> data;
        quint8 textTag = 0;  // the last text stored, for a text repeated in the column
        quint64 text = 0;
        void mark(size_t row, bool own);
    };
    void clearData();
    template <class Value>
    void addRow(int size, Value value);
    std::pair<quint8, quint64> encode(const QVariant& v, Cells& cells);

    QStringList fields_;
    std::vector<Cells> cells_;
    std::vector<quint32> sizes_;
    QByteArray latin1_;
    std::vector<char16_t> utf16_;
    std::vector<QVariant> others_;
    mutable std::vector<QVariantList> rows_;
    mutable bool rowsMade_ = false;
};

}  // namespace tamvex
