// The lines of a comma file (no quoting) read through the field layer, a bad line rejected
// with its reason and the others kept: the way the daily report screens' imports read their
// files.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/import/ImportFields.h"
#include "core/import/ImportFrame.h"
#include "platform/io/LineReader.h"

namespace tamvex::daily {

struct LineRejection {
    qint64 line = 0;
    QString text;  // the refusal: "<file>, line n, <field>: <reason>" or "<file>, line n: <reason>"
    QString lineText() const;  // the same as "line n: <field>: <reason>"
};

struct KeptLines {
    qint64 lines = 0;     // lines read, empty ones not counted
    qint64 kept = 0;      // lines `read` took
    qint64 rejected = 0;
    std::vector<LineRejection> rejections;  // the first 1000
};

// Calls `read` with the fields of each line in turn. Empty lines and lines whose fields are
// all blank are passed over; a line that holds a NUL byte or bytes its encoding cannot read,
// or whose fields `read` refuses (FieldRefusal), is rejected. `progress` gets the lines read
// every thousand lines and at the end.
KeptLines readKeptLines(const QString& path, FileText text, const std::function<void(const kit::FieldLine&)>& read,
                        const std::function<void(qint64)>& progress = {});

}  // namespace tamvex::daily
