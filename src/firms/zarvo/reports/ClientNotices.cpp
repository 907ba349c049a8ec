#include "firms/zarvo/reports/ClientNotices.h"

#include <QFileInfo>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/mail/MailRun.h"
#include "core/mail/MailSetup.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/LineReader.h"

namespace tamvex::zarvo::reports {

const OwnTable kSecBan{"SEC_BAN", "WDATE DATE, SR VARCHAR2(20), SCRIP VARCHAR2(20)", {}, "Debit Balance Mail (SEC BAN Import)"};
const OwnTable kCodeExp{"CODE_EXP", "CODE VARCHAR2(20), EXP VARCHAR2(1)", {{"CODE_EXP_IX1", "CODE"}}, "Debit Balance Mail"};

const char* const kSignatureFirmSetting = "Firms/ZarvoMailFirmName";
const char* const kSignatureEmailSetting = "Firms/ZarvoMailContactEmail";
const char* const kSignaturePhoneSetting = "Firms/ZarvoMailCustomerCare";

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString setting(Session& s, const char* key) { return s.settings().value(QLatin1String(key)).trimmed(); }

// The first of the settings that is empty, as the refusal names it.
std::optional<Outcome> missingSetting(Session& s, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        if (setting(s, key).isEmpty())
            return Outcome{QStringLiteral("The mail signature is not set up: set %1 in the settings file.").arg(QLatin1String(key)),
                           QStringLiteral("Validate")};
    return std::nullopt;
}

QString lines(const QStringList& l) { return l.join(kCrLf) + kCrLf; }

}  // namespace

bool ClientFilter::takes(const QString& code) const
{
    if (!codes.isEmpty() && !codes.split(QLatin1Char(',')).contains(code)) return false;
    if (!ignore.isEmpty() && ignore.split(QLatin1Char(',')).contains(code)) return false;
    return true;
}

std::vector<DebitRow> debitBalances(Session& session, const QDate& asOn, const ClientFilter& filter, double threshold,
                                    bool withEmail)
{
    std::vector<DebitRow> out;
    if (!asOn.isValid()) return out;
    const QString read = QStringLiteral("WDATE <= :D AND TRN_TYPE IS NOT NULL AND TRN_TYPE <> 'M' AND PARTY_CD IS NOT NULL");
    const QString amount = QStringLiteral("SELECT PARTY_CD, NVL(CREDIT, 0) - NVL(DEBIT, 0) AS AMT FROM %1 WHERE %2");
    const QString email = withEmail ? QStringLiteral(", P.EMAILNO") : QString();
    const QString clients = QStringLiteral("P.SHORTNM IS NOT NULL") + (withEmail ? QStringLiteral(" AND P.EMAILNO IS NOT NULL") : QString());
    const QString sql =
        QStringLiteral("WITH L AS (SELECT PARTY_CD, SUM(AMT) AS AMT FROM (%1 UNION ALL %2) X GROUP BY PARTY_CD),"
                       " S AS (SELECT P.PAR_CODE, P.PAR_NAME%3, L.AMT FROM %4 P JOIN L ON L.PARTY_CD = P.PAR_CODE WHERE %5"
                       " UNION ALL SELECT P.PAR_CODE, P.PAR_NAME%3, L.AMT FROM %4 P JOIN L ON L.PARTY_CD = P.MARGINACCOUNT WHERE %5)"
                       " SELECT PAR_CODE, PAR_NAME%6, ROUND(SUM(AMT), 2) FROM S GROUP BY PAR_CODE, PAR_NAME%6"
                       " HAVING ROUND(SUM(AMT), 2) < :T ORDER BY PAR_CODE")
            .arg(amount.arg(session.table(QStringLiteral("PARTYTRN")), read),
                 amount.arg(qualified(QStringLiteral("CURR"), QStringLiteral("PARTYTRN")), read), email,
                 session.table(QStringLiteral("PARTYMST")), clients, withEmail ? QStringLiteral(", EMAILNO") : QString());
    const int b = withEmail ? 3 : 2;
    for (const Row& r : session.con1->rows(sql, {{QStringLiteral("D"), asOn}, {QStringLiteral("T"), -threshold}})) {
        if (!filter.takes(r.text(0))) continue;
        out.push_back({r.text(0), r.text(1), withEmail ? r.text(2) : QString(), r.num(b), r.text(b)});
    }
    return out;
}

QString debitNoticeBody(Session& session, const DebitRow& row, const QString& dateText)
{
    return lines({QStringLiteral("Dear Sir/Madam, "), {}, QStringLiteral("CLIENT CODE: ") + row.code,
                  QStringLiteral("CLIENT Name : ") + row.name, QStringLiteral("Date : ") + dateText, {},
                  QStringLiteral("We would like to bring to your kind attention that a debit balance of Rs. ") + row.balanceText
                      + QStringLiteral(" is reflected in your ledger account as at the end of business today."
                                       " This could be on account of your transactions today or the debit balance could be"
                                       " continuing from your earlier transactions. As per Exchange regulations, all your"
                                       " obligations have to be met by the pay-in day. Since this sum is outstanding, please"
                                       " deposit this immediately, preferably through an online bank transfer. In case you make"
                                       " this payment through a cheque, then please note that the credit will be given only after"
                                       " the funds are actually realized in our bank account."),
                  {}, QStringLiteral("IMPORTANT: RISKS OF HAVING A DEBIT BALANCE"), {},
                  QStringLiteral("Since all debit balances are supported by the underlying security of the stock purchased and/or"
                                 " stocks lying in your DP account, these stocks (wholly or partially) are at continuous risk of"
                                 " being liquidated at any time without notice (even prior to the pay-in day) in case their"
                                 " market value falls and does not adequately cover this debit balance. To ward off this risk,"
                                 " we would once again urge you to please clear this debit balance immediately, failing which"
                                 " your equity shares and/or F&O positions are at risk of being sold/terminated at any time"
                                 " without further notice."),
                  {}, QStringLiteral("With best regards,"), {}, QStringLiteral("PCM Team"), {}, setting(session, kSignatureFirmSetting), {},
                  QStringLiteral("P.S. \u2013 Please transfer funds only from your bank account which is linked in our records."), {},
                  QStringLiteral("Our contact details:"), {}, QStringLiteral("(i) email - ") + setting(session, kSignatureEmailSetting),
                  QStringLiteral("(ii) CALL Customer Care at ") + setting(session, kSignaturePhoneSetting)
                      + QStringLiteral(" (Normal Lines)")});
}

Outcome mailDebitNotices(Session& session, const QString& dateText, const ClientFilter& filter)
{
    if (auto no = missingSetting(session, {kSignatureFirmSetting, kSignatureEmailSetting, kSignaturePhoneSetting})) return *no;
    const std::optional<MailSettings> settings = loadMailSettings(session);
    if (!settings) return {};
    const QDate asOn = QDate::fromString(dateText, QStringLiteral("dd-MM-yyyy"));
    std::vector<OutgoingMail> mails;
    for (const DebitRow& r : debitBalances(session, asOn, filter, 500, true)) {
        OutgoingMail m;
        m.message.to = {r.email};
        m.message.subject = QStringLiteral("DEBIT BALANCE IN CLIENTID :") + r.code + QLatin1Char('-') + r.name;
        m.message.body = debitNoticeBody(session, r, dateText);
        m.outlookRules = true;
        m.client = r.code;
        mails.push_back(std::move(m));
    }
    const MailRunResult run = sendMails(session.ui(), *settings, std::move(mails));
    reportMailRun(session.ui(), run, QStringLiteral("Report Emailed to Clients Successfully"));
    return {QString(), QString(), run.sent};
}

Outcome importSecBan(Session& session, const QDate& date, const QString& path)
{
    ensureTable(session, kSecBan);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {QStringLiteral("File Name is  Missing or Invalid!"), QStringLiteral("Validate")};
    std::vector<std::pair<QString, QString>> rows;
    LineReader in(path, FileText::Windows1252);
    bool heading = false;      // the first line, skipped whatever it holds
    bool headingText = false;  // it holds text: a list, if of no security
    const auto refuse = [&](const QString& why) {
        return Outcome{why + QStringLiteral("; nothing was imported."), QStringLiteral("Validate")};
    };
    const kit::FieldSpec sr = kit::columnField(kSecBan, QStringLiteral("SR"), QStringLiteral("Sr No"));
    const kit::FieldSpec scrip = kit::columnField(kSecBan, QStringLiteral("SCRIP"), QStringLiteral("Scrip")).key();
    try {
        while (in.next()) {
            const kit::FieldPlace place = kit::FieldPlace::ofLine(path, in.number());
            if (!in.fault().isEmpty()) return refuse(place.text() + QStringLiteral(": ") + in.fault());
            if (!heading) {
                heading = true;
                headingText = !in.text().trimmed().isEmpty();
                continue;
            }
            if (in.text().trimmed().isEmpty()) continue;
            const kit::FieldLine f(place, in.text(), QLatin1Char(','));
            if (f.count() < 2) return refuse(place.text() + QStringLiteral(": it holds no second field (SCRIP)"));
            rows.emplace_back(f.code(1, sr), f.code(2, scrip));
        }
    } catch (const kit::FieldRefusal& e) {
        return refuse(e.text());
    }
    // A heading alone is the list of a day with no security in the ban period; a file of no
    // text at all is no list.
    if (rows.empty() && !headingText) return {kit::noDataLinesText(path), QStringLiteral("Validate")};
    const QString table = session.table(QStringLiteral("SEC_BAN"));
    Db& db = *session.con1;
    Transaction tx(db);
    replaceRows(session, {QStringLiteral("the ban import"), runDateText(date)}, table, {});
    auto bulk = db.bulkInsert(table, {QStringLiteral("WDATE"), QStringLiteral("SR"), QStringLiteral("SCRIP")});
    for (const auto& [sr, scrip] : rows)
        bulk->add({date.isValid() ? QVariant(date) : QVariant(), sr.isEmpty() ? QVariant() : QVariant(sr),
                   scrip.isEmpty() ? QVariant() : QVariant(scrip)});
    bulk->finish();
    tx.commit();
    if (rows.empty())
        return {QStringLiteral("File imported Successfully\nThe file lists no security: no security is in the ban period."),
                QStringLiteral("Message"), 0};
    return {QStringLiteral("File imported Successfully") + kit::storedCountText(qint64(rows.size()), qint64(rows.size())),
            QStringLiteral("Message"), int(rows.size())};
}

QString banNoticeBody(Session& session, const QStringList& securities, const QString& dateText)
{
    QStringList l{QStringLiteral("Dear Client, "), {},
                  QStringLiteral("The derivative contracts in the below-mentioned security has crossed 95% of the market-wide"
                                 " position limit and are currently in the ban period. It is hereby informed that all"
                                 " clients/members shall trade in the derivative contracts of said security only to decrease"
                                 " their positions through offsetting positions. Any increase in open positions shall attract"
                                 " appropriate penal and disciplinary action in accordance with the Circular No."
                                 " NSCC/F&O/C&S/365 dated August 26, 2004."),
                  {}, QStringLiteral("Securities in Ban For Trade Date ") + dateText + QLatin1Char(':'), {}};
    l << securities << QString() << QString() << QStringLiteral("With best regards,") << QStringLiteral("PCM Team")
      << setting(session, kSignatureFirmSetting);
    return lines(l);
}

Outcome mailBanNotices(Session& session, const QString& dateText, const ClientFilter& filter, double limit, bool refresh)
{
    if (auto no = missingSetting(session, {kSignatureFirmSetting})) return *no;
    ensureTable(session, kSecBan);
    ensureTable(session, kCodeExp);
    Db& db = *session.con1;
    const QString ban = session.table(QStringLiteral("SEC_BAN"));
    const QString mailed = session.table(QStringLiteral("CODE_EXP"));
    QStringList securities;
    QSet<QDate> dates;
    for (const Row& r : db.rows(QStringLiteral("SELECT SR, SCRIP, WDATE FROM %1 ORDER BY WDATE, SR, SCRIP").arg(ban))) {
        securities << r.text(0) + QLatin1Char(',') + r.text(1);
        dates.insert(r.date(2));
    }
    if (securities.isEmpty())
        return {QStringLiteral("No securities in ban: import the ban file first."), QStringLiteral("Validate")};
    const QDate date = QDate::fromString(dateText, QStringLiteral("dd-MM-yyyy"));
    if (dates.size() != 1 || *dates.begin() != date) {
        const QDate imported = *dates.begin();
        return {QStringLiteral("The ban list was imported for %1, not for %2: import the list of the trade date first.")
                    .arg(imported.isValid() ? imported.toString(QStringLiteral("dd-MM-yyyy")) : QStringLiteral("no date"),
                         dateText.isEmpty() ? QStringLiteral("an empty date") : dateText),
                QStringLiteral("Validate")};
    }
    const std::optional<MailSettings> settings = loadMailSettings(session);
    if (!settings) return {};
    if (refresh) {
        Transaction tx(db);
        replaceRows(session, {QStringLiteral("the ban notices"), dateText}, mailed, {});
        tx.commit();
    }
    const QString body = banNoticeBody(session, securities, dateText);
    std::vector<OutgoingMail> mails;
    QStringList codes;
    for (const Row& r : db.rows(QStringLiteral("SELECT P.PAR_CODE, P.PAR_NAME, P.EMAILNO FROM %1 P WHERE P.EMAILNO IS NOT NULL"
                                               " AND P.ACSTATUS = 'Enabled' AND P.PAR_CODE IS NOT NULL"
                                               " AND NOT EXISTS (SELECT 1 FROM %2 X WHERE X.CODE = P.PAR_CODE)"
                                               " GROUP BY P.PAR_CODE, P.PAR_NAME, P.EMAILNO HAVING COUNT(*) <= :L ORDER BY P.PAR_CODE")
                                    .arg(session.table(QStringLiteral("PARTYMST")), mailed),
                                {{QStringLiteral("L"), limit}})) {
        if (!filter.takes(r.text(0))) continue;
        OutgoingMail m;
        m.message.to = {r.text(2)};
        m.message.subject = QStringLiteral("Securities in Ban For Trade Date ") + dateText + QStringLiteral("(FO)");
        m.message.body = body;
        m.outlookRules = true;
        m.client = r.text(0);
        mails.push_back(std::move(m));
        codes << r.text(0);
    }
    const MailRunResult run = sendMails(session.ui(), *settings, std::move(mails), [&](size_t i, const MailResult& result) {
        if (result.sent)
            db.exec(QStringLiteral("INSERT INTO %1 (CODE, EXP) VALUES (:C, 'Y')").arg(mailed), {{QStringLiteral("C"), codes[int(i)]}});
    });
    reportMailRun(session.ui(), run, QStringLiteral("Report Emailed to Clients Successfully"));
    return {QString(), QString(), run.sent};
}

}  // namespace tamvex::zarvo::reports
