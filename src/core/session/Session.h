// The connection state and the session-wide values that every screen reads: the
// connections, the schema owner, the company, the financial year, the mode, the links to
// the separate databases and the logged-in user. One object per program run.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/db/ReconnectWait.h"

namespace tamvex {

class Db;
class Ui;
class Settings;
class UserRights;
enum class Right;

class Session {
public:
    Session(Ui& ui, Settings& settings);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Ui& ui() { return ui_; }
    Settings& settings() { return settings_; }

    // The session's today (the workstation's date unless a test set one).
    QDate today() const;
    void setToday(const QDate& day) { today_ = day; }

    // "USER.NAME"; both parts pass Ident.
    QString table(const QString& name) const;
    // A table of a separate database: "LINK.NAME" when the link is set, else "OWNER.NAME".
    // On our engines a link is a schema (or attached file) of the same data source.
    QString table(const QString& name, const QString& link, const QString& owner) const;

    // Firm-specific switches: the company name begins with the prefix (case counts).
    bool companyLike(const QString& prefix) const { return gCompanyName.startsWith(prefix); }

    // The program folder of the settings, created (with its parents) when missing.
    QString programFolder();
    // The path of a workbook template: the program folder's copy when it has one (a firm's
    // own layout), else the program's own, read from a private folder of this run (the
    // program folder gets no file of it). An unknown name gives its program folder path
    // all the same (the caller reports the missing file).
    // The name is a plain file name (std::invalid_argument otherwise).
    QString programTemplate(const QString& fileName);

    // The main window's open connection, or DbError when there is none. A connection the
    // server dropped is made again first (outside a run) as reconnectWait() says; while the
    // server stays away the action fails, and the next one tries again.
    Db& db();
    // Whether db() has a working connection to give.
    bool connected();

    // How the session's connections wait for a server that dropped them: tries for
    // reconnectTimeout with the wait shown through the Ui, then connectionNotice("reconnected").
    ReconnectWait reconnectWait();
    std::chrono::milliseconds reconnectTimeout{std::chrono::seconds(10)};
    // Shows a notice about the connection in the main window's status line.
    std::function<void(const QString&)> connectionNotice;

    // Ends the program at once (the main window's "Exit"); tests may replace it.
    std::function<void()> endProgram;

    // Connection state.
    std::unique_ptr<Db> con1;  // the one connection to the back-office database
    std::unique_ptr<Db> con3;  // the currency database (a second connection to the same data source)
    // What the schema gate read of the connection's data source (core/schema/OwnTable.cpp).
    std::shared_ptr<struct SchemaGate> schemaGate;
    QString USER = QStringLiteral("SYSADM");  // schema owner
    QString BRANCHNAME;                       // never set: read as empty
    QString COMDB;                            // data source of the last connect
    QString DBUSER;                           // database account of the last connect
    QString DBPWD;                            // its password: memory only, never shown or logged
    QString bpath1;                           // never set: read as empty
    QString bpath2;                           // never set: read as empty
    QString DBNAME;                           // data source of the last connect

    // Set at connect and login.
    QString gDbMode;  // "CAP" or "COM"
    QString gCompanyName;
    QString gCompanyAdd1, gCompanyAdd2, gCompanyAdd3, gCompanyAdd4;
    QString gComplianceLogFile;
    QString gFinYearFrom, gFinYearTo;  // display text
    QString gSebiRegNse, gSebiRegBse, gSebiRegMcx, gSebiRegMcxFo, gSebiRegFo, gSebiRegBseFo;
    QString gComplianceOfficerName, gComplianceOfficerPhone, gComplianceOfficerEmail;
    QString gGrievanceEmail;
    QString gCinNo;
    QDate gFinYearFromDate, gFinYearToDate;
    QString gInclClosed;
    QString gCurrLink, gCurrDbUser, gComLink, gComDbUser, gDpLink, gDpDbUser, gDpcLink, gDpcDbUser;
    QString gNseLink, gNseDbUser, gFoLink, gBseLink;
    QString gUserId;
    QString gUserRecordId;
    bool gIsAdmin = false;
    // Rights of the logged-in user by menu entry (the menu control's name, "prm"), set by
    // login; with none nothing is allowed. Screens ask before they add, change or delete.
    std::shared_ptr<const UserRights> gUserRights;
    bool mayView(const QString& menu) const;
    bool mayAdd(const QString& menu) const;
    bool mayEdit(const QString& menu) const;
    bool mayDelete(const QString& menu) const;
    bool may(Right right, const QString& menu) const;

    // Errors shown to the user so far (ShowErrorMessage): a screen whose load step showed one
    // is not opened.
    int errorsShown = 0;

    // Shared state of the routines and screens.
    QString gAsOnDate;  // dd-mm-yyyy of the calculation in progress
    QString gClientPostingDate;
    QString gIgnCustCode;
    QString gEnVarNew;
    QString gEnRplgFile, gBseInitElm, gMgnFin, gInclCom, gInclDp, gEnhMtmLoss, gBusiPostingDate, gEnhVoucher;
    QString gProCalc;  // "Y": the supervision calculation rebuilds the PRO balances first
    bool gDematNew = false;
    QDate gSettPeriodFrom, gSettPeriodTo, gSettPayinDate, gSettPayoutDate;
    QString gNseSettNo;
    // The settlement chosen on the unpaid-securities allocation screen, which the Easiest
    // on-market upload of the pay-in takes; empty until a settlement is chosen there.
    QString gDematAllocationSettNo;
    QString gStationAcCode, gMemberId, gCmId;
    bool gIsClearingMember = false;
    QString gNormalizedDate;
    qint64 gVoucherNo = 0;  // never set: reads as 0
    QString gPostBillNo;
    QString gPostUserId;
    QString gPostExtra;  // never set: contributes empty text
    QString gGridCode;

private:
    Ui& ui_;
    Settings& settings_;
    std::optional<QDate> today_;
};

// Schema checks on the main connection, for the session's owner (names compare exactly).
bool TableExists(Session& session, const QString& table);
bool ColumnExists(Session& session, const QString& table, const QString& column);
bool IndexExists(Session& session, const QString& index, const QString& owner);
bool TableExistsAnyCase(Session& session, const QString& table);  // table or view, name in any case
bool TableExistsAtLink(Session& session, const QString& table, const QString& link);
bool TableExistsInCurr(Session& session, const QString& table, const QString& unused = {});

}  // namespace tamvex
