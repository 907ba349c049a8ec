// The back-office indexes the program's reads rely on: the one list the demo creates and
// tamvex-admin checks and creates.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tamvex {

struct BackOfficeIndex {
    QString schema;  // the owner or a fixed schema (COMM, CURR, SYSTEM, NSDLDATA)
    QString table;
    QString name;
    QStringList columns;
    bool unique = false;
    bool skipEmptyFirst = false;  // only the rows whose first column is set
    QString usedBy;               // the runs that rely on it, as the user knows them
};

// Every back-office index, once per schema it goes into (the owner's first), in the order
// they are created.
std::vector<BackOfficeIndex> backOfficeIndexes(const QString& owner = QStringLiteral("SYSADM"));

}  // namespace tamvex
