// VEVEVED_FIN, the working table in which a run groups the period's staging values into
// report rows before it writes them: this connection's TEMP table, rebuilt by each run.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <set>

namespace tamvex {
class Session;
struct OwnTable;
}

namespace tamvex::daily::assembly {

enum class StagedLayout {
    CapitalMarket65,  // client identity, the MTF mark, A9 to A65 (A52 and A64 words)
    Fields51,         // client identity, A9 to A51
    ClearingMember,   // party, kind (TYPE1), A9 to A65
};

// Drops this connection's VEVEVED_FIN and creates it empty with the layout.
void createStagedReport(Session& session, StagedLayout layout);

// The names of the tables.
QStringList tableNames(std::initializer_list<const OwnTable*> tables);
// The tables of the list that the owner's schema holds.
std::set<QString> existingTables(Session& session, const QStringList& tables);
// The tables of the set (the owner's) that hold a row dated from `from` to `to`: a table
// without one adds nothing to a union, and left out, its fields leave the grouping too.
std::set<QString> tablesWithRows(Session& session, const std::set<QString>& tables, const QDate& from, const QDate& to);

}  // namespace tamvex::daily::assembly
