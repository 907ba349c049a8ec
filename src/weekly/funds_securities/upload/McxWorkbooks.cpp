#include "weekly/funds_securities/upload/McxWorkbooks.h"

#include <QDir>
#include <QFileInfo>

#include "core/session/Session.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/WorkbookTemplate.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/Ui.h"
#include "weekly/funds_securities/balance/BalanceShow.h"
#include "weekly/funds_securities/upload/FundsText.h"
#include "weekly/funds_securities/sheets/GridLayouts.h"
#include "weekly/funds_securities/isin_detail/IsinDetails.h"
#include "weekly/funds_securities/upload/UploadFiles.h"

namespace tamvex::fundsec {

namespace {

const QString kSavedLead = QStringLiteral("Supervision File Successfully Exported : ");

// The template's path, or nullopt after "Missing File ! - <path>".
std::optional<QString> mcxTemplate(Session& session, const char* name)
{
    const QString path = session.programTemplate(QLatin1String(name));
    if (QFileInfo::exists(path)) return path;
    session.ui().message(QStringLiteral("Missing File ! - ") + QDir::toNativeSeparators(path), QStringLiteral("Validate"),
                         Icon::Information);
    return std::nullopt;
}

QVariantList mcxTexts(const QStringList& list)
{
    QVariantList out;
    for (const QString& s : list) out << s;
    return out;
}

// Fills "Upload" from grid rows 2 onwards; false when a sheet cannot hold them.
bool fillUpload(Session& session, TemplateSheet& sheet, const GridSheet& grid)
{
    const auto rows = blockRows(session, 2, std::max(0, grid.rowCount() - 2));
    if (!rows) return false;
    std::vector<QVariantList> block(2);
    for (int r = 2; r < grid.rowCount(); ++r) {
        QVariantList values;
        for (int c = 1; c <= 14; ++c) values << grid.text(r, c);
        block.push_back(std::move(values));
    }
    sheet.writeRange(1, 1, *rows, 14, std::move(block));
    const QString e;
    sheet.writeRow(1, 1, mcxTexts({e, e, e, endOfDayFundBalances(), e, QStringLiteral("End of day securities balance"), e,
                                QStringLiteral("Details of Securities pledged"), e, e,
                                QStringLiteral("End of the day Commodities balance and details of pledge"), e, e, e}));
    sheet.writeRow(2, 1,
                   mcxTexts({QStringLiteral("Client Name*"), QStringLiteral("Unique Client Code*"), QStringLiteral("Client Pan No*"),
                          QStringLiteral("Fund balance (MCX)(Rs.)*"), QStringLiteral("Net across Exchanges(Rs.)*"),
                          QStringLiteral("Total number of ISINs*"), QStringLiteral("Total quantity of securities*"),
                          QStringLiteral("Total Number of ISINs Pledged"), QStringLiteral("Quantity of securities pledged*"),
                          QStringLiteral("Funds raised-Secuirities(Rs.)*"), QStringLiteral("Total number of Commodities *"),
                          QStringLiteral("Total number of Commodites pledge*"), QStringLiteral("Fund Raised-Commodities(Rs.)*"),
                          QStringLiteral("Last balance settlement date(dd/mm/yyyy)")}));
    return true;
}

QVariantList detailValues(const Row& r)
{
    return {r.text(QStringLiteral("PAR_NAME")), r.text(QStringLiteral("CODE")), r.text(QStringLiteral("ITAXNO")),
            r.text(QStringLiteral("ISINCODE")), r.text(QStringLiteral("SH_NAME")),
            formatNumber(r.num(QStringLiteral("STOCK")), QStringLiteral("0")),
            formatNumber(r.num(QStringLiteral("PLEDGE")), QStringLiteral("0")),
            amountText(r.num(QStringLiteral("STOCKVAL")))};
}

// Fills "details" from `firstRow` on; false when a sheet cannot hold the rows.
bool fillDetails(Session& session, TemplateSheet& sheet, const std::vector<Row>& rows, int firstRow)
{
    const auto blockSize = blockRows(session, firstRow - 1, qint64(rows.size()));
    if (!blockSize) return false;
    std::vector<QVariantList> block(size_t(firstRow - 1));
    for (const Row& r : rows) block.push_back(detailValues(r));
    sheet.writeRange(1, 1, *blockSize, 8, std::move(block));
    return true;
}

QString mcxNewName(const QString& asOnText) { return QStringLiteral("MCX_%1.xlsx").arg(QString(asOnText).remove(QLatin1Char('-'))); }

std::optional<QString> saveMcxWorkbook(Session& session, WorkbookTemplate& book, const QString& name)
{
    const QString path = safeFilePath(session.programFolder(), name);
    if (!mayReplace(session.ui(), path)) return std::nullopt;
    book.saveAs(path);
    return path;
}

}  // namespace

bool hasRowsToExport(Session& session, const BalanceResult& shown)
{
    if (shown.sheet.dataRows() > 0) return true;
    tellNoDataToExport(session.ui(), shown.exchange + QStringLiteral(" as on ") + shown.asOnText);
    return false;
}

std::optional<int> blockRows(Session& session, int headingRows, qint64 dataRows)
{
    const qint64 needed = std::max<qint64>(100000, headingRows + dataRows);
    if (needed <= kMaxSheetRows) return int(needed);
    session.ui().message(QStringLiteral("%1 rows do not fit a sheet of %2 rows: no file was written.")
                             .arg(headingRows + dataRows)
                             .arg(kMaxSheetRows),
                         QStringLiteral("Validate"), Icon::Information);
    return std::nullopt;
}

std::optional<QString> COM_MCX_EXPORT(Session& session, const BalanceResult& shown)
{
    if (!hasRowsToExport(session, shown)) return std::nullopt;
    const auto path = mcxTemplate(session, kMcxTemplate);
    if (!path) return std::nullopt;
    WorkbookTemplate book(*path);
    TemplateSheet& upload = book.sheet(QStringLiteral("Upload"));
    upload.unprotect();
    if (!fillUpload(session, upload, shown.sheet)) return std::nullopt;
    upload.protect();
    const auto saved = saveMcxWorkbook(session, book, QStringLiteral("Upload.xlsx"));
    if (saved) reportExported(session, *saved, kSavedLead);
    return saved;
}

std::optional<QString> COM_MCX_EXPORT_NEW(Session& session, const BalanceResult& shown)
{
    if (!hasRowsToExport(session, shown)) return std::nullopt;
    IsinRequest request;
    request.dbMode = shown.dbMode;
    request.exchange = shown.exchange;
    request.asOnText = shown.asOnText;
    request.asOn = shown.asOn;
    request.includeTm = shown.request.includeTm;
    request.uccOnly = shown.request.uccOnly;
    request.parameters = shown.parameters;
    const std::vector<Row> details = mcxWorkbookDetails(session, request);

    const auto path = mcxTemplate(session, kMcxNewTemplate);
    if (!path) return std::nullopt;
    WorkbookTemplate book(*path);
    if (!fillUpload(session, book.sheet(QStringLiteral("Upload")), shown.sheet)) return std::nullopt;
    if (!details.empty()) {
        TemplateSheet& sheet = book.sheet(QStringLiteral("details"));
        if (!fillDetails(session, sheet, details, 3)) return std::nullopt;
        const QString e;
        sheet.writeRow(1, 1, mcxTexts({e, e, e, QStringLiteral("End of day securities balance"), e, e,
                                    QStringLiteral("Details of Securities pledged"), e}));
        sheet.writeRow(2, 1,
                       mcxTexts({QStringLiteral("Client Name"), QStringLiteral("Unique Client Code *"), QStringLiteral("Client PAN No *"),
                              QStringLiteral("ISINs *"), QStringLiteral("Name of the Securities*"),
                              QStringLiteral("Quantity of Securities *"), QStringLiteral("Quantity of securities pledged *"),
                              QStringLiteral("Funds Raised-Securities (Rs.)*")}));
    }
    const auto saved = saveMcxWorkbook(session, book, mcxNewName(shown.asOnText));
    if (saved) reportExported(session, *saved, kSavedLead);
    return saved;
}

std::optional<QString> export_isin(Session& session, const QString& asOnText, const std::vector<Row>& details)
{
    if (details.empty()) {
        tellNoDataToExport(session.ui(), QStringLiteral("the ISIN details as on ") + asOnText);
        return std::nullopt;
    }
    WorkbookTemplate book(session.programTemplate(QLatin1String(kMcxNewTemplate)));
    TemplateSheet& sheet = book.sheet(QStringLiteral("details"));
    if (!fillDetails(session, sheet, details, 2)) return std::nullopt;
    sheet.writeRow(1, 1,
                   mcxTexts({QStringLiteral("Client Name"), QStringLiteral("Unique Client Code *"), QStringLiteral("PanNo "),
                          QStringLiteral("ISINs *"), QStringLiteral("Name of the Securities*"), QStringLiteral("Quantity of Securities *"),
                          QStringLiteral("Quantity of securities pledged *"), QStringLiteral("Funds Raised-Securities (Rs.)*")}));
    return saveMcxWorkbook(session, book, mcxNewName(asOnText));
}

}  // namespace tamvex::fundsec
