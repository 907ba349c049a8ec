// Building blocks of the per-date client balance builders: the client conditions, the
// exchange split of a ledger row, the ledger figures per account, the parts that a balance
// is summed from, and the run that replaces one date's rows of a balance table.
//
// Every builder collects its rows with set-based statements: the money ledger is read once
// into per-account figures (a temporary table of this connection), the parts join the client
// masters to those figures (or read a separate ledger themselves), and the sum per code is
// written into a scratch table of this connection. Only then are the date's rows of the
// target replaced, delete and insert in one transaction.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "platform/db/Db.h"

namespace tamvex {

class Session;
class RowReplace;
struct BalanceOptions;

namespace balance {

// Client filters, one bit each; which part applies which is the builder's business.
enum Filter : unsigned {
    ProCodes = 1u << 0,     // not one of the PRO codes (when the list is not empty)
    PanNo = 1u << 1,        // ITAXNO present (when "PanNo" is ticked)
    MobileNo = 1u << 2,     // MOBILENOS present (when "Mobileno" is ticked)
    EmailNo = 1u << 3,      // EMAILNO present (when "EmailNo " is ticked)
    NoTmBranch = 1u << 4,   // not a trading-member branch nor a "VANDU" name (unless "Include TM Code")
    NotClosed = 1u << 5,    // not closed by the as-on date in the owner's client master (gInclClosed "N")
    NoCustodian = 1u << 6,  // a code of the owner's client master without CPCODE (gIgnCustCode "Y")
    NotDisabled = 1u << 7,  // ACSTATUS not "Disabled" (IGN_DISCODE setting "Y")
};
constexpr unsigned kShortFilters = ProCodes | PanNo | MobileNo | EmailNo | NoTmBranch;
constexpr unsigned kAllFilters = kShortFilters | NotClosed | NoCustodian | NotDisabled;

// Linked accounts that never stand as clients of their own (against the owner's master).
enum Exclusion : unsigned {
    NotMarginAccount = 1u << 0,  // no client's MARGINACCOUNT
    NotFoLink = 1u << 1,         // no client's FOLINKCODE
    NotMgnCode = 1u << 2,        // no client's MGNCODE
};

// The exchange columns, in table order.
enum Exch { NSE, BSE, MCX, MCXCOM, NCDEX, NMCE, ICEX, kExchCount };
extern const char* const kExchColumns[kExchCount];  // "NSEBAL" ... "ICEXBAL"

constexpr unsigned bit(Exch e) { return 1u << unsigned(e); }
constexpr unsigned kAllExch = (1u << kExchCount) - 1;
constexpr unsigned kCashExch = bit(NSE) | bit(BSE) | bit(MCX);

// The eleven columns of a balance table, in table order.
QStringList balanceColumns();
// The eight columns of a commodity balance table, in table order.
QStringList comBalanceColumns();

// The alias of the ledger rows (PARTYTRN) in the builders' statements.
inline const QString B = QStringLiteral("B");

// Ledger row tests, on a PARTYTRN alias.
QString amount(const QString& b);               // NVL(CREDIT,0) - NVL(DEBIT,0)
QString bankVoucher(const QString& b);          // BILLNO begins "BPV" or "BRV"
QString notBankVoucher(const QString& b);       // NVL(BILLNO,'A') begins with neither
// SCRIPCD empty or none of the codes ("F&OMAR" ...).
QString scripNotIn(const QString& b, const QStringList& codes);
extern const QStringList kMarginScrips;  // F&OMAR, F&OMT, CDSMAR, SLBMAR

// Split rule: does the ledger row count in the exchange column.
QString split(Exch column, const QString& b);

// Per-account figures of the owner's ledger, held in temporary tables of this connection:
// kLedgerTable from the rows up to the as-on date, kRealVoucherTable from the bank voucher
// rows real by the date whatever their posting date. A figure set is a name and a condition
// on the row classes SC (the margin scrip code, NULL for any other), BK (1 for a bank
// voucher) and JX (1 for a row that the Jaxmor switch leaves out); it yields the columns
// <name>_BAL, <name>_NSEBAL ... <name>_ICEXBAL (split rule) and <name>_CNT (rows).
// kLedgerTable also has POSTED_CNT, the account's rows up to the date.
extern const char* const kLedgerTable;       // DRCR_LEDGER
extern const char* const kRealVoucherTable;  // DRCR_REAL_VOUCHERS
// The owner's client accounts (clientScope) that pass every filter, with their linked
// account codes and the flags XM, XF, XG (the code is some client's MARGINACCOUNT,
// FOLINKCODE, MGNCODE): made once per run, read by every part that takes all filters.
extern const char* const kClientsTable;      // DRCR_CLIENTS

struct FigureSet {
    QString name;
    QString rows;                       // e.g. "SC IS NULL AND BK = 0"; empty: every row
    unsigned columns = kAllExch;        // the exchange columns wanted (bits of Exch)
};

class Context {
public:
    // Checks the as-on date (DbError when it is not valid) and prepares the binds.
    Context(Session& session, const BalanceOptions& options);

    Session& session() const { return session_; }
    const BalanceOptions& options() const { return options_; }
    Db& db() const;
    const Binds& binds() const { return binds_; }
    static QString date() { return QStringLiteral(":ASON"); }  // the as-on date in SQL

    QString t(const QString& table) const;  // the owner's table
    // A separate database's table: through the link when it is set.
    QString at(const QString& table, const QString& link, const QString& owner) const;

    // A client account (Sundry Debtors/Creditors, first level, not grouped, not a DM-/SM-/AP-/SB- name).
    QString clientScope(const QString& a) const;
    // The filters asked for that apply with the screen's settings, each "AND ..."
    // (empty when none applies).
    QString filters(const QString& a, unsigned which) const;
    // Exclusions: a join to add after the master alias a, and its "AND ..." condition.
    QString exclusionJoin(const QString& a, unsigned which, const QString& alias) const;
    QString exclusionWhere(unsigned which, const QString& alias) const;
    // PRO codes: "NOT IN (:PRO0, ...)" list, empty when there are none.
    QString proCodeList() const;

    // Bank voucher real by the as-on date: its own REALDATE (form a), or any bank row of
    // the same voucher (WDATE, BILLNO, CONTROLNO) in the same ledger (form b). b is a bank
    // voucher row of `ledger` itself (the caller tests bankVoucher(b)).
    QString realByDate(const QString& b, const QString& ledger, bool ownRealDate) const;
    // "table alias" for FROM, read whole in stored order (see dialect::fullScan).
    QString scanned(const QString& table, const QString& alias) const;

    // Fills kLedgerTable from the owner's PARTYTRN (one set-based statement); `bankClass`
    // and `razorpayClass` add the classes BK and JX.
    void buildLedgerFigures(const std::vector<FigureSet>& sets, bool bankClass, bool razorpayClass);
    // Fills kRealVoucherTable, real by each row's own REALDATE or by its voucher's.
    void buildRealVoucherFigures(const FigureSet& set, bool ownRealDate);
    // Fills kClientsTable; viaFigures reads it from then on where it takes all filters.
    void buildClients();
    bool hasClients() const { return clients_; }
    // "AND a.XM = 0 ..." for the exclusions, on kClientsTable.
    static QString exclusionFlags(const QString& a, unsigned which);
    // Drops this run's temporary figure and client tables.
    void dropLedgerFigures();

private:
    void fillTemp(const QString& table, const QString& select);

    Session& session_;
    const BalanceOptions& options_;
    Binds binds_;
    QStringList proCodes_;
    bool clients_ = false;
};

// One part of a balance: a SELECT of CODE, BAL, CASH and the seven exchange amounts.
struct Part {
    QString code = QStringLiteral("A.PAR_CODE");
    QString bal, cash = QStringLiteral("0");
    std::array<QString, kExchCount> exch;  // empty: 0
    QString from;                          // FROM ... [WHERE ...] [GROUP BY ...]
    QString text() const;
};

// A part read through the ledger figures: the owner's client master A joined to the
// figures P of the account named by A.<account>. Built by chaining:
// ViaFigures("OWN").outerJoin().exchange(kAllExch).excluding(NotMarginAccount).
struct ViaFigures {
    explicit ViaFigures(const QString& figureSet) : figures(figureSet) {}
    ViaFigures& through(const QString& column) { account = column; return *this; }
    ViaFigures& outerJoin() { outer = true; return *this; }
    ViaFigures& asCash() { cash = true; return *this; }
    ViaFigures& exchange(unsigned bits) { columns = bits; return *this; }
    ViaFigures& excluding(unsigned bits) { exclusions = bits; return *this; }
    ViaFigures& within(const QString& clientScope) { scope = clientScope; return *this; }
    ViaFigures& andWhere(const QString& condition) { where = condition; return *this; }
    ViaFigures& in(const char* figuresTable) { table = QLatin1String(figuresTable); return *this; }

    QString figures;                                // figure set
    QString table = QLatin1String(kLedgerTable);    // where the figures are
    QString account = QStringLiteral("PAR_CODE");   // column of A naming the account read
    bool outer = false;        // a client without ledger rows up to the date gets zeros
    bool cash = false;         // CASH is the balance
    unsigned columns = 0;      // exchange columns taken from the figures (bits of Exch)
    unsigned filters = kAllFilters;
    unsigned exclusions = 0;
    QString scope;             // client condition on A; empty: clientScope
    QString where;             // further condition ("AND ...")
};
Part viaFigures(const Context& ctx, const ViaFigures& v);

// A part that reads a ledger itself: client master A joined to ledger B, grouped by A's code.
struct Direct {
    QString from;               // "FROM <master> A JOIN <ledger> B ON ..." (more joins allowed)
    QString where;              // conditions (without WHERE)
    QString code = QStringLiteral("A.PAR_CODE");
    bool cash = false;
    std::array<QString, kExchCount> exch;  // row condition per exchange column; empty: 0
};
Part direct(const Context& ctx, const Direct& d);

// The split rule's conditions for the columns in `columns`; the others empty.
std::array<QString, kExchCount> splitColumns(const QString& b, unsigned columns);

// SELECT :ASON AS WDATE, CODE, ROUND(SUM(..), 2) AS BAL, CASHBAL ... over the UNION ALL of
// the parts, grouped by code; `columns` names the amount columns written (of
// BAL, CASHBAL, NSEBAL ... ICEXBAL).
QString collection(const std::vector<Part>& parts, const QStringList& columns);

// Builds the collection into the connection's temporary table `scratch` (made anew), then
// in one transaction deletes the target's rows of the as-on date and copies the scratch
// rows in. A failure leaves the date's earlier rows in place.
void replaceDate(Context& ctx, const QString& target, const QString& scratch, const QString& collection,
                 const QStringList& columns);
// The same from the parts: each is collected by a statement of its own (a large UNION ALL
// costs PostgreSQL more to plan and compile than to run), then summed per code.
// `columns` starts with WDATE and CODE.
void replaceDate(Context& ctx, const QString& target, const QString& scratch, const std::vector<Part>& parts,
                 const QStringList& columns);

// ---- commodity mode ----
//
// The commodity back office's balances go through each client's exchange registrations
// (PARTYMST_FIXES C): a ledger row counts under the registration of its exchange.

// What buildComFigures adds besides the classes every commodity builder reads.
struct ComFigureOptions {
    // Also the classes without the margin scrip codes F&OMAR, F&OMT and CDSMAR (XALL, XNB,
    // XRV, and XPB when postedBank is set).
    bool withoutMarginScrips = false;
    // A condition on the ledger row B marking the bank vouchers that count by their posting
    // date rather than their voucher's real date: those up to the date form XPB and stay
    // out of XRV. Empty: none.
    QString postedBank;
    Binds binds;  // the binds of postedBank
};

// Fills kLedgerTable with figures per account and exchange (PARTY_CD, EXCHANGE) of the
// owner's ledger: ALL (the rows up to the date), NB (those that are no bank vouchers), RV
// (bank voucher rows whose voucher is real by the date, whatever their posting date), each
// as <set>_BAL and <set>_CNT; one read of the ledger.
void buildComFigures(Context& ctx, const ComFigureOptions& options = {});

// Parts over the figures: client A with its registration C and the figures Q of the
// account read, each amount also put into the column of C's exchange.
class ComParts {
public:
    explicit ComParts(const Context& ctx) : ctx_(ctx) {}

    // The client's own ledger of C's exchange, outer: a registration without rows up to the
    // date gives 0. `exceptFolded` leaves out codes that are cash-margin or fixed-deposit
    // accounts.
    Part own(const char* figureSet, bool exceptFolded) const;
    // A folded account of the registration (C.<column>) or of the client (A.FDRCODE),
    // counted into BAL and CASH.
    Part folded(const QString& account, const char* figureSet = "ALL", const QString& where = {}) const;
    // The client's own rows of a set, not outer (bank vouchers by their real date: RV).
    Part ownRows(const char* figureSet) const;

private:
    Part part(const QString& bal, bool cash, const QString& join, const QString& where) const;
    QString conditions() const;

    const Context& ctx_;
};

// DRCRCODE_MARGIN and DRCRCODE_REAL_MARGIN of the as-on date from figures made by
// buildComFigures: the client's own ledger with its cash-margin, daily-margin and
// fixed-deposit accounts, margin entries included.
void replaceComMarginTables(Context& ctx);

// How a builder replaces a table's rows of the as-on date: under the name of the Calc that
// runs it (core/rules/ReplaceRows.h).
RowReplace calcReplace(const Context& ctx);

}  // namespace balance
}  // namespace tamvex
