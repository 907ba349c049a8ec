#include "weekly/fin_bank/FinBankExport.h"

#include <QDir>

#include "core/session/Session.h"
#include "platform/db/Names.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "weekly/fin_bank/FinBankDispatch.h"
#include "weekly/fin_bank/LedgerFile.h"

namespace tamvex::finbank {

void showInGrid(ReportGrid& grid, LedgerFile& file)
{
    grid.setAutoRedraw(false);
    grid.setFixedRows(1);
    grid.setRows(1);
    grid.setCols(int(file.captions.size()) + 1);
    for (int c = 0; c < file.captions.size(); ++c) grid.setCellText(0, c + 1, file.captions[c]);
    for (int c = 1; c < grid.cols(); ++c) {
        grid.setColumnFormat(c, QString());
        grid.setColumnNumeric(c, false);
        grid.setColumnAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Amounts to the paisa; the files keep the cells' own texts.
    for (int c : file.amountColumns) {
        if (c + 1 >= grid.cols()) continue;
        grid.setColumnFormat(c + 1, QStringLiteral("0.00"));
        grid.setColumnNumeric(c + 1, true);
        grid.setColumnAlignment(c + 1, Qt::AlignRight | Qt::AlignVCenter);
    }
    for (QString& row : file.rows) {
        grid.addItem(row, false);
        row = QString();
    }
    file.rows.clear();
    for (int c = 1; c < grid.cols(); ++c) grid.autoFit(c);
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
