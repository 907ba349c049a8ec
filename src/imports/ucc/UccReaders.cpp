#include "imports/ucc/UccReaders.h"

#include <algorithm>
#include <array>
#include <set>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "core/schema/ClearingImportTables.h"
#include "platform/db/Db.h"
#include "platform/ui/Ui.h"

namespace tamvex {

namespace {

using UccPairs = std::vector<std::pair<const char*, const char*>>;

// How a row's ACTIVE is made.
struct UccActiveRule {
    int field = 0;                 // the status field; 0: `constant`
    UccPairs map = {};                // status -> ACTIVE
    const char* otherwise = nullptr;  // for a status not in `map`; nullptr: the status itself
    bool unquote = false;          // double quotes removed from the status first
    const char* constant = "Y";
};

// One row a taken line may give.
struct UccRowRule {
    const char* exch;
    const char* seg;  // nullptr: the segment of the line's code (`take`)
    UccActiveRule active;
    std::vector<int> whenY = {};  // the row is given only when these fields are "Y"
};

// The detail columns' fields (0: none). DEMATACNO is `demat` followed by `dematTail`.
struct UccDetails {
    int pan = 0, email = 0, mobile = 0, bank = 0, demat = 0, dematTail = 0, income = 0;
};

struct UccLayout {
    const char* fileType;
    char delimiter;
    bool dropFirst;
    std::vector<const char*> replaces;  // EXCH values replaced for the date
    int codeField;
    bool cleanCode;             // double quotes removed, blanks trimmed
    const char* fileTypeValue;  // nullptr: field 1
    UccPairs take;                 // field 1 values taken (-> their segment); empty: every line
    std::vector<UccRowRule> rows;
    UccDetails details = {};
};

const UccLayout kNse{"UCC-NSE", '|', false, {"NSE"}, 2, false, nullptr,
                  {{"C", "CM"}, {"F", "FO"}, {"X", "CD"}, {"CO", "NCOM"}, {"S", "SLB"}},
                  {{"NSE", nullptr, {84, {{"A", "Y"}, {"C", "C"}}, "N"}}},
                  {5, 11, 32, 40, 52, 0, 60}};
const UccLayout kBse{"UCC-BSE", '|', false, {"BSE", "BFO", "BSE-SX"}, 6, false, nullptr,
                  {{"I", nullptr}},
                  {{"BSE", "CM", {47}},
                   {"BFO", "FO", {77}, {47, 77}},
                   {"BSE-SX", "CD", {79}, {47, 79}},
                   {"BSE", "BCOM", {93}, {93}}},
                  {7, 18, 19, 36, 28, 27, 46}};
const UccLayout kMcx{"UCC-MCXCOM", ',', true, {"MCX"}, 1, false, "M", {},
                  {{"MCX", "MCX", {73, {{"2", "N"}}, "Y"}}},
                  {4, 10, 25, 31, 43, 0, 55}};
const UccLayout kNcdexPipe{"UCC-NCDEX", '|', true, {"NCDEX"}, 3, false, "N", {}, {{"NCDEX", "NCDEX", {}}}};
const UccLayout kNcdexComma{"UCC-NCDEX", ',', true, {"NCDEX"}, 4, true, "N", {},
                         {{"NCDEX", "NCDEX", {57, {{"A", "Y"}}, "N", true}}}};
const UccLayout kIcex{"UCC-ICEX", '|', true, {"ICEX"}, 3, false, "N", {}, {{"ICEX", "ICEX", {}}}};
const UccLayout kMseiCm{"UCC-MSEICM", ',', true, {"MSEICM"}, 1, false, "N", {},
                     {{"MSEICM", "MSEICM", {73, {{"1", "Y"}}, "N"}}}};
const UccLayout kMseiCd{"UCC-MSEICD", ',', true, {"MSEICD"}, 1, false, "N", {},
                     {{"MSEICD", "MSEICD", {73, {{"1", "Y"}}, "N"}}}};

const QStringList kColumns = {"CODE", "EXCH", "FILETYPE", "TDATE", "SEG", "ACTIVE",
                              "PANNO", "EMAIL", "MOBILENO", "BANKAC", "DEMATACNO", "INCOMERNG"};
enum UccColumn { kCode, kExch, kFileType, kTdate, kSeg, kActive, kPan, kEmail, kMobile, kBank, kDemat, kIncome, kColumnCount };

// The rows of an import, written in batches into the import's transaction.
class UccRows {
public:
    // `run`: the import as its wait and timeout messages name it.
    UccRows(Session& session, const QString& run)
        : session_(session), db_(session.db()), table_(session.table(QString::fromLatin1(kUccCode.name))), run_(run)
    {
        for (int c = 0; c < kColumnCount; ++c) widths_[size_t(c)] = textWidth(kUccCode, kColumns[c]);
    }
    // The date's rows of each exchange (of one segment), locked as "date|exchange[|segment]".
    void removeDate(const QDate& date, const QStringList& exchanges, const QString& segment = {})
    {
        RowReplace replace(session_, {run_, runDateText(date)});
        Binds binds{{QStringLiteral("D"), date}};
        QStringList names;
        for (int i = 0; i < exchanges.size(); ++i) {
            names << QStringLiteral(":E%1").arg(i);
            binds.push_back({QStringLiteral("E%1").arg(i), exchanges[i]});
        }
        QString where = QStringLiteral("TDATE = :D AND EXCH IN (%1)").arg(names.join(QStringLiteral(", ")));
        if (!segment.isEmpty()) {
            where += QStringLiteral(" AND SEG = :S");
            binds.push_back({QStringLiteral("S"), segment});
        }
        for (const QString& e : exchanges)
            replace.lock(table_, dateKey(date, segment.isEmpty() ? e : e + QLatin1Char('|') + segment));
        db_.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table_, where), binds);
    }
    // Throws when a text is wider than its column.
    void check(const QVariantList& row) const
    {
        for (int c = 0; c < kColumnCount; ++c)
            if (row[c].typeId() == QMetaType::QString) checkWidth(kColumns[c], row[c].toString(), widths_[size_t(c)]);
    }
    // Checks the widths and adds the row.
    void add(const QVariantList& row)
    {
        check(row);
        if (!insert_) insert_ = db_.bulkInsert(table_, kColumns);
        insert_->add(row);
        ++rows_;
    }
    qint64 finish()
    {
        if (insert_) insert_->finish();
        insert_.reset();
        return rows_;
    }

private:
    Session& session_;
    Db& db_;
    QString table_;
    QString run_;
    std::array<int, kColumnCount> widths_{};
    std::unique_ptr<BulkInsert> insert_;
    qint64 rows_ = 0;
};

QString unquoted(QStringView text)
{
    QString s = text.toString();
    s.remove(QLatin1Char('"'));
    return s;
}

QString activeOf(const UccActiveRule& rule, const std::vector<QStringView>& f)
{
    if (rule.field == 0) return QString::fromLatin1(rule.constant);
    const QString status = rule.unquote ? unquoted(f[size_t(rule.field - 1)]) : f[size_t(rule.field - 1)].toString();
    for (const auto& [from, to] : rule.map)
        if (status == QLatin1String(from)) return QString::fromLatin1(to);
    return rule.otherwise ? QString::fromLatin1(rule.otherwise) : status;
}

// The last field a taken line must have.
int lastField(const UccLayout& l)
{
    int last = std::max(1, l.codeField);
    for (const UccRowRule& r : l.rows) {
        last = std::max(last, r.active.field);
        for (int f : r.whenY) last = std::max(last, f);
    }
    for (int f : {l.details.pan, l.details.email, l.details.mobile, l.details.bank, l.details.demat, l.details.dematTail,
                  l.details.income})
        last = std::max(last, f);
    return last;
}

ImportStatus readRegistrations(Session& session, const UccLayout& layout, const ImportRequest& request)
{
    if (!checkImportFile(session, request.fileName)) return ImportStatus::FileMissing;
    const QString fileType = QString::fromLatin1(layout.fileType);
    ensureTable(session, kUccCode);
    return runImport(session, fileType, [&]() -> qint64 {
        const QDate date = importDate(session, request.dateText);
        UccRows out(session, QStringLiteral("the import of %1").arg(fileType));
        QStringList replaced;
        for (const char* e : layout.replaces) replaced << QString::fromLatin1(e);
        out.removeDate(date, replaced);

        const int needed = lastField(layout);
        const QChar separator = QLatin1Char(layout.delimiter);
        std::vector<QStringView> f;
        QVariantList row;
        row.resize(kColumnCount);
        auto at = [&](int n) { return n == 0 ? QVariant() : QVariant(f[size_t(n - 1)].toString()); };
        ImportLines lines(session, request.fileName, {layout.dropFirst, true, request.records});
        lines.forEach([&](const QString& line) {
            splitFields(line, separator, f);
            const char* segment = nullptr;
            if (!layout.take.empty()) {
                const auto taken = std::find_if(layout.take.begin(), layout.take.end(),
                                                [&](const auto& t) { return f[0] == QLatin1String(t.first); });
                if (taken == layout.take.end()) return true;
                segment = taken->second;
            }
            needFields(f, needed);
            QString code = f[size_t(layout.codeField - 1)].toString();
            if (layout.cleanCode) code = unquoted(code).trimmed();
            row[kCode] = code;
            row[kFileType] = layout.fileTypeValue ? QString::fromLatin1(layout.fileTypeValue) : f[0].toString();
            row[kTdate] = date;
            const UccDetails& d = layout.details;
            row[kPan] = at(d.pan);
            row[kEmail] = at(d.email);
            row[kMobile] = at(d.mobile);
            row[kBank] = at(d.bank);
            row[kDemat] = d.demat == 0 ? QVariant() : QVariant(at(d.demat).toString() + at(d.dematTail).toString());
            row[kIncome] = at(d.income);
            for (const UccRowRule& r : layout.rows) {
                const bool given = std::all_of(r.whenY.begin(), r.whenY.end(),
                                               [&](int n) { return f[size_t(n - 1)] == QLatin1String("Y"); });
                if (!given) continue;
                row[kExch] = QString::fromLatin1(r.exch);
                row[kSeg] = QString::fromLatin1(r.seg ? r.seg : segment);
                row[kActive] = activeOf(r.active, f);
                out.add(row);
            }
            return true;
        });
        return out.finish();
    });
}

}  // namespace

ImportStatus UCCCODE(Session& session, const ImportRequest& request) { return readRegistrations(session, kNse, request); }
ImportStatus UCCCODE_BSE(Session& session, const ImportRequest& request) { return readRegistrations(session, kBse, request); }
ImportStatus UCCCODE_MCX(Session& session, const ImportRequest& request) { return readRegistrations(session, kMcx, request); }
ImportStatus UCCCODE_NCDEX(Session& session, const ImportRequest& request)
{
    return readRegistrations(session, kNcdexPipe, request);
}
ImportStatus UCCCODE_EXCHNCDEX(Session& session, const ImportRequest& request)
{
    return readRegistrations(session, kNcdexComma, request);
}
ImportStatus UCCCODE_ICEX(Session& session, const ImportRequest& request) { return readRegistrations(session, kIcex, request); }
ImportStatus UCCCODE_MSEICM(Session& session, const ImportRequest& request)
{
    return readRegistrations(session, kMseiCm, request);
}
ImportStatus UCCCODE_MSEICD(Session& session, const ImportRequest& request)
{
    return readRegistrations(session, kMseiCd, request);
}

bool ncdexPipeLayout(Session& session) { return session.companyLike(QStringLiteral("JORLA")); }

ImportStatus UCCCODE_CUSTOM(Session& session, const ImportRequest& request, const QString& segment,
                            const QString& exchange)
{
    if (!checkImportFile(session, request.fileName)) return ImportStatus::FileMissing;
    for (const auto& [value, text] : {std::pair{segment, "Segment is missing,"}, std::pair{exchange, "Echange is missing,"}}) {
        if (!value.isEmpty()) continue;
        session.ui().message(QString::fromLatin1(text), QStringLiteral("Validate"), Icon::Information);
        return ImportStatus::Refused;
    }
    ensureTable(session, kUccCode);
    return runImport(session, QStringLiteral("Custom Import"), [&]() -> qint64 {
        // The file's dates are known once it is read: its rows wait in memory.
        UccRows out(session, QStringLiteral("the custom registration import"));
        std::vector<QVariantList> rows;
        std::set<QDate> dates;
        std::vector<QStringView> f;
        ImportLines lines(session, request.fileName, {true, true, request.records});
        lines.forEach([&](const QString& line) {
            splitFields(line, QLatin1Char(','), f);
            needFields(f, 5);
            const QDate date = importDate(session, f[2].toString());
            dates.insert(date);
            QVariantList row(kColumnCount);
            row[kCode] = f[0].toString();
            row[kExch] = exchange;
            row[kTdate] = date;
            row[kSeg] = f[3].toString();
            row[kActive] = f[4].toString();
            out.check(row);
            rows.push_back(std::move(row));
            return true;
        });
        if (rows.empty()) return 0;
        for (const QDate& d : dates) out.removeDate(d, {exchange}, segment);
        for (const QVariantList& row : rows) out.add(row);
        return out.finish();
    });
}

}  // namespace tamvex
