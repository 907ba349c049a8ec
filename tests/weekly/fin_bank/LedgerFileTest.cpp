// A file's rows kept compactly, and the grid that shows them, against the grid's own rows.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/ui/ReportGrid.h"
#include "platform/ui/ReportGridModel.h"
#include "weekly/fin_bank/FinBankExport.h"
#include "weekly/fin_bank/LedgerFile.h"

using namespace tamvex;
using namespace tamvex::finbank;

namespace {

const QStringList kCaptions{"Code", "Name", "Amount", "Date"};

// Rows of every kind of cell: empty ones, a name beyond ASCII, a long one, a missing last cell.
const std::vector<QStringList> kRows{
    {"C1", "SEEMA AGARWAL", "1250.5", "01-04-2024"},
    {"", "", "", ""},
    {"C2", QString::fromUtf8("JOSÉ € TRADERS"), "-0.5", "31-03-2025"},
    {"C3", QString(3000, QLatin1Char('W')), "12", "02-04-2024"},
    {"C4", "NO DATE", "7"},
};

LedgerFile sample()
{
    LedgerFile f;
    f.captions = kCaptions;
    f.markAmounts(2, 2);
    for (const QStringList& r : kRows) f.add(r);
    return f;
}

QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(LedgerFile, RowsReadBackAsTheyWereAddedAcrossBlocks)
{
    LedgerFile f = sample();
    ASSERT_EQ(f.rows.size(), kRows.size());
    for (size_t i = 0; i < kRows.size(); ++i) {
        EXPECT_EQ(f.rows[i], kRows[i].join('\t')) << i;
        EXPECT_EQ(f.cells(i), kRows[i].size() == 4 ? kRows[i] : kRows[i].join('\t').split('\t')) << i;
    }
    EXPECT_EQ(f.rows.text(0, u"\t"), "\t" + kRows[0].join('\t'));
    // Enough rows to fill several blocks, each still whole.
    const QString wide(1000, QLatin1Char('X'));
    for (int i = 0; i < 3000; ++i) f.rows.push_back(wide + QString::number(i));
    EXPECT_EQ(f.rows[kRows.size() + 2999], wide + "2999");
    EXPECT_EQ(f.rows[kRows.size() + 1048], wide + "1048");
    f.rows.clear();
    EXPECT_TRUE(f.rows.empty());
}

TEST(LedgerFile, GridShowsAndExportsTheRowsAsItsOwnRows)
{
    // The grid as rows appended to it would make it.
    ReportGrid own;
    own.setAutoRedraw(false);
    own.setFixedRows(1);
    own.setRows(1);
    own.setCols(int(kCaptions.size()) + 1);
    for (int c = 0; c < kCaptions.size(); ++c) own.setCellText(0, c + 1, kCaptions[c]);
    own.setColumnFormat(3, "0.00");
    for (const QStringList& r : kRows) own.addItem(r.join('\t'), false);
    for (int c = 1; c < own.cols(); ++c) own.autoFit(c);
    own.setAutoRedraw(true);
    own.refresh();

    ReportGrid shown;
    LedgerFile before;
    before.captions = QStringList{"Old"};
    before.add({"a row that goes"});
    showInGrid(shown, before);
    LedgerFile f = sample();
    showInGrid(shown, f);
    EXPECT_TRUE(f.rows.empty());
    ASSERT_EQ(shown.rows(), own.rows());
    ASSERT_EQ(shown.cols(), own.cols());
    EXPECT_EQ(shown.fixedRows(), 1);
    for (int r = 0; r < own.rows(); ++r)
        for (int c = 0; c < own.cols(); ++c) {
            EXPECT_EQ(shown.cellText(r, c), own.cellText(r, c)) << r << "," << c;
            EXPECT_EQ(shown.displayText(r, c), own.displayText(r, c)) << r << "," << c;
        }
    for (int c = 1; c < own.cols(); ++c) EXPECT_EQ(shown.columnWidth(c), own.columnWidth(c)) << c;
    EXPECT_TRUE(shown.columnNumeric(3));

    // The upload file; dropping rows copies in only the rows kept.
    QTemporaryDir dir;
    const QString a = dir.filePath("own.csv"), b = dir.filePath("shown.csv");
    own.exportToCsv(a, GridExport::upload());
    shown.exportToCsv(b, GridExport::upload());
    EXPECT_EQ(bytes(b), bytes(a));
    EXPECT_FALSE(bytes(a).isEmpty());
    shown.setRows(3);
    EXPECT_FALSE(shown.model()->hasRowSource());
    EXPECT_EQ(shown.rows(), 3);
    EXPECT_EQ(shown.cellText(0, 2), "Name");
    EXPECT_EQ(shown.cellText(1, 1), "C1");
    EXPECT_EQ(shown.cellText(2, 1), "");
}
