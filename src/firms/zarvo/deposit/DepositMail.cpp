#include "firms/zarvo/deposit/DepositMail.h"

#include "core/mail/MailRun.h"
#include "core/mail/MailSetup.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/Ui.h"

namespace tamvex::zarvo::deposit {

const OwnTable kDepPosEmail{"DEP_POS_EMAIL", "CODE VARCHAR2(20), EMAILID VARCHAR2(250), CODETYPE VARCHAR2(10)",
                            {{"DEP_POS_EMAIL_IX1", "CODE"}}, "the Mail Master of the Deposit File screen"};
const char* const kJointBranchesSetting = "Firms/ZarvoJointBranchCodes";

namespace {

MailEntry entryOf(const Row& r) { return {r.text(0), r.text(1), r.text(2)}; }

}  // namespace

std::vector<MailEntry> mailRecipients(Session& session, const DepositFilters& f)
{
    ensureTable(session, kDepPosEmail);
    QString where = QStringLiteral("EMAILID IS NOT NULL");
    Binds binds;
    if (!f.branch.isEmpty()) {
        where += QStringLiteral(" AND CODE = :B AND CODETYPE = 'B'");
        binds.push_back({QStringLiteral("B"), f.branch});
    }
    if (!f.codes.isEmpty()) where += QStringLiteral(" AND CODE IN (%1) AND CODETYPE = 'C'").arg(inList(f.codes, "C", binds));
    if (!f.branchCodes.isEmpty())
        where += QStringLiteral(" AND CODE IN (%1) AND CODETYPE = 'B'").arg(inList(f.branchCodes, "R", binds));
    std::vector<MailEntry> out;
    for (const Row& r : session.db().rows(
             QStringLiteral("SELECT CODE, EMAILID, CODETYPE FROM %1 WHERE %2 ORDER BY CODE").arg(session.table(QStringLiteral("DEP_POS_EMAIL")), where),
             binds))
        out.push_back(entryOf(r));
    return out;
}

DepositFilters recipientFilters(const MailEntry& e, const QString& branch, const QStringList& joint)
{
    DepositFilters f{branch, {}, {}};
    if (e.type == QLatin1String("B")) f.branchCodes = joint.contains(e.code) ? joint.join(QLatin1Char(',')) : e.code;
    if (e.type == QLatin1String("C")) f.codes = e.code;
    return f;
}

QString depositMailBody(bool position)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Dear team, ") + crlf.repeated(2) +
           (position ? QStringLiteral("Please Find attached position file for the day.")
                     : QStringLiteral("Please Find attached deposit file for the day.")) +
           crlf.repeated(6) + QStringLiteral("Thanks & Regards,") + crlf.repeated(2);
}

QString mailFileName(bool position, const QString& dateText, const QString& code)
{
    return safeFileName((position ? QStringLiteral("POSITION_") : QStringLiteral("DEPOSIT_")) + QString(dateText).remove(QLatin1Char('-')) +
                        QLatin1Char('_') + code + QStringLiteral(".csv"));
}

bool mailDepositFiles(Session& session, const DepositMailRun& run)
{
    const std::vector<MailEntry> recipients = mailRecipients(session, run.filters);
    if (recipients.empty()) {
        reportMailRun(session.ui(), MailRunResult{}, QString());
        return true;
    }
    const std::optional<MailSettings> settings = loadMailSettings(session);
    if (!settings) return false;
    QStringList joint;
    for (const QString& b : session.settings().value(QString::fromLatin1(kJointBranchesSetting)).split(QLatin1Char(',')))
        if (!b.trimmed().isEmpty()) joint << b.trimmed();
    std::vector<ClientValues> clients;
    if (!run.position) clients = depositClients(session, run.options);
    const QString folder = session.programFolder();
    std::vector<OutgoingMail> mails;
    for (const MailEntry& e : recipients) {
        const DepositFilters f = recipientFilters(e, run.filters.branch, joint);
        const QString path = safeFilePath(folder, mailFileName(run.position, run.dateText, e.code));
        std::vector<DepositRow> rows;
        std::vector<QStringList> positions;
        if (run.position) {
            positions = positionRows(session, run.options, f);
            writePositionCsv(path, positions);
        } else {
            rows = depositRows(clients, f, run.options.stock50);
            writeDepositCsv(path, rows);
        }
        if (run.shown) run.shown(e, rows, positions);
        OutgoingMail m;
        m.message.to = QStringList{e.email};
        m.message.subject = run.position ? QStringLiteral("Position") : QStringLiteral("Deposit");
        m.message.body = depositMailBody(run.position);
        m.message.attachments = QStringList{path};
        m.client = e.code;
        mails.push_back(std::move(m));
    }
    const MailRunResult result = sendMails(session.ui(), *settings, std::move(mails));
    if (result.sent > 0 && result.allSent())
        session.ui().message(sentSuccessText(result, QStringLiteral("Daily Report Emailed to Clients Successfully")),
                             QStringLiteral("Message"), Icon::Information);
    else
        reportMailRun(session.ui(), result, QStringLiteral("Daily Report Emailed to Clients Successfully"));
    return true;
}

std::optional<MailEntry> mailEntry(Session& session, const QString& code)
{
    ensureTable(session, kDepPosEmail);
    const QString t = session.table(QStringLiteral("DEP_POS_EMAIL"));
    const std::optional<Row> r =
        code.isEmpty() ? session.db().first(QStringLiteral("SELECT CODE, EMAILID, CODETYPE FROM %1 ORDER BY CODE LIMIT 1").arg(t))
                       : session.db().first(QStringLiteral("SELECT CODE, EMAILID, CODETYPE FROM %1 WHERE CODE = :C ORDER BY CODE LIMIT 1").arg(t),
                                            {{QStringLiteral("C"), code}});
    if (!r) return std::nullopt;
    return entryOf(*r);
}

std::vector<MailEntry> mailEntries(Session& session)
{
    ensureTable(session, kDepPosEmail);
    std::vector<MailEntry> out;
    for (const Row& r : session.db().rows(
             QStringLiteral("SELECT CODE, EMAILID, CODETYPE FROM %1 ORDER BY CODE").arg(session.table(QStringLiteral("DEP_POS_EMAIL")))))
        out.push_back(entryOf(r));
    return out;
}

bool saveMailEntry(Session& session, const MailEntry& e)
{
    Ui& ui = session.ui();
    if (e.code.isEmpty()) {
        ui.message(QStringLiteral("Code is Mising"), QStringLiteral("Validate"), Icon::Critical);
        return false;
    }
    if (e.email.isEmpty()) {
        ui.message(QStringLiteral("Emailid is Mising"), QStringLiteral("Validate"), Icon::Critical);
        return false;
    }
    ensureTable(session, kDepPosEmail);
    if (const std::optional<QString> wide = overWide(kDepPosEmail, {{QStringLiteral("CODE"), e.code}, {QStringLiteral("EMAILID"), e.email}})) {
        ui.message(QStringLiteral("%1 is too long.").arg(*wide), QStringLiteral("Validate"), Icon::Critical);
        return false;
    }
    const QString t = session.table(QStringLiteral("DEP_POS_EMAIL"));
    {
        Transaction tx(session.db());
        RowReplace(session, {QStringLiteral("Save"), e.code}).replace(t, e.code, QStringLiteral("CODE = :C"), {{QStringLiteral("C"), e.code}});
        session.db().exec(QStringLiteral("INSERT INTO %1 (CODE, EMAILID, CODETYPE) VALUES (:C, :E, :T)").arg(t),
                          {{QStringLiteral("C"), e.code}, {QStringLiteral("E"), e.email}, {QStringLiteral("T"), e.type}});
        tx.commit();
    }
    ui.message(QStringLiteral("Successfully Updated"), QStringLiteral("Message"), Icon::Information);
    return true;
}

}  // namespace tamvex::zarvo::deposit
