// A database test of the allocation file import: the member-code settings, the tables, a
// folder of files built from lines, and a run of one exchange and report.
#pragma once

#include <QDir>
#include <QFile>
#include <map>

#include "core/session/Settings.h"
#include "imports/ImportFixture.h"
#include "peak_margin/PeakTables.h"
#include "peak_margin/allocation_files/AllocationFileTables.h"
#include "peak_margin/allocation_files/AllocationImport.h"

namespace tamvex::allocation {

class AllocationImportTest : public test::ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        s().settings().setValue(QString::fromLatin1(peak::kMcxMemberKey), "5555");
        s().settings().setValue(QString::fromLatin1(kIcclClearingKey), "CL77");
        ensureAllocationTables(s());
    }
    QString folder(const QString& name, const std::map<QString, QStringList>& files)
    {
        QDir().mkpath(path(name));
        for (const auto& [file, lines] : files) QFile::rename(this->file("tmp", lines), path(name + "/" + file));
        return path(name);
    }
    AllocationImportResult run(const QString& exchange, const QString& report, const QString& dir,
                               const QString& date = "15-06-2024")
    {
        AllocationImportOptions o;
        o.exchange = exchange;
        o.report = report;
        o.dateText = date;
        o.folder = dir;
        return importAllocationFiles(s(), o);
    }
    // "from,...,to"
    static QString numbers(int from, int to)
    {
        QStringList f;
        for (int i = from; i <= to; ++i) f << QString::number(i);
        return f.join(',');
    }
};

}  // namespace tamvex::allocation
