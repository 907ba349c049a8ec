// The firm's non-secret settings that the program keeps in the database, in its own key/value
// table TAMVEX_SETTING (NAME unique, VALUE up to 2000 characters). A screen loads them when it
// opens; a setting never saved reads as its default. Lists are comma-separated; a caller binds
// each code of a list, never pastes the text into SQL. Credentials never go here (they live
// in the installation's settings file).
#pragma once

#include <QString>
#include <QStringList>
#include <map>

#include "core/schema/OwnTable.h"
#include "platform/db/Db.h"

namespace tamvex {

class Session;

extern const OwnTable kTamvexSetting;

struct ProgramSetting {
    const char* name;
    const char* defaultValue = "";
};

namespace setting {
inline constexpr ProgramSetting kOptvalControlAc{"OPTVAL_CONTROLAC"};
inline constexpr ProgramSetting kIbtDefaultBrokerId{"IBT_DEFAULT_BROKERID"};
inline constexpr ProgramSetting kIbtSuspenseEquity{"IBT_SUSPENSE_EQUITY"};
inline constexpr ProgramSetting kIbtSuspenseCommodity{"IBT_SUSPENSE_COMMODITY"};
inline constexpr ProgramSetting kUpdownExcludedCodes{"UPDOWN_EXCLUDED_CODES"};              // list
inline constexpr ProgramSetting kOwnTradingMemberCode{"OWN_TRADING_MEMBER_CODE"};
inline constexpr ProgramSetting kNriBrokerAccount{"NRI_BROKER_ACCOUNT"};
inline constexpr ProgramSetting kNriBrokerAccountBuy{"NRI_BROKER_ACCOUNT_BUY"};
inline constexpr ProgramSetting kNriBrokerAccountSell{"NRI_BROKER_ACCOUNT_SELL"};
inline constexpr ProgramSetting kExcludedClientCodes{"EXCLUDED_CLIENT_CODES", "CNSE,CBSE"};  // list
inline constexpr ProgramSetting kQuarterlySmsTid{"QUARTERLY_SMS_TID"};
inline constexpr ProgramSetting kTradefileDefaultClient{"TRADEFILE_DEFAULT_CLIENT"};
inline constexpr ProgramSetting kBalconfDpMail{"BALCONF_DP_MAIL"};
inline constexpr ProgramSetting kBalconfAuditorMail{"BALCONF_AUDITOR_MAIL"};
inline constexpr ProgramSetting kJointBranchCodes{"JOINT_BRANCH_CODES"};                    // list
inline constexpr ProgramSetting kCustodianCode{"CUSTODIAN_CODE"};
inline constexpr ProgramSetting kMcxTradingMemberId{"MCX_TRADING_MEMBER_ID"};
inline constexpr ProgramSetting kTrlRespContraAc{"TRL_RESP_CONTRA_AC"};
inline constexpr ProgramSetting kMailSignatureName{"MAIL_SIGNATURE_NAME"};
inline constexpr ProgramSetting kMailContactAddress{"MAIL_CONTACT_ADDRESS"};
inline constexpr ProgramSetting kMailCareLines{"MAIL_CARE_LINES"};
inline constexpr ProgramSetting kQzeCurrencyLink{"QZE_CURRENCY_LINK", "QZCDATA"};
// The STPI summary's exclusions: codes never counted in the currency, derivatives and
// custodial rows, and codes left out of the equity client rows only.
inline constexpr ProgramSetting kStpiExcludedClientCodes{"STPI_EXCLUDED_CLIENT_CODES"};    // list
inline constexpr ProgramSetting kStpiEquityExcludedCodes{"STPI_EQUITY_EXCLUDED_CODES"};    // list
}  // namespace setting

class ProgramSettings {
public:
    // Makes sure of the table and reads every row once.
    static ProgramSettings load(Session& session);

    // The stored value (a saved empty value stays empty), else the default.
    QString value(const ProgramSetting& setting) const;
    // The value split at commas, each code trimmed, empty ones dropped.
    QStringList list(const ProgramSetting& setting) const;
    // The list as a condition on `column` (the caller's SQL text), each code bound as
    // :<prefix>0, :<prefix>1...: "column IN (...)", or false ("1 = 0") for an empty list;
    // "column NOT IN (...)", or true ("1 = 1") for an empty list.
    QString inList(const ProgramSetting& setting, const QString& column, const QString& prefix, Binds& binds) const;
    QString notInList(const ProgramSetting& setting, const QString& column, const QString& prefix, Binds& binds) const;

private:
    QString placeholders(const ProgramSetting& setting, const QString& prefix, Binds& binds) const;
    std::map<QString, QString> values_;
};

// Stores the value in one transaction (empty text is stored as NULL). A value longer than the
// column is refused with a "Validate" message and false; nothing is changed.
bool saveProgramSetting(Session& session, const ProgramSetting& setting, const QString& value);
bool saveProgramSetting(Session& session, const ProgramSetting& setting, const QStringList& list);

}  // namespace tamvex
