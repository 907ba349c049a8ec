// A database test of the allocation file import: the member-code settings, the tables, a
// folder of files built from lines, and a run of one exchange and report.
#pragma once

#include <QDir>
#include <QFile>
#include <functional>
#include <map>
#include <vector>

#include "core/session/Settings.h"
#include "imports/ImportFixture.h"
#include "peak_margin/peak_import/PeakTables.h"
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
        s().settings().setValue(QString::fromLatin1(kMcxSecondMemberKey), "6666");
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
    // A run of one file that is refused: the error it names, or, when empty, the file is of
    // another date, or the "has no data lines" message it shows. After each, unchanged()
    // checks the tables.
    struct Refused {
        const char* exchange;
        const char* report;
        QString file;
        QStringList lines;
        QString error;
    };
    void expectRefused(const std::vector<Refused>& cases, const std::function<void(const QString&)>& unchanged)
    {
        int n = 0;
        for (const Refused& c : cases) {
            const QString dir = folder(QStringLiteral("refused%1").arg(++n), {{c.file, c.lines}});
            if (c.error.isEmpty()) {
                ui().clearShown();
                EXPECT_EQ(run(c.exchange, c.report, dir).outcome, AllocationImportOutcome::WrongDate) << c.file.toStdString();
                EXPECT_EQ(ui().messageTexts(), QStringList{" File Does not Belong to Given Date!"});
            } else if (c.error.endsWith(QLatin1String("has no data lines: nothing was imported"))) {
                ui().clearShown();
                EXPECT_EQ(run(c.exchange, c.report, dir).outcome, AllocationImportOutcome::Refused) << c.file.toStdString();
                EXPECT_EQ(ui().messageTexts(), QStringList{c.error});
            } else {
                EXPECT_EQ(importError([&] { run(c.exchange, c.report, dir); }), c.error);
            }
            unchanged(c.file);
        }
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
