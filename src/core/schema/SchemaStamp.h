// The stamp tamvex-admin upgrade leaves in the owner's TAMVEX_SCHEMA: one row per listed
// table and option-column set it made (named by a fingerprint of its layout and indexes) and
// the row LAYOUT, the fingerprint of the whole schema the program wants. A data source
// without the LAYOUT row was never upgraded: the program then completes its tables itself.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace tamvex {

class Db;
struct OwnTable;
struct OwnColumns;

// The objects not written as OwnTable (functions, sequences' counters, tables a setup step
// creates) change only with this number.
constexpr int kSchemaRevision = 2;

extern const OwnTable kSchemaStampTable;  // TAMVEX_SCHEMA

// "T PAYOUT_REPORT 1f3a..." / "C FOMARGIN 9b0c...": the stamp row of one definition.
QString stampKey(const OwnTable& table);
QString stampKey(const OwnColumns& columns);
// The fingerprint of everything the linked program lists, the back-office indexes and kSchemaRevision.
QString programLayoutStamp();

// The text every refusal of an outdated data source carries.
QString upgradeNeededText();

struct SchemaStamp {
    bool upgraded = false;  // the LAYOUT row is there
    QString layout;         // its value
    QString changedAt;      // yyyy-MM-dd of the upgrade
    QString changedBy;
    QSet<QString> keys;     // the stamp rows
};
// The owner's stamp; `upgraded` false when the table or its LAYOUT row is missing.
SchemaStamp readSchemaStamp(Db& db, const QString& owner);
// Replaces the owner's stamp with the rows of every listed definition and LAYOUT (one
// transaction; the table is made when missing). `by`: the login that upgraded.
void writeSchemaStamp(Db& db, const QString& owner, const QString& by);

}  // namespace tamvex
