// What a Calc run needs before it deletes anything: tables that must exist, tables that
// must hold rows for a date, and other conditions. Each step of the chain declares what it
// reads; the run checks everything at once and names everything missing in one
// "Validate" message.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace tamvex {
class Session;
}

namespace tamvex::daily {

class CalcRun;

// A table of the owner's schema, of a fixed schema (owner set) or of a separate database
// (link set, owner its owner there).
struct TableNeed {
    QString table;
    QString owner;     // empty: the session's owner
    QString link;      // empty: the same database
    QString dateColumn;  // when set, the table must hold rows of `date`
    QDate date;
    QString filledBy;  // the screen or run that fills it, as the user knows it
};

class Prerequisites {
public:
    // The table must exist.
    void table(const QString& table, const QString& filledBy = {});
    // The table must exist and hold rows whose dateColumn is the date.
    void rowsFor(const QString& table, const QString& dateColumn, const QDate& date, const QString& filledBy = {});
    // A table of another schema or database.
    void add(TableNeed need);
    // A condition that failed, in words.
    void fail(const QString& text);

    const std::vector<TableNeed>& tables() const { return tables_; }
    const QStringList& failures() const { return failures_; }

    // Each missing need in words, in the order declared (duplicates once); empty when all
    // is there. Reads the catalog and, for dated needs, one row of the table.
    QStringList missing(Session& session) const;

private:
    std::vector<TableNeed> tables_;
    QStringList failures_;
};

// Ready-made needs for the steps of the chain, as the screens' Parts list them:
// the date's client balance tables (the run's balance table and DRCRCODE_MARGIN);
void requireBalanceTables(const CalcRun& run, Prerequisites& p);
// the margin detail allocation of the date ("Detail Calculation");
void requireMarginDetail(const CalcRun& run, Prerequisites& p);
// the broker's masters ("Master"): cash allocation, self-clearing and repledge accounts.
void requireBrokerMasters(const CalcRun& run, Prerequisites& p);

}  // namespace tamvex::daily
