#include "postings/payout/Payout.h"

#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <algorithm>
#include <cmath>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/DateRoutines.h"
#include "core/rules/Numbers.h"
#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/KeyLock.h"
#include "platform/db/Names.h"
#include "platform/db/Sequences.h"
#include "platform/io/LineReader.h"
#include "platform/io/TextFile.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Ui.h"

namespace tamvex::payout {

namespace {

QString key(const char* name) { return QString::fromLatin1(name); }

const QString kValidate = QStringLiteral("Validate");
const QString kMessage = QStringLiteral("Message");
const char* const kRowIds = "PAYOUT_REPORT_ROW_ID";
const char* const kStaging = "PAYOUT_REQUEST_LOAD";  // this connection's TEMP table

QString report(Session& s) { return s.table(QStringLiteral("PAYOUT_REPORT")); }

// A request line: client, name, bank, account, amount, remark and S.NO, to PAYOUT_REPORT's
// columns; fields after the seventh are not read.
QVariantList requestLine(const QString& path, const QString& text, qint64 number)
{
    const kit::FieldLine f(kit::FieldPlace::ofLine(path, number), text, QLatin1Char(','));
    if (f.count() < 7)
        throw kit::Refusal(QStringLiteral("Line %1 of %2: 7 fields expected, %3 found").arg(number).arg(QFileInfo(path).fileName()).arg(f.count()));
    const auto var = [](const QString& v) { return v.isEmpty() ? QVariant() : QVariant(v); };
    QVariantList row;
    row << f.code(1, kit::codeField(QStringLiteral("Client Code"), 20).key());
    row << var(f.text(2, kit::textField(QStringLiteral("Client Name"), 100)));
    row << var(f.text(3, kit::textField(QStringLiteral("Bank"), 100)));
    row << var(f.code(4, kit::codeField(QStringLiteral("Bank Account No"), 30)));
    const kit::FieldSpec amount = kit::amountField(QStringLiteral("Amount Requested"), 15, 2).needed();
    f.refuseSplitNumber(5, amount, 7);
    const std::optional<double> asked = f.number(5, amount);
    if (asked && *asked < 0)
        throw kit::Refusal(QStringLiteral("Line %1 of %2: the amount requested is negative").arg(number).arg(QFileInfo(path).fileName()));
    row << (asked ? QVariant(*asked) : QVariant());
    row << var(f.text(6, kit::textField(QStringLiteral("Remark"), 250)));
    // The client and S.NO name a request of the day: a blank S.NO could not be told from a repeat.
    row << *f.integer(7, kit::integerField(QStringLiteral("S.NO"), 14).key());
    row << number;
    return row;
}

std::optional<double> number(const Row& r, int i)
{
    if (r.isNull(i)) return std::nullopt;
    return r.num(i);
}

}  // namespace

void ensurePayoutColumns(Session& session)
{
    Db& db = session.db();
    const QString table = QStringLiteral("PAYOUT_REPORT");
    const std::pair<const char*, const char*> added[] = {
        {"WDATE", "DATE"}, {"POST", "VARCHAR2(1)"}, {"AMT_POST", "NUMBER(14,2)"}, {"SNO", "NUMBER(14)"}, {"ROW_ID", "NUMBER(15)"}};
    for (const auto& [column, type] : added)
        if (!ColumnExists(session, table, key(column))) ddl::addColumn(db, session.USER, table, key(column), key(type));
    if (!sequences::exists(db, session.USER, key(kRowIds))) {
        const qint64 last = db.scalar(QStringLiteral("SELECT MAX(ROW_ID) FROM %1").arg(report(session))).toLongLong();
        sequences::create(db, session.USER, key(kRowIds), last + 1);
    }
}

ImportResult importPayoutRequests(Session& session, const QString& fileName)
{
    Ui& ui = session.ui();
    if (fileName.trimmed().isEmpty() || !QFileInfo(fileName).isFile()) {
        ui.message(QStringLiteral("File Name is  Missing or Invalid!"), kValidate);
        return ImportResult::FileMissing;
    }
    ensurePayoutColumns(session);
    Db& db = session.db();
    const QDate today = session.today();
    const QString table = report(session);
    const QString staging = key(kStaging);

    Transaction tx(db);
    // Two workstations importing the same day's requests take turns, so the repeat check holds.
    lockUntilCommit(db, QStringLiteral("PAYOUT_REPORT|") + today.toString(Qt::ISODate));
    ddl::dropTempTable(db, staging);
    ddl::createTempTable(db, staging,
                         QStringLiteral("CLCODE VARCHAR2(20), CLNAME VARCHAR2(100), CLBANK VARCHAR2(100),"
                                        " CLBANKACNO VARCHAR2(30), CLAMTREQ NUMBER(15,2), CLRMK VARCHAR2(250),"
                                        " SNO NUMBER(14), LINE_NO NUMBER(10)"));
    const QString file = QFileInfo(fileName).fileName();
    qint64 lines = 0;
    try {
        std::vector<QVariantList> rows;
        QHash<QPair<QString, qint64>, qint64> lineOf;  // client and S.NO: the line that holds them
        LineReader in(fileName, FileText::Windows1252);
        while (in.next()) {
            if (in.number() == 1) continue;  // the heading
            if (!in.fault().isEmpty())
                throw kit::Refusal(QStringLiteral("Line %1 of %2: %3").arg(in.number()).arg(file, in.fault()));
            const QString text = in.text();
            if (text.trimmed().isEmpty()) continue;
            ++lines;
            QVariantList row = requestLine(fileName, text, in.number());
            const QPair<QString, qint64> request{row[0].toString(), row[6].toLongLong()};
            if (const auto earlier = lineOf.constFind(request); earlier != lineOf.cend())
                throw kit::Refusal(QStringLiteral("Line %1 of %2: the request of client %3 with S.NO %4 is also on line %5")
                                       .arg(in.number())
                                       .arg(file, request.first)
                                       .arg(request.second)
                                       .arg(*earlier));
            lineOf.insert(request, in.number());
            rows.push_back(std::move(row));
        }
        if (rows.empty()) {
            ui.message(kit::noDataLinesText(fileName), kValidate);
            return ImportResult::Refused;
        }
        auto out = db.bulkInsert(staging, {key("CLCODE"), key("CLNAME"), key("CLBANK"), key("CLBANKACNO"), key("CLAMTREQ"),
                                           key("CLRMK"), key("SNO"), key("LINE_NO")});
        for (const QVariantList& r : rows) out->add(r);
        out->finish();
    } catch (const TextFileError& e) {
        ui.message(e.text(), kValidate, Icon::Warning);
        return ImportResult::Refused;
    } catch (const kit::Refusal& e) {
        ui.message(e.text() + QStringLiteral(". Nothing was imported."), kValidate, Icon::Warning);
        return ImportResult::Refused;
    } catch (const DbError& e) {
        ui.message(file + QStringLiteral(": ") + kit::storeFailedReason(e), QStringLiteral("Error"), Icon::Critical);
        return ImportResult::Refused;
    }
    // Every request names an account its client has registered.
    if (const std::optional<Row> bad = db.first(
            QStringLiteral("SELECT T.CLCODE, T.LINE_NO, T.CLBANKACNO FROM %1 T LEFT JOIN %2 B ON B.CLIENTCODE = T.CLCODE"
                           " AND B.BANKACNO = T.CLBANKACNO WHERE B.CLIENTCODE IS NULL ORDER BY T.LINE_NO LIMIT 1")
                .arg(staging, session.table(QStringLiteral("BANKDETAILS"))))) {
        ui.message(QStringLiteral("Invalid Acno of Client :%1 (%2, line %3: account \"%4\" is not registered for the client)."
                                  " Nothing was imported.")
                       .arg(bad->text(0), file, bad->text(1), bad->text(2)),
                   kValidate, Icon::Warning);
        return ImportResult::InvalidAccount;
    }
    // A request already stored today (the same client and S.NO) is never stored again.
    kit::FileCounts counts;
    counts.lines = lines;
    QString firstRepeat;
    Result repeated = db.query(QStringLiteral("SELECT T.LINE_NO, T.CLCODE, T.SNO FROM %1 T WHERE EXISTS (SELECT 1 FROM %2 P"
                                              " WHERE P.CLCODE = T.CLCODE AND P.SNO = T.SNO AND P.WDATE = :D) ORDER BY T.LINE_NO")
                                   .arg(staging, table),
                               {{key("D"), today}});
    while (repeated.next()) {
        const Row& r = repeated.row();
        if (counts.skipped == 0)
            firstRepeat = QStringLiteral("client %1 with S.NO %2, line %3").arg(r.text(1), r.text(2), r.text(0));
        counts.skip(r.i64(0));
    }
    if (counts.skipped == lines) {
        ui.message(QStringLiteral("Every request of %1 was already imported today: nothing was imported.").arg(file) +
                       kit::storedCountText(lines, 0),
                   kValidate);
        return ImportResult::AlreadyImported;
    }
    if (counts.skipped > 0) {
        const Answer a = ui.question(QStringLiteral("%1 of the %2 requests of %3 were already imported today (the first: %4);"
                                                    " they are not stored again. Import the other %5?")
                                         .arg(counts.skipped)
                                         .arg(lines)
                                         .arg(file, firstRepeat)
                                         .arg(lines - counts.skipped),
                                     kValidate);
        if (a != Answer::Yes) return ImportResult::Declined;
        db.exec(QStringLiteral("DELETE FROM %1 WHERE EXISTS (SELECT 1 FROM %2 P WHERE P.CLCODE = %1.CLCODE AND P.SNO = %1.SNO"
                               " AND P.WDATE = :D)")
                    .arg(staging, table),
                {{key("D"), today}});
    }
    counts.rows = lines - counts.skipped;
    const QString columns = QStringLiteral("CLCODE, CLNAME, CLBANK, CLBANKACNO, CLAMTREQ, CLRMK, SNO");
    if (db.engine() == Engine::Postgres) {
        db.exec(QStringLiteral("INSERT INTO %1 (%2, WDATE, ROW_ID) SELECT %2, :D, nextval(:S) FROM"
                               " (SELECT * FROM %3 ORDER BY LINE_NO) T")
                    .arg(table, columns, staging),
                {{key("D"), today}, {key("S"), qualified(session.USER, key(kRowIds)).toLower()}});
    } else {
        // SQLite draws consecutive numbers under its write lock.
        const qint64 first = sequences::nextvals(db, session.USER, key(kRowIds), counts.rows).front();
        db.exec(QStringLiteral("INSERT INTO %1 (%2, WDATE, ROW_ID) SELECT %2, :D,"
                               " :B + ROW_NUMBER() OVER (ORDER BY LINE_NO) - 1 FROM %3")
                    .arg(table, columns, staging),
                {{key("D"), today}, {key("B"), first}});
    }
    ddl::dropTempTable(db, staging);
    tx.commit();
    ui.message(QStringLiteral("File imported Successfully") + kit::storedCountText(counts), kMessage);
    return ImportResult::Imported;
}

NetPayable netPayable(std::optional<double> clrBal, std::optional<double> demDr, const std::vector<std::optional<double>>& margins,
                      std::optional<double> asked)
{
    NetPayable out;
    double margin = 0;
    for (const std::optional<double>& m : margins) {
        if (!m) return out;
        margin += *m;
    }
    out.margin = margin;
    if (!clrBal) return out;
    out.net = *clrBal + demDr.value_or(0) - margin;
    if (!asked) return out;
    out.payable = std::max(0.0, std::min(*out.net, *asked));
    return out;
}

std::vector<PayoutRequest> listPayoutRequests(Session& session, const QString& code)
{
    ensurePayoutColumns(session);
    Binds binds{{key("D"), session.today()}};
    QString where = QStringLiteral("P.WDATE = :D");
    if (!code.trimmed().isEmpty()) {
        where += QStringLiteral(" AND P.CLCODE = :C");
        binds.push_back({key("C"), code.trimmed()});
    }
    Result rs = session.db().query(
        QStringLiteral("SELECT P.ROW_ID, P.WDATE, P.SNO, P.CLCODE, P.CLNAME, P.CLRMK,"
                       " C.NSEBAL + C.NCUR_FIN + C.MCUR_FIN + C.FO_MGN_POSTED, P.CLAMTREQ, C.CLRBAL, C.DEM_DR,"
                       " C.UNCL_CHQNSE, P.CLBANK, P.CLBANKACNO, B.CHQ_NAME, B.IFCCODE, P.POST, P.AMT_POST,"
                       " C.MGN, C.NCUR_MGN, C.MCUR_MGN, C.MTMVALUE"
                       " FROM %1 P LEFT JOIN %2 C ON C.CODE = P.CLCODE"
                       " LEFT JOIN %3 B ON B.CLIENTCODE = P.CLCODE AND B.BANKACNO = P.CLBANKACNO"
                       " WHERE %4 ORDER BY P.SNO, P.ROW_ID")
            .arg(report(session), session.table(QStringLiteral("CAPPCR")), session.table(QStringLiteral("BANKDETAILS")), where),
        binds);
    std::vector<PayoutRequest> out;
    while (rs.next()) {
        const Row& r = rs.row();
        PayoutRequest q;
        q.rowId = r.i64(0);
        q.wdate = r.date(1);
        q.sno = number(r, 2);
        q.code = r.text(3);
        q.name = r.text(4);
        q.remark = r.text(5);
        q.nseBal = number(r, 6);
        q.amountAsked = number(r, 7);
        q.clrBal = number(r, 8);
        q.demDr = r.num(9);
        q.unclChq = number(r, 10);
        q.bank = r.text(11);
        q.account = r.text(12);
        q.chqName = r.text(13);
        q.ifsc = r.text(14);
        q.post = r.text(15);
        q.amountPosted = number(r, 16);
        const std::vector<std::optional<double>> margins{number(r, 17), number(r, 18), number(r, 19)};
        std::vector<std::optional<double>> withMtm = margins;
        withMtm.push_back(number(r, 20));
        const NetPayable grid = netPayable(q.clrBal, number(r, 9), withMtm, q.amountAsked);
        const NetPayable exp = netPayable(q.clrBal, number(r, 9), margins, q.amountAsked);
        q.margin = grid.margin;
        q.net = grid.net;
        q.payable = grid.payable;
        q.exportMargin = exp.margin;
        q.exportNet = exp.net;
        q.exportPayable = exp.payable;
        out.push_back(std::move(q));
    }
    return out;
}

QStringList registeredAccounts(Session& session, const QString& code)
{
    QStringList out;
    Result rs = session.db().query(
        QStringLiteral("SELECT BANKACNO FROM %1 WHERE CLIENTCODE = :C").arg(session.table(QStringLiteral("BANKDETAILS"))),
        {{key("C"), code}});
    while (rs.next()) out << rs.row().text(0);
    return out;
}

std::optional<BankAccount> bankAccount(Session& session, const QString& code, const QString& account)
{
    const std::optional<Row> r = session.db().first(
        QStringLiteral("SELECT BANKNAME, IFCCODE, CHQ_NAME FROM %1 WHERE BANKACNO = :A AND CLIENTCODE = :C")
            .arg(session.table(QStringLiteral("BANKDETAILS"))),
        {{key("A"), account}, {key("C"), code}});
    if (!r) return std::nullopt;
    return BankAccount{r->text(0), r->text(1), r->text(2)};
}

void saveBankChoices(Session& session, const std::vector<BankChoice>& choices)
{
    Db& db = session.db();
    Transaction tx(db);
    for (const BankChoice& c : choices) {
        if (c.rowId == 0) continue;
        db.exec(QStringLiteral("UPDATE %1 SET CLBANK = :B, CLBANKACNO = :A WHERE ROW_ID = :R").arg(report(session)),
                {{key("B"), c.bank}, {key("A"), c.account}, {key("R"), c.rowId}});
    }
    tx.commit();
}

qint64 deleteRequests(Session& session, const std::vector<qint64>& rowIds)
{
    Db& db = session.db();
    Transaction tx(db);
    qint64 deleted = 0;
    for (const qint64 id : rowIds)
        deleted += db.exec(QStringLiteral("DELETE FROM %1 WHERE ROW_ID = :R AND NVL(POST, 'N') <> 'Y'").arg(report(session)),
                           {{key("R"), id}});
    tx.commit();
    return deleted;
}

std::optional<qint64> firstChequeNumber(const QString& text)
{
    if (text.isEmpty()) return std::nullopt;
    qint64 n = 0;
    int digits = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ')) continue;
        if (!c.isDigit() || c.unicode() > 0x7F) break;
        if (++digits > 18) break;
        n = n * 10 + (c.unicode() - '0');
    }
    // Text that does not begin with a digit holds no cheque number (it is not read as 0).
    if (digits == 0) return std::nullopt;
    return n;
}

QString postedCountText(int posted, int skipped)
{
    return QStringLiteral("Posted Successfully\n%1 voucher%2 posted, %3 skipped%4")
        .arg(posted)
        .arg(posted == 1 ? QString() : QStringLiteral("s"))
        .arg(skipped)
        .arg(skipped ? QStringLiteral(" (0.00)") : QString());
}

QString voucherNarration(const QString& narration, const QString& account, const QString& bank)
{
    return narration + QStringLiteral(" ( ") + account + QLatin1Char('-') + bank + QLatin1Char(')');
}

std::optional<int> postPayoutVouchers(Session& session, const PayoutPosting& posting)
{
    Ui& ui = session.ui();
    if (posting.vouDate.trimmed().isEmpty()) {
        ui.message(QStringLiteral("Vou Date is Missing"), kValidate);
        return std::nullopt;
    }
    if (posting.narration.isEmpty()) {
        ui.message(QStringLiteral("Narr is Missing"), kValidate);
        return std::nullopt;
    }
    QString dateText = posting.vouDate.trimmed();
    if (!NormalizeDateText(session, dateText)) {
        ui.message(QStringLiteral("Invalid Date"), kValidate);
        return std::nullopt;
    }
    const QDate date = ToServerDate(session, dateText);
    ensurePayoutColumns(session);
    Db& db = session.db();
    const QString table = report(session);
    const QString vouFile = session.table(QStringLiteral("VOUFILE"));
    Transaction tx(db);
    // Postings take turns, so each sees the requests the other claimed.
    lockUntilCommit(db, QStringLiteral("PAYOUT_REPORT|POSTING"));
    int written = 0, skipped = 0, ticked = 0;
    for (const VoucherLine& l : posting.lines) {
        if (!l.ticked) continue;
        ++ticked;
        {
            // A request that pays 0.00 gets no voucher and stays unposted.
            bool ok = false;
            const double asked = l.amount.trimmed().toDouble(&ok);
            if (ok && std::isfinite(asked) && roundHalfAway(asked, 2) == 0) {
                if (l.rowId == 0 || !db.first(QStringLiteral("SELECT 1 FROM %1 WHERE ROW_ID = :R AND NVL(POST, 'N') <> 'Y'").arg(table),
                                              {{key("R"), l.rowId}})) {
                    ui.message(QStringLiteral("Already Posted! Pls Re check"), kValidate);
                    return std::nullopt;
                }
                ++skipped;
                continue;
            }
        }
        // Claiming the row inside the run keeps a second run (or workstation) from posting it again.
        if (l.rowId == 0 || db.exec(QStringLiteral("UPDATE %1 SET POST = 'Y' WHERE ROW_ID = :R AND NVL(POST, 'N') <> 'Y'").arg(table),
                                    {{key("R"), l.rowId}}) == 0) {
            ui.message(QStringLiteral("Already Posted! Pls Re check"), kValidate);
            return std::nullopt;
        }
        // A request stored twice (an import of before) is paid once: its copy is refused.
        if (const std::optional<Row> twin = db.first(
                QStringLiteral("SELECT X.CLCODE, X.SNO FROM %1 X JOIN %1 P ON P.CLCODE = X.CLCODE AND P.SNO = X.SNO"
                               " AND P.WDATE = X.WDATE AND P.ROW_ID <> X.ROW_ID AND P.POST = 'Y' WHERE X.ROW_ID = :R LIMIT 1")
                    .arg(table),
                {{key("R"), l.rowId}})) {
            ui.message(QStringLiteral("The request of client %1 with S.NO %2 is posted already (it was imported twice):"
                                      " nothing was posted. Delete the copy or untick it.")
                           .arg(twin->text(0), twin->text(1)),
                       kValidate);
            return std::nullopt;
        }
        if (l.bankCode.isEmpty()) {
            ui.message(QStringLiteral("Bank Code Is Missing"), kValidate);
            return std::nullopt;
        }
        bool ok = false;
        const double amount = l.amount.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(amount) || amount < 0 || amount >= 1e13) {
            ui.message(QStringLiteral("The amount of client %1 is not a payable amount: \"%2\"").arg(l.code, l.amount), kValidate);
            return std::nullopt;
        }
        const QString narr = voucherNarration(posting.narration, l.account, l.bank);
        const struct {
            const QString& text;
            int width;
            const char* what;
        } widths[] = {{narr, 250, "Narration"}, {l.bankCode, 20, "Bank Code"}, {l.chqNo, 20, "Chq No"},
                      {l.account, 30, "account number"}, {l.code, 20, "client code"}};
        for (const auto& w : widths)
            if (w.text.size() > w.width) {
                ui.message(QStringLiteral("The %1 of client %2 is longer than %3 characters.").arg(key(w.what), l.code).arg(w.width),
                           kValidate);
                return std::nullopt;
            }
        const double rounded = roundHalfAway(amount, 2);
        db.exec(QStringLiteral("UPDATE %1 SET AMT_POST = :A WHERE ROW_ID = :R").arg(table),
                {{key("A"), rounded}, {key("R"), l.rowId}});
        db.exec(QStringLiteral("INSERT INTO %1 (VOUTYPE, VOUDATE, VOUNO, CLIENTCODE, NARR, DEBIT, CREDIT, CONTROLNO, USERID,"
                               " SETTNO, BANKCASHCD, ACNO, CHQNO) VALUES ('BPV', :D, 'UnPosted', :C, :N, :A, 0, :K, :U,"
                               " 'N', :B, :AC, :Q)")
                    .arg(vouFile),
                {{key("D"), date},
                 {key("C"), l.code},
                 {key("N"), narr},
                 {key("A"), rounded},
                 {key("K"), qint64(NextSysDbSequence(session))},
                 {key("B"), l.bankCode},
                 {key("AC"), l.account},
                 {key("Q"), l.chqNo},
                 {key("U"), session.gUserId.trimmed().toUpper()}});
        ++written;
    }
    if (ticked == 0) {  // nothing claimed, no number drawn
        ui.message(QStringLiteral("No request is ticked: nothing was posted."), kValidate);
        return 0;
    }
    if (written == 0) {
        ui.message(QStringLiteral("Every ticked request pays 0.00: nothing was posted (%1 skipped).").arg(skipped), kValidate);
        return 0;
    }
    tx.commit();
    ui.message(postedCountText(written, skipped), kMessage);
    return written;
}

}  // namespace tamvex::payout
