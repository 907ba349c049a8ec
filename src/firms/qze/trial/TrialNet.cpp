#include "firms/qze/trial/TrialNet.h"

#include <QFileInfo>
#include <QSet>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "core/import/ImportFields.h"
#include "core/rules/PostingStamp.h"
#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/KeyLock.h"
#include "platform/db/Names.h"
#include "platform/db/numbers/NumberText.h"
#include "platform/io/LineReader.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"

namespace tamvex::qze::trial {

const OwnTable kTrialResp{"TRIAL_RESP",
                          "ACNO VARCHAR2(100), RESP_TYPE VARCHAR2(100), AMOUNT VARCHAR2(100), NARR VARCHAR2(100),"
                          " COL1 VARCHAR2(100), COL2 VARCHAR2(100), COL3 VARCHAR2(100), COL4 VARCHAR2(100),"
                          " COL5 VARCHAR2(100), FILENAME VARCHAR2(50), FILETYPE VARCHAR2(50), POST VARCHAR2(1)",
                          {{"TRIAL_RESP_IX1", "ACNO, FILETYPE"}},
                          "Import(F9) of Trial Fund"};

namespace {

QString key(const char* name) { return QString::fromLatin1(name); }

// Accounts that never count: margin, bank-margin and deposit-margin accounts.
QString excluded(const QString& column)
{
    return QStringLiteral("%1 NOT LIKE '%FOM' AND %1 NOT LIKE '%FXM' AND %1 NOT LIKE '%BMR' AND %1 NOT LIKE '%BMC'"
                          " AND %1 NOT LIKE '%MG02' AND %1 NOT LIKE 'DM%'")
        .arg(column);
}

// Lines of accounts outside the "...BR" branches never reach the result ("HO" included).
QString kept() { return excluded(QStringLiteral("P.PAR_CODE")) + QStringLiteral(" AND P.BRANCHIND LIKE '%BR'"); }

QVariant asOnBind(const QString& text)
{
    if (text.trimmed().isEmpty()) return QVariant();  // no entry is on or before no date
    return kit::requireDate(text.trimmed());
}

QString lastChars(const QString& text, int n) { return text.size() <= n ? text : text.right(n); }

QDate entryDate(const QString& text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char('/'), QLatin1Char('-'));
    return QDate::fromString(t, QStringLiteral("dd-MM-yyyy"));
}

}  // namespace

TrialQuery trialQuery(Session& session, const TrialOptions& o)
{
    const QString cur = Ident(o.currencyOwner);
    const QString pm = qualified(key("SYSADM"), key("PARTYMST")), pt = qualified(key("SYSADM"), key("PARTYTRN")),
                  br = qualified(key("SYSADM"), key("BRANCHMST")), cpm = qualified(cur, key("CUPARTYMST")),
                  cfx = qualified(cur, key("CUPARTYMST_FIXES")), cpt = qualified(cur, key("PARTYTRN"));
    const QString cols = QStringLiteral("NVL(P.BRANCHIND, 'HO') AS BRANCH, B.NAME AS BRNAME, P.PAR_CODE AS CODE,"
                                        " P.PAR_NAME AS NAME");
    const QString groups = QStringLiteral("P.GROUPCODE, P.GROUPLEVEL1, P.GROUPLEVEL3");
    const QString by = QStringLiteral(" GROUP BY P.BRANCHIND, B.NAME, P.PAR_CODE, P.PAR_NAME, ") + groups;
    const QString notMargin = QStringLiteral("(T.TRN_TYPE IS NULL OR T.TRN_TYPE <> 'M')");
    // 1 and 2 in one pass over the equity ledger: per account its entries up to the date
    // (openings left out) and its openings whatever their date, each a line of its own.
    const QString upToDate = QStringLiteral("T.WDATE <= :D AND (T.NARR IS NULL OR T.NARR NOT LIKE 'Op.B%') AND ") + notMargin;
    const QString opening = QStringLiteral("T.NARR LIKE 'Op.Bal%' AND T.TRN_TYPE = 'O' AND NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0) <> 0");
    // Summed per account code first, then joined to the master (PAR_CODE is its key).
    // On PostgreSQL the sums tell the two kinds of row apart: a WHERE on the ledger would be
    // tested on every row of it before the join to the kept accounts. SQLite reaches those
    // accounts' rows through the index, so there a WHERE keeps the two kinds, and of the rows
    // taken those whose narration begins "Op.B" are the openings.
    const bool inSums = session.db().engine() == Engine::Postgres;
    const QString taken = inSums ? QString() : QStringLiteral(" AND ((%1) OR (%2))").arg(upToDate, opening);
    const QString isUpToDate = inSums ? upToDate : QStringLiteral("T.NARR IS NULL OR T.NARR NOT LIKE 'Op.B%'"),
                  isOpening = inSums ? opening : QStringLiteral("T.NARR LIKE 'Op.B%'");
    const QString equity =
        QStringLiteral("SELECT %1, %2, A.D1, A.C1, A.O2, A.N1, A.N2 FROM (SELECT T.PARTY_CD,"
                       " SUM(CASE WHEN %6 THEN NVL(T.DEBIT, 0) ELSE 0 END) AS D1,"
                       " SUM(CASE WHEN %6 THEN NVL(T.CREDIT, 0) ELSE 0 END) AS C1,"
                       " SUM(CASE WHEN %7 THEN NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0) ELSE 0 END) AS O2,"
                       " SUM(CASE WHEN %6 THEN 1 ELSE 0 END) AS N1, SUM(CASE WHEN %7 THEN 1 ELSE 0 END) AS N2"
                       " FROM %4 T WHERE T.PARTY_CD IN (SELECT P.PAR_CODE FROM %3 P WHERE %8)%9"
                       " GROUP BY T.PARTY_CD) A JOIN %3 P ON P.PAR_CODE = A.PARTY_CD LEFT JOIN %5 B ON B.CODE = P.BRANCHIND")
            .arg(cols, groups, pm, pt, br, isUpToDate, isOpening, kept(), taken);
    const QString lineCols = QStringLiteral("BRANCH, BRNAME, CODE, NAME, %1, GROUPCODE, GROUPLEVEL1, GROUPLEVEL3");
    const QString lines =
        lineCols.arg(QStringLiteral("0 AS OPENING, D1 AS DEBIT, C1 AS CREDIT")).prepend(QStringLiteral("SELECT ")) +
        QStringLiteral(" FROM E WHERE N1 > 0 UNION ALL SELECT ") + lineCols.arg(QStringLiteral("O2, 0, 0")) +
        QStringLiteral(" FROM E WHERE N2 > 0") +
        // 3: currency opening balances
        QStringLiteral(" UNION ALL SELECT %1, F.OPBAL, 0, 0, %2 FROM %3 P JOIN %4 F ON F.PARTY_CD = P.PAR_CODE"
                       " LEFT JOIN %5 B ON B.CODE = P.BRANCHIND WHERE F.OPBAL <> 0 AND %6")
            .arg(cols, groups, cpm, cfx, br, kept()) +
        // 4: currency entries up to the date
        QStringLiteral(" UNION ALL SELECT %1, SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)), 0, 0, %2"
                       " FROM %3 P JOIN %4 T ON T.PARTY_CD = P.PAR_CODE LEFT JOIN %5 B ON B.CODE = P.BRANCHIND"
                       " WHERE T.WDATE <= :D AND (T.NARR IS NULL OR T.NARR <> 'Op.Balance') AND %6 AND %7%8")
            .arg(cols, groups, cpm, cpt, br, notMargin, kept(), by);
    // Lines that agree in every column count once.
    const QString keep = o.kind == TrialKind::Credit ? QStringLiteral("> 0") : QStringLiteral("<> 0");
    const QString branches =
        QStringLiteral("WITH E AS MATERIALIZED (%1) SELECT BRANCH, BRNAME, ROUND(SUM(CREDIT - DEBIT + OPENING), 2) AS NET FROM"
                       " (SELECT DISTINCT * FROM (%2) L) G WHERE BRANCH LIKE '%BR' GROUP BY BRANCH, BRNAME"
                       " HAVING ROUND(SUM(CREDIT - DEBIT + OPENING), 2) %3")
            .arg(equity, lines, keep);
    TrialQuery q;
    q.binds = {{key("D"), asOnBind(o.asOn)}};
    if (o.branchWise) {
        q.sql = branches;
        return q;
    }
    q.sql = QStringLiteral("SELECT H.BANKACNO1, R.BRANCH, R.BRNAME, R.NET FROM (%1) R"
                           " JOIN %2 A ON A.PAR_CODE = R.BRANCH AND A.GROUPCLIENT IS NOT NULL"
                           " JOIN %2 H ON H.BRANCHIND = R.BRANCH AND H.ACSTATUS = 'Enabled' AND H.BANKACNO1 IS NOT NULL"
                           " AND H.BANKNAME1 LIKE 'H%'"
                           " WHERE EXISTS (SELECT 1 FROM %2 G WHERE G.GROUPCLIENT = H.PAR_CODE AND G.PAR_CODE LIKE '%BR')")
                .arg(branches, pm);
    return q;
}

Result trialNet(Session& session, const TrialOptions& options)
{
    const TrialQuery q = trialQuery(session, options);
    return session.db().query(q.sql, q.binds);
}

TrialOptions trialReportOptions(Session& session, const QString& asOn)
{
    const QString link = session.settings().value(key(kCurrencyLinkSetting)).trimmed().toUpper();
    if (link.isEmpty())
        throw kit::Refusal(QStringLiteral("Set the schema of the currency back office (setting %1)").arg(key(kCurrencyLinkSetting)));
    if (!isIdent(link))
        throw kit::Refusal(QStringLiteral("The currency back office (setting %1) is not a valid name: %2")
                                .arg(key(kCurrencyLinkSetting), link));
    TrialOptions o;
    o.asOn = asOn;
    o.branchWise = true;
    o.kind = TrialKind::Credit;
    o.currencyOwner = link;
    return o;
}

// ---- the bank debit file ----

QString fileAmountText(double amount) { return oracleNumberText(toPaisa(amount)); }

DebitFile buildDebitFile(Session& session, const DebitFileOptions& o)
{
    if (o.type != key("Debit"))
        throw kit::Refusal(QStringLiteral("Only the Debit file can be exported: the bank's credit layout is not known"));
    const QDate asOn = kit::requireDate(o.asOn.trimmed());
    TrialOptions t;
    t.asOn = o.asOn;
    t.branchWise = false;
    // Per bank account and branch: the branch's net summed.
    std::map<std::pair<QString, QString>, double> nets;
    {
        Result rs = trialNet(session, t);
        while (rs.next()) {
            const Row& r = rs.row();
            nets[{r.text(0), r.text(1)}] += r.isNull(3) ? 0.0 : r.num(3);
        }
    }
    const QString exchange = o.exchange.startsWith(QLatin1Char('N'))   ? key("NSE")
                             : o.exchange.startsWith(QLatin1Char('B')) ? key("BSE")
                                                                       : QString();
    const QString day = asOn.toString(QStringLiteral("dd/MM/yyyy"));
    DebitFile file;
    file.fileName = QStringLiteral("QZE5") + session.today().toString(QStringLiteral("ddMM")) + QStringLiteral(".001");
    QStringList tooLong;
    for (const auto& [k, sum] : nets) {
        const double net = toPaisa(sum);
        if (sum == 0 || net >= 0) continue;
        if (k.first.size() > 14) {
            tooLong << QStringLiteral("%1 (%2)").arg(k.second, k.first);
            continue;
        }
        DebitLine l;
        l.account = k.first.rightJustified(14, QLatin1Char('0'));
        l.branch = k.second;
        l.amount = -net;
        l.text = QStringList{l.account, key("LUD"), fileAmountText(l.amount), exchange,
                             QStringLiteral("TRL SHORT ") + l.branch + QLatin1Char(' ') + day}
                     .join(QLatin1Char(','));
        file.lines.push_back(std::move(l));
    }
    if (!tooLong.isEmpty())
        throw kit::Refusal(QStringLiteral("The bank account number is longer than 14 characters for: %1. No file was written.")
                                .arg(tooLong.join(QStringLiteral(", "))));
    if (file.lines.empty())
        throw kit::Refusal(QStringLiteral("No branch is in net debit on %1: no file was written.").arg(o.asOn.trimmed()));
    std::sort(file.lines.begin(), file.lines.end(), [](const DebitLine& a, const DebitLine& b) { return a.text < b.text; });
    file.fileLines << QStringLiteral("H,") + file.fileName.left(file.fileName.size() - 4);
    for (const DebitLine& l : file.lines) {
        file.fileLines << l.text;
        file.total += l.amount;
    }
    file.total = toPaisa(file.total);
    file.fileLines << QStringLiteral("F,%1,%2").arg(file.lines.size()).arg(fileAmountText(file.total));
    return file;
}

QString writeDebitFile(Session& session, const DebitFile& file)
{
    const QString path = safeFilePath(session.programFolder(), file.fileName);
    TextFile out(path, Encoding::Windows1252, LineEnd::CrLf);
    out.writeLines(file.fileLines);
    out.commit();
    return path;
}

// ---- the bank's response ----

void ensureTrialResp(Session& session) { ensureTable(session, kTrialResp); }

ResponseOutcome importResponse(Session& session, const ResponseOptions& o)
{
    ResponseOutcome out;
    const QString validate = key("Validate");
    if (o.path.trimmed().isEmpty() || !QFileInfo(o.path).isFile()) {
        out.message = QStringLiteral("File Name is  Missing or Invalid!");
        out.title = validate;
        out.focusPath = true;
        return out;
    }
    const bool debit = o.type == key("Debit");
    const QString name = QFileInfo(o.path).fileName();
    if (debit && !name.startsWith(key("QZE5"))) {
        out.message = QStringLiteral("Invalid File");
        out.title = validate;
        return out;
    }
    ensureTrialResp(session);
    const QString fileName = name.left(std::max<qsizetype>(0, name.size() - 4));
    // ACNO, RESP_TYPE, AMOUNT, NARR, COL2 of each line.
    std::vector<std::vector<QString>> rows;
    try {
        LineReader in(o.path, FileText::Windows1252);
        if (!in.next()) throw kit::Refusal(kit::noDataLinesText(o.path));
        const int needed = debit ? 5 : 4;
        while (in.next()) {
            const auto refuse = [&](const QString& why) {
                throw kit::Refusal(QStringLiteral("Line %1 of %2: %3. Nothing was imported.").arg(in.number()).arg(name, why));
            };
            if (!in.fault().isEmpty()) refuse(in.fault());
            const kit::FieldPlace place = kit::FieldPlace::ofLine(o.path, in.number());
            const kit::FieldLine line(place, in.text(), QLatin1Char(','));
            if (debit && line.raw(1).trimmed() == key("F")) break;  // the trailer
            if (line.count() < needed) refuse(QStringLiteral("%1 fields expected, %2 found").arg(needed).arg(line.count()));
            // Each field trimmed; the credit layout gives the amount before the type.
            const QStringList captions = debit ? QStringList{key("Account No"), key("Response Type"), key("Amount"), key("Exchange"), key("Narration")}
                                               : QStringList{key("Account No"), key("Amount"), key("Response Type"), key("Narration")};
            QStringList f;
            for (int n = 1; n <= line.count(); ++n)
                f << line.text(n, kit::textField(n <= captions.size() ? captions[n - 1] : QStringLiteral("Field %1").arg(n), 0));
            std::vector<QString> r = debit ? std::vector<QString>{f[0], f[1], f[2], f[3] + QLatin1Char(' ') + f[4], lastChars(f[4], 10)}
                                           : std::vector<QString>{f[0], f[2], f[1], f[3], lastChars(f[3], 10)};
            // The amount is kept as written, once it reads as one.
            kit::readText(place, kit::columnField(kTrialResp, key("ACNO"), key("Account No")).key(), r[0]);
            kit::readText(place, kit::columnField(kTrialResp, key("RESP_TYPE"), key("Response Type")), r[1]);
            kit::readText(place, kit::columnField(kTrialResp, key("AMOUNT"), key("Amount")), r[2]);
            kit::readNumber(place, kit::amountField(key("Amount"), 14, 2).needed(), r[2]);
            kit::readText(place, kit::columnField(kTrialResp, key("NARR"), key("Narration")), r[3]);
            const std::vector<std::pair<QString, QString>> values = {{key("FILENAME"), fileName}, {key("FILETYPE"), o.type}};
            if (const std::optional<QString> wide = overWide(kTrialResp, values))
                refuse(QStringLiteral("%1 is longer than %2 characters").arg(*wide).arg(textWidth(kTrialResp, *wide)));
            rows.push_back(std::move(r));
        }
    } catch (const TextFileError& e) {
        throw kit::Refusal(e.text());
    } catch (const kit::FieldRefusal& e) {
        throw kit::Refusal(e.text() + QStringLiteral(". Nothing was imported."));
    }
    if (rows.empty()) throw kit::Refusal(kit::noDataLinesText(o.path));
    Db& db = session.db();
    const QString table = session.table(key("TRIAL_RESP"));
    Transaction tx(db);
    RowReplace replace(session, {QStringLiteral("the response import"), o.type});
    // An account's earlier rows of the type give way to this file's.
    QSet<QString> accounts;
    for (const auto& r : rows) accounts.insert(r[0]);
    for (const QString& a : accounts)
        replace.replace(table, o.type + QLatin1Char('|') + a, QStringLiteral("ACNO = :A AND FILETYPE = :T"),
                        {{key("A"), a}, {key("T"), o.type}});
    if (!rows.empty()) {
        auto bulk = db.bulkInsert(table, {key("ACNO"), key("RESP_TYPE"), key("AMOUNT"), key("NARR"), key("COL2"),
                                          key("FILENAME"), key("FILETYPE"), key("POST")});
        for (const auto& r : rows) {
            QVariantList values;
            for (const QString& v : r) values << (v.isEmpty() ? QVariant() : QVariant(v));
            values << fileName << o.type << key("N");
            bulk->add(values);
        }
        bulk->finish();
    }
    out.rows = qint64(rows.size());
    if (o.post) {
        const std::optional<qint64> pairs = postResponses(session, o.type, o.exchange);
        if (!pairs) {
            out.message = QStringLiteral("Contra Code Is not Defined");
            out.title = validate;
            return out;  // rolled back
        }
        out.pairs = *pairs;
    }
    tx.commit();
    out.imported = true;
    out.message = QStringLiteral("File imported Successfully");
    out.title = key("Message");
    return out;
}

std::optional<qint64> postResponses(Session& session, const QString& type, const QString& exchange)
{
    ensureTrialResp(session);
    Db& db = session.db();
    const QString resp = session.table(key("TRIAL_RESP"));
    const QString ledger = session.table(key("PARTYTRN"));
    Transaction tx(db);
    RowReplace replace(session, {QStringLiteral("the response posting"), type});
    replace.lock(resp, QStringLiteral("POST|") + type);
    struct Group {
        QString client, narr, dateText, acNo;
        double amount = 0;
    };
    std::map<std::tuple<QString, QString, QString, QString>, Group> groups;
    {
        Result rs = db.query(QStringLiteral("SELECT P.PAR_CODE, R.NARR, R.COL2, TRIM(R.ACNO), R.AMOUNT FROM %1 R"
                                            " JOIN %2 B ON B.BANKACNO = TRIM(R.ACNO) AND B.BANK_MAND = 'Y'"
                                            " JOIN %3 P ON P.PAR_CODE = B.CLIENTCODE AND P.ACSTATUS = 'Enabled'"
                                            " WHERE R.FILETYPE = :T AND R.POST = 'N'")
                                 .arg(resp, session.table(key("BANKDETAILS")), qualified(key("SYSADM"), key("PARTYMST"))),
                             {{key("T"), type}});
        while (rs.next()) {
            const Row& r = rs.row();
            Group& g = groups[{r.text(0), r.text(1), r.text(2), r.text(3)}];
            g.client = r.text(0);
            g.narr = r.text(1);
            g.dateText = r.text(2);
            g.acNo = r.text(3);
            double v = 0;
            if (!r.text(4).trimmed().isEmpty() && !readPlainNumber(r.text(4).trimmed(), v))
                throw kit::Refusal(QStringLiteral("The amount \"%1\" of account %2 is not a number. Nothing was posted.")
                                        .arg(r.text(4), g.acNo));
            g.amount += v;
        }
    }
    if (groups.empty()) {
        tx.commit();
        return 0;
    }
    const QString contraKey = key(kContraAccountSetting);
    if (exchange != key("NSE") && exchange != key("BSE") && exchange != key("NFO")) return std::nullopt;
    const QString contra = session.settings().value(contraKey).trimmed().toUpper();
    if (contra.isEmpty()) throw kit::Refusal(QStringLiteral("Set the contra account of the response posting (setting %1)").arg(contraKey));
    const bool credit = type == key("Credit");
    std::vector<postings::MoneyPosting> pairs;
    for (const auto& [k, g] : groups) {
        const QDate date = entryDate(g.dateText);
        if (!date.isValid())
            throw kit::Refusal(QStringLiteral("The date \"%1\" of account %2 is not a date dd/mm/yyyy. Nothing was posted.")
                                    .arg(g.dateText, g.acNo));
        const QString billNo = QStringLiteral("TRL-RESP-") + g.client;
        // An earlier run's pair of this client, date, narration and side gives way; another
        // group's or the other type's pairs stay.
        replace.lock(ledger, billNo + QLatin1Char('|') + date.toString(Qt::ISODate));
        db.exec(QStringLiteral("DELETE FROM %1 WHERE BILLNO = :B AND TRN_TYPE = 'F' AND WDATE = :D AND NVL(NARR, ' ') = NVL(:N, ' ') AND CONTROLNO IN"
                               " (SELECT CONTROLNO FROM %1 WHERE BILLNO = :B AND TRN_TYPE = 'F' AND WDATE = :D AND PARTY_CD = :C"
                               " AND ETAX_CLIENT IS NULL AND %2)")
                    .arg(ledger, credit ? QStringLiteral("NVL(DEBIT, 0) >= NVL(CREDIT, 0)")
                                        : QStringLiteral("NVL(CREDIT, 0) >= NVL(DEBIT, 0)")),
                {{key("B"), billNo}, {key("D"), date}, {key("N"), g.narr}, {key("C"), g.client}});
        db.exec(QStringLiteral("UPDATE %1 SET POST = 'Y' WHERE COL2 = :D AND TRIM(ACNO) = :A AND FILETYPE = :T").arg(resp),
                {{key("D"), g.dateText}, {key("A"), g.acNo}, {key("T"), type}});
        postings::MoneyPosting p;
        p.client = g.client;
        p.contra = contra;
        p.etaxClient = postings::EtaxClient::OnContra;
        p.amount = std::fabs(g.amount);
        p.keepZero = true;
        p.clientSide = credit ? postings::Side::Debit : postings::Side::Credit;
        p.wdate = date;
        p.valueDate = date;
        p.narr = g.narr;
        p.billNo = billNo;
        p.settNo = exchange.left(1);
        p.segment = exchange;
        p.trnType = key("F");
        pairs.push_back(std::move(p));
    }
    const postings::Stamp stamp = postings::postingStamp(session);
    const qint64 written = postings::postMoney(db, session.USER, pairs, stamp);
    tx.commit();
    return written;
}

}  // namespace tamvex::qze::trial
