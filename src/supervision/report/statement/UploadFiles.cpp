#include "supervision/report/statement/UploadFiles.h"

#include <QFileInfo>
#include <QLocale>
#include <cmath>

#include "core/lookups/MasterLookups.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/io/Csv.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
#include "platform/io/WorkbookTemplate.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/FileExport.h"

namespace tamvex::supv {

namespace upload_layout {

const char* const kBseHeader =
    "EOD_TOTAL_BAL,COLL_DEPOSIT_CORPORATION,COLL_DEPOSIT_MEMBER,TOTAL_CR_BAL,TOTAL_DR_BAL,SECURITIES_DEPOSIT_CORPORATION,"
    "SECURITIES_DEPOSIT_MEMBER,BANK GURANTEE,PROP_MARGIN_OBLIGATION,POSITION_CR_BAL,FREE_COLL_DEPOSIT_CORPORATION,"
    "FREE_COLL_DEPOSIT_MEMBER,ACTION";

const char* const kNcdexTitles[14] = {
    "Member ID",
    "Member Name",
    "Aggregate of fund balances in all Client Bank Accounts including Settlement Account (Rs.)",
    "Aggregate value of collateral deposited with clearing corporation in form of Cash and cash equivalents (Rs.)",
    " Aggregate value of collateral deposited with clearing member in form of Cash and cash equivalents (Rs.)",
    "Aggregate value of Credit Balances of all clients as per Trial Balance (Rs.) ",
    "Aggregate value of Debit Balances of all clients as per trial balance (Rs.) ",
    " Aggregate value of proprietary non-cash collaterals i.e securites/commodities deposited with clearing corporation ",
    "Aggregate value of proprietary non-cash collaterals i.e securites/commodities deposited with clearing member (Rs.)",
    " Aggregate value of Non-funded part of the BG (Rs.)",
    "Aggregate value of Proprietary Margin Obligation (Rs.)",
    "Aggregate value of Margin utilized for positions of Credit Balance of Clients (Rs.)",
    "Aggregate value of Unutilized collateral lying with the clearing corporartion(Rs.)",
    "Aggregate value of Unutilized collateral lying with the clearing member (Rs.)",
};

const char* const kTemplate = "Supervision.xlsx";
const char* const kWorkbook = "Supervision_Upload.xlsx";
const char* const kSheet = "As on____";

QStringList amounts(const StatementItems& row)
{
    QStringList out;
    for (size_t i = 0; i < 12; ++i) out << (row.empty[i] ? QString() : plainAmount(row.v[i]));
    return out;
}

QString ddmmyyyy(const QDate& date) { return date.toString(QStringLiteral("ddMMyyyy")); }

QString writeCsv(Session& session, const QString& name, const QStringList& lines)
{
    const QString path = safeFilePath(session.programFolder(), name);
    if (!mayReplace(session.ui(), path)) return {};
    TextFile file(path, Encoding::Windows1252, LineEnd::CrLf);
    file.writeLines(lines);
    file.commit();
    return path;
}

QString writeNse(Session& session, const ShownStatement& shown)
{
    const QString templatePath = session.programTemplate(QLatin1String(kTemplate));
    if (!QFileInfo::exists(templatePath)) throw kit::Refusal(QStringLiteral("Missing File ! - ") + templatePath);
    WorkbookTemplate book(templatePath);
    TemplateSheet& sheet = book.sheet(QLatin1String(kSheet));
    std::vector<QVariantList> block(1000, QVariantList(4));
    for (int n = kFirstItemRow; n <= kLastItemRow; ++n) {
        QVariantList& r = block[size_t(n - 1)];
        r[0] = sheet.value(n, 1);
        r[1] = sheet.value(n, 2);
        // The cell takes the shown text as a spreadsheet takes typed text: a number stays a number.
        const QString text = shown.values[n - kFirstItemRow];
        const std::optional<double> number = parseNumber(text);
        r[2] = number ? QVariant(*number) : QVariant(text);
        r[3] = sheet.value(n, 4);
    }
    sheet.unprotect();
    sheet.writeRange(QStringLiteral("A1:D1000"), std::move(block));
    sheet.writeRow(1, 1, {QStringLiteral("S.N"), QStringLiteral("Particulars"), QStringLiteral("Amt (In Rs.)"),
                          QStringLiteral("Remarks")});
    sheet.protect();
    const QString path = safeFilePath(session.programFolder(), QLatin1String(kWorkbook));
    if (!mayReplace(session.ui(), path)) return {};
    book.saveAs(path);
    return path;
}

}  // namespace upload_layout

QString plainAmount(double value) { return plainNumberText(value, 2); }

QStringList bseUploadLines(const StatementItems& row)
{
    QStringList fields = upload_layout::amounts(row);
    fields << QStringLiteral("A");
    return {QLatin1String(upload_layout::kBseHeader), Csv::join(fields, Csv::Quoting::Never)};
}

QStringList mcxUploadLines(const QDate& date, const StatementItems& row)
{
    QStringList fields{QLocale::c().toString(date, QStringLiteral("dd MMM yyyy"))};
    fields << upload_layout::amounts(row);
    return {QStringLiteral("ASOnDate,1,2,3,4,5,6,7,8,9,10,11,12"), Csv::join(fields, Csv::Quoting::Never)};
}

QStringList ncdexUploadLines(const QString& memberId, const QString& companyName, const StatementItems& row)
{
    QStringList titles;
    for (const char* t : upload_layout::kNcdexTitles) titles << QString::fromLatin1(t);
    // A comma in the name would shift every field after it.
    QString name = companyName;
    name.replace(QLatin1Char(','), QLatin1Char(' '));
    QStringList fields{memberId, name};
    fields << upload_layout::amounts(row);
    return {QStringLiteral("Monitoring of clients' funds lying with Stock Broker by the Stock Exchanges"),
            Csv::join(titles, Csv::Quoting::Never), QStringLiteral(",,A,B,B,C,D,E,E,F,P,MC,MF,MF"),
            Csv::join(fields, Csv::Quoting::Never)};
}

QString bseUploadName(const QString& memberId, const QDate& date)
{
    return memberId + QLatin1Char('_') + upload_layout::ddmmyyyy(date) + QStringLiteral(".csv");
}

QString mcxUploadName(const QString& memberId, const QDate& date)
{
    return QStringLiteral("MCX_") + memberId + QStringLiteral("_fundbal_") + upload_layout::ddmmyyyy(date) + QStringLiteral(".csv");
}

QString ncdexUploadName(const QString& memberId, const QDate& date)
{
    return QStringLiteral("NCDEX_") + memberId + QStringLiteral("_fundbal_") + upload_layout::ddmmyyyy(date) +
           QStringLiteral(".csv");
}

QString exportForUpload(Session& session, const QString& exchange, const QDate& asOnDate, const ShownStatement& shown)
{
    if (!asOnDate.isValid()) throw kit::Refusal(QStringLiteral("Invalid Date"));
    if (!shown.isShown() || shown.date != asOnDate)
        throw kit::Refusal(QStringLiteral("Show the saved data of %1 (\"Show Save Data\") before exporting it.").arg(kit::dateText(asOnDate)));
    if (exchange != QLatin1String("BSE") && exchange != QLatin1String("MCX") && exchange != QLatin1String("NCDEX"))
        return upload_layout::writeNse(session, shown);

    const std::optional<StatementItems> row = storedStatement(session, asOnDate);
    if (!row) throw kit::Refusal(QStringLiteral("No statement is stored for %1.").arg(kit::dateText(asOnDate)));
    if (exchange == QLatin1String("BSE"))
        return upload_layout::writeCsv(session, bseUploadName(GetMemberId(session, QStringLiteral("B")), asOnDate),
                                       bseUploadLines(*row));
    const QString memberId = GetTradingMemberId(session, exchange);
    if (exchange == QLatin1String("MCX"))
        return upload_layout::writeCsv(session, mcxUploadName(memberId, asOnDate), mcxUploadLines(asOnDate, *row));
    return upload_layout::writeCsv(session, ncdexUploadName(memberId, asOnDate),
                                   ncdexUploadLines(memberId, session.gCompanyName, *row));
}

}  // namespace tamvex::supv
