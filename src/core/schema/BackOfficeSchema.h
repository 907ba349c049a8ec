// The back-office tables that the program relies on, created for a new data source.
#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace tamvex {
class Db;

struct BackOfficeSchemaOptions {
    bool indexes = true;        // false: leave the indexes to createBackOfficeIndexes (bulk loads)
    qint64 sequenceStart = 1;   // first value of a newly created SYSDBSEQUENCE
};

// The columns of the back-office F&O margin table FOMARGIN, Oracle-typed; the program's
// copies of that table take the same layout.
extern const char* const kFoMarginLayout;
// The columns of the back-office securities ledger DEMATLGR, Oracle-typed.
extern const char* const kDematLgrLayout;
// The columns of the pay-in work table BENPAYIN that the pay-in screen adds to an older
// back office when it opens.
extern const char* const kBenPayinScreenColumns;

// Creates every back-office table, column and index of the owner's schema that is
// missing (idempotent), the fixed schemas SYSTEM (DBMAST), CURR and COMM, the NSDL
// depository's schema (nsdlSchema) and the owner's SYSDBSEQUENCE and DPTRXN. One
// transaction.
void createBackOfficeSchema(Db& db, const QString& owner = QStringLiteral("SYSADM"));
void createBackOfficeSchema(Db& db, const QString& owner, const BackOfficeSchemaOptions& options);

// The schema of the NSDL depository's database ("NSDLDATA"): its PARA (MAINDPID),
// HOLDINGMST and ledger. SYSTEM.DBMAST names it as the link of the exchange code "DP".
QString nsdlSchema();

// Creates the back-office indexes that are missing (the tables must exist).
void createBackOfficeIndexes(Db& db, const QString& owner = QStringLiteral("SYSADM"));

// The tables createBackOfficeSchema makes, as (schema, table); the owner's tables carry
// the given owner as schema.
std::vector<std::pair<QString, QString>> backOfficeTables(const QString& owner = QStringLiteral("SYSADM"));

// The columns of one back-office table as created (upper case), empty when unknown.
QStringList backOfficeColumns(const QString& schema, const QString& table, const QString& owner = QStringLiteral("SYSADM"));

}  // namespace tamvex
