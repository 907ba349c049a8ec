// The back-office party code of each imported peak row, filled pass by pass from the member
// and party masters. A pass changes only the date's rows that are still without a code (the
// currency pass: every currency row) and sets the code of the one matching master row. A
// master that holds two rows for one imported code stops the passes (DbError naming it), on
// both engines alike, so that the caller's transaction leaves nothing of the run.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {
class Session;
}

namespace tamvex::peak {

enum class PartyBasis {
    Short,   // the file's client code is a party's short name
    Actual,  // the file's client code is the party code
};

struct MappingOptions {
    bool commodity = false;
    PartyBasis lastPass = PartyBasis::Short;  // capital market only
};

// `table` is the qualified PEAK_MAX or PEAK_MAX_NEW.
void runMappingPasses(Session& session, const QString& table, const QDate& date, const MappingOptions& options);

}  // namespace tamvex::peak
