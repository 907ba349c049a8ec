#include "weekly/funds_securities/upload/UploadFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "core/session/Session.h"
#include "platform/io/Csv.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
#include "platform/io/WorkbookWriter.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/Ui.h"
#include "weekly/funds_securities/balance/BalanceShow.h"
#include "weekly/funds_securities/upload/McxWorkbooks.h"

namespace tamvex::fundsec {

namespace {

void tellValidate(Session& session, const QString& text) { session.ui().message(text, QStringLiteral("Validate"), Icon::Information); }

QString uploadFilePath(Session& session, const QString& name) { return safeFilePath(session.programFolder(), name); }

// "NSE as on 14-02-2022"
QString shownText(const BalanceResult& shown) { return shown.exchange + QStringLiteral(" as on ") + shown.asOnText; }

// Where the shown grid goes; nothing (after saying so) when it has no rows or the user keeps
// the file there.
std::optional<QString> exportPath(Session& session, const BalanceResult& shown, const QString& name)
{
    if (shown.sheet.dataRows() <= 0) {
        tellNoDataToExport(session.ui(), shownText(shown));
        return std::nullopt;
    }
    const QString path = uploadFilePath(session, name);
    if (!mayReplace(session.ui(), path)) return std::nullopt;
    return path;
}

std::optional<QString> writeCsvExport(Session& session, const BalanceResult& shown, const QString& name)
{
    const std::optional<QString> path = exportPath(session, shown, name);
    if (!path) return std::nullopt;
    writeGridCsv(shown.sheet, *path);
    reportExported(session, *path);
    return path;
}

// The grid as one workbook sheet, the cells' texts.
std::optional<QString> writeWorkbookExport(Session& session, const BalanceResult& shown, const QString& name)
{
    const std::optional<QString> path = exportPath(session, shown, name);
    if (!path) return std::nullopt;
    const GridSheet& sheet = shown.sheet;
    WorkbookWriter w(*path);
    w.addSheet(QStringLiteral("Sheet1"));
    for (const QStringList& row : sheet.rows) {
        QVariantList values;
        for (int c = 1; c < sheet.cols; ++c) values << row.value(c);
        w.writeRow(values);
    }
    w.close();
    reportExported(session, *path);
    return path;
}

bool needMemberId(Session& session, const BalanceResult& shown)
{
    if (!shown.memberId.isEmpty()) return true;
    tellValidate(session, QStringLiteral("The member id of %1 is empty: the file cannot be named.").arg(shown.exchange));
    return false;
}

}  // namespace

void reportExported(Session& session, const QString& path, const QString& lead)
{
    session.ui().message(lead + QDir::toNativeSeparators(path), QStringLiteral("Message"), Icon::Information);
}

QString plainCsvLine(const QStringList& fields)
{
    QStringList plain = fields;
    for (QString& f : plain)
        for (QChar& c : f)
            if (c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
    return Csv::join(plain, QLatin1Char(','), Csv::Quoting::Never);
}

void writeGridCsv(const GridSheet& sheet, const QString& path)
{
    TextFile f(path, Encoding::Windows1252, LineEnd::CrLf);
    for (const QStringList& row : sheet.rows) f.writeLine(plainCsvLine(row.mid(1, sheet.cols - 1)));
    f.commit();
}

bool matchesShown(Session& session, const BalanceResult* shown, const QString& exchange, const QString& asOnText)
{
    if (!shown) {
        tellValidate(session, QStringLiteral("Press \"Show\" first."));
        return false;
    }
    if (shown->exchange != exchange || shown->asOnText != asOnText) {
        tellValidate(session, QStringLiteral("The grid shows %1 as on %2: press \"Show\" for %3 as on %4 first.")
                                  .arg(shown->exchange, shown->asOnText, exchange, asOnText));
        return false;
    }
    return true;
}

std::optional<QString> exportBalance(Session& session, const BalanceResult* shown, const ExportBoxes& boxes)
{
    if (!matchesShown(session, shown, boxes.exchange, boxes.asOnText)) return std::nullopt;
    return writeCsvExport(session, *shown,
                          QStringLiteral("%1_%2.csv").arg(shown->exchange, shown->asOn.toString(QStringLiteral("ddMMyyyy"))));
}

std::optional<QString> exportForUpload(Session& session, const BalanceResult* shown, const ExportBoxes& boxes)
{
    if (boxes.exchange == QLatin1String("NMCE")) return std::nullopt;
    if (!matchesShown(session, shown, boxes.exchange, boxes.asOnText)) return std::nullopt;
    const BalanceResult& s = *shown;
    const QString& x = s.exchange;
    const bool com = s.dbMode == QLatin1String("COM");
    const QDate asOn = s.asOn;
    if (x == QLatin1String("NSE")) {
        if (!needMemberId(session, s)) return std::nullopt;
        return writeCsvExport(session, s,
                              QStringLiteral("%1_%2_%3_C_01.csv")
                                  .arg(s.memberId, QLocale::c().toString(asOn, QStringLiteral("MMM")), asOn.toString(QStringLiteral("yy"))));
    }
    if (x == QLatin1String("BSE")) {
        if (!needMemberId(session, s)) return std::nullopt;
        return writeCsvExport(session, s,
                              QStringLiteral("%1_CFS_%2.csv").arg(s.memberId, session.today().toString(QStringLiteral("ddMMyyyy"))));
    }
    if (x == QLatin1String("MCX") && !com)
        return writeWorkbookExport(session, s,
                                   QStringLiteral("MCX_%1.xlsx").arg(session.today().toString(QStringLiteral("ddMMyyyy"))));
    if (x == QLatin1String("NCDEX")) {
        if (!needMemberId(session, s)) return std::nullopt;
        return writeCsvExport(session, s,
                              QStringLiteral("NCDEX_%1_WEEKLYDAYWISE_FUNDSECBAL_%2.csv")
                                  .arg(s.memberId, asOn.toString(QStringLiteral("ddMMyyyy"))));
    }
    if (x == QLatin1String("ICEX")) {
        if (!needMemberId(session, s)) return std::nullopt;
        return writeCsvExport(session, s, QStringLiteral("%1_CFSC_%2.csv").arg(s.memberId, asOn.toString(QStringLiteral("ddMMyy"))));
    }
    if (x == QLatin1String("MCX") || x == QLatin1String("MCXCOM"))
        return boxes.newWorkbook ? COM_MCX_EXPORT_NEW(session, s) : COM_MCX_EXPORT(session, s);
    return std::nullopt;
}

}  // namespace tamvex::fundsec
