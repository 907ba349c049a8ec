// Building blocks of the report assembly's statements: bound lists, the union of value legs
// with the report fields they fill, the approved class of a securities row, and the firm and
// period facts of a run.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <set>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::daily {

class CalcRun;

namespace assembly {

// Binds collected while a statement is written. The run's report date, end date and member
// PAN are always there as :D, :E and :TMPAN.
class SqlParams {
public:
    explicit SqlParams(const CalcRun& run);
    // ":NAME" bound to the value.
    QString add(const QString& name, const QVariant& value);
    // " AND column IN (:P0, ...)"; empty when the list is empty (no filter).
    QString inList(const QString& column, const QString& prefix, const QStringList& items);
    // " AND column NOT IN (...)"; empty when the list is empty (nothing excluded).
    QString notInList(const QString& column, const QString& prefix, const QStringList& items);
    const Binds& binds() const { return binds_; }

private:
    QString marks(const QString& prefix, const QStringList& items);
    Binds binds_;
};

// "A<first>, ..., A<last>" with each column passed through `fn` (the field number given).
QString fieldList(int first, int last, const std::function<QString(int)>& fn);
// "alias.A<first> <> 0 OR ...": some field holds an amount other than 0 (each compared on its
// own, the first that holds one ends the test; an empty amount is none).
QString anyAmount(const QString& alias, int first, int last);
// "NVL(alias.A<first>, 0) = 0 AND ...": every field is 0 or empty.
QString noAmount(const QString& alias, int first, int last);

// One part of a union: identity expressions in the order of the shape, the fields it fills
// (every other field is 0) and the rest of its SELECT ("FROM ... WHERE ... GROUP BY ...").
struct Leg {
    QStringList identity;
    std::map<int, QString> fields;
    QString from;
};

// The columns every leg yields: identity columns by name, then A<first> to A<last> without
// the numbers in `skipped`.
struct LegShape {
    QStringList identity;
    int first = 9;
    int last = 51;
    std::set<int> skipped;
    bool has(int n) const { return n >= first && n <= last && !skipped.count(n); }
    // Leaves out the fields that no leg fills: they are 0 in every row.
    void keepFilled(const std::vector<Leg>& legs);
};

// The sum of field n over the union U (0 when no row holds an amount), or 0 when the shape
// leaves the field out.
QString summed(const LegShape& shape, int n);

// "SELECT ... UNION ALL SELECT ..." of the legs. A field that a leg does not fill is an empty
// number: it adds nothing to a sum, keeps the rows to be grouped narrow, and gives every leg
// the same column types (PostgreSQL then reads the legs as one flat union).
QString unionOf(const LegShape& shape, const std::vector<Leg>& legs);

// The approved-list row of a securities row X: the alias SA joined on segment, scrip and
// validity on X.WDATE.
QString approvedJoin(Session& session, const QString& rowAlias = QStringLiteral("X"));
// Amount of the class of SA: cash ("C"), non-cash ("N") or not on the list (no SA row).
enum class ApprovedClass { Cash, NonCash, NotApproved };
QString classValue(ApprovedClass c, const QString& value);
// The segments whose securities are reported.
QString securitiesSegments();

// Amount written to a report table: rounded to the paisa, an empty amount as 0.
QString amount(const QString& expr);
// The received fields that are sums of their retained and placed parts (A15 to A17) and the
// other collaterals retained (A29 = A19), over the row alias; empty for any other field.
QString receivedField(int n, const QString& alias);

// Deletes the date's rows of the report table whose amounts A10 to A51 and A53 are all 0 and
// whose party is not in this connection's list of codes active in the last twelve months.
void deleteInactiveZeroRows(Session& session, const QString& reportTable, const QDate& date);

// The firm facts that change the assembly (company name prefixes, one place each).
bool firmQzc(const Session& s);     // "QZC": margin-reserve and margin-account payments
bool firmYorr(const Session& s);    // "YORR": pro rows without guarantees and deposits
bool firmCorvel(const Session& s);  // "COR": MTF collateral accounts, A46 of MTF clients
bool firmKavro(const Session& s);   // "KAVR": MTF collateral accounts, A48, early pay-in

// The settlement types of delivery bills.
QString settlementTypes();

// The run's period as text for messages.
QString dmy(const QDate& d);

}  // namespace assembly
}  // namespace tamvex::daily
