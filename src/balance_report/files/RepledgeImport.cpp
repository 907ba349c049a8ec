#include "balance_report/files/RepledgeImport.h"

#include <QFileInfo>
#include <QByteArrayView>
#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <stdexcept>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/import/ImportFrame.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/session/Session.h"
#include "platform/db/BulkLoader.h"
#include "platform/db/Db.h"
#include "platform/db/numbers/Decimal8.h"
#include "platform/ui/Ui.h"

namespace tamvex::balance {

namespace {

// The columns every normalised line carries, in order; the layouts say which field of the
// file goes where.
enum Col { kTm, kActualCode, kCpCode, kCashAllo, kCashValue, kNonCashValue, kTotVal, kMargin, kTotColl, kElgColl, kEod, kCols };
const char* const kColNames[kCols] = {"TM",     "ACTUAL_CODE", "CPCODE",   "CASH_ALLO", "CASH_VALUE", "NONCASH_VALUE",
                                      "TOTVAL", "MARGIN",      "TOT_COLL", "ELG_COLL",  "EOD"};
const char* const kCaptions[kCols] = {"TM Code",     "Client Code", "CP Code",          "Cash Allocated",      "Cash Value",
                                      "Non-Cash Value", "Total Value", "Margin", "Total Collateral", "Eligible Collateral", "EOD"};

// RPLG: one field as written, or the sum or difference of two fields' leading numbers.
enum class Rplg { None, Copy, Sum, Difference };

struct Layout {
    std::array<int, kCols> field;  // -1: not filled
    Rplg rplg = Rplg::None;
    int a = -1, b = -1;            // RPLG's fields
    bool firstLineDropped = false;
    bool onlyTen = false;          // only lines whose field 0 is "10"
};

Layout layoutFor(const QString& fileType, const QString& segment)
{
    //                    TM  CODE CP  CASH CVAL NONC TOT MRG TCOL ECOL EOD
    const auto l = [](std::array<int, kCols> f, Rplg r = Rplg::None, int a = -1, int b = -1) {
        Layout x;
        x.field = f;
        x.rplg = r;
        x.a = a;
        x.b = b;
        return x;
    };
    if (fileType == QLatin1String("CC02")) {
        if (segment == QLatin1String("MCX")) {
            Layout x = l({4, 6, 3, -1, -1, -1, -1, 21, 19, 20, 10});
            x.firstLineDropped = true;
            return x;
        }
        if (segment == QLatin1String("NCDEX")) return l({1, 2, -1, 3, 4, 9, 10, 22, -1, -1, -1}, Rplg::Copy, 21);
        if (segment == QLatin1String("CD")) return l({0, 1, -1, 2, 3, 4, 5, 6, -1, -1, -1}, Rplg::Copy, 5);
        return l({0, 1, -1, 2, 3, 4, 5, 6, -1, -1, -1}, Rplg::Sum, 3, 4);
    }
    if (fileType == QLatin1String("WEB") && segment == QLatin1String("MCX"))
        return l({1, 2, -1, 6, 10, 14, 15, 17, -1, -1, -1}, Rplg::Sum, 10, 14);
    if (segment == QLatin1String("MCX")) {
        Layout x = l({-1, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1}, Rplg::Copy, 10);
        x.onlyTen = true;
        return x;
    }
    if (segment == QLatin1String("NCDEX")) return l({-1, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1}, Rplg::Copy, 11);
    if (segment == QLatin1String("BSE")) return l({-1, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1}, Rplg::Copy, 12);
    return l({-1, 0, -1, 1, 2, 3, 4, -1, -1, -1, -1}, Rplg::Difference, 4, 1);
}

int fieldsNeeded(const Layout& x)
{
    int most = std::max(x.a, x.b);
    for (int f : x.field) most = std::max(most, f);
    return most + 1;
}

// Where the leading number of a text starts and ends (blanks and tabs before it, a sign,
// digits with at most one point and kPlaces decimals); an empty range when it has no digit.
template <class Text, class Char>
std::pair<qsizetype, qsizetype> leadingRange(const Text& field, Char at)
{
    qsizetype i = 0;
    while (i < field.size() && (at(i) == ' ' || at(i) == '\t')) ++i;
    const qsizetype start = i;
    if (i < field.size() && (at(i) == '-' || at(i) == '+')) ++i;
    bool digits = false, point = false;
    int decimals = 0;
    for (; i < field.size(); ++i) {
        const char16_t c = at(i);
        if (c >= '0' && c <= '9') {
            digits = true;
            if (point && ++decimals > Decimal8::kPlaces) break;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return {0, 0};
    if (at(i - 1) == '.') --i;
    return {start, i};
}

Decimal8 numberOf(QByteArrayView field)
{
    const auto [from, to] = leadingRange(field, [&](qsizetype i) { return char16_t(uchar(field[i])); });
    return from == to ? Decimal8() : Decimal8::fromText(QString::fromLatin1(field.sliced(from, to - from)));
}

// Every field the layout uses is read (fields 0 to needed - 1): a field more that is not
// blank is a number written with a comma, or a file of another layout.
bool completeLayout(const Layout& x, int needed)
{
    for (int i = 0; i < needed; ++i)
        if (std::find(x.field.begin(), x.field.end(), i) == x.field.end() && i != x.a && i != x.b) return false;
    return true;
}

// Every line read through the layout's fields before anything changes: the lines that give
// a row. Throws kit::ImportError naming the file, the line and the field.
qint64 checkedLines(Session& session, const RplgImportOptions& o, const Layout& x)
{
    const int needed = fieldsNeeded(x);
    const bool complete = completeLayout(x, needed);
    std::array<kit::FieldSpec, kCols> fieldsRead;
    for (int c = 0; c < kCols; ++c) {
        const QString caption = QString::fromLatin1(kCaptions[c]);
        fieldsRead[c] = c < kCashAllo ? kit::codeField(caption, textWidth(kEnStockRplg, QString::fromLatin1(kColNames[c])))
                                 : kit::columnField(kEnStockRplg, QString::fromLatin1(kColNames[c]), caption);
    }
    fieldsRead[kActualCode] = fieldsRead[kActualCode].key();
    const kit::FieldSpec rplg = kit::columnField(kEnStockRplg, QStringLiteral("RPLG"), QStringLiteral("Repledge Value"));
    kit::ImportLines lines(session, o.path, {x.firstLineDropped, true, {}});
    qint64 rows = 0;
    lines.forEach([&](const QString& line) {
        const kit::FieldLine f(kit::FieldPlace::ofLine(o.path, lines.lineNumber()), line, QLatin1Char(','));
        if (x.onlyTen && f.raw(1) != QLatin1String("10")) return true;
        if (complete) f.needLayout(needed);
        else f.needAtLeast(needed);
        for (int c = 0; c < kCols; ++c) {
            if (x.field[c] < 0) continue;
            if (c < kCashAllo) f.code(x.field[c] + 1, fieldsRead[c]);
            else f.number(x.field[c] + 1, fieldsRead[c]);
        }
        if (x.rplg == Rplg::Copy) f.number(x.a + 1, rplg);
        ++rows;
        return true;
    });
    return rows;
}

}  // namespace

QString leadingNumber(const QString& field)
{
    const auto [from, to] = leadingRange(field, [&](qsizetype i) { return field[i].unicode(); });
    return field.mid(from, to - from);
}

RplgImportResult importRepledgeFile(Session& session, const RplgImportOptions& o)
{
    RplgImportResult result;
    Ui& ui = session.ui();
    const QString validate = QStringLiteral("Validate");
    if (o.path.isEmpty() || !QFileInfo(o.path).isFile()) {
        ui.message(QStringLiteral("File Name is  Missing or Invalid!"), validate, Icon::Information);
        result.refused = RplgImportResult::Refused::File;
        return result;
    }
    if (!o.date.isValid()) {
        ui.message(QStringLiteral("Invalid Date"), validate, Icon::Information);
        result.refused = RplgImportResult::Refused::Date;
        return result;
    }
    // The segment and the file type, as their lists give them, go into every row.
    for (const QString& v : {o.segment, o.fileType})
        if (v.contains(QLatin1Char(',')) || v.isEmpty()) {
            ui.message(QStringLiteral("Pick the segment and the file type from their lists."), validate, Icon::Information);
            result.refused = RplgImportResult::Refused::File;
            return result;
        }
    ensureTable(session, kEnStockRplg);

    const Layout x = layoutFor(o.fileType, o.segment);
    const int needed = fieldsNeeded(x);

    // Each file code's account: the smallest account code where a short code names several;
    // a code that names none keeps itself.
    QHash<QByteArray, QByteArray> accounts;
    {
        const bool com = session.gDbMode == QLatin1String("COM");
        const QString sql =
            com ? QStringLiteral("SELECT SHORTCODE, MIN(PARTY_CD) FROM %1 WHERE SHORTCODE IS NOT NULL AND EXCHANGE = :S GROUP BY SHORTCODE")
                      .arg(session.table(QStringLiteral("PARTYMST_FIXES")))
                : QStringLiteral("SELECT SHORTNM, MIN(PAR_CODE) FROM %1 WHERE SHORTNM IS NOT NULL AND GROUPLEVEL1 LIKE 'Sun%'"
                                 " GROUP BY SHORTNM")
                      .arg(session.table(QStringLiteral("PARTYMST")));
        Result r = session.db().query(sql, com ? Binds{{QStringLiteral("S"), o.segment}} : Binds{});
        while (r.next()) accounts.insert(r.row().text(0).toUtf8(), r.row().text(1).toUtf8());
    }

    BulkLoadOptions b;
    b.owner = session.USER;
    b.table = QString::fromLatin1(kEnStockRplg.name);
    b.fields = {LoadField(QStringLiteral("CLIENT"))};
    for (int c = 0; c < kCols; ++c)
        b.fields.emplace_back(QString::fromLatin1(kColNames[c]), LoadField::Type::FromTable, QString(), c >= kCashAllo);
    b.fields.emplace_back(QStringLiteral("RPLG"), LoadField::Type::Number, QString(), true);
    b.constants = {{QStringLiteral("WDATE"), o.date}, {QStringLiteral("SEGMENT"), o.segment}, {QStringLiteral("FILETYPE"), o.fileType}};
    b.encoding = FileText::Windows1252;
    b.skip = x.firstLineDropped ? 1 : 0;
    b.skipEmptyLines = true;
    b.abortOnReject = true;
    b.moreFieldsRejected = true;
    b.trailingNullCols = true;  // a line of layout F that is not read becomes empty

    // A line the layout cannot read is rewritten so that the loader refuses it, and its
    // reason kept here by the loader's line number (lines reach the filter in order).
    qint64 filtered = b.skip;
    QString shortReason;
    qint64 shortLine = 0;
    b.lineFilter = [&](QByteArray& line) {
        ++filtered;
        QVarLengthArray<QByteArrayView, 32> f;
        for (qsizetype from = 0;;) {
            const qsizetype comma = line.indexOf(',', from);
            f.push_back(QByteArrayView(line).sliced(from, (comma < 0 ? line.size() : comma) - from));
            if (comma < 0) break;
            from = comma + 1;
        }
        if (x.onlyTen && f[0] != "10") {
            line.clear();
            return;
        }
        if (f.size() < needed) {
            if (shortLine == 0) {
                shortLine = filtered;
                shortReason = QStringLiteral("the line has %1 fields; this file type and segment need %2").arg(f.size()).arg(needed);
            }
            line = "?";
            return;
        }
        QByteArray out;
        out.reserve(line.size() + 64);
        const QByteArrayView code = f[x.field[kActualCode]];
        const auto account = accounts.constFind(QByteArray::fromRawData(code.data(), code.size()));
        if (account == accounts.cend()) out += code;
        else out += *account;
        out += ',';
        for (int c = 0; c < kCols; ++c) {
            if (x.field[c] >= 0) out += f[x.field[c]];
            out += ',';
        }
        try {
            switch (x.rplg) {
            case Rplg::None: break;
            case Rplg::Copy: out += f[x.a]; break;
            case Rplg::Sum: out += (numberOf(f[x.a]) + numberOf(f[x.b])).toText().toUtf8(); break;
            case Rplg::Difference: out += (numberOf(f[x.a]) - numberOf(f[x.b])).toText().toUtf8(); break;
            }
        } catch (const std::range_error&) {
            if (shortLine == 0) {
                shortLine = filtered;
                shortReason = QStringLiteral("the repledge value is too large");
            }
            out = "?";
        }
        line = out;
    };
    qint64 lastShown = 0;
    b.progress = [&](qint64 lines) {
        if (o.progress && lines != lastShown) o.progress(lines);
        lastShown = lines;
    };

    // Nothing changes before every line has been read through its fields.
    qint64 dataLines = 0;
    try {
        dataLines = checkedLines(session, o, x);
        if (dataLines == 0) {
            ui.message(kit::noDataLinesText(o.path), validate, Icon::Information);
            result.refused = RplgImportResult::Refused::File;
            return result;
        }
    } catch (const kit::ImportError& e) {
        ui.message(QStringLiteral("%1. Nothing was imported.").arg(kit::namingFile(o.path, e.text())), validate, Icon::Information);
        result.refused = RplgImportResult::Refused::Line;
        return result;
    }

    Db& db = session.db();
    const QString table = session.table(b.table);
    const Binds key{{QStringLiteral("D"), o.date}, {QStringLiteral("S"), o.segment}};
    Transaction tx(db);
    RowReplace(session, {QStringLiteral("the repledge import"), runDateText(o.date) + QLatin1Char(' ') + o.segment})
        .replace(table, dateKey(o.date, o.segment), QStringLiteral("WDATE = :D AND SEGMENT = :S"), key);
    BulkLoader loader(db, b);
    BulkLoadReport report;
    try {
        report = loader.load(o.path);
    } catch (const DbError& e) {
        ui.message(kit::storeFailedText(kit::FieldPlace::ofLine(o.path, 0), e), validate, Icon::Information);
        result.refused = RplgImportResult::Refused::Line;
        return result;  // the transaction gives the date and segment their rows back
    }
    if (report.rejected > 0 || shortLine > 0) {
        qint64 line = shortLine;
        QString why = shortReason;
        if (!report.rejections.empty() && (line == 0 || report.rejections.front().line < line)) {
            line = report.rejections.front().line;
            why = report.rejections.front().reason;
        }
        ui.message(QStringLiteral("%1: %2. Nothing was imported.").arg(kit::FieldPlace::ofLine(o.path, line).text(), why), validate,
                   Icon::Information);
        result.refused = RplgImportResult::Refused::Line;
        return result;  // the transaction gives the date and segment their rows back
    }
    tx.commit();
    result.rows = report.loaded;
    result.count = report.lines - report.skipped + 1;  // empty lines and a dropped first line are not counted
    if (o.progress) o.progress(result.count);
    ui.message(QStringLiteral("File imported Successfully") + kit::storedCountText(dataLines, result.rows),
               QStringLiteral("Message"), Icon::Information);
    return result;
}

}  // namespace tamvex::balance
