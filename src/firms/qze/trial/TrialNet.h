// The firm QZE's branch trial net: every "...BR" branch's net balance as on a date over the
// equity ledger (SYSADM) and the currency ledger (CURR, or the schema of a link), per branch or
// per branch and the bank account its shortfall is collected from; the bank debit file for the
// branches in net debit (QZE5<DDMM>.001), the bank's response imported into TRIAL_RESP and
// posted as "TRL-RESP-<client>" pairs, and the list of branches in net credit.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/schema/OwnTable.h"
#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::qze::trial {

inline constexpr const char* kTrialFundMenu = "mrg_find";
inline constexpr const char* kTrialReportMenu = "tr_rep";
// The account that takes the other leg of a response posting (NSE, BSE and NFO).
inline constexpr const char* kContraAccountSetting = "Firms/QzeTrialContraAccount";
// The schema that holds the currency back office's tables for the trial report.
inline constexpr const char* kCurrencyLinkSetting = "Firms/QzeTrialCurrencyLink";

// The bank's answers, one row per response line; POST "Y" once posted.
extern const OwnTable kTrialResp;

// Which branches the query keeps.
enum class TrialKind {
    Shortfall,  // every branch whose net is not 0
    Credit,     // only branches in net credit
};

struct TrialOptions {
    QString asOn;             // dd-mm-yyyy; empty: only the opening balances count
    bool branchWise = false;  // one row per branch; else one per branch and bank-account holder
    TrialKind kind = TrialKind::Shortfall;
    QString currencyOwner = QStringLiteral("CURR");  // schema of CUPARTYMST, CUPARTYMST_FIXES, PARTYTRN
    bool operator==(const TrialOptions&) const = default;
};

struct TrialQuery {
    QString sql;
    Binds binds;
};

// The query (Refusal "Invalid Date" for a date box that holds no date). Columns BRANCH,
// BRNAME, NET, with BANKACNO1 first when not branch-wise.
TrialQuery trialQuery(Session& session, const TrialOptions& options);
Result trialNet(Session& session, const TrialOptions& options);

// The trial report's options: branches in net credit, currency tables from the schema that the
// link setting names (Refusal naming the setting when it is empty or no valid name).
TrialOptions trialReportOptions(Session& session, const QString& asOn);

// ---- the bank debit file ----

struct DebitLine {
    QString account;  // 14 characters
    QString branch;
    double amount = 0;  // the shortfall, > 0
    QString text;       // as written
};

struct DebitFile {
    QString fileName;  // QZE5DDMM.001 (the session's today)
    std::vector<DebitLine> lines;  // by text
    double total = 0;
    QStringList fileLines;  // header, details, trailer
};

struct DebitFileOptions {
    QString asOn;
    QString type = QStringLiteral("Debit");
    QString exchange = QStringLiteral("NSE");
};

// The file's lines. Refusal when the type is not "Debit", the date is no date, a holder's
// account number is longer than 14 characters (naming the branches), or no branch is in net
// debit.
DebitFile buildDebitFile(Session& session, const DebitFileOptions& options);
// Writes it into the program folder (replacing one of that name); the path.
QString writeDebitFile(Session& session, const DebitFile& file);

// "1250.5", ".5": the amount as the bank file writes it.
QString fileAmountText(double amount);

// ---- the bank's response ----

void ensureTrialResp(Session& session);

struct ResponseOptions {
    QString path;
    QString type = QStringLiteral("Debit");  // "Debit" reads the debit layout; anything else the credit one
    QString exchange = QStringLiteral("NSE");
    bool post = false;
};

struct ResponseOutcome {
    bool imported = false;  // false: refused, nothing changed
    QString message, title;
    bool focusPath = false;
    qint64 rows = 0;   // response lines stored
    qint64 pairs = 0;  // pairs posted
};

// Imports the file into TRIAL_RESP and, with `post`, posts the pending responses of the type,
// all in one transaction. A bad line (an amount that does not read, a blank account, a field
// too long) throws supv::Refusal naming the file, line and field, and so does a file without
// data lines; nothing is kept.
ResponseOutcome importResponse(Session& session, const ResponseOptions& options);

// Posts the pending responses of the type inside the caller's transaction; the pairs written,
// or nullopt when the exchange has no contra account (the caller rolls back).
std::optional<qint64> postResponses(Session& session, const QString& type, const QString& exchange);

}  // namespace tamvex::qze::trial
