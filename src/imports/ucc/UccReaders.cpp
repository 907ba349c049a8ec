#include "imports/ucc/UccReaders.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/session/Session.h"
#include "platform/db/DateText.h"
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
// What a refusal calls each column's field.
const char* const kCaptions[kColumnCount] = {"Client Code", "Exchange", "File Type", "Date", "Segment", "Active",
                                             "PAN", "Email", "Mobile No", "Bank A/c", "Demat A/c", "Income Range"};

// A text wider than its column, a blank client code or a quote never closed, refused naming
// the line and field.
void checkText(const kit::FieldPlace& place, int column, QStringView text, int width)
{
    kit::refuseOpenQuote(place, QString::fromLatin1(kCaptions[column]), text);
    if (width > 0 && text.size() > width)
        throw kit::FieldRefusal(place, QString::fromLatin1(kCaptions[column]),
                                QStringLiteral("\"%1\" is longer than %2 characters").arg(kit::quotedValue(text)).arg(width));
    if (column == kCode && text.trimmed().isEmpty())
        throw kit::FieldRefusal(place, QString::fromLatin1(kCaptions[column]), QStringLiteral("is blank"));
}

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
    // Throws when a text is wider than its column or the code is blank.
    void check(const QVariantList& row, const kit::FieldPlace& place) const
    {
        for (int c = 0; c < kColumnCount; ++c)
            if (row[c].typeId() == QMetaType::QString) checkText(place, c, row[c].toString(), widths_[size_t(c)]);
    }
    // Adds a checked row.
    void add(const QVariantList& row)
    {
        open();
        insert_->add(row);
        ++rows_;
    }
    // The same for a row of texts (empty: no value) and the date as yyyy-mm-dd: each text
    // goes as its UTF-8 bytes, without a QVariant per value.
    void add(const std::array<QStringView, kColumnCount>& row, const QByteArray& tdate, const kit::FieldPlace& place)
    {
        std::array<BulkField, kColumnCount> fields{};
        for (int c = 0; c < kColumnCount; ++c) {
            BulkField& field = fields[size_t(c)];
            if (c == kTdate) {
                field = {BulkField::Plain, tdate.constData(), tdate.size()};
                continue;
            }
            const QStringView text = row[size_t(c)];
            const int width = widths_[size_t(c)];
            if ((width > 0 && text.size() > width) || c == kCode || text.trimmed().startsWith(QLatin1Char('"'))) checkText(place, c, text, width);
            if (text.isEmpty()) continue;
            QByteArray& bytes = bytes_[size_t(c)];
            utf8(text, bytes);
            field = {BulkField::Text, bytes.constData(), bytes.size()};
        }
        open();
        insert_->addFields(fields.data(), kColumnCount);
        ++rows_;
    }
    qint64 finish()
    {
        if (insert_) insert_->finish();
        insert_.reset();
        return rows_;
    }

private:
    void open()
    {
        if (!insert_) insert_ = db_.bulkInsert(table_, kColumns);
    }
    // `text` as UTF-8 into `out`, reusing its buffer for the usual plain ASCII.
    static void utf8(QStringView text, QByteArray& out)
    {
        out.resize(text.size());
        char* p = out.data();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t ch = text[i].unicode();
            if (ch >= 0x80) {
                out = text.toUtf8();
                return;
            }
            p[i] = char(ch);
        }
    }

    Session& session_;
    Db& db_;
    QString table_;
    QString run_;
    std::array<int, kColumnCount> widths_{};
    std::array<QByteArray, kColumnCount> bytes_;
    std::unique_ptr<BulkInsert> insert_;
    qint64 rows_ = 0;
};

QString unquoted(QStringView text)
{
    QString s = text.toString();
    s.remove(QLatin1Char('"'));
    return s;
}

// A layout's literal texts as QStrings, made once per import.
struct RuleTexts {
    QString exch, seg, constant, otherwise;
    std::vector<std::pair<QString, QString>> map;

    explicit RuleTexts(const UccRowRule& r)
        : exch(QString::fromLatin1(r.exch)), seg(QString::fromLatin1(r.seg)),
          constant(QString::fromLatin1(r.active.constant)), otherwise(QString::fromLatin1(r.active.otherwise))
    {
        for (const auto& [from, to] : r.active.map) map.emplace_back(QString::fromLatin1(from), QString::fromLatin1(to));
    }
    // The row's ACTIVE; `scratch` holds an unquoted status.
    QStringView active(const UccActiveRule& rule, const std::vector<QStringView>& f, QString& scratch) const
    {
        if (rule.field == 0) return constant;
        QStringView status = f[size_t(rule.field - 1)];
        if (rule.unquote) {
            scratch = unquoted(status);
            status = scratch;
        }
        for (const auto& [from, to] : map)
            if (status == from) return to;
        return rule.otherwise ? QStringView(otherwise) : status;
    }
};

struct LayoutTexts {
    QString fileType;
    std::vector<std::pair<QString, QString>> take;
    std::vector<RuleTexts> rows;

    explicit LayoutTexts(const UccLayout& l) : fileType(QString::fromLatin1(l.fileTypeValue))
    {
        for (const auto& [value, segment] : l.take) take.emplace_back(QString::fromLatin1(value), QString::fromLatin1(segment));
        for (const UccRowRule& r : l.rows) rows.emplace_back(r);
    }
};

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

kit::ImportStatus readRegistrations(Session& session, const UccLayout& layout, const kit::ImportRequest& request)
{
    if (!kit::checkImportFile(session, request.fileName)) return kit::ImportStatus::FileMissing;
    const QString fileType = QString::fromLatin1(layout.fileType);
    ensureTable(session, kUccCode);
    return kit::runFileImport(session, request.fileName, fileType, [&]() -> kit::FileCounts {
        const QDate date = kit::importDate(session, request.dateText);
        UccRows out(session, QStringLiteral("the import of %1").arg(fileType));
        QStringList replaced;
        for (const char* e : layout.replaces) replaced << QString::fromLatin1(e);
        out.removeDate(date, replaced);

        const int needed = lastField(layout);
        const QChar separator = QLatin1Char(layout.delimiter);
        const LayoutTexts texts(layout);
        char dateBuf[16];
        const QByteArray tdate =
            date.isValid() ? QByteArray(dateBuf, isoDateText(dateBuf, sizeof dateBuf, date)) : QByteArray();
        std::vector<QStringView> f;
        QStringList quoted;
        std::array<QStringView, kColumnCount> row{};
        QString code, demat, status;
        auto at = [&](int n) { return n == 0 ? QStringView() : f[size_t(n - 1)]; };
        kit::ImportLines lines(session, request.fileName, {layout.dropFirst, true, request.records});
        const qint64 read = lines.forEach([&](const QString& line) {
            const kit::FieldPlace place = kit::FieldPlace::ofLine(request.fileName, lines.lineNumber());
            if (layout.cleanCode) {
                // The layout quotes its fields: read as RFC 4180 has it.
                quoted = kit::csvFields(place, line, separator);
                f.assign(quoted.cbegin(), quoted.cend());
            } else {
                kit::splitFields(line, separator, f);
            }
            const QString* segment = nullptr;
            if (!texts.take.empty()) {
                const auto taken = std::find_if(texts.take.begin(), texts.take.end(),
                                                [&](const auto& t) { return f[0] == t.first; });
                if (taken == texts.take.end()) return true;
                segment = &taken->second;
            }
            kit::needFields(f, needed);
            row[kCode] = f[size_t(layout.codeField - 1)];
            if (layout.cleanCode) {
                code = unquoted(row[kCode]).trimmed();
                row[kCode] = code;
            }
            row[kFileType] = layout.fileTypeValue ? QStringView(texts.fileType) : f[0];
            const UccDetails& d = layout.details;
            row[kPan] = at(d.pan);
            row[kEmail] = at(d.email);
            row[kMobile] = at(d.mobile);
            row[kBank] = at(d.bank);
            row[kDemat] = at(d.demat);
            if (d.demat != 0 && d.dematTail != 0) {
                demat = at(d.demat).toString() + at(d.dematTail).toString();
                row[kDemat] = demat;
            }
            row[kIncome] = at(d.income);
            for (size_t i = 0; i < layout.rows.size(); ++i) {
                const UccRowRule& r = layout.rows[i];
                const bool given = std::all_of(r.whenY.begin(), r.whenY.end(),
                                               [&](int n) { return f[size_t(n - 1)] == QLatin1String("Y"); });
                if (!given) continue;
                const RuleTexts& t = texts.rows[i];
                row[kExch] = t.exch;
                row[kSeg] = r.seg ? QStringView(t.seg) : segment ? QStringView(*segment) : QStringView();
                row[kActive] = t.active(r.active, f, status);
                out.add(row, tdate, place);
            }
            return true;
        });
        if (read == 0) return {};
        const qint64 stored = out.finish();
        return {read, stored};
    });
}

}  // namespace

kit::ImportStatus UCCCODE(Session& session, const kit::ImportRequest& request) { return readRegistrations(session, kNse, request); }
kit::ImportStatus UCCCODE_BSE(Session& session, const kit::ImportRequest& request) { return readRegistrations(session, kBse, request); }
kit::ImportStatus UCCCODE_MCX(Session& session, const kit::ImportRequest& request) { return readRegistrations(session, kMcx, request); }
kit::ImportStatus UCCCODE_NCDEX(Session& session, const kit::ImportRequest& request)
{
    return readRegistrations(session, kNcdexPipe, request);
}
kit::ImportStatus UCCCODE_EXCHNCDEX(Session& session, const kit::ImportRequest& request)
{
    return readRegistrations(session, kNcdexComma, request);
}
kit::ImportStatus UCCCODE_ICEX(Session& session, const kit::ImportRequest& request) { return readRegistrations(session, kIcex, request); }
kit::ImportStatus UCCCODE_MSEICM(Session& session, const kit::ImportRequest& request)
{
    return readRegistrations(session, kMseiCm, request);
}
kit::ImportStatus UCCCODE_MSEICD(Session& session, const kit::ImportRequest& request)
{
    return readRegistrations(session, kMseiCd, request);
}

bool ncdexPipeLayout(Session& session) { return session.companyLike(QStringLiteral("JORLA")); }

kit::ImportStatus UCCCODE_CUSTOM(Session& session, const kit::ImportRequest& request, const QString& segment,
                            const QString& exchange)
{
    if (!kit::checkImportFile(session, request.fileName)) return kit::ImportStatus::FileMissing;
    for (const auto& [value, text] : {std::pair{segment, "Segment is missing,"}, std::pair{exchange, "Echange is missing,"}}) {
        if (!value.isEmpty()) continue;
        session.ui().message(QString::fromLatin1(text), QStringLiteral("Validate"), Icon::Information);
        return kit::ImportStatus::Refused;
    }
    ensureTable(session, kUccCode);
    const kit::FieldSpec dateRead = kit::dateField(QStringLiteral("Date"), {QStringLiteral("dd-MM-yyyy"), QStringLiteral("d-M-yyyy")}).needed();
    return kit::runFileImport(session, request.fileName, QStringLiteral("Custom Import"), [&]() -> kit::FileCounts {
        // The file's dates are known once it is read: its rows wait in memory.
        UccRows out(session, QStringLiteral("the custom registration import"));
        std::vector<QVariantList> rows;
        std::set<QDate> dates;
        kit::ImportLines lines(session, request.fileName, {true, true, request.records});
        lines.forEach([&](const QString& line) {
            const kit::FieldLine f(kit::FieldPlace::ofLine(request.fileName, lines.lineNumber()), line, QLatin1Char(','));
            f.needAtLeast(5);
            const QDate date = f.date(3, dateRead);
            dates.insert(date);
            QVariantList row(kColumnCount);
            row[kCode] = f.raw(1);
            row[kExch] = exchange;
            row[kTdate] = date;
            row[kSeg] = f.raw(4);
            row[kActive] = f.raw(5);
            out.check(row, f.place());
            rows.push_back(std::move(row));
            return true;
        });
        if (rows.empty()) return {};
        const qint64 read = qint64(rows.size());
        for (const QDate& d : dates) out.removeDate(d, {exchange}, segment);
        for (const QVariantList& row : rows) out.add(row);
        const qint64 stored = out.finish();
        return {read, stored};
    });
}

}  // namespace tamvex
