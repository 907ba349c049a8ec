#include "postings/early_payin/import/EarlyPayinImport.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <vector>

#include "core/import/ImportFrame.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/SecuritiesTables.h"
#include "core/schema/TempTable.h"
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

QString fieldText(const std::vector<QStringView>& f, int n, const char* column = nullptr)
{
    kit::needFields(f, n + 1);
    const QString v = f[size_t(n)].toString();
    if (column) kit::checkWidth(QString::fromLatin1(column), v, textWidth(kEarlyPayin, QString::fromLatin1(column)));
    return v;
}

qint64 quantity(const std::vector<QStringView>& f, int n)
{
    kit::needFields(f, n + 1);
    const std::optional<double> q = kit::parseAmount(f[size_t(n)]);
    if (!q) throw kit::ImportError(QStringLiteral("the quantity (field %1) is empty").arg(n + 1));
    if (*q != std::floor(*q) || std::fabs(*q) >= 1e14)
        throw kit::ImportError(QStringLiteral("the quantity \"%1\" is not a whole number of shares").arg(f[size_t(n)].trimmed().toString()));
    return qint64(*q);
}

// The rows of one line (none when its record type is not loaded).
void readLine(Layout layout, const QString& line, std::vector<QVariantList>& rows)
{
    if (line.trimmed().isEmpty()) return;
    std::vector<QStringView> f;
    kit::splitFields(line, QLatin1Char(','), f);
    QString letter, sett, code, symbol, series, success;
    qint64 qty = 0;
    switch (layout) {
    case Layout::Nse: {
        const std::optional<double> type = kit::parseAmount(f[0]);
        if (!type || *type != 20) return;
        symbol = fieldText(f, 1, "SYMBOL");
        series = fieldText(f, 2, "SERIES");
        code = fieldText(f, 4, "CODE");
        letter = fieldText(f, 5);
        sett = fieldText(f, 6);
        qty = quantity(f, 7);
        success = fieldText(f, 8).trimmed();
        kit::checkWidth(QStringLiteral("SUCCESS"), success, 1);
        break;
    }
    case Layout::Edis:
        if (f[0] != QLatin1String("20")) return;
        letter = fieldText(f, 1);
        sett = fieldText(f, 2);
        symbol = fieldText(f, 3, "SYMBOL");
        series = fieldText(f, 4, "SERIES");
        code = fieldText(f, 5, "CODE");
        qty = quantity(f, 7);
        success = QStringLiteral("S");
        break;
    case Layout::Bse:
        sett = fieldText(f, 0);
        symbol = fieldText(f, 1, "SYMBOL");
        qty = quantity(f, 4);
        code = fieldText(f, 5, "CODE");
        series = QStringLiteral("EQ");
        success = QStringLiteral("S");
        break;
    }
    if (sett.size() > kSettWidth || letter.size() >= kSettWidth) return;  // no settlement has it
    const QStringList prefixes = layout == Layout::Bse ? QStringList{QStringLiteral("BR"), QStringLiteral("BG")}
                                                       : QStringList{nseSettlementPrefix(letter)};
    for (const QString& prefix : prefixes) rows.push_back({prefix, sett, code, qty, success, symbol, series});
}

// Each file's line rows; a line that cannot be read throws ImportError naming file and line.
std::vector<QVariantList> readFolder(Session& session, const ImportOptions& o, qint64& files)
{
    const Layout layout = layoutOf(o);
    std::vector<QVariantList> rows;
    const QFileInfoList list =
        o.folder.isEmpty() ? QFileInfoList() : QDir(o.folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    files = list.size();
    for (const QFileInfo& file : list) {
        if (o.reading) o.reading(QDir::toNativeSeparators(file.filePath()));
        try {
            kit::ImportLines lines(session, file.filePath(), {.dropFirst = true, .skipEmpty = true, .records = {}});
            lines.forEach([&](const QString& line) {
                readLine(layout, line, rows);
                return true;
            });
        } catch (const kit::ImportError& e) {
            throw kit::ImportError(QStringLiteral("File %1, %2").arg(file.fileName(), e.text()), true);
        }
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
    qint64 files = 0;
    try {
        lines = readFolder(session, o, files);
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
    if (rows <= 0) {
        validate(session, files == 0 ? QStringLiteral("The folder holds no file: nothing was imported!")
                                     : QStringLiteral("No line of the files gives an early pay-in row of a settlement: nothing was imported!"));
        return {ImportOutcome::NothingImported, 0};
    }
    session.ui().message(QStringLiteral("File imported Successfully"), QStringLiteral("Message"), Icon::Information);
    return {ImportOutcome::Imported, rows};
}

}  // namespace tamvex::earlypayin
