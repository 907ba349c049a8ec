#include "weekly/exports/Shortage.h"

#include <QFileInfo>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/import/ImportFields.h"
#include "core/lookups/MasterLookups.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/io/LineReader.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
#include "weekly/exports/ExportReportsTables.h"
#include "weekly/exports/ExportText.h"

namespace tamvex::exports {

ShortageLineError::ShortageLineError(qint64 line, const QString& reason)
    : kit::Refusal(QStringLiteral("Line %1: %2").arg(line).arg(reason)), line_(line)
{
}

ShortageLineError::ShortageLineError(const kit::FieldRefusal& refusal)
    : kit::Refusal(refusal.text()), line_(refusal.place().line)
{
}

namespace {

// A line of the shortage list as its columns take it.
struct ShortageRow {
    std::array<QByteArray, 3> codes;  // SETTNO, CLIENT, SCRIPCD (UTF-8; empty is NULL)
    std::array<std::optional<double>, 4> quantities;
    std::optional<qint64> recoType;
};

}  // namespace

qint64 importShortageFile(Session& session, const QString& path)
{
    ensureTable(session, kPayinPayoutImp);
    const OwnTable& t = kPayinPayoutImp;
    const kit::FieldSpec settNo = kit::columnField(t, QStringLiteral("SETTNO"), QStringLiteral("SETTNO"));
    const kit::FieldSpec client = kit::columnField(t, QStringLiteral("CLIENT"), QStringLiteral("CLIENTCD")).key();
    const kit::FieldSpec scrip = kit::columnField(t, QStringLiteral("SCRIPCD"), QStringLiteral("SCRIPCD"));
    const auto quantity = [&](const char* column, const char* caption) {
        return kit::columnField(t, QString::fromLatin1(column), QString::fromLatin1(caption));
    };
    const kit::FieldSpec quantities[] = {quantity("QTY", "SHORTQTY"), quantity("CCAUCTION", "CCAUCTION"),
                                         quantity("CCCLOSEOUT", "CCCLOSEOUT"), quantity("INTERALSHORTAGE", "INTERALSHORTAGE")};
    const kit::FieldSpec recoType = kit::columnField(t, QStringLiteral("RECOTYPE"), QStringLiteral("RECOTYPE"));

    // Lines are checked and sent as they are read, inside one transaction: a bad line rolls
    // back the replace and every row before it. The table is emptied at the first row, so a
    // file without one leaves it as it was.
    Db& db = session.db();
    const QString table = session.table(QString::fromLatin1(t.name));
    std::optional<Transaction> tx;
    std::unique_ptr<BulkInsert> insert;
    const auto storing = [&](const std::function<void()>& write) {
        try {
            write();
        } catch (const DbError& e) {
            throw kit::Refusal(QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), kit::storeFailedReason(e)));
        }
    };
    qint64 rows = 0;
    ShortageRow row;
    BulkField fields[8];
    try {
        LineReader reader(path, FileText::Utf8Else1252);
        kit::FieldPlace place = kit::FieldPlace::ofLine(path, 0);
        while (reader.next()) {
            if (reader.number() == 1) continue;  // the heading line
            place.line = reader.number();
            if (!reader.fault().isEmpty()) throw kit::FieldRefusal(place, reader.fault());
            const QString line = reader.text();
            if (QStringView(line).trimmed().isEmpty()) continue;
            // Fields after the eighth are ignored; "1,234.5" in a quantity is refused.
            const kit::FieldLine f(place, line, QLatin1Char(','));
            f.needLayout(8);
            row.codes = {f.text(1, settNo).toUtf8(), f.text(2, client).toUtf8(), f.text(3, scrip).toUtf8()};
            for (int i = 0; i < 4; ++i) row.quantities[size_t(i)] = f.number(4 + i, quantities[i]);
            row.recoType = f.integer(8, recoType);
            if (!insert) {
                tx.emplace(db);
                // The import replaces the table: the whole table is the key.
                RowReplace(session, {QStringLiteral("the shortage import"), {}}).lock(table, {});
                storing([&] {
                    ddl::truncate(db, session.USER, QString::fromLatin1(t.name));
                    insert = db.bulkInsert(table, {QStringLiteral("SETTNO"), QStringLiteral("CLIENT"), QStringLiteral("SCRIPCD"),
                                                   QStringLiteral("QTY"), QStringLiteral("CCAUCTION"), QStringLiteral("CCCLOSEOUT"),
                                                   QStringLiteral("INTERALSHORTAGE"), QStringLiteral("RECOTYPE")});
                });
            }
            for (int i = 0; i < 3; ++i) {
                const QByteArray& v = row.codes[size_t(i)];
                fields[i] = v.isEmpty() ? BulkField{} : BulkField{BulkField::Text, v.constData(), v.size()};
            }
            for (int i = 0; i < 4; ++i) {
                const std::optional<double>& q = row.quantities[size_t(i)];
                fields[3 + i] = q ? BulkField{BulkField::Real, nullptr, 0, 0, *q} : BulkField{};
            }
            fields[7] = row.recoType ? BulkField{BulkField::Integer, nullptr, 0, *row.recoType} : BulkField{};
            storing([&] { insert->addFields(fields, 8); });
            ++rows;
        }
    } catch (const kit::FieldRefusal& e) {
        throw ShortageLineError(e);
    }
    if (rows == 0) return 0;  // the table keeps its rows
    storing([&] { insert->finish(); });
    insert.reset();
    tx->commit();
    return rows;
}

QString shortageNothingImportedText(const QString& path) { return kit::noDataLinesText(path); }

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

QString writeShortageFile(Session& session, const ShortageExportOptions& o, const QString& folder, qsizetype* written)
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
    if (written) *written = lines.size();
    return path;
}

}  // namespace tamvex::exports
