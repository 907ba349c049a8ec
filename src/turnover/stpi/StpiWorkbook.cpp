#include "turnover/stpi/StpiWorkbook.h"

#include <QFileInfo>
#include <QLocale>

#include "core/lookups/MasterLookups.h"
#include "core/session/Session.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/WorkbookTemplate.h"
#include "platform/ui/Ui.h"

namespace tamvex::stpi {

namespace {

// The template cells kept (A1:E33) and the range the return clears (A1:I100000).
constexpr int kKeptRows = 33, kKeptColumns = 5, kClearedRows = 100000, kClearedColumns = 9;
constexpr int kColC = 3, kColD = 4, kColE = 5;

QVariant amountValue(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }

void refuse(Session& session, const QString& text) { session.ui().message(text, QStringLiteral("Validate"), Icon::Information); }

}  // namespace

std::vector<StpiCell> stpiCells(const std::vector<StpiRow>& rows, const QString& exchange)
{
    enum Kind { Equity, Futures, Currency, InterestRate };
    const QString keys[] = {QStringLiteral("EQUITY_") + exchange, QStringLiteral("FNO_") + exchange,
                            QStringLiteral("CDS_") + exchange, QStringLiteral("CDS_") + exchange + QStringLiteral("IRF")};
    const int firstRow[] = {10, 13, 17, 21};
    std::vector<StpiCell> cells;
    for (const StpiRow& r : rows) {
        int kind = -1;
        for (int k = Equity; k <= InterestRate; ++k)
            if (r.segment == keys[k]) kind = k;
        if (kind < 0) continue;
        const int top = firstRow[kind];
        if (r.clientType == QLatin1String("CLIENT")) {
            cells.push_back({top, kColC, amountValue(r.brok)});
            if (kind == Equity) {
                cells.push_back({top + 1, kColC, amountValue(r.nsetax)});
                cells.push_back({top + 2, kColC, amountValue(r.sebiFee)});
            } else {
                cells.push_back({top + 1, kColC, amountValue(r.clearingCharges)});
                cells.push_back({top + 2, kColC, amountValue(r.nsetax)});
                cells.push_back({top + 3, kColC, amountValue(r.sebiFee)});
            }
            cells.push_back({top, kColD, amountValue(r.turnover)});
        } else if (r.clientType == QLatin1String(kind == Equity ? "PROP" : "PRO")) {
            cells.push_back({top, kColE, amountValue(r.turnover)});
        }
    }
    return cells;
}

QString stpiPeriodText(const QDate& from, const QDate& to)
{
    const QLocale c = QLocale::c();
    return c.toString(from, QStringLiteral("MMM")) + QLatin1Char('-') + c.toString(to, QStringLiteral("MMMyyyy"));
}

QString stpiFileName(const QString& memberId, const QDate& to)
{
    return memberId + QStringLiteral("_STPI_") + QLocale::c().toString(to, QStringLiteral("MMMyyyy")) + QStringLiteral(".xlsx");
}

QString exportStpi(Session& session, const StpiShown& shown, const StpiExportOptions& now)
{
    if (!now.from.isValid() || !now.to.isValid()) {
        refuse(session, QStringLiteral("Invalid Date"));
        return {};
    }
    if (!shown.shown) {
        refuse(session, QStringLiteral("Press \"Show (F8)\" before exporting."));
        return {};
    }
    if (shown.from != now.from || shown.to != now.to) {
        refuse(session, QStringLiteral("The dates have changed since Show. Press \"Show (F8)\" before exporting."));
        return {};
    }
    if (now.exchange != QLatin1String("NSE") && now.exchange != QLatin1String("BSE")) {
        refuse(session, QStringLiteral("Select the exchange NSE or BSE."));
        return {};
    }
    const QString station = now.exchange.left(1);
    LoadStationDetails(session, station);
    const QString memberId = session.gMemberId;
    if (memberId.isEmpty()) {
        refuse(session, QStringLiteral("The member id (MEMBERID) of the station %1 in the station master is empty.").arg(station));
        return {};
    }
    const QString templatePath = session.programTemplate(QLatin1String(kStpiTemplate));
    if (!QFileInfo::exists(templatePath)) {
        refuse(session, QStringLiteral("Missing File ! - ") + templatePath);
        return {};
    }

    WorkbookTemplate book(templatePath);
    TemplateSheet& sheet = book.sheet(QLatin1String(kStpiSheet));
    std::vector<QVariantList> block(kKeptRows, QVariantList(kKeptColumns));
    for (int r = 1; r <= kKeptRows; ++r)
        for (int c = 1; c <= kKeptColumns; ++c) block[size_t(r - 1)][c - 1] = sheet.value(r, c);
    for (const StpiCell& cell : stpiCells(shown.rows, now.exchange)) block[size_t(cell.row - 1)][cell.column - 1] = cell.value;
    sheet.unprotect();
    // Everything of A1:I100000 beyond the kept cells is cleared by the range itself.
    sheet.writeRange(1, 1, kClearedRows, kClearedColumns, std::move(block));
    sheet.setValue(QStringLiteral("B5"), session.gCompanyName);
    sheet.setValue(QStringLiteral("B3"), stpiPeriodText(shown.from, shown.to));
    sheet.setValue(QStringLiteral("E5"), memberId);
    sheet.protect();
    const QString path = safeFilePath(session.programFolder(), stpiFileName(memberId, shown.to));
    book.saveAs(path);

    for (const StpiRow& r : shown.rows)
        if (r.clientType == QLatin1String("CLIENT_CUST") && now.exchange == QLatin1String("NSE")) {
            session.ui().message(QStringLiteral("The custodial F&O charges row (FNO_NSE, CLIENT_CUST) has no cell in the return"
                                                " and is not exported; enter its figures as the firm reports them."),
                                 QStringLiteral("Message"), Icon::Information);
            break;
        }
    session.ui().message(QStringLiteral("File Successfully Exported : ") + path, QStringLiteral("Message"), Icon::Information);
    return path;
}

}  // namespace tamvex::stpi
