#include "weekly/fin_bank/FinBankExport.h"

#include <QDir>

#include "core/session/Session.h"
#include "platform/db/Names.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ReportGridModel.h"
#include "platform/ui/Ui.h"
#include "weekly/fin_bank/FinBankDispatch.h"
#include "weekly/fin_bank/LedgerFile.h"

namespace tamvex::finbank {

namespace {

// A file's rows as the grid draws and exports them, without a copy: row 0 the captions.
class FileRowSource : public GridRowSource {
public:
    FileRowSource(const QStringList& captions, FileRows rows)
        : head_(QLatin1Char('\t') + captions.join(QLatin1Char('\t'))), rows_(std::move(rows)), cols_(int(captions.size()) + 1)
    {
    }
    int rowCount() const override { return int(rows_.size()) + 1; }
    int colCount() const override { return cols_; }
    QString rowText(int row) const override { return row == 0 ? head_ : rows_.text(size_t(row - 1), u"\t"); }
    CellStyle style(int, int) const override { return {}; }

private:
    QString head_;
    FileRows rows_;
    int cols_;
};

}  // namespace

void showInGrid(ReportGrid& grid, LedgerFile& file)
{
    grid.setAutoRedraw(false);
    grid.setRows(0);  // the rows shown before go without being copied
    QStringList captions = file.captions;
    for (QString& c : captions) c.replace(QLatin1Char('\t'), QLatin1Char(' '));
    grid.setRowSource(std::make_shared<FileRowSource>(captions, std::move(file.rows)));
    file.rows.clear();
    grid.setFixedRows(1);
    std::vector<int> columns;
    for (int c = 1; c < grid.cols(); ++c) {
        grid.setColumnFormat(c, QString());
        grid.setColumnNumeric(c, false);
        grid.setColumnAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
        columns.push_back(c);
    }
    // Amounts to the paisa; the files keep the cells' own texts.
    for (int c : file.amountColumns) {
        if (c + 1 >= grid.cols()) continue;
        grid.setColumnFormat(c + 1, QStringLiteral("0.00"));
        grid.setColumnNumeric(c + 1, true);
        grid.setColumnAlignment(c + 1, Qt::AlignRight | Qt::AlignVCenter);
    }
    grid.autoFit(columns);
    grid.setAutoRedraw(true);
    grid.refresh();
}

QString shownText(const FinBankRequest& r)
{
    static const char* const kinds[] = {"Fin Ledger", "Bank Book", "STOCK", "STK-VAL"};
    return QStringLiteral("%1 %2 %3 to %4").arg(QLatin1String(kinds[int(r.fileType)]), r.exchange, r.fromText, r.toText);
}

std::optional<QString> exportShown(Session& s, const std::optional<FinBankRequest>& shown, const FinBankRequest& now,
                                   const FinBankParameters& p, const ReportGrid& grid)
{
    const auto validate = [&](const QString& text) {
        s.ui().message(text, QStringLiteral("Validate"), Icon::Information);
        return std::nullopt;
    };
    const std::optional<ExportFile> file = exportFile(s, now, p.memberPan);
    if (!file) return std::nullopt;
    if (!shown) return validate(QStringLiteral("Press \"Show\" first: the grid holds no file."));
    if (*shown != now)
        return validate(QStringLiteral("The grid holds the file of other dates or options: press \"Show\" again before \"Export\"."));
    if (file->namedByPan && !p.holdParaExists)
        return validate(QStringLiteral("The table %1 does not exist: save the member PAN on the \"Export Reports\" screen first.")
                            .arg(qualified(p.memberPanOwner, QStringLiteral("HOLD_PARA"))));
    const QString path = safeFilePath(s.programFolder(), file->name);
    const std::optional<QString> written =
        file->workbook ? exportGridFile(s.ui(), grid, path, GridFile::Excel, GridExport{.cells = GridExport::Cells::Stored}, shownText(now))
                       : exportGridFile(s.ui(), grid, path, GridFile::Csv, GridExport::upload(), shownText(now));
    if (written)
        s.ui().message(QStringLiteral("File Successfully Exported : ") + QDir::toNativeSeparators(*written), QStringLiteral("Message"),
                       Icon::Information);
    return written;
}

}  // namespace tamvex::finbank
