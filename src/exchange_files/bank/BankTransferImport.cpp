#include "exchange_files/bank/BankTransferImport.h"

#include <QDate>
#include <QFileInfo>
#include <QTime>
#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "core/import/ImportFields.h"
#include "core/lookups/MasterLookups.h"
#include "core/rules/Numbers.h"
#include "core/rules/PostingStamp.h"
#include "core/rules/Postings.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "platform/db/Sequences.h"
#include "platform/io/LineReader.h"
#include "platform/io/TextFile.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::bank {

const char* const kDefaultBrokerIdKey = "Firms/IBT_DEFAULT_BROKERID";
const char* const kSuspenseEquityKey = "Firms/IBT_SUSPENSE_EQUITY";
const char* const kSuspenseCommodityKey = "Firms/IBT_SUSPENSE_COMMODITY";

const OwnColumns kPartyMstBrokerColumns{"PARTYMST", "BROKERID VARCHAR2(100), SEG VARCHAR2(50)"};

ImportRefused::ImportRefused(const QString& m, const QString& t)
    : std::runtime_error(m.toStdString()), message(m), title(t)
{
}

void ensureBrokerColumns(Session& session) { ensureColumns(session, kPartyMstBrokerColumns); }

namespace {

QString key(const char* name) { return QString::fromLatin1(name); }

enum class Route { Equity, Currency, Commodity };

struct Owners {
    QString own, com, curr;
};

Owners owners(Session& session)
{
    const QString own = session.USER;
    return {own, session.gComDbUser.isEmpty() ? own : session.gComDbUser,
            session.gCurrDbUser.isEmpty() ? own : session.gCurrDbUser};
}

QString setting(Session& session, const char* name) { return session.settings().value(key(name)).trimmed(); }

// The setting's value, read once per run; a line that needs it empty refuses the run.
struct NeededSetting {
    NeededSetting(Session& session, const char* key) : name(key), value(setting(session, key)) {}
    const QString& at(qint64 line) const
    {
        if (value.isEmpty())
            throw ImportRefused(QStringLiteral("Line %1 needs the setting %2, which is empty. Nothing was imported.")
                                    .arg(line)
                                    .arg(QString::fromLatin1(name).section(QLatin1Char('/'), 1)),
                                QString::fromLatin1("Validate"));
        return value;
    }
    const char* name;
    QString value;
};

// A LIKE pattern that matches the text as a prefix, its own % and _ taken literally.
QString prefixPattern(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('%');
}

struct Line {
    qint64 number = 0;
    QStringList f;  // fields 1 to 9 at 0 to 8, as read
    double amount = 0;
    QDate date;
};

// A refused line: its text, which names the file and the line, and that nothing was kept.
[[noreturn]] void refused(const kit::Refusal& e)
{
    throw ImportRefused(QStringLiteral("%1. Nothing was imported.").arg(e.text()), key("Error"));
}

// The bank's layout: client|branch|segment|amount|broker id|cheque|reference|account|date,
// each to its VOUFILE column; the narration "TRF FROM client-account-reference" to NARR.
const kit::FieldSpec kClient = kit::codeField(QStringLiteral("Client Code"), 20).key();
const kit::FieldSpec kBranch = kit::codeField(QStringLiteral("Branch Code"), 20);
const kit::FieldSpec kSegment = kit::textField(QStringLiteral("Segment"), 50);
const kit::FieldSpec kAmount = kit::amountField(QStringLiteral("Amount"), 15, 2).needed().abovePositive();
const kit::FieldSpec kBroker = kit::codeField(QStringLiteral("Broker Id"), 100);
const kit::FieldSpec kCheque = kit::codeField(QStringLiteral("Cheque No"), 20);
const kit::FieldSpec kReference = kit::textField(QStringLiteral("Reference"), 250);
const kit::FieldSpec kAccount = kit::codeField(QStringLiteral("Account No"), 30);
const kit::FieldSpec kDate = kit::dateField(QStringLiteral("Date"), {QStringLiteral("dd-MM-yyyy")}).needed();
constexpr int kNarrWidth = 250;

QString narration(const Line& l) { return QStringLiteral("TRF FROM %1-%2-%3").arg(l.f[0], l.f[7], l.f[6]); }

// The file's data lines after its header; blank lines are passed over.
std::vector<Line> readFile(const QString& path)
{
    std::vector<Line> lines;
    QString lastDateText;
    QDate lastDate;
    try {
        LineReader reader(path, FileText::Windows1252);
        reader.next();  // the header
        while (reader.next()) {
            if (reader.isEmpty()) continue;
            const kit::FieldPlace place = kit::FieldPlace::ofLine(path, reader.number());
            if (!reader.fault().isEmpty()) throw kit::FieldRefusal(place, reader.fault());
            const kit::FieldLine fields(place, reader.text(), QLatin1Char('|'));
            fields.needAtLeast(9);
            Line l;
            l.number = reader.number();
            l.f = QStringList{fields.code(1, kClient), fields.code(2, kBranch), fields.text(3, kSegment), QString(),
                              fields.code(5, kBroker), fields.code(6, kCheque), fields.text(7, kReference),
                              fields.code(8, kAccount), fields.raw(9).trimmed()};
            l.amount = fields.amount(4, kAmount);
            // A file holds few dates: each text is read once.
            if (l.f[8] != lastDateText || !lastDate.isValid()) {
                lastDate = fields.date(9, kDate);
                lastDateText = l.f[8];
            }
            l.date = lastDate;
            if (narration(l).size() > kNarrWidth)
                throw kit::FieldRefusal(place, kReference.caption,
                                        QStringLiteral("\"%1\" makes the narration longer than %2 characters")
                                            .arg(kit::quotedValue(l.f[6]))
                                            .arg(kNarrWidth));
            lines.push_back(std::move(l));
        }
    } catch (const kit::Refusal& e) {
        refused(e);
    } catch (const TextFileError& e) {
        throw ImportRefused(QStringLiteral("%1: %2. Nothing was imported.").arg(QFileInfo(path).fileName(), e.text()), key("Error"));
    }
    if (lines.empty()) throw ImportRefused(kit::noDataLinesText(path), key("Validate"));
    return lines;
}

}  // namespace

QString segmentOfSettlement(const QString& settNo)
{
    if (settNo == QLatin1String("FO")) return key("NFO");
    if (settNo == QLatin1String("X")) return key("BFO");
    if (settNo == QLatin1String("NCUR")) return key("NSE-SX");
    if (settNo == QLatin1String("BCUR")) return key("BSE-SX");
    return settNo;
}

namespace {

const char* const kStaging = "IBT_LINES";

// The file's lines in this connection's work table, for the set-based look-ups below.
void stageLines(Db& db, const std::vector<Line>& lines)
{
    ddl::dropTempTable(db, key(kStaging));
    ddl::createTempTable(db, key(kStaging),
                         key("LINE_NO NUMBER(10), CLIENT VARCHAR2(4000), SEG VARCHAR2(4000), AMOUNT NUMBER, VDATE DATE,"
                             " ACNO VARCHAR2(4000), PATTERN VARCHAR2(4000)"));
    auto ins = db.bulkInsert(key(kStaging), {key("LINE_NO"), key("CLIENT"), key("SEG"), key("AMOUNT"), key("VDATE"), key("ACNO"),
                                             key("PATTERN")});
    for (const Line& l : lines)
        ins->add({l.number, l.f[0], l.f[2], l.amount, l.date, l.f[7], prefixPattern(QStringLiteral("TRF FROM %1-").arg(l.f[0]))});
    ins->finish();
}

// The lines whose transfer is in the back office's VOUFILE already, on the client or, from an
// earlier import, on the route's suspense code with a narration "TRF FROM <client>-...".
std::set<qint64> bookedBefore(Db& db, const QString& vouFile, const QString& suspense, bool commodity)
{
    std::set<qint64> out;
    Binds b;
    QString onSuspense;
    if (!suspense.isEmpty()) {
        onSuspense = key(" OR (V.CLIENTCODE = :S AND V.NARR LIKE S.PATTERN ESCAPE '\\')");
        b.push_back({key("S"), suspense});
    }
    for (const Row& r : db.rows(QStringLiteral("SELECT S.LINE_NO FROM %1 S WHERE %2 AND EXISTS (SELECT 1 FROM %3 V"
                                               " WHERE V.CREDIT = S.AMOUNT AND V.VOUDATE = S.VDATE AND (V.CLIENTCODE = S.CLIENT%4))")
                                    .arg(key(kStaging),
                                         commodity ? key("S.SEG = 'COMMODITIES'") : key("(S.SEG IS NULL OR S.SEG <> 'COMMODITIES')"),
                                         vouFile, onSuspense),
                                b))
        out.insert(r.i64(0));
    return out;
}

// "client|account" pairs of the lines found in a BANKDETAILS table.
std::set<QString> registeredAccounts(Db& db, const QString& bankDetails)
{
    std::set<QString> out;
    for (const Row& r : db.rows(QStringLiteral("SELECT DISTINCT S.CLIENT, S.ACNO FROM %1 S JOIN %2 B ON B.CLIENTCODE = S.CLIENT"
                                               " AND B.BANKACNO = S.ACNO")
                                    .arg(key(kStaging), bankDetails)))
        out.insert(r.text(0) + QLatin1Char('|') + r.text(1));
    return out;
}

struct Booking {
    const Line* line = nullptr;
    QString vouFile, code, account, narr, settNo, exchange;
};

}  // namespace

BankImportResult importBankTransfers(Session& session, const BankImportOptions& options)
{
    const std::vector<Line> lines = readFile(options.path);
    const Owners o = owners(session);
    Db& db = session.db();
    BankImportResult result;
    std::map<QString, QString> accounts;  // route|broker id -> bank ledger account

    const NeededSetting defaultBroker(session, kDefaultBrokerIdKey), suspenseEquity(session, kSuspenseEquityKey),
        suspenseCommodity(session, kSuspenseCommodityKey);
    Transaction tx(db);
    std::set<qint64> beforeOwn, beforeCom;
    std::set<QString> currencyParties, registeredEquity, registeredOther;
    const QString ownVouFile = qualified(o.own, key("VOUFILE"));
    const QString comVouFile = qualified(o.com, key("VOUFILE"));
    if (!lines.empty()) {
        stageLines(db, lines);
        beforeOwn = bookedBefore(db, ownVouFile, suspenseEquity.value, false);
        if (std::any_of(lines.begin(), lines.end(), [](const Line& l) { return l.f[2] == QLatin1String("COMMODITIES"); }))
            beforeCom = bookedBefore(db, comVouFile, suspenseCommodity.value, true);
        for (const Row& r : db.rows(QStringLiteral("SELECT DISTINCT S.CLIENT FROM %1 S WHERE S.SEG = 'CURRENCY'"
                                                   " AND EXISTS (SELECT 1 FROM %2 P WHERE P.PAR_CODE = S.CLIENT)")
                                        .arg(key(kStaging), session.table(key("PARTYMST")))))
            currencyParties.insert(r.text(0));
        const QString equityDetails = qualified(key("SYSADM"), key("BANKDETAILS"));
        const QString otherDetails = qualified(o.com, key("BANKDETAILS"));
        registeredEquity = registeredAccounts(db, equityDetails);
        registeredOther = otherDetails == equityDetails ? registeredEquity : registeredAccounts(db, otherDetails);
    }

    // The vouchers of this run by back office, date and amount in paise: an in-file duplicate.
    std::map<std::tuple<QString, QDate, qint64>, std::vector<const Booking*>> bookedNow;
    std::deque<Booking> bookings;
    for (const Line& l : lines) {
        const QString& client = l.f[0];
        const QString& segWord = l.f[2];
        Route route = Route::Equity;
        if (segWord == QLatin1String("COMMODITIES")) route = Route::Commodity;
        else if (segWord == QLatin1String("CURRENCY") && !currencyParties.count(client)) route = Route::Currency;
        const QString& vouFile = route == Route::Commodity ? comVouFile : ownVouFile;
        const NeededSetting& suspenseSetting = route == Route::Commodity ? suspenseCommodity : suspenseEquity;
        const QString& suspense = suspenseSetting.value;

        // The voucher may be there on the client or, on the suspense code, by its narration.
        bool duplicate = (route == Route::Commodity ? beforeCom : beforeOwn).count(l.number) > 0;
        if (!duplicate) {
            const qint64 paise = wholePaise(l.amount);
            if (double(paise) / 100 == l.amount) {
                const auto same = bookedNow.find({vouFile, l.date, paise});
                if (same != bookedNow.end()) {
                    const QString prefix = QStringLiteral("TRF FROM %1-").arg(client);
                    for (const Booking* b : same->second)
                        if (b->code == client || (!suspense.isEmpty() && b->code == suspense && b->narr.startsWith(prefix))) {
                            duplicate = true;
                            break;
                        }
                }
            }
        }
        if (duplicate) {
            ++result.duplicates;
            continue;
        }

        // The firm's bank ledger account of the broker id and segment: exactly one.
        const QString brokerId = l.f[4].isEmpty() ? defaultBroker.at(l.number) : l.f[4];
        const QString segName = route == Route::Commodity ? key("COMMODITIES")
                                : route == Route::Currency ? key("CURRENCY")
                                                           : key("EQUITY");
        const QString accountKey = segName + QLatin1Char('|') + brokerId;
        auto found = accounts.find(accountKey);
        if (found == accounts.end()) {
            const QString master = route == Route::Commodity ? qualified(o.com, key("PARTYMST"))
                                   : route == Route::Currency ? qualified(o.curr, key("CUPARTYMST"))
                                                              : qualified(o.own, key("PARTYMST"));
            QStringList codes;
            for (const Row& r : db.rows(QStringLiteral("SELECT DISTINCT PAR_CODE FROM %1 WHERE BROKERID LIKE :B ESCAPE '\\'"
                                                       " AND SEG = :G ORDER BY PAR_CODE")
                                            .arg(master),
                                        {{key("B"), prefixPattern(brokerId)}, {key("G"), segName}}))
                codes << r.text(0);
            if (codes.size() > 1)
                throw ImportRefused(QStringLiteral("Line %1: the broker id %2 and segment %3 match several bank accounts"
                                                   " (%4). Nothing was imported.")
                                        .arg(l.number)
                                        .arg(brokerId, segName, codes.join(QStringLiteral(", "))),
                                    key("Validate"));
            found = accounts.emplace(accountKey, codes.value(0)).first;
        }
        if (found->second.isEmpty()) {
            ++result.noAccount;
            continue;
        }

        // The client's own bank account, else the route's suspense code.
        const bool registered =
            !l.f[7].isEmpty() && (route == Route::Equity ? registeredEquity : registeredOther).count(client + QLatin1Char('|') + l.f[7]) > 0;
        Booking& b = bookings.emplace_back();
        b.line = &l;
        b.vouFile = vouFile;
        b.code = registered ? client : suspenseSetting.at(l.number);
        b.account = found->second;
        b.narr = narration(l);
        b.settNo = route == Route::Commodity ? QString() : route == Route::Currency ? key("NCUR") : key("NSE");
        b.exchange = route == Route::Commodity ? key("MCX") : QString();
        bookedNow[{vouFile, l.date, wholePaise(l.amount)}].push_back(&b);
        ++result.booked;
    }

    result.lines = qint64(lines.size());
    // Nothing to book: nothing is posted and no number drawn.
    if (bookings.empty()) return result;
    // Numbers in file order: one draw of voucher numbers and one of control numbers.
    {
        const qint64 n = qint64(bookings.size());
        const QStringList vouNos = NextBillNumbers(session, key("BRV"), bookings.front().line->date, n);
        const std::vector<qint64> controls = sequences::nextvals(db, session.USER, key("SYSDBSEQUENCE"), n);
        const QStringList columns{key("VOUTYPE"), key("VOUDATE"),    key("VOUNO"),    key("CLIENTCODE"), key("NARR"),
                                  key("CREDIT"),  key("DEBIT"),      key("BANKCASHCD"), key("CONTROLNO"), key("USERID"),
                                  key("SETTNO"),  key("EXCHANGE"),   key("ENTRYDATE"), key("FLAG"),     key("CHQNO"),
                                  key("BRANCHCODE"), key("ACNO")};
        std::map<QString, std::unique_ptr<BulkInsert>> inserts;
        const QString brv = key("BRV");
        const postings::Stamp stamp = postings::postingStamp(session);
        const QString waiting = key("I");
        const QDate today = stamp.today;
        qint64 i = 0;
        qint64 at = 0;  // the line being stored; 0 once they are all handed over
        auto orNull = [](const QString& v) { return v.isEmpty() ? QVariant() : QVariant(v); };
        try {
            for (const Booking& b : bookings) {
                auto& ins = inserts[b.vouFile];
                if (!ins) ins = db.bulkInsert(b.vouFile, columns);
                const Line& l = *b.line;
                at = l.number;
                ins->add({brv, l.date, brv + vouNos.at(i), b.code, b.narr, l.amount, 0, b.account, controls.at(size_t(i)), stamp.userId,
                          orNull(b.settNo), orNull(b.exchange), today, waiting, orNull(l.f[5]), orNull(l.f[1]), orNull(l.f[7])});
                ++i;
            }
            at = 0;
            for (auto& [table, ins] : inserts) ins->finish();
        } catch (const DbError& e) {
            throw ImportRefused(kit::storeFailedText(kit::FieldPlace::ofLine(options.path, at), e), key("Error"));
        }
    }
    result.postedVouchers = postImportedBankVouchers(session);
    tx.commit();
    return result;
}

QString importSummary(const BankImportResult& r)
{
    if (r.booked == 0)
        return QStringLiteral("Nothing was imported: of %1 lines read, %2 duplicate, %3 without a bank account; no voucher posted")
            .arg(r.lines)
            .arg(r.duplicates)
            .arg(r.noAccount);
    return QStringLiteral("Imported the File: %1 booked, %2 duplicate, %3 without a bank account; %4 vouchers posted")
        .arg(r.booked)
        .arg(r.duplicates)
        .arg(r.noAccount)
        .arg(r.postedVouchers);
}

namespace {

qint64 postPass(Session& session, const QString& owner, bool commodity)
{
    Db& db = session.db();
    const QString vouFile = qualified(owner, key("VOUFILE"));
    const QString where = QStringLiteral("VOUTYPE = 'BRV' AND FLAG = 'I' AND VOUNO <> 'UnPosted'%1")
                              .arg(commodity ? key(" AND EXCHANGE = 'MCX'") : QString());
    std::vector<postings::MoneyPosting> pairs;
    for (const Row& v : db.rows(QStringLiteral("SELECT VOUDATE, SETTNO, BRANCHCODE, VOUNO, CHQNO, NARR, CLIENTCODE,"
                                               " BANKCASHCD, DEBIT, CREDIT, BILLDATE, USERID, CONTROLNO, ACNO, EXCHANGE"
                                               " FROM %1 WHERE %2 ORDER BY CONTROLNO, VOUNO")
                                    .arg(vouFile, where))) {
        postings::MoneyPosting p;
        p.client = v.text(6);
        p.contra = v.text(7);
        p.etaxClient = postings::EtaxClient::OnClient;
        p.amount = (v.isNull(9) ? 0.0 : v.num(9)) - (v.isNull(8) ? 0.0 : v.num(8));
        p.clientSide = postings::Side::Credit;
        p.keepZero = true;
        p.wdate = v.date(0);
        p.valueDate = v.isNull(10) ? v.date(0) : v.date(10);
        p.narr = v.text(5);
        p.billNo = v.text(3);
        p.settNo = v.text(1);
        if (commodity) p.exchange = v.text(14);
        else p.segment = segmentOfSettlement(v.text(1));
        p.trnType = key("V");
        p.both = {{key("BRANCHCODE"), v.text(2)}, {key("CHQNO"), v.text(4)},      {key("TRN_FLAG"), key("V")},
                  {key("POSTED"), key("Y")},      {key("CONTROLNO"), v.isNull(12) ? QVariant() : QVariant(v.i64(12))},
                  {key("SBILLNO"), v.text(3)},    {key("BRCODE"), v.text(2)},    {key("VOU_ACNO"), v.text(13)}};
        pairs.push_back(std::move(p));
    }
    if (pairs.empty()) return 0;
    // The legs keep the voucher's number; the writer still draws from the owner's sequence,
    // which a commodity back office set up apart from this program may lack.
    if (commodity) sequences::create(db, owner, key("SYSDBSEQUENCE"));
    const postings::Stamp stamp = postings::postingStamp(session);
    postings::postMoney(db, owner, pairs, stamp);
    db.exec(QStringLiteral("UPDATE %1 SET FLAG = 'Y' WHERE %2").arg(vouFile, where));
    return qint64(pairs.size());
}

}  // namespace

qint64 postImportedBankVouchers(Session& session)
{
    const Owners o = owners(session);
    Transaction tx(session.db());
    qint64 n = postPass(session, o.own, false);
    n += postPass(session, o.com, true);
    tx.commit();
    return n;
}

}  // namespace tamvex::bank
