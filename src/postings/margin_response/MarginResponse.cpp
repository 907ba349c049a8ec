#include "postings/margin_response/MarginResponse.h"

#include <QFileInfo>
#include <algorithm>
#include <QTime>
#include <cmath>
#include <map>
#include <tuple>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/PostingStamp.h"
#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/shared_tables/ClientMoneyTables.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/KeyLock.h"
#include "platform/db/numbers/NumberText.h"
#include "platform/io/LineReader.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::mresp {

namespace {

QString key(const char* name) { return QString::fromLatin1(name); }
const QString kExch = QStringLiteral("NFO");

// The bank account as the responses write it: "0"-filled to 14 characters, a longer one cut.
QString account14(const QString& acNo) { return acNo.rightJustified(14, QLatin1Char('0'), true); }

// An AMOUNT as stored: blanks around it allowed; empty is no amount.
std::optional<double> amountOf(const QString& text, const QString& where)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    double v = 0;
    if (!readPlainNumber(t, v)) throw ResponseError(QStringLiteral("The amount \"%1\" of %2 is not a number.").arg(text, where));
    return v;
}

QDate responseDate(const QString& text, const QString& where)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd-MM-yyyy"));
    if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("d-M-yyyy"));
    if (!d.isValid()) throw ResponseError(QStringLiteral("The date \"%1\" of %2 is not a date dd-mm-yyyy.").arg(text, where));
    return d;
}

const QStringList kColumns = {"ACNO", "RESP_TYPE", "AMOUNT", "NARR", "COL1", "COL2", "COL3", "COL4",
                              "COL5", "FILENAME", "FILETYPE", "POST", "EXCH"};

// Where a layout holds its fields (from 1).
struct ResponseLayout {
    int needed, amount, date;
};
ResponseLayout layoutOf(Side side) { return side == Side::Deposit ? ResponseLayout{9, 3, 7} : ResponseLayout{7, 2, 6}; }

// The line's account, amount and date read as the posting will read them; the amount as it
// is stored. nullopt: a Credit file's first line whose amount is a heading.
std::optional<QString> readLine(const ImportOptions& o, const ResponseLayout& layout, const QStringList& f, qint64 number)
{
    const kit::FieldLine line(kit::FieldPlace::ofLine(o.path, number), f, kit::FieldLine::Quotes::AsTheyStand);
    line.code(1, kit::codeField(QStringLiteral("Account No"), textWidth(kMarginResp, key("ACNO"))).key());
    // The posted amount goes into PARTYTRN's NUMBER(15,2).
    const kit::FieldSpec amount = kit::amountField(QStringLiteral("Amount"), 15, 2);
    if (o.side == Side::Release && number == 1 && f.size() >= 9) {
        try {  // a Debit file's heading
            line.number(layout.amount, amount);
        } catch (const kit::FieldRefusal&) {
            return std::nullopt;
        }
    }
    line.refuseSplitNumber(layout.amount, amount, layout.needed);
    const double v = line.amount(layout.amount, amount);
    // The posting's date, dd-mm-yyyy.
    line.date(layout.date, kit::dateField(QStringLiteral("Date"), {QStringLiteral("dd-MM-yyyy"), QStringLiteral("d-M-yyyy")}));
    if (o.side == Side::Deposit) return f[layout.amount - 1];
    return plainNumberText(v == 0 ? 0.0 : -v);
}

// The stored columns of one line (the first nine of kColumns), by layout; `amount` as stored.
std::vector<QString> lineColumns(const QStringList& f, Side side, const QString& amount)
{
    if (side == Side::Deposit)  // ACNO, RESP_TYPE, AMOUNT, COL1, NARR, COL2, COL3, COL4, COL5
        return {f[0], f[1], amount, f[4], f[3], f[5], f[6], f[7], f[8]};
    // ACNO, AMOUNT (negated), RESP_TYPE, COL2, NARR, COL1 = COL3, COL4
    return {f[0], f[2], amount, f[4], f[5], f[3], f[5], f[6], QString()};
}

bool accepted(const QString& status) { return status.isEmpty() || status == key("E") || status == key("ACCEPTED"); }

}  // namespace

QString fileTypeOf(Side side) { return side == Side::Deposit ? key("Debit") : key("Credit"); }

void ensureMarginTables(Session& session)
{
    ensureTable(session, kMarginResp);
    ensureQzeVou(session);
}

ImportOutcome importResponses(Session& session, const ImportOptions& o)
{
    ensureMarginTables(session);
    Db& db = session.db();
    const QString table = session.table(key("MARGIN_RESP"));
    const QString name = o.path.trimmed().isEmpty() ? QString() : QFileInfo(o.path).fileName();
    const QString validate = key("Validate");
    const auto importedBefore = [&] {
        return bool(db.first(QStringLiteral("SELECT 1 FROM %1 WHERE FILENAME = :F LIMIT 1").arg(table), {{key("F"), name}}));
    };
    ImportOutcome out;
    if (!name.isEmpty() && importedBefore()) {
        out.message = QStringLiteral("File is Already Imported");
        out.title = validate;
        return out;
    }
    if (!name.startsWith(key("QZE7")) && !name.startsWith(key("QZE3"))) {
        out.message = QStringLiteral("Invalid File");
        out.title = validate;
        return out;
    }
    const QString type = fileTypeOf(o.side);
    Transaction tx(db);
    // Two workstations importing one file: the second waits, then finds it imported.
    lockTableKey(db, table, QStringLiteral("FILE|") + name,
                 runLockWait(session, {QStringLiteral("the response import"), name}));
    if (importedBefore()) {
        out.message = QStringLiteral("File is Already Imported");
        out.title = validate;
        return out;
    }
    if (!QFileInfo(o.path).isFile()) {
        out.message = QStringLiteral("File Name is  Missing or Invalid!");
        out.title = validate;
        out.focusPath = true;
        return out;
    }
    const ResponseLayout layout = layoutOf(o.side);
    std::vector<std::vector<QString>> rows;
    qint64 lines = 0;
    try {
        LineReader in(o.path, FileText::Windows1252);
        while (in.next()) {
            if (o.side == Side::Deposit && in.number() == 1) continue;  // the header
            const auto refuse = [&](const QString& why) {
                throw ResponseError(QStringLiteral("Line %1 of %2: %3. Nothing was imported.").arg(in.number()).arg(name, why));
            };
            if (!in.fault().isEmpty()) refuse(in.fault());
            const QString text = in.text();
            if (text.trimmed().isEmpty()) continue;
            ++lines;
            const QStringList f = text.split(QLatin1Char(','));
            if (f.size() < layout.needed) {
                QString why = QStringLiteral("%1 fields expected, %2 found").arg(layout.needed).arg(f.size());
                if (o.side == Side::Deposit && f.size() == 7) why += QStringLiteral(" (the layout of a Credit response file)");
                refuse(why);
            }
            const std::optional<QString> amount = readLine(o, layout, f, in.number());
            if (!amount) refuse(QStringLiteral("the line is the heading of a Debit response file"));
            std::vector<QString> r = lineColumns(f, o.side, *amount);
            std::vector<std::pair<QString, QString>> values;
            for (size_t i = 0; i < r.size(); ++i) values.emplace_back(kColumns[int(i)], r[i]);
            for (const auto& [column, v] : values) kit::refuseOpenQuote(kit::FieldPlace::ofLine(o.path, in.number()), column, v);
            values.emplace_back(key("FILENAME"), name);
            if (const std::optional<QString> wide = overWide(kMarginResp, values))
                refuse(QStringLiteral("%1 is longer than %2 characters").arg(*wide).arg(textWidth(kMarginResp, *wide)));
            r.insert(r.end(), {name, type, key("N"), kExch});
            rows.push_back(std::move(r));
        }
    } catch (const TextFileError& e) {
        throw ResponseError(e.text());
    } catch (const kit::FieldRefusal& e) {
        throw ResponseError(e.text() + QStringLiteral(". Nothing was imported."));
    }
    if (rows.empty()) {
        // A file of no data line changes nothing and posts nothing.
        out.message = kit::noDataLinesText(o.path);
        out.title = validate;
        return out;
    }
    try {
        auto bulk = db.bulkInsert(table, kColumns);
        for (const auto& r : rows) {
            QVariantList values;
            for (const QString& v : r) values << (v.isEmpty() ? QVariant() : QVariant(v));
            bulk->add(values);
        }
        bulk->finish();
    } catch (const DbError& e) {  // the database's own text goes to the log
        throw ResponseError(name + QStringLiteral(": ") + kit::storeFailedReason(e));
    }
    out.rows = qint64(rows.size());
    if (o.post) out.pairs = postResponses(session, o.side);
    tx.commit();
    out.imported = true;
    out.message = QStringLiteral("File imported Successfully") + kit::storedCountText(lines, out.rows);
    if (o.post)
        out.message += out.pairs > 0 ? QStringLiteral("\n%1 voucher pairs posted.").arg(out.pairs)
                                     : QStringLiteral("\nNo accepted response to post: nothing was posted.");
    out.title = key("Message");
    return out;
}

qint64 postResponses(Session& session, Side side)
{
    ensureMarginTables(session);
    Db& db = session.db();
    const QString type = fileTypeOf(side);
    const QString resp = session.table(key("MARGIN_RESP"));
    Transaction tx(db);
    // One posting of a side at a time: the second finds the first one's responses marked.
    lockTableKey(db, resp, QStringLiteral("POST|") + type, runLockWait(session, {QStringLiteral("the response posting"), type}));
    struct Group {
        QString margin, narr, dateText, acNo;
        std::optional<double> amount;
        QString file;
    };
    std::map<std::tuple<QString, QString, QString, QString>, Group> groups;
    {
        Result rs = db.query(
            QStringLiteral("SELECT P.MARGINACCOUNT, R.COL2, R.COL3, TRIM(R.ACNO), R.AMOUNT, R.COL4, R.FILENAME FROM %1 R"
                           " JOIN %2 B ON B.BANK_MAND = 'Y' AND LPAD(B.BANKACNO, 14, '0') = TRIM(R.ACNO)"
                           " JOIN %3 P ON P.PAR_CODE = B.CLIENTCODE AND P.ACSTATUS = 'Enabled'"
                           " WHERE R.FILETYPE = :T AND R.POST = 'N' AND R.EXCH = :X")
                .arg(resp, session.table(key("BANKDETAILS")), session.table(key("PARTYMST"))),
            {{key("T"), type}, {key("X"), kExch}});
        while (rs.next()) {
            const Row& r = rs.row();
            if (!accepted(r.text(5))) continue;
            Group& g = groups[{r.text(0), r.text(1), r.text(2), r.text(3)}];
            g.margin = r.text(0);
            g.narr = r.text(1);
            g.dateText = r.text(2);
            g.acNo = r.text(3);
            g.file = r.text(6);
            const QString where = QStringLiteral("account %1 in %2").arg(g.acNo, g.file);
            if (const std::optional<double> a = amountOf(r.text(4), where)) g.amount = g.amount.value_or(0) + std::fabs(*a);
        }
    }
    std::vector<postings::MoneyPosting> pairs;
    const QString vou = session.table(key("QZE_VOU"));
    const QString amountColumn = side == Side::Deposit ? key("DEBIT") : key("CREDIT");
    for (const auto& [k, g] : groups) {
        const QDate date = responseDate(g.dateText, QStringLiteral("account %1 in %2").arg(g.acNo, g.file));
        const double amount = toPaisa(g.amount.value_or(0));
        db.exec(QStringLiteral("UPDATE %1 SET POST = 'Y' WHERE COL3 = :D AND TRIM(ACNO) = :A AND FILETYPE = :T").arg(resp),
                {{key("D"), g.dateText}, {key("A"), g.acNo}, {key("T"), type}});
        db.exec(QStringLiteral("UPDATE %1 SET POST_FLAG = 'Y' WHERE WDATE = :D AND CLIENTCD = :C AND ROUND(%2, 2) = :M")
                    .arg(vou, amountColumn),
                {{key("D"), date}, {key("C"), g.margin}, {key("M"), amount}});
        postings::MoneyPosting p;
        p.client = g.margin;
        p.contra = key(kContraAccount);
        p.etaxClient = postings::EtaxClient::OnContra;
        p.amount = amount;
        p.keepZero = true;
        // A deposit credits the margin account; a release debits it.
        p.clientSide = side == Side::Deposit ? postings::Side::Credit : postings::Side::Debit;
        p.wdate = date;
        p.valueDate = date;
        p.narr = g.narr;
        p.billNo = QStringLiteral("MRGRESP-") + g.margin;
        p.settNo = key("F");
        p.segment = kExch;
        p.trnType = key("F");
        pairs.push_back(std::move(p));
    }
    qint64 written = 0;
    if (!pairs.empty()) {
        written = postings::postMoney(db, session.USER, pairs, postings::postingStamp(session));
    }
    tx.commit();
    return written;
}

Result pendingVouchers(Session& session, const QDate& date, Side side, bool bankMand)
{
    ensureMarginTables(session);
    const QString amount = side == Side::Deposit ? key("DEBIT") : key("CREDIT");
    return session.db().query(
        QStringLiteral("SELECT B.BANKACNO AS BANKACNO1, V.CLIENTCD, V.WDATE AS BDATE, V.BAL AS BALANCE, 'E' AS OWNER FROM"
                       " (SELECT Q.WDATE, Q.CLIENTCD, P.PAR_CODE, P.PAR_NAME, P.GROUPCODE, P.GROUPLEVEL1, P.GROUPLEVEL3,"
                       " SUM(NVL(Q.%4, 0)) AS BAL FROM %1 Q JOIN %2 P ON P.MARGINACCOUNT = Q.CLIENTCD"
                       " WHERE Q.WDATE = :D AND Q.CLIENTCD LIKE '%BMC' AND Q.POST_FLAG IS NULL AND P.ACSTATUS = 'Enabled'"
                       " GROUP BY Q.WDATE, Q.CLIENTCD, P.PAR_CODE, P.PAR_NAME, P.GROUPCODE, P.GROUPLEVEL1, P.GROUPLEVEL3"
                       " HAVING SUM(NVL(Q.%4, 0)) > 0) V"
                       " JOIN %3 B ON B.CLIENTCODE = V.PAR_CODE AND B.BANK_MAND = :M")
            .arg(session.table(key("QZE_VOU")), session.table(key("PARTYMST")), session.table(key("BANKDETAILS")), amount),
        {{key("D"), date.isValid() ? QVariant(date) : QVariant()}, {key("M"), bankMand ? key("Y") : key("N")}});
}

std::optional<InstructionFile> buildInstructionFile(Session& session, const QDate& date, Side side)
{
    if (!date.isValid()) return std::nullopt;
    ensureMarginTables(session);
    Db& db = session.db();
    // Answers imported and not yet posted, by account and the date in characters 9-18 of NARR.
    std::map<std::pair<QString, QString>, double> waiting;
    {
        Result rs = db.query(QStringLiteral("SELECT ACNO, SUBSTR(NARR, 9, 10), AMOUNT, COL4, FILENAME FROM %1"
                                            " WHERE EXCH = :X AND POST = 'N'")
                                 .arg(session.table(key("MARGIN_RESP"))),
                             {{key("X"), kExch}});
        while (rs.next()) {
            const Row& r = rs.row();
            if (!accepted(r.text(3))) continue;
            double& sum = waiting[{r.text(0), r.text(1)}];
            if (const std::optional<double> a = amountOf(r.text(2), QStringLiteral("account %1 in %2").arg(r.text(0), r.text(4))))
                sum += *a;
        }
    }
    const QString day = date.toString(QStringLiteral("dd/MM/yyyy"));
    InstructionFile file;
    file.fileName = (side == Side::Deposit ? key("QZE7") : key("QZE3")) + session.today().toString(QStringLiteral("ddMM")) +
                    QStringLiteral(".001");
    std::vector<std::pair<QString, InstructionRow>> rows;  // by the deposit line
    {
        Result rs = pendingVouchers(session, date, side, true);
        while (rs.next()) {
            const Row& r = rs.row();
            InstructionRow row;
            row.account = account14(r.text(0));
            row.marginAccount = r.text(1);
            const auto w = waiting.find({row.account, day});
            row.remainder = toPaisa(r.num(3) - (w == waiting.end() ? 0.0 : std::fabs(w->second)));
            if (row.remainder == 0) continue;
            const QString amount = amountText(row.remainder);
            const QString deposit = row.account + QStringLiteral(",,") + amount.rightJustified(16, QLatin1Char(' ')) +
                                    QLatin1Char(',') + date.toString(QStringLiteral("yyyyMMdd")).leftJustified(16, QLatin1Char(' ')) +
                                    QStringLiteral(",FO,FO MAR_REC ") + row.marginAccount + QLatin1Char(' ') + day;
            row.line = side == Side::Deposit ? deposit
                                             : row.account + QStringLiteral(",C,") + amount + QStringLiteral(",FO MAR_REL ") +
                                                   row.marginAccount + QLatin1Char(' ') + day;
            rows.emplace_back(deposit, std::move(row));
        }
    }
    if (rows.empty()) return std::nullopt;
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    file.lines << (side == Side::Deposit ? QStringLiteral("H,") + file.fileName + QStringLiteral(",QZE7")
                                         : QStringLiteral("AccounT,Dr/Cr,Amount,Narration"));
    for (auto& [order, row] : rows) {
        file.lines << row.line;
        file.total += row.remainder;
        if (row.remainder < 0) file.negative << row.marginAccount;
        file.rows.push_back(std::move(row));
    }
    file.total = toPaisa(file.total);
    if (side == Side::Deposit)
        file.lines << QStringLiteral("F,%1,%2").arg(file.rows.size()).arg(amountText(file.total));
    return file;
}

QString writeInstructionFile(Session& session, const InstructionFile& file)
{
    const QString path = safeFilePath(session.programFolder(), file.fileName);
    TextFile out(path, Encoding::Windows1252, LineEnd::CrLf);
    out.writeLines(file.lines);
    out.commit();
    return path;
}

std::optional<Settlement> settlementOfDate(Session& session, const QDate& date, const QString& exchange)
{
    if (!date.isValid()) return std::nullopt;
    const QString prefix = exchange == QLatin1String("NSE") ? key("NN%") : key("BR%");
    const std::optional<Row> r = session.db().first(
        QStringLiteral("SELECT SETTNO, NSESETTNO, PERIODFROM, PAYINDATE FROM %1 WHERE PERIODFROM = :D AND SETTNO LIKE :P"
                       " ORDER BY SETTNO LIMIT 1")
            .arg(session.table(key("SETTFILE"))),
        {{key("D"), date}, {key("P"), prefix}});
    if (!r) return std::nullopt;
    return Settlement{r->text(0), r->text(1), r->date(2), r->date(3)};
}

std::optional<Settlement> settlementOfNumber(Session& session, const QString& settNo)
{
    const std::optional<Row> r = session.db().first(
        QStringLiteral("SELECT SETTNO, NSESETTNO, PERIODFROM, PAYINDATE FROM %1 WHERE SETTNO = :S LIMIT 1")
            .arg(session.table(key("SETTFILE"))),
        {{key("S"), settNo}});
    if (!r) return std::nullopt;
    return Settlement{r->text(0), r->text(1), r->date(2), r->date(3)};
}

}  // namespace tamvex::mresp
