#include "peak_margin/latest_margin/Mg13MarginImport.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <vector>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/work_tables/TempTable.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "platform/db/Db.h"
#include "platform/db/PlannerSettings.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Ui.h"

namespace tamvex::peak {

namespace {

struct Mg13Layout {
    int code;
    int margin;
    int margin2;        // added to `margin`; -1: none
    int fields;         // a client line has at least these
    bool everyLine;     // no line is passed over for an empty field 0
    bool actualOnly;    // a client is found by ACTUAL_CODE alone (not by CODE where that is empty)
    bool nse;           // the name and its date are checked
};

const Mg13Layout* layoutOf(const QString& segment)
{
    static const Mg13Layout cm{1, 3, -1, 4, false, false, true};
    static const Mg13Layout foCd{1, 2, 4, 5, false, false, true};
    static const Mg13Layout mcx{2, 3, 4, 5, true, true, false};
    static const Mg13Layout bseFo{1, 4, -1, 5, false, false, false};
    if (segment == QLatin1String("CM")) return &cm;
    if (segment == QLatin1String("FO") || segment == QLatin1String("CD")) return &foCd;
    if (segment == QLatin1String("MCX")) return &mcx;
    if (segment == QLatin1String("BSEFO")) return &bseFo;
    return nullptr;
}

// A field that holds words, not a number: a heading's.
bool isCaption(const kit::FieldLine& f, int n)
{
    static const QRegularExpression words(QStringLiteral("^\\s*[A-Za-z][A-Za-z _./()%-]*$"));
    return words.match(f.raw(n)).hasMatch();
}

// The margins of the clients that the date's segment holds already, for one update.
const TempTable kMg13Margins{"MG13_MARGINS", "CODE VARCHAR2(25), MARGIN NUMBER(14,2)", {{"MG13_MARGINS_IX1", "CODE"}}};

kit::ImportError twiceError(const QString& party, const QString& code)
{
    return kit::ImportError(QStringLiteral("%1 holds more than one client account for the code %2; the MG13 rows cannot be given a party")
                       .arg(party, code));
}

// The client accounts (group "Sun...") by short name and by code, read once per run: the party
// of a file's client code is the account whose short name, else whose code, it is. A code that
// two accounts answer stops the run, on both engines alike.
class ClientAccounts {
public:
    explicit ClientAccounts(Session& session) : table_(session.table(QStringLiteral("PARTYMST")))
    {
        for (const Row& r : session.db().rows(
                 QStringLiteral("SELECT SHORTNM, PAR_CODE FROM %1 WHERE GROUPLEVEL1 LIKE 'Sun%' AND PAR_CODE IS NOT NULL").arg(table_))) {
            if (!r.isNull(0)) add(0, r.text(0), r.text(1));
            add(1, r.text(1), r.text(1));
        }
    }
    QVariant party(const QString& code) const
    {
        if (code.isEmpty()) return {};
        for (int k = 0; k < 2; ++k) {
            if (twice_[k].contains(code)) throw twiceError(table_, code);
            if (const auto it = parties_[k].constFind(code); it != parties_[k].cend()) return *it;
        }
        return {};
    }

private:
    void add(int k, const QString& key, const QString& party)
    {
        if (parties_[k].contains(key)) twice_[k].insert(key);
        else parties_[k].insert(key, party);
    }
    QString table_;
    QHash<QString, QString> parties_[2];  // by short name, by code
    QSet<QString> twice_[2];
};

// The same for the rows of the date's segment of EN_NMASS still without a party code (rows of
// earlier runs), by two updates.
void giveParties(Session& session, const QString& table, const Binds& key)
{
    Db& db = session.db();
    const QString party = session.table(QStringLiteral("PARTYMST"));
    for (const char* column : {"SHORTNM", "PAR_CODE"}) {
        const QString match = QStringLiteral("FROM %1 P WHERE P.%2 = T.ACTUAL_CODE AND P.GROUPLEVEL1 LIKE 'Sun%'").arg(party, QLatin1String(column));
        const QString rows = QStringLiteral("T.WDATE = :D AND T.SEGMENT = :S AND T.CODE IS NULL");
        if (const auto twice = db.first(QStringLiteral("SELECT T.ACTUAL_CODE FROM %1 T WHERE %2 AND (SELECT COUNT(*) %3) > 1 LIMIT 1")
                                             .arg(table, rows, match),
                                         key))
            throw twiceError(party, twice->text(0));
        db.exec(QStringLiteral("UPDATE %1 AS T SET CODE = (SELECT P.PAR_CODE %2) WHERE %3").arg(table, match, rows), key);
    }
}

}  // namespace

NmassFileFit mg13FileFit(const QString& name, const QString& segment, const QDate& date)
{
    const QString letter = segment == QLatin1String("CM")   ? QStringLiteral("C")
                           : segment == QLatin1String("FO") ? QStringLiteral("F")
                           : segment == QLatin1String("CD") ? QStringLiteral("X")
                                                            : QString();
    if (letter.isEmpty() || name.left(6) != letter + QStringLiteral("_MG13")) return NmassFileFit::WrongFile;
    if (name.right(12).left(8) != date.toString(QStringLiteral("ddMMyyyy"))) return NmassFileFit::WrongDate;
    return NmassFileFit::Fits;
}

NmassImportResult importMg13File(Session& session, const kit::ImportRequest& request, const QString& segment)
{
    using daily::kEnNmass;
    using daily::kLatestMargin;
    if (!kit::checkImportFile(session, request.fileName)) return {kit::ImportStatus::FileMissing};
    const QString name = QFileInfo(request.fileName).fileName();
    const Mg13Layout* layout = layoutOf(segment);
    const QDate date = request.dateText.isEmpty() ? QDate() : kit::importDate(session, request.dateText);
    if (!layout || layout->nse) {
        const NmassFileFit fit = mg13FileFit(name, segment, date);
        if (fit != NmassFileFit::Fits) {
            session.ui().message(fit == NmassFileFit::WrongFile ? QStringLiteral("Wrong File Selected!")
                                                                : QStringLiteral("File doesn't belong to Given Date!"),
                                 QStringLiteral("Validate"));
            return {kit::ImportStatus::Refused, fit == NmassFileFit::WrongDate};
        }
    } else if (!date.isValid()) {
        // The MCX and BSEFO files carry no date: rows without one would reach no reader.
        session.ui().message(kit::dateMissingText(), QStringLiteral("Validate"));
        return {kit::ImportStatus::Refused, true};
    }
    for (const OwnTable* t : {&kLatestMargin, &kEnNmass}) {
        ensureTable(session, *t);
        kit::checkWidth(QStringLiteral("FILENAME"), name, textWidth(*t, QStringLiteral("FILENAME")));
        kit::checkWidth(QStringLiteral("SEGMENT"), segment, textWidth(*t, QStringLiteral("SEGMENT")));
    }
    const int codeWidth = std::min(textWidth(kLatestMargin, QStringLiteral("ACTUAL_CODE")), textWidth(kEnNmass, QStringLiteral("ACTUAL_CODE")));
    const kit::FieldSpec clientCode = kit::codeField(QStringLiteral("Client Code"), codeWidth).key();
    const kit::FieldSpec marginRead = kit::columnField(kLatestMargin, QStringLiteral("MARGIN"), QStringLiteral("Margin"));
    const QString latest = session.table(QString::fromLatin1(kLatestMargin.name));
    const QString nmass = session.table(QString::fromLatin1(kEnNmass.name));
    const Binds key{{QStringLiteral("D"), date}, {QStringLiteral("S"), segment}};
    // The client code a row of the date's segment is found by.
    const QString storedCode = layout->actualOnly ? QStringLiteral("N.ACTUAL_CODE") : QStringLiteral("COALESCE(N.ACTUAL_CODE, N.CODE)");
    const bool emptyClears = segment == QLatin1String("CM");
    ensureTempTable(session.db(), kMg13Margins);
    const kit::ImportStatus status = kit::runFileImport(session, request.fileName, QStringLiteral("MG13"), [&]() -> kit::FileCounts {
        Db& db = session.db();
        RowReplace replace(session, {QStringLiteral("the MG13 import"), runDateText(date)});
        replace.lock({{latest, dateKey(date, segment)}, {nmass, dateKey(date, segment)}});
        replace.replace(latest, dateKey(date, segment), QStringLiteral("WDATE = :D AND SEGMENT = :S"), key);
        QSet<QString> stored;
        for (const Row& r : db.rows(QStringLiteral("SELECT DISTINCT %2 FROM %1 N WHERE N.WDATE = :D AND N.SEGMENT = :S AND %2 IS NOT NULL")
                                        .arg(nmass, storedCode),
                                    key))
            stored.insert(r.text(0));
        // Each code of the file, as its first line finds it; a later line of a client wins.
        struct CodeSeen {
            QVariant party;
            bool stored = false;  // the date's segment holds it: its margin updates that row
            QVariant margin;      // stored: the margin to write
            qsizetype added = -1; // not stored: its row among `added`
        };
        QHash<QString, CodeSeen> seen;
        std::vector<QVariantList> added;
        bool anyStored = false;
        const ClientAccounts accounts(session);
        auto rows = db.bulkInsert(latest, {QStringLiteral("WDATE"), QStringLiteral("ACTUAL_CODE"), QStringLiteral("CODE"),
                                           QStringLiteral("MARGIN"), QStringLiteral("FILENAME"), QStringLiteral("SEGMENT")});
        kit::FileCounts counts;
        bool heading = false;
        kit::ImportLines lines(session, request.fileName, {false, true, request.records});
        counts.lines = lines.forEach([&](const QString& line) {
            const kit::FieldPlace place = kit::FieldPlace::ofLine(request.fileName, lines.lineNumber());
            const kit::FieldLine f(place, kit::csvFields(place, line));
            if (!layout->everyLine && f.raw(1).isEmpty()) {
                counts.skip(lines.lineNumber());
                return true;
            }
            f.needAtLeast(layout->fields);
            // The MCX file's heading: its margin field is a caption.
            if (layout->everyLine && lines.lineNumber() == 1 && isCaption(f, layout->margin + 1)) {
                heading = true;
                return true;
            }
            const QString code = f.code(layout->code + 1, clientCode);
            f.refuseSplitNumber(layout->margin + 1, marginRead);
            double margin = f.amount(layout->margin + 1, marginRead);
            if (layout->margin2 >= 0) {
                f.refuseSplitNumber(layout->margin2 + 1, marginRead);
                margin += f.amount(layout->margin2 + 1, marginRead);
            }
            const QVariant total(roundHalfAway(margin, 2));
            auto it = seen.find(code);
            if (it == seen.end()) it = seen.insert(code, {accounts.party(code), stored.contains(code), {}, -1});
            CodeSeen& c = *it;
            ++counts.rows;
            kit::storing(place, [&] { rows->add({date, code, c.party, margin, name, segment}); });
            if (c.stored) {
                c.margin = emptyClears && f.raw(layout->margin + 1).trimmed().isEmpty() ? QVariant() : total;
                anyStored = true;
            } else if (c.added >= 0) {
                added[size_t(c.added)][5] = total;
            } else {
                c.added = qsizetype(added.size());
                added.push_back({date, code, c.party, 0, 0, total, name, segment});
            }
            return true;
        });
        if (heading) --counts.lines;
        kit::storing(kit::FieldPlace::ofLine(request.fileName, 0), [&] { rows->finish(); });
        if (counts.rows == 0) return counts;
        if (anyStored) {
            emptyTempTable(db, kMg13Margins);
            auto margins = db.bulkInsert(QString::fromLatin1(kMg13Margins.name), {QStringLiteral("CODE"), QStringLiteral("MARGIN")});
            for (auto it = seen.cbegin(); it != seen.cend(); ++it)
                if (it->stored) margins->add({it.key(), it->margin});
            margins->finish();
            indexTempTable(db, kMg13Margins);
            refreshStatistics(db, QString::fromLatin1(kMg13Margins.name), {QStringLiteral("CODE")});
            db.exec(QStringLiteral("UPDATE %1 AS N SET TOTAL_MARGIN = (SELECT M.MARGIN FROM %2 M WHERE M.CODE = %3)"
                                   " WHERE N.WDATE = :D AND N.SEGMENT = :S AND %3 IN (SELECT CODE FROM %2)")
                        .arg(nmass, QString::fromLatin1(kMg13Margins.name), storedCode),
                    key);
        }
        auto insert = db.bulkInsert(nmass, {QStringLiteral("WDATE"), QStringLiteral("ACTUAL_CODE"), QStringLiteral("CODE"), QStringLiteral("CASH"),
                                            QStringLiteral("NONCASH"), QStringLiteral("TOTAL_MARGIN"), QStringLiteral("FILENAME"),
                                            QStringLiteral("SEGMENT")});
        kit::storing(kit::FieldPlace::ofLine(request.fileName, 0), [&] {
            for (const QVariantList& row : added) insert->add(row);
            insert->finish();
        });
        giveParties(session, nmass, key);
        return counts;
    }, nmassImportedText(QStringLiteral("MG13 file"), request.fileName));
    return {status};
}

}  // namespace tamvex::peak
