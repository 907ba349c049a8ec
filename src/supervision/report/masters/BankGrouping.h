// The supervision group (GROUPLEVEL3) of the accounts of the account master, with their
// per-exchange descriptions, and of the currency back office's master over its link.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tamvex {

class Session;

namespace supv {

// "Cap": PARTYMST; "Curr": the currency back office's CUPARTYMST (needs the currency link).
enum class GroupingView { Cap, Curr };

// The nine groups in the order of the group cell's list.
const QStringList& supervisionGroups();

// The master's distinct non-empty GROUPLEVEL1 (GROUPLEVEL3) values, ascending.
QStringList groupLevel1Values(Session& session, GroupingView view);
QStringList groupLevel3Values(Session& session, GroupingView view);

struct GroupingRow {
    QString code;
    QString name;
    QString group;
    QString descNse;  // GROUPLEVEL3_DESC (Cap view only)
    QString descBse;
    QString descMcx;
    QString descNcdex;
    bool operator==(const GroupingRow&) const = default;
};

// The accounts whose GROUPLEVEL1 is `level1`, by code.
std::vector<GroupingRow> accountsOfLevel1(Session& session, GroupingView view, const QString& level1);
// The accounts that have a group (that group, when `group` is not empty), by code; code,
// name and group only.
std::vector<GroupingRow> groupedAccounts(Session& session, GroupingView view, const QString& group);

// Save: `rows` are the left grid's rows, `loaded` what the grid was filled with (row by
// row). Every row with a code that differs from what was loaded is written: its group in
// PARTYMST (and its four descriptions in the Cap view), and with a currency link its
// group in CUPARTYMST too. Everything is checked first (a group of the nine or empty, a
// description of at most 100 characters; a Refusal names the first row that fails), then
// written in one transaction. Returns the rows written.
int saveGrouping(Session& session, GroupingView view, const std::vector<GroupingRow>& loaded,
                 const std::vector<GroupingRow>& rows);

}  // namespace supv
}  // namespace tamvex
