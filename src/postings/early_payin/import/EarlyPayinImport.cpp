#include "postings/early_payin/import/EarlyPayinImport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <vector>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/import/ImportFrame.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/shared_tables/SecuritiesTables.h"
#include "core/schema/work_tables/TempTable.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/ui/Ui.h"
#include "securities/DateResults.h"

namespace tamvex::earlypayin {

namespace {

enum class Layout { Nse, Edis, Bse };

// A line's settlement fields longer than this match no SETTFILE row.
constexpr int kSettWidth = 20;

// The files' lines, one row per line and settlement prefix, mapped here before the one join
// with SETTFILE that writes EARLY_PAYIN.
const TempTable kEpiLines{"EARLY_PAYIN_LINES",
                          "PREFIX VARCHAR2(21), NSESETTNO VARCHAR2(20), CODE VARCHAR2(20), SCRIPCD VARCHAR2(20),"
                          " QTY NUMBER(14), SUCCESS VARCHAR2(1), SYMBOL VARCHAR2(50), SERIES VARCHAR2(50)"};

const QStringList kLineColumns{"PREFIX", "NSESETTNO", "CODE", "QTY", "SUCCESS", "SYMBOL", "SERIES"};

void validate(Session& session, const QString& text)
{
    session.ui().message(text, QStringLiteral("Validate"), Icon::Information);
}

Layout layoutOf(const ImportOptions& o)
{
    if (o.edis) return Layout::Edis;
    return o.exchange == QLatin1String("BSE") ? Layout::Bse : Layout::Nse;
}

// A field the line must have, as the layout reads it: "field n is missing" when it lacks it.
QString textAt(const kit::FieldLine& f, int n, const kit::FieldSpec& field)
{
    (void)f.raw(n);
    return f.text(n, field);
}
QString textAt(const kit::FieldLine& f, int n) { return textAt(f, n, kit::textField(QStringLiteral("field %1").arg(n), 0)); }

// EARLY_PAYIN's text columns by their names.
kit::FieldSpec column(const char* name) { return kit::columnField(kEarlyPayin, QString::fromLatin1(name), QString::fromLatin1(name)); }

// A quantity of shares: a whole number ("10.00" too) that fits QTY NUMBER(14).
qint64 quantity(const kit::FieldLine& f, int n, int layoutFields)
{
    (void)f.raw(n);
    const kit::FieldSpec shares = kit::integerField(QStringLiteral("Quantity"), 14).needed();
    f.refuseSplitNumber(n, shares, layoutFields);
    static const QRegularExpression zeros(QStringLiteral("^(\\s*[-+]?\\d+)\\.0*\\s*$"));
    const QRegularExpressionMatch m = zeros.match(f.raw(n));
    const std::optional<qint64> q = m.hasMatch() ? kit::readInteger(f.place(), shares, m.captured(1)) : f.integer(n, shares);
    return *q;
}

// The rows of one line; false when its record type is not loaded.
bool readLine(Layout layout, const kit::FieldLine& f, std::vector<QVariantList>& rows)
{
    QString letter, sett, code, symbol, series, success;
    qint64 qty = 0;
    switch (layout) {
    case Layout::Nse: {
        const std::optional<double> type = f.number(1, kit::amountField(QStringLiteral("Record Type"), 15, 6));
        if (!type || *type != 20) return false;
        symbol = textAt(f, 2, column("SYMBOL"));
        series = textAt(f, 3, column("SERIES"));
        code = textAt(f, 5, column("CODE").key());
        letter = textAt(f, 6);
        sett = textAt(f, 7);
        qty = quantity(f, 8, 9);
        success = textAt(f, 9, column("SUCCESS"));
        break;
    }
    case Layout::Edis:
        if (f.raw(1) != QLatin1String("20")) return false;
        letter = textAt(f, 2);
        sett = textAt(f, 3);
        symbol = textAt(f, 4, column("SYMBOL"));
        series = textAt(f, 5, column("SERIES"));
        code = textAt(f, 6, column("CODE").key());
        qty = quantity(f, 8, 8);
        success = QStringLiteral("S");
        break;
    case Layout::Bse:
        sett = textAt(f, 1);
        symbol = textAt(f, 2, column("SYMBOL"));
        qty = quantity(f, 5, 6);
        code = textAt(f, 6, column("CODE").key());
        series = QStringLiteral("EQ");
        success = QStringLiteral("S");
        break;
    }
    if (sett.size() > kSettWidth || letter.size() >= kSettWidth) return true;  // no settlement has it
    const QStringList prefixes = layout == Layout::Bse ? QStringList{QStringLiteral("BR"), QStringLiteral("BG")}
                                                       : QStringList{nseSettlementPrefix(letter)};
    for (const QString& prefix : prefixes) rows.push_back({prefix, sett, code, qty, success, symbol, series});
    return true;
}

// What the files gave besides their rows.
struct FolderRead {
    qint64 files = 0;             // in the folder
    qint64 lines = 0;             // data lines of all files
    QStringList skipped;          // "<file>:<line>" of the lines of a record type not loaded
    QStringList empty;            // the files that hold no data line
};

// Each file's line rows; a line that cannot be read throws ImportError naming file and line.
std::vector<QVariantList> readFolder(Session& session, const ImportOptions& o, FolderRead& read)
{
    const Layout layout = layoutOf(o);
    std::vector<QVariantList> rows;
    const QFileInfoList list =
        o.folder.isEmpty() ? QFileInfoList() : QDir(o.folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    read.files = list.size();
    for (const QFileInfo& file : list) {
        if (o.reading) o.reading(QDir::toNativeSeparators(file.filePath()));
        qint64 data = 0;
        try {
            kit::ImportLines lines(session, file.filePath(), {.dropFirst = true, .skipEmpty = true, .records = {}});
            lines.forEach([&](const QString& line) {
                if (line.trimmed().isEmpty()) return true;
                ++data;
                const kit::FieldLine f(kit::FieldPlace::ofLine(file.filePath(), lines.lineNumber()), line, QLatin1Char(','));
                try {
                    if (!readLine(layout, f, rows)) read.skipped << QStringLiteral("%1:%2").arg(file.fileName()).arg(lines.lineNumber());
                } catch (const kit::FieldRefusal& e) {
                    // As the import words its refusals: "File <name>, Line <n>: <field>: <why>".
                    lines.fail(e.text().mid(f.place().text().size() + 2));
                }
                return true;
            });
        } catch (const kit::ImportError& e) {
            throw kit::ImportError(QStringLiteral("File %1, %2").arg(file.fileName(), e.text()), true);
        }
        if (data == 0) read.empty << file.filePath();
        read.lines += data;
    }
    return rows;
}

// The scrip and client-code mappings over the lines.
void mapLines(Session& session, bool shortNames)
{
    Db& db = session.db();
    const QString lines = QString::fromLatin1(kEpiLines.name);
    const QString share = session.table(QStringLiteral("SHAREMST"));
    const QString scrip = QStringLiteral("(SELECT MIN(M.SH_CODE) FROM %1 M WHERE M.SH_SYMBOL = %2.SYMBOL AND M.SH_SERIES = %3)");
    db.exec(QStringLiteral("UPDATE %1 SET SCRIPCD = %2").arg(lines, scrip.arg(share, lines, lines + QStringLiteral(".SERIES"))));
    for (const char* series : {"EQ", "BE", "BZ"})
        db.exec(QStringLiteral("UPDATE %1 SET SCRIPCD = %2 WHERE SCRIPCD IS NULL").arg(lines, scrip.arg(share, lines, QStringLiteral(":S"))),
                {{QStringLiteral("S"), QString::fromLatin1(series)}});
    db.exec(QStringLiteral("UPDATE %1 SET SCRIPCD = (SELECT MIN(N.SCRIPCD) FROM %2 N WHERE N.SYMBOL = %1.SYMBOL AND N.STNCODE = 'B')"
                           " WHERE SCRIPCD IS NULL")
                .arg(lines, session.table(QStringLiteral("NODFILE"))));
    if (!shortNames) return;
    const QString party = session.table(QStringLiteral("PARTYMST"));
    db.exec(QStringLiteral("UPDATE %1 SET CODE = (SELECT MIN(P.PAR_CODE) FROM %2 P WHERE P.SHORTNM = %1.CODE)"
                           " WHERE EXISTS (SELECT 1 FROM %2 P WHERE P.SHORTNM = %1.CODE)")
                .arg(lines, party));
}

// The one join that writes the credit date's rows; BSE moves BR (BG) rows whose scrip the day's
// trades deliver in BO (BU) of the same number.
qint64 insertRows(Session& session, const QDate& day, bool bseMoves)
{
    const QString moved = QStringLiteral(
        "WHEN SUBSTR(S.SETTNO, 1, 2) = '%1' AND EXISTS (SELECT 1 FROM %3 T WHERE T.TRN_DATE = :D AND T.TRN_SCRIP = L.SCRIPCD"
        " AND T.TRN_DELVSETTNO = CONCAT('%2', SUBSTR(S.SETTNO, 3, 4))) THEN CONCAT('%2', SUBSTR(S.SETTNO, 3, 4)) ");
    const QString trades = session.table(QStringLiteral("TRNMAST"));
    const QString settNo = bseMoves ? QStringLiteral("CASE ") + moved.arg(QStringLiteral("BR"), QStringLiteral("BO"), trades) +
                                          moved.arg(QStringLiteral("BG"), QStringLiteral("BU"), trades) + QStringLiteral("ELSE S.SETTNO END")
                                    : QStringLiteral("S.SETTNO");
    return session.db().exec(
        QStringLiteral("INSERT INTO %1 (DDATE, SETTNO, CODE, SCRIPCD, QTY, SUCCESS, SYMBOL, SERIES)"
                       " SELECT :D, %2, L.CODE, L.SCRIPCD, L.QTY, L.SUCCESS, L.SYMBOL, L.SERIES"
                       " FROM %3 L JOIN %4 S ON S.NSESETTNO = L.NSESETTNO AND SUBSTR(S.SETTNO, 1, LENGTH(L.PREFIX)) = L.PREFIX")
            .arg(session.table(QString::fromLatin1(kEarlyPayin.name)), settNo, QString::fromLatin1(kEpiLines.name),
                 session.table(QStringLiteral("SETTFILE"))),
        {{QStringLiteral("D"), day}});
}

}  // namespace

QString nseSettlementPrefix(const QString& typeLetter)
{
    if (typeLetter == QLatin1String("M")) return QStringLiteral("NG");
    if (typeLetter == QLatin1String("Z")) return QStringLiteral("NU");
    return QStringLiteral("N") + typeLetter;
}

ImportResult importEarlyPayinFiles(Session& session, const ImportOptions& o)
{
    if (!o.fileImport) return {};
    ensureTable(session, kEarlyPayin);
    if (o.settNo.isEmpty()) {
        validate(session, QStringLiteral("SettNo is Missing"));
        return {ImportOutcome::Refused, 0};
    }
    if (o.creditDateText.isEmpty()) {
        validate(session, QStringLiteral("Date is Missing"));
        return {ImportOutcome::Refused, 0};
    }
    const QDate day = QDate::fromString(o.creditDateText, QStringLiteral("dd-MM-yyyy"));
    if (!day.isValid()) {
        validate(session, QStringLiteral("Invalid Date"));
        return {ImportOutcome::Refused, 0};
    }
    std::vector<QVariantList> lines;
    FolderRead read;
    try {
        lines = readFolder(session, o, read);
    } catch (const kit::ImportError& e) {
        validate(session, e.text() + QStringLiteral("\nNothing was imported."));
        return {ImportOutcome::Refused, 0};
    }
    Db& db = session.db();
    qint64 rows = 0;
    {
        BusyCursor busy(session.ui());
        Transaction tx(db);
        emptyTempTable(db, kEpiLines);
        if (!lines.empty()) {
            auto out = db.bulkInsert(QString::fromLatin1(kEpiLines.name), kLineColumns);
            for (const QVariantList& row : lines) out->add(row);
            out->finish();
            mapLines(session, o.clientOption == QLatin1String("N"));
            RowReplace replace(session, {QStringLiteral("the early pay-in import"), runDateText(day)});
            replaceEarlyPayin(session, replace, day);
            rows = insertRows(session, day, o.exchange == QLatin1String("BSE"));
        }
        if (rows > 0) tx.commit();
    }
    if (rows <= 0 && read.files > 0 && read.empty.size() == read.files) {
        QStringList said;
        for (const QString& path : read.empty) said << kit::noDataLinesText(path);
        validate(session, said.join(QLatin1Char('\n')));
        return {ImportOutcome::NothingImported, 0};
    }
    if (rows <= 0) {
        validate(session, read.files == 0 ? QStringLiteral("The folder holds no file: nothing was imported!")
                                          : QStringLiteral("No line of the files gives an early pay-in row of a settlement: nothing was imported!"));
        return {ImportOutcome::NothingImported, 0};
    }
    // Skipped lines are named with their file: the folder holds several.
    QString counts = kit::countsText(read.lines, rows);
    if (!read.skipped.isEmpty()) {
        QStringList named = read.skipped.mid(0, 5);
        if (read.skipped.size() > named.size()) named << QStringLiteral("...");
        counts += QStringLiteral(", %1 skipped (%2 %3)")
                      .arg(read.skipped.size())
                      .arg(QLatin1String(read.skipped.size() == 1 ? "line" : "lines"), named.join(QStringLiteral(", ")));
    }
    session.ui().message(QStringLiteral("File imported Successfully\n%1.").arg(counts),
                         QStringLiteral("Message"), Icon::Information);
    return {ImportOutcome::Imported, rows};
}

}  // namespace tamvex::earlypayin
