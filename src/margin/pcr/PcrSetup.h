// What the PCR screen reads when it opens: the separate F&O and currency databases of
// SYSTEM.DBMAST, the financial year and the securities ledger's layout of PARA.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Session;

namespace margin {

struct PcrSetup {
    QString foDataSource;  // DBNAME of the separate F&O database; empty when not separate
    QString foLink;        // its link
    QString curLink;       // the currency database's link; empty when none
    QDate finYearFrom, finYearTo;
    bool dematNew = false;
    bool linkMissing = false;  // the F&O database is separate but has no link
};

// Links that are no plain identifier are refused (DbError).
PcrSetup loadPcrSetup(Session& session);

}  // namespace margin
}  // namespace tamvex
