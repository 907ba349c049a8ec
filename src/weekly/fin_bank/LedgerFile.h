// A file that "Show" made: the captions of columns 1 onwards and the rows, each row's cells
// joined by tabs (as the report grid reads them). The grid shows every row and Export writes
// the grid, so the whole file is held: a week at 200,000 clients is some two million rows.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace tamvex {
class Row;
}

namespace tamvex::finbank {

// Rows of text kept as UTF-8 in blocks of 1 MiB: a row costs its bytes and 12 more, not a
// string of its own (about half as much).
class FileRows {
public:
    size_t size() const { return spans_.size(); }
    bool empty() const { return spans_.empty(); }
    void push_back(const QString& row) { add({row}); }
    // The cells joined by tabs, as one row.
    void add(const QStringList& cells);
    QString operator[](size_t row) const { return text(row); }
    // The row's text after `prefix`.
    QString text(size_t row, QStringView prefix = {}) const;
    void clear();

private:
    struct Span {
        quint32 block, at, size;
    };
    static constexpr qsizetype kBlock = 1 << 20;
    std::vector<QByteArray> blocks_;  // shared by copies until written
    std::vector<Span> spans_;
    qsizetype used_ = 0, room_ = 0;  // of the last block
};

struct LedgerFile {
    QStringList captions;
    FileRows rows;
    std::vector<int> amountColumns;  // the captions (from 0) over amounts, shown with two decimals

    void markAmounts(int from, int to)
    {
        for (int c = from; c <= to; ++c) amountColumns.push_back(c);
    }

    void add(const QStringList& cells) { rows.add(cells); }
    // The cells of one row.
    QStringList cells(size_t row) const { return rows[row].split(QLatin1Char('\t')); }
};

// Cell texts: a date as dd-mm-yyyy (empty when there is none), and the same or "NA".
QString dateCell(const QDate& date);
QString dateOrNa(const QDate& date);
// A PAN, or the placeholder "ABCDE1234F" when the client has none.
QString panCell(const QString& pan);
// An amount of a result column as its plain decimal text ("1500.5", "-20", "0").
QString amountCell(const Row& row, int column);

}  // namespace tamvex::finbank
