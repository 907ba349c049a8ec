// The readers of the allocation report file screen as rules: per exchange and report its
// table, the rows of a date it replaces, and its file families (name test, segment, file
// number, where the name carries the date, a heading line, the fields a line needs and which
// field fills each column after the six leading ones).
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/schema/OwnTable.h"

namespace tamvex {
class Session;
}

namespace tamvex::allocation {

// What fills a column: a field number (from 0) or one of these.
inline constexpr int kZero = -1;  // the number 0 (the text "0" in a text column)
inline constexpr int kNull = -2;  // no value

struct AllocationFamily {
    QString prefix;                    // the name begins with it (case-sensitive)
    const char* memberKey = nullptr;   // then with this setting's value
    QString segment;
    QString fileNo;                    // empty: the 2 characters that begin the name's last 6
    int dateFromEnd = 12;              // the date is the first 8 of the name's last n characters
    bool yyyymmdd = false;             // written yyyymmdd (else ddmmyyyy)
    bool heading = false;              // the first line of a file is dropped
    int fieldsNeeded = 0;
    std::vector<int> fieldMap;         // one per column after the six leading ones
    QString afterMember = {};          // the name goes on with this after the member code
    std::vector<int> unquotedFields = {};  // fields that lose every apostrophe
    bool noFileNo = false;             // FILENO is NULL
};

struct AllocationReader {
    QString exchange;   // "NSE", "COM", "ICCL"
    QString report;     // "CC02", "ICCLALLO", "EODALLO", ...
    const OwnTable* table = nullptr;
    QStringList segments;  // the date's rows replaced: these segments, or every row when empty
    std::vector<AllocationFamily> families;
};

// The exchanges and, per exchange, its reports in the order the screen lists them.
QStringList allocationExchanges();
QStringList allocationReports(const QString& exchange);
// The reports the screen lists before an exchange is chosen.
QStringList initialAllocationReports();

// The names of the files a report expects, joined by "|" (empty for a report of another exchange).
QString expectedFileNames(Session& session, const QString& exchange, const QString& report);

// The reader of an exchange and report, when one is built.
const AllocationReader* allocationReader(const QString& exchange, const QString& report);

// The family of a file name, when one fits (member codes from the settings).
std::optional<AllocationFamily> allocationFamily(Session& session, const AllocationReader& reader, const QString& name);

// The date a family's file name carries, as ddmmyyyy (empty when the name is too short to hold one).
QString nameDate(const AllocationFamily& family, const QString& name);

}  // namespace tamvex::allocation
