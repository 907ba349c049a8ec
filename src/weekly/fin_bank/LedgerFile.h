// A file that "Show" made: the captions of columns 1 onwards and the rows, each row's cells
// joined by tabs (as the report grid appends them), so a large file costs one string a row.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace tamvex {
class Row;
}

namespace tamvex::finbank {

struct LedgerFile {
    QStringList captions;
    std::vector<QString> rows;
    std::vector<int> amountColumns;  // the captions (from 0) over amounts, shown with two decimals

    void markAmounts(int from, int to)
    {
        for (int c = from; c <= to; ++c) amountColumns.push_back(c);
    }

    void add(const QStringList& cells) { rows.push_back(cells.join(QLatin1Char('\t'))); }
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
