#include "statements/clientmail/ClientMail.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include "core/import/ImportFields.h"
#include "core/import/ImportFrame.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/shared_tables/LogTables.h"
#include "core/schema/work_tables/TempTable.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Ui.h"

namespace tamvex::statements::clientmail {

const OwnTable kSettofFile{"SETTOF_FILE",
                           "WDATE DATE, CODE VARCHAR2(100), EMAILNO VARCHAR2(100), NAME VARCHAR2(100), AMT NUMBER,"
                           " BAL NUMBER, BANK VARCHAR2(100), MOBILE VARCHAR2(50)",
                           {{"SETTOF_FILE_IX1", "WDATE"}},
                           "Email Import"};
const OwnTable kSettofFileApi{"SETTOF_FILE_API", "API_STRING VARCHAR2(3000), API_NAME VARCHAR2(100)"};
const OwnTable kSettofFileBody{"SETTOF_FILE_BODY", "BODY VARCHAR2(3000)"};

namespace {

const QString kSysadm = QStringLiteral("SYSADM");

QString sysadm(const OwnTable& t) { return kSysadm + QLatin1Char('.') + QString::fromLatin1(t.name); }

// The balance file's lines, in file order, before the one join with the client master.
const TempTable kSettofLines{"SETTOF_LINES",
                             "LNO NUMBER(10), CODE VARCHAR2(100), NAME VARCHAR2(100), AMT NUMBER, BAL NUMBER, BANK VARCHAR2(100)"};

void validate(Session& session, const QString& text, Icon icon = Icon::Information)
{
    session.ui().message(text, QStringLiteral("Validate"), icon);
}

// Field 1 when it names a date, as dd-mm-yyyy.
QString fileDate(QStringView field)
{
    const QString t = field.toString().remove(QLatin1Char('"')).trimmed();
    for (const char* f : {"dd-MM-yyyy", "d-M-yyyy", "dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd-MMM-yyyy", "dd.MM.yyyy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) return d.toString(QStringLiteral("dd-MM-yyyy"));
    }
    return {};
}

QVariant amount(const kit::FieldLine& f, int n, const kit::FieldSpec& field)
{
    const std::optional<double> v = f.number(n, field);
    return v ? QVariant(*v) : QVariant();
}

QString money(const QVariant& v) { return v.isNull() ? QString() : amountText(v.toDouble()); }

const OwnTable& templateTable(Template which) { return which == Template::Api ? kSettofFileApi : kSettofFileBody; }
QString templateColumn(Template which) { return which == Template::Api ? QStringLiteral("API_STRING") : QStringLiteral("BODY"); }

// The UserPassword value of a URL template: its start and length; length -1 when there is none.
std::pair<qsizetype, qsizetype> passwordValue(const QString& url)
{
    static const QRegularExpression key(QStringLiteral("[?&]UserPassword="), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = key.match(url);
    if (!m.hasMatch()) return {0, -1};
    const qsizetype start = m.capturedEnd();
    qsizetype end = url.indexOf(QLatin1Char('&'), start);
    if (end < 0) end = url.size();
    while (end > start && url[end - 1].isSpace()) --end;
    return {start, end - start};
}

QString encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

}  // namespace

void ensureMailTables(Session& session)
{
    Db& db = session.db();
    for (const OwnTable* t : {&kSettofFile, &kSettofFileApi, &kSettofFileBody, &kEmailLog, &kSmsLog}) ensureTable(db, kSysadm, *t);
}

BalanceImport importSettofFile(Session& session, const QString& path, const QDate& sendDate, const QString& docDateBefore)
{
    BalanceImport out;
    out.docDate = docDateBefore;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        validate(session, QStringLiteral("Not A valid File Name"), Icon::Warning);
        return out;
    }
    if (!sendDate.isValid()) {
        validate(session, QStringLiteral("Invalid Date"));
        return out;
    }
    ensureMailTables(session);
    static const kit::FieldSpec code = kit::columnField(kSettofFile, QStringLiteral("CODE"), QStringLiteral("Client Code"));
    static const kit::FieldSpec name = kit::columnField(kSettofFile, QStringLiteral("NAME"), QStringLiteral("Name"));
    static const kit::FieldSpec amt = kit::columnField(kSettofFile, QStringLiteral("AMT"), QStringLiteral("Amount"));
    static const kit::FieldSpec bal = kit::columnField(kSettofFile, QStringLiteral("BAL"), QStringLiteral("Balance"));
    static const kit::FieldSpec bank = kit::columnField(kSettofFile, QStringLiteral("BANK"), QStringLiteral("Bank/Ref No"));
    std::vector<QVariantList> lines;
    QString docDate;
    try {
        kit::ImportLines file(session, path, {.dropFirst = true, .skipEmpty = true, .records = {}});
        file.forEach([&](const QString& line) {
            const kit::FieldPlace place = kit::FieldPlace::ofLine(path, file.lineNumber());
            const kit::FieldLine f(place, kit::csvFields(place, line));
            ++out.lines;
            if (const QString d = fileDate(f.raw(1)); !d.isEmpty()) docDate = d;
            // A line without a client code is passed over.
            if (f.count() < 2 || f.code(2, code).isEmpty()) {
                out.skip(place.line);
                return true;
            }
            f.needLayout(6);
            lines.push_back({qint64(place.line), f.code(2, code), f.text(3, name), amount(f, 4, amt), amount(f, 5, bal), f.text(6, bank)});
            return true;
        });
    } catch (const kit::ImportError& e) {
        validate(session, kit::namingFile(path, e.text()) + QStringLiteral("\nNothing was imported."));
        return out;
    }
    if (out.lines == 0) {
        validate(session, kit::noDataLinesText(path));
        return out;
    }
    if (lines.empty()) {
        validate(session, kit::nothingImportedText(QStringLiteral("balance")) + kit::storedCountText(out));
        return out;
    }
    Db& db = session.db();
    {
        BusyCursor busy(session.ui());
        Transaction tx(db);
        emptyTempTable(db, kSettofLines);
        {
            auto bulk = db.bulkInsert(QString::fromLatin1(kSettofLines.name),
                                      {QStringLiteral("LNO"), QStringLiteral("CODE"), QStringLiteral("NAME"), QStringLiteral("AMT"),
                                       QStringLiteral("BAL"), QStringLiteral("BANK")});
            qint64 at = 0;  // the line of the row being stored
            try {
                for (const QVariantList& l : lines) {
                    at = l[0].toLongLong();
                    bulk->add(l);
                }
                at = 0;
                bulk->finish();
            } catch (const DbError& e) {
                validate(session, kit::storeFailedText(kit::FieldPlace::ofLine(path, at), e));
                return out;
            }
        }
        RowReplace(session, {QStringLiteral("the balance file import"), runDateText(sendDate)})
            .replaceDate(sysadm(kSettofFile), QStringLiteral("WDATE"), sendDate);
        try {
            out.rows = db.exec(QStringLiteral("INSERT INTO %1 (WDATE, CODE, EMAILNO, NAME, AMT, BAL, BANK, MOBILE)"
                                              " SELECT :D, L.CODE, P.EMAILNO, L.NAME, L.AMT, L.BAL, L.BANK, P.MOBILENOS"
                                              " FROM %2 L LEFT JOIN %3.PARTYMST P ON P.PAR_CODE = TRIM(L.CODE) ORDER BY L.LNO")
                                   .arg(sysadm(kSettofFile), QString::fromLatin1(kSettofLines.name), kSysadm),
                               {{QStringLiteral("D"), sendDate}});
        } catch (const DbError& e) {
            validate(session, kit::storeFailedText(kit::FieldPlace::ofLine(path, 0), e));
            return out;
        }
        emptyTempTable(db, kSettofLines);
        tx.commit();
    }
    out.done = true;
    if (!docDate.isEmpty()) out.docDate = docDate;
    return out;
}

std::vector<MailRow> settofRows(Session& session, const QDate& sendDate)
{
    ensureMailTables(session);
    std::vector<MailRow> rows;
    Result r = session.db().query(
        QStringLiteral("SELECT EMAILNO, CODE, NAME, BAL, BANK, MOBILE FROM %1 WHERE WDATE = :D").arg(sysadm(kSettofFile)),
        {{QStringLiteral("D"), sendDate}});
    while (r.next()) {
        const Row& row = r.row();
        rows.push_back({row.text(0).toLower(), row.text(1), row.text(2), money(row.value(3)), row.text(4), row.text(5), QString()});
    }
    return rows;
}

QString loadTemplate(Session& session, Template which)
{
    ensureMailTables(session);
    const std::optional<Row> row =
        session.db().first(QStringLiteral("SELECT %1 FROM %2 LIMIT 1").arg(templateColumn(which), sysadm(templateTable(which))));
    return row ? row->text(0) : QString();
}

void saveTemplate(Session& session, Template which, const QString& text)
{
    if (text.isEmpty()) return;
    ensureMailTables(session);
    QString stored = text;
    if (which == Template::Api) {
        const auto [start, length] = passwordValue(stored);
        const QString mark = QString::fromLatin1(kPasswordMark);
        if (length > 0 && stored.mid(start, length) != mark) {
            session.settings().setSecret(QString::fromLatin1(kGatewayPasswordSetting), stored.mid(start, length));
            stored.replace(start, length, mark);
        }
    }
    const OwnTable& table = templateTable(which);
    if (const std::optional<QString> wide = overWide(table, {{templateColumn(which), stored}})) {
        validate(session, QStringLiteral("The template is longer than %1 characters: nothing was saved.").arg(textWidth(table, *wide)));
        return;
    }
    Db& db = session.db();
    Transaction tx(db);
    RowReplace(session, {QStringLiteral("Save"), QString::fromLatin1(table.name)}).lock(sysadm(table), {});
    const bool has = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sysadm(table))).toLongLong() > 0;
    if (!has)
        db.exec(which == Template::Api ? QStringLiteral("INSERT INTO %1 (API_STRING, API_NAME) VALUES (:V, NULL)").arg(sysadm(table))
                                       : QStringLiteral("INSERT INTO %1 (BODY) VALUES (:V)").arg(sysadm(table)),
                {{QStringLiteral("V"), stored}});
    else
        db.exec(QStringLiteral("UPDATE %1 SET %2 = :V").arg(sysadm(table), templateColumn(which)), {{QStringLiteral("V"), stored}});
    tx.commit();
}

QString fillBody(const QString& body, const MailRow& row)
{
    return QString(body)
        .replace(QStringLiteral("~code~"), row.code)
        .replace(QStringLiteral("~email~"), row.email)
        .replace(QStringLiteral("~name~"), row.name)
        .replace(QStringLiteral("~bal~"), row.bal)
        .replace(QStringLiteral("~bank~"), row.bank);
}

QString quarterlyText(const QString& sendDateText)
{
    return QStringLiteral("Dear ~name~, As per the SEBI new circular we have to settle all the account once a quarter completely "
                          "either Dr. or Cr. on 06th Jan 2023, so if you wish to trade on or before 5th %26 06th Jan 2023 please "
                          "inform us in advance otherwise we will deallocate the funds from the exchange and transfer your ~bal~ "
                          "as on ") +
           sendDateText + QStringLiteral(" to your account. SORLEN STOCK");
}

QString smsUrl(const QString& urlTemplate, const QString& mobile, const QString& message, bool withTid, const QString& tid,
               const QString& password)
{
    QString text = QString(message).replace(QStringLiteral("%26"), QStringLiteral("&"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString url = QString(urlTemplate).trimmed();
    url.replace(QString::fromLatin1(kPasswordMark), encoded(password));
    url.replace(QStringLiteral("~numb~"), encoded(mobile)).replace(QStringLiteral("~msg~"), encoded(text));
    if (withTid) url.replace(QStringLiteral("~tid~"), encoded(tid));
    return url;
}

}  // namespace tamvex::statements::clientmail
