// "FDR CASH FILE" of the margin detail: the fixed-deposit cash file of a business date into
// FUNDCASH. Lines: CODE, SEGMENT, FUND, CASH, FDR, BANKBAL, split at every comma (no quoting,
// blanks kept, fields after the sixth ignored); empty lines skipped; 8-bit text (a byte-order
// mark decides otherwise). Every line is checked (six fields, numbers, CODE up to 20 and
// SEGMENT up to 10 characters) before the date's rows are replaced: a bad line is named and
// nothing changes; a file without a record changes nothing either. The replace is one
// transaction under the date's lock.
#pragma once

#include <QString>
#include <functional>

namespace tamvex {
class Session;
}

namespace tamvex::daily {

struct FdrImportOutcome {
    enum class Refused { No, File, Date };
    Refused refused = Refused::No;  // the box whose check failed
    bool imported = false;  // committed ("File imported Successfully" shown)
    qint64 stored = 0;      // rows stored
};

// `dateText` is the date box (dd-mm-yyyy). Shows "File Name is  Missing or Invalid!" for a
// missing file, "Invalid Date" for an empty or invalid date, the rejected lines (one and
// nothing is imported), that the file has no data lines, or "File imported Successfully"
// and the counts. `counter` gets the line counter: 1 at the start, then, before the
// commit, the rows stored plus one.
FdrImportOutcome importFdrCashFile(Session& session, const QString& path, const QString& dateText,
                                   const std::function<void(qint64)>& counter = {});

}  // namespace tamvex::daily
