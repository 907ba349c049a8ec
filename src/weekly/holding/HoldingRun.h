// The holding statement export (HoldExp_01aug): every calendar day of the period written in
// the chosen layout, the settings the layout's builder needs checked first.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "weekly/holding/HoldingOptions.h"

namespace tamvex {

class Session;

namespace holding {

struct HoldingRunResult {
    bool refused = false;  // a setting was missing, the data was refused or there was none (told in a
                           // "Validate" message), or the user kept the files that exist
    QString mainFile;      // full path of the file the closing message names
    int files = 0;         // files put in place
    QStringList failures;  // "dd-mm-yyyy: error" of each date that was not written
    bool wholeRun = false;    // the layout gathers the run: a failed date left every file and table as before
    qint64 lines = 0;         // holding lines handed to the writer
    double writeSeconds = 0;  // time the writer took
};

// Runs the export; a refusal is told to the user here. Files that exist are replaced only
// when the user agrees (asked once for the run); a period without holding lines writes no
// file and says so. A database error before the first date (or at the commit) throws
// DbError; errors of a date are collected in failures and the run goes on. Layouts that
// write a file per date keep the dates that were written; layouts that gather the run into
// one file commit their files and tables only when every date was written. onDay is told
// each date before it is written.
HoldingRunResult runHoldingStatement(Session& session, const HoldingRunOptions& o,
                                     const std::function<void(const QDate&)>& onDay = {});

// The closing message: "Successfully ExPorted " and the file with the count of holding lines
// written (and of the files, when there are several), or the dates that failed (and,
// for a layout that gathers the run, that nothing was exported).
void showHoldingRunResult(Session& session, const HoldingRunResult& result);

}  // namespace holding
}  // namespace tamvex
