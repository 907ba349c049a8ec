// A run of several mails: sent one after the other on a worker thread while the calling
// (user-interface) thread keeps its windows going and shows progress; each result comes back
// to the calling thread, where the run writes its log rows on its own connection.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "platform/io/Mailer.h"

namespace tamvex {
class Ui;

struct OutgoingMail {
    MailMessage message;
    bool outlookRules = false;  // sent through SendOutlookMail ("None" subject, missing files left out)
    QString client;             // the client the mail is for, named when it fails
};

struct MailRunResult {
    int sent = 0;
    int failed = 0;
    // The reason of the first mail not sent, after its client and address when the mail names
    // a client ("client C1 (a@x.in): ..."); a certificate not trusted adds the settings that trust it.
    QString firstFailure;
    std::vector<MailResult> results;  // one per mail, in the order given
    QString transport;                // transportText of the settings
    bool allSent() const { return failed == 0; }
};

// How the mails of these settings go: "sent over TLS", "sent without encryption
// (Mail/AllowPlainAuth)" for a login allowed in clear, "sent without encryption" without a login.
QString transportText(const MailSettings& settings);
// "3 mail(s) sent over TLS".
QString sentCountText(int sent, const QString& transport);
// `successText`, and when mails went, a paragraph that says how many and how.
QString sentSuccessText(const MailRunResult& run, const QString& successText);

// What trusting the mail server's certificate takes, added to a failure that was refused for it.
extern const char* const kTrustMailServerText;

// Sends the mails in order, one at a time. `onEach(index, result)` runs on the calling thread
// after each mail. When the screen is closed meanwhile (RunStopped at a progress step), the
// mail under way finishes, no further one starts, and RunStopped is thrown.
MailRunResult sendMails(Ui& ui, const MailSettings& settings, std::vector<OutgoingMail> mails,
                        const std::function<void(size_t, const MailResult&)>& onEach = {});

// Said, titled "Validate", by a run that had no mail to send.
inline constexpr const char* kNothingMailed = "No mail was sent: none of the chosen clients has a mail to send.";

// `successText` when every mail went; kNothingMailed when there was none to send; otherwise
// the counts and the first reason, title "Error". When some went, a last line says how many and how.
void reportMailRun(Ui& ui, const MailRunResult& run, const QString& successText);

}  // namespace tamvex
