// One collector run for one report date: the session's tables, the date and rate date as
// binds, and the statements every collector repeats (clear the date, insert a select, this
// connection's work tables). Every statement runs inside Calc's transaction.
#pragma once

#include <QDate>
#include <QString>
#include <initializer_list>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
struct OwnTable;
}  // namespace tamvex

namespace tamvex::daily {

class CalcRun;

namespace staging {

// Installation settings of the firm accounts that the collectors name (empty by default,
// which leaves nothing out):
//   Firms/HeskoOwnDepositoryAccounts  Hesko (and Xantor in Report New): DEMATLGR CLIENTCD
//                                     demat accounts of the firm whose pledges are left out
//   Firms/LantoAccountNo              the demat account number (ACNO) of the Lanto account,
//                                     reported apart by the clearing-member runs
extern const char* const kHeskoOwnAccountsKey;
extern const char* const kLantoAccountKey;

class StagingRun {
public:
    // Binds :D (the date) and :RDATE (invalid until setRateDate).
    StagingRun(CalcRun& run, const QDate& date);

    CalcRun& calc;
    Session& session;
    Db& db;
    const QDate date;
    Binds binds;

    void setRateDate(const QDate& rateDate);
    QDate rateDate() const { return rateDate_; }
    void bind(const QString& name, const QVariant& value);

    QString t(const char* table) const;  // the owner's table
    QString t(const QString& table) const;
    // A table of a separate database: through the link when it is set, else the owner's schema.
    QString at(const char* table, const QString& link, const QString& owner) const;
    static QString fixed(const char* owner, const char* table);  // COMM.X, CURR.X, or a setting's owner

    // Deletes the date's rows of each table (with `last`: those of the dates from the date
    // through last).
    void clear(std::initializer_list<const OwnTable*> tables, const QDate& last = {});
    // How a statement that sums per client forms its groups: as the planner chooses, or by
    // sorting them in memory (see execSortedGrouping), for a sum per client of every client.
    enum class Grouping { AsPlanned, Sorted };

    // INSERT INTO <table> (<columns>) <select>, with the run's binds; rows written.
    qint64 insert(const OwnTable& table, const QString& columns, const QString& select, Grouping grouping = Grouping::AsPlanned);

    // This connection's work table, made anew from the layout and filled by the select, then
    // indexed on `indexColumns` (when given) for the joins that look rows up in it; the
    // planner is told its size.
    void workTable(const char* name, const QString& layout, const QString& select, const QString& indexColumns = {},
                   Grouping grouping = Grouping::AsPlanned);
    void dropWorkTable(const char* name);

    // The codes of an installation setting bound as :<prefix>0 ...; the list for an IN (...),
    // empty when the setting holds none.
    QString settingCodes(const char* key, const QString& prefix);

private:
    QDate rateDate_;
};

// "AND <column> NOT IN (...)": the firm's own depository accounts (Hesko's setting) left out
// when `applies`; empty when it does not or the setting holds none. An empty account passes.
QString ownAccountExclusion(StagingRun& r, const QString& column, bool applies);

}  // namespace staging
}  // namespace tamvex::daily
