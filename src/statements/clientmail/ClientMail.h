// The client mail screen's work: its five tables in the fixed schema SYSADM, the balance file
// import, the two templates, and the e-mail and SMS runs with their logs.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

#include "core/import/ImportCounts.h"
#include "core/schema/OwnTable.h"

namespace tamvex {
class Session;
}

namespace tamvex::statements::clientmail {

extern const OwnTable kSettofFile;
extern const OwnTable kSettofFileApi;
extern const OwnTable kSettofFileBody;

// The settings of the SMS gateway (installation settings file).
inline constexpr const char* kGatewayPasswordSetting = "Sms/GatewayPassword";
inline constexpr const char* kSuccessPatternSetting = "Sms/SuccessPattern";
// What stands in a saved URL template for the gateway password.
inline constexpr const char* kPasswordMark = "~pwd~";

// Makes sure of SETTOF_FILE, SETTOF_FILE_API, SETTOF_FILE_BODY, EMAIL_LOG and SMS_LOG.
void ensureMailTables(Session& session);

// One grid row.
struct MailRow {
    QString email, code, name, bal, bank, mobile;
    QString flag;  // "1": chosen for SMS
};

// The counts: lines read, rows stored, lines without a client code passed over.
struct BalanceImport : kit::FileCounts {
    bool done = false;  // the file was read and the send date's rows replaced
    QString docDate;    // the document date the file gives (dd-mm-yyyy), else the one before
};

// Replaces the send date's SETTOF_FILE rows by the file's lines (header skipped, fields read
// as RFC 4180 CSV, lines without a code skipped), with each client's e-mail address and
// mobile numbers from the client master. One transaction: a bad line is refused naming the
// file, line and field, and nothing changes; so is a file without a data line or without a
// line that gives a row.
BalanceImport importSettofFile(Session& session, const QString& path, const QDate& sendDate, const QString& docDateBefore);

// The send date's rows, e-mail addresses in lower case.
std::vector<MailRow> settofRows(Session& session, const QDate& sendDate);

enum class Template { Api, Body };
// The saved template; empty when none.
QString loadTemplate(Session& session, Template which);
// Saves a non-empty text as the one template row. The URL template's UserPassword value goes
// to the installation settings and the template keeps ~pwd~ in its place.
void saveTemplate(Session& session, Template which, const QString& text);

// The body with ~code~, ~email~, ~name~, ~bal~ and ~bank~ replaced from the row.
QString fillBody(const QString& body, const MailRow& row);
// The fixed quarterly settlement text for the send date's text.
QString quarterlyText(const QString& sendDateText);

// The request URL: ~numb~, ~msg~, ~tid~ (when `withTid`) and ~pwd~ replaced, each value
// percent-encoded as UTF-8; "%26" in the message stands for "&"; line breaks become %0A.
QString smsUrl(const QString& urlTemplate, const QString& mobile, const QString& message, bool withTid,
               const QString& tid, const QString& password);

struct MailRunOptions {
    std::vector<MailRow> rows;
    QString body, subject, attach;
    QDate docDate;
    bool smtp = false;
};
struct MailRunOutcome {
    bool ran = false;  // false: the mail settings could not be used (said so)
    int sent = 0, failed = 0;
};
// One mail per row; each row logged in EMAIL_LOG with STATUS "SEND" only when the server took
// it, else "FAILED", and RESULT the reason or warning. Closes with "SUCCESS" when every mail went.
MailRunOutcome runClientMails(Session& session, const MailRunOptions& o);

struct SmsRunOptions {
    std::vector<MailRow> rows;
    QString body, urlTemplate, tid, subject, sendDateText;
    QDate docDate;
    bool quarterly = false;
    std::function<void(const QString& maskedUrl)> requesting;  // before each request
    std::function<void(size_t row)> sentRow;                   // after a row's SMS was taken
};
struct SmsRunOutcome {
    bool ran = false;
    int sent = 0, failed = 0;
    QString body;  // the body box after the run (the quarterly text when ticked)
};
// One GET per chosen row with a mobile number, the next only after the answer; each logged in
// SMS_LOG after its answer: "SEND" for a 2xx answer (matching Sms/SuccessPattern when set),
// else "FAILED" with "HTTP <code>: <body>" or the transport's error.
SmsRunOutcome runClientSms(Session& session, const SmsRunOptions& o);

}  // namespace tamvex::statements::clientmail
