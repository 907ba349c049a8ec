// Notices mailed to clients: the debit-balance list and notices (equity and currency ledgers,
// margin accounts included), and the securities-in-ban list (SEC_BAN) with its notices, each
// client mailed once until the list of mailed clients (CODE_EXP) is emptied.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "core/schema/OwnTable.h"

namespace tamvex {
class Session;
}

namespace tamvex::zarvo::reports {

extern const OwnTable kSecBan;
extern const OwnTable kCodeExp;

// The signature of the notices (settings of the installation).
extern const char* const kSignatureFirmSetting;    // "Firms/ZarvoMailFirmName"
extern const char* const kSignatureEmailSetting;   // "Firms/ZarvoMailContactEmail"
extern const char* const kSignaturePhoneSetting;   // "Firms/ZarvoMailCustomerCare"

struct ClientFilter {
    QString codes;   // comma list of codes to take; empty: every client
    QString ignore;  // comma list of codes to leave out
    bool takes(const QString& code) const;  // pieces compared exactly, blanks kept
};

struct DebitRow {
    QString code, name, email;
    double balance = 0;
    QString balanceText;  // as the database returns the rounded sum ("-600.5")
};

// Clients with a short name whose balance on `asOn` (own and margin account, equity and
// currency ledgers, rows of a type other than M) is below minus `threshold`, by code. With
// `withEmail`, only clients with an address, grouped by their address too.
std::vector<DebitRow> debitBalances(Session& session, const QDate& asOn, const ClientFilter& filter, double threshold,
                                    bool withEmail);

struct Outcome {
    QString message, title;
    int count = 0;  // mails sent, or lines imported
};

// The notice of one client; `dateText` as the date box shows it.
QString debitNoticeBody(Session& session, const DebitRow& row, const QString& dateText);
// Mails the clients below minus 500 a notice each.
Outcome mailDebitNotices(Session& session, const QString& dateText, const ClientFilter& filter);

// Replaces SEC_BAN with the file's lines (the first line a heading, empty lines skipped),
// dated `date`; a line without two fields, a blank or too long scrip, a field too long, or a
// file without a line after its heading refuses the file and the list stays.
Outcome importSecBan(Session& session, const QDate& date, const QString& path);
QString banNoticeBody(Session& session, const QStringList& securities, const QString& dateText);
// Mails the enabled clients with an address not yet mailed (all of them after `refresh`), in
// groups of at most `limit` master rows; a client is recorded as mailed once its mail went.
Outcome mailBanNotices(Session& session, const QString& dateText, const ClientFilter& filter, double limit, bool refresh);

}  // namespace tamvex::zarvo::reports
