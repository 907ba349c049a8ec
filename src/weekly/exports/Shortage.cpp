#include "weekly/exports/Shortage.h"

#include <cmath>

#include "core/lookups/MasterLookups.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/BulkLoader.h"
#include "platform/db/Db.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
#include "weekly/exports/ExportReportsTables.h"
#include "weekly/exports/ExportText.h"

namespace tamvex::exports {

ShortageLineError::ShortageLineError(qint64 line, const QString& reason)
    : kit::Refusal(QStringLiteral("Line %1: %2").arg(line).arg(reason)), line_(line)
{
}

qint64 importShortageFile(Session& session, const QString& path)
{
    ensureTable(session, kPayinPayoutImp);
    BulkLoadOptions o;
    o.owner = session.USER;
    o.table = QString::fromLatin1(kPayinPayoutImp.name);
    const auto number = [](const char* column) {
        return LoadField(QString::fromLatin1(column), LoadField::Type::Number, QString(), true);
    };
    o.fields = {LoadField(QStringLiteral("SETTNO")), LoadField(QStringLiteral("CLIENT")), LoadField(QStringLiteral("SCRIPCD")),
                number("QTY"), number("CCAUCTION"), number("CCCLOSEOUT"), number("INTERALSHORTAGE"), number("RECOTYPE")};
    o.separator = ',';
    o.skip = 1;  // the heading line
    o.truncate = true;
    o.moreFieldsRejected = true;  // "1,234.5" in a quantity would shift every later field
    qint64 seen = 0, blank = 0;
    o.lineFilter = [&](QByteArray& line) {
        ++seen;
        if (blank == 0 && line.trimmed().isEmpty()) blank = seen + o.skip;
    };

    Db& db = session.db();
    Transaction tx(db);
    // The load empties the table: the whole table is the key.
    RowReplace(session, {QStringLiteral("the shortage import"), {}}).lock(session.table(o.table), {});
    BulkLoader loader(db, o);
    const BulkLoadReport report = loader.load(path);
    if (report.lines == 0) throw ShortageLineError(1, QStringLiteral("the file has no heading line"));
    qint64 bad = blank;
    QString reason = QStringLiteral("the line is blank");
    if (!report.rejections.empty() && (bad == 0 || report.rejections.front().line < bad)) {
        bad = report.rejections.front().line;
        reason = report.rejections.front().reason;
    }
    if (bad > 0) throw ShortageLineError(bad, reason);  // the transaction gives the table its rows back
    if (report.loaded > 0) tx.commit();
    return report.loaded;
}

QString shortageNothingImportedText()
{
    return QStringLiteral("No line of the file gives a shortage row: nothing was imported!");
}

ShortageSettlement shortageSettlement(const QString& settNo, const QString& nseSettNo)
{
    struct Type {
        const char* type;
        const char* market;
        const char* prefix;
    };
    static const Type kTypes[] = {{"NN", "01", "N"}, {"NG", "01", "M"}, {"NW", "02", "W"}, {"NU", "02", "Z"},
                                  {"NA", "03", "A"}, {"SL", "04", "L"}, {"SR", "04", "P"}, {"NP", "05", "F"},
                                  {"NQ", "05", "D"}, {"BR", "01", ""},  {"BG", "01", ""},  {"BO", "02", ""},
                                  {"BU", "02", ""},  {"BA", "03", ""}};
    const QString type = settNo.left(2);
    for (const Type& t : kTypes)
        if (type == QLatin1String(t.type)) return {QString::fromLatin1(t.market), QLatin1String(t.prefix) + nseSettNo};
    return {};
}

QString shortageFileName(Session& session, const ShortageExportOptions& o)
{
    if (o.exchange == QLatin1String("NSE")) return QStringLiteral("Shortage_reporting_%1.T01").arg(compactDate(o.payinDate));
    return QStringLiteral("Shortage_reporting_%1_%2.csv")
        .arg(session.today().toString(QStringLiteral("dd-MM-yyyy")), GetMemberId(session, QStringLiteral("B")));
}

QString writeShortageFile(Session& session, const ShortageExportOptions& o, const QString& folder)
{
    ensureTable(session, kPayinPayoutImp);
    const bool nse = o.exchange == QLatin1String("NSE");
    const QString sql =
        QStringLiteral(
            "SELECT i.SETTNO, p.PAR_CODE, p.SHORTNM, sh.ISINCODE, sh.SH_SYMBOL, i.QTY, i.CCAUCTION, i.CCCLOSEOUT,"
            " i.INTERALSHORTAGE, i.RECOTYPE, s.NSESETTNO"
            " FROM %1 i JOIN %2 p ON p.PAR_CODE = i.CLIENT JOIN %3 sh ON sh.SH_CODE = i.SCRIPCD"
            " JOIN %4 s ON s.SETTNO = i.SETTNO AND s.PAYINDATE = :D"
            " WHERE i.CLIENT IS NOT NULL AND i.SETTNO IS NOT NULL AND SUBSTR(i.SETTNO, 1, 1) %5 AND i.QTY <> 0"
            " ORDER BY i.SETTNO, i.CLIENT, i.SCRIPCD, i.QTY")
            .arg(session.table(QString::fromLatin1(kPayinPayoutImp.name)), session.table(QStringLiteral("PARTYMST")),
                 session.table(QStringLiteral("SHAREMST")), session.table(QStringLiteral("SETTFILE")),
                 nse ? QStringLiteral("IN ('N', 'S')") : QStringLiteral("= 'B'"));
    // The count heads the NSE file, so the rows are read first.
    const std::vector<Row> rows =
        session.db().rows(sql, {{QStringLiteral("D"), o.payinDate.isValid() ? QVariant(o.payinDate) : QVariant()}});
    if (rows.empty()) return {};

    const auto quantity = [](const QVariant& v) { return v.isNull() ? QString() : plainNumber(std::fabs(v.toDouble()), 3); };
    QStringList lines;
    for (const Row& r : rows) {
        const ShortageSettlement sett = shortageSettlement(r.text(0), r.text(10));
        const double qty = r.num(5);
        QStringList fields = {sett.marketType,
                              sett.settlementNo,
                              o.actualCode ? r.text(1) : r.text(2),
                              r.text(3),
                              r.text(4),
                              qty < 0 ? QStringLiteral("S") : QStringLiteral("B"),
                              quantity(r.value(5)),
                              quantity(r.value(6)),
                              quantity(r.value(7)),
                              quantity(r.value(8)),
                              plainNumber(r.value(9), 0)};
        if (nse) fields.prepend(QStringLiteral("20"));
        lines << fields.join(QLatin1Char(','));
    }

    const QString date = compactDate(o.payinDate);
    const QString path = safeFilePath(folder, shortageFileName(session, o));
    TextFile file(path, Encoding::Windows1252, LineEnd::CrLf);
    if (nse)
        file.writeLine(QStringLiteral("10,%1,%2").arg(date).arg(rows.size(), 7, 10, QLatin1Char('0')));
    else
        file.writeLine(QStringLiteral("MKTTYPE,SETTNO,UCC,ISIN,SCRIPCODE,TRANTYPE,SHORTQTY,CCAUCTION,CCCLOSEOUT,INTERALSHORTAGE,RECOTYPE"));
    file.writeLines(lines);
    file.commit();
    return path;
}

}  // namespace tamvex::exports
