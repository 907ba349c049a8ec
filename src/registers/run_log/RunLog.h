// The run log's list: the runs that wrote or failed, by the day they started and the user.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "platform/db/Db.h"

namespace tamvex {

class Session;

namespace registers {

struct RunLogOptions {
    QDate from, to;  // the days the runs started, both in
    QString user;    // empty: every user
    bool operator==(const RunLogOptions&) const = default;
};

struct RunLogLine {
    QString started, ended;  // "dd-mm-yyyy hh:mm:ss"
    QString user, workstation, screen, run, key;
    qint64 rows = 0;
    QString outcome;
};

// The runs in the order they started; none when no run was logged yet.
std::vector<RunLogLine> listRunLog(Session& session, const RunLogOptions& options);

// The same runs, one column per field of RunLogLine in its order (the times as "dd-mm-yyyy
// hh:mm:ss"); nothing when no run was logged yet.
std::optional<Result> queryRunLog(Session& session, const RunLogOptions& options);

// "RUN_LOG.xls": the workbook's name in the program folder.
inline constexpr const char* kRunLogFile = "RUN_LOG.xls";

}  // namespace registers
}  // namespace tamvex
