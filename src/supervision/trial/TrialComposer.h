// What every line family of the trial statement shares while it is composed: the run's
// options, the binds, the tables of the owner and of the separate databases, the PRO codes
// and the margin tags. The families append their SELECT in statement order; the composer
// closes the statement.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/Db.h"
#include "supervision/balances/BalanceSql.h"
#include "supervision/trial/TrialOptions.h"

namespace tamvex {

class Session;

namespace trial {

// Program constants written into the statement as quoted literals: "'A', 'B'".
QString quoted(const QStringList& constants);
// "<column> IN ('A', 'B')" of program constants.
QString inConstants(const QString& column, const QStringList& constants);

class Composer {
public:
    // `options` holds the run's dates (an invalid Margin, Curr or COM Margin Date already
    // replaced by the As On Date); it must outlive the composer.
    Composer(Session& session, const TrialOptions& options, TrialQuery query);

    Session& session() const { return ctx_.session(); }
    const TrialOptions& options() const { return options_; }
    TrialQuery query() const { return query_; }
    const balance::Context& ctx() const { return ctx_; }
    bool newer() const;      // _01, _02, _03
    bool commodity() const;  // Group3_Com
    bool newFormat() const;  // _02, _03

    QString t(const char* table) const;  // the owner's table
    QString at(const char* table, const QString& link, const QString& owner) const;

    // The separate databases that take part (a link that is empty never does).
    bool hasCurrency() const;
    bool hasFo() const;
    bool hasBse() const;
    bool hasCommodity() const;  // gComLink and gInclCom "Y"
    bool hasNsdl() const;       // gDpLink and gInclDp "Y"
    bool hasCdsl() const;       // gDpcLink and gInclDp "Y"
    // An F&O margin table of the owner: over the F&O link, else the NSE link, else the
    // owner's own table.
    QString foMargin(const char* table) const;

    // The PRO codes: `code` leaves them out (empty when the list names none), `only` keeps
    // them (no row when none is named). A bound value each.
    QString proOut(const QString& code) const;
    QString proOnly(const QString& code) const;
    bool proBoxEmpty() const { return options_.balance.proClient.isEmpty(); }

    // Ledger rows of B without the margin tags of the main, F&O, BSE and commodity ledgers
    // ("SLBMAR" too in the newer queries), and of the currency ledger ("CDSMAR" alone).
    QString mainTags(const QString& b) const;
    QString currencyTags(const QString& b) const;

    // DRCRCODE or DRCRCODE_REAL, by CLIENT_POSTINGDATE.
    QString clientTable() const;

    const Binds& binds() const { return binds_; }

    // Appends a line family: a SELECT of ORD, GR, CODE, NAME, BAL.
    void add(const QString& select);
    // The statement: the families' rows in the order they were added (within a family by
    // group, code and name), BAL rounded to the paisa.
    QString statement() const;

private:
    const TrialOptions& options_;
    TrialQuery query_;
    balance::Context ctx_;
    Binds binds_;
    QStringList lines_;
};

// ---- the line families, each appended to the composer ----

void accountLines(Composer& c);      // ord 1
void netBalanceLines(Composer& c);   // ord 2
void proBalanceLine(Composer& c);    // ord 5
void clientMarginLines(Composer& c); // ord 4 "Debtors Code" and "Creditors Code"
void proMarginLine(Composer& c);     // ord 6
void mg02Lines(Composer& c);         // ord 7, 8 and 9
void bankGroupLine(Composer& c);     // ord 10
void collateralLines(Composer& c);   // ord 11 to 18

// One signed total of the members' BAL: no row when it is 0 or empty, else "Debtors"
// for a negative total and "Creditors" otherwise.
QString signedTotal(int ord, const char* label, const QStringList& members);

}  // namespace trial
}  // namespace tamvex
