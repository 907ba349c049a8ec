// A session over a fresh back office with the import tables, and files written for it.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "core/SessionFixture.h"
#include "core/import/ImportFrame.h"
#include "core/screen/Refusal.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "platform/io/TextFile.h"
#include "support/Printers.h"
#include "support/TableRows.h"

namespace tamvex::test {

// A line of n fields, the given ones filled (numbered from 1).
inline QString fields(int n, char separator, const std::map<int, QString>& values)
{
    QStringList f;
    for (int i = 1; i <= n; ++i) f << (values.count(i) ? values.at(i) : QString());
    return f.join(QLatin1Char(separator));
}

inline qint64 tableCount(Db& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.%1").arg(table)).toLongLong();
}

inline const Shown kImported{"File imported Successfully", "Message", Icon::Information};
// "File imported Successfully" with the lines read and rows stored.
inline Shown imported(qint64 lines, qint64 rows)
{
    return {QStringLiteral("File imported Successfully\n%1 %2 read, %3 %4 stored.")
                .arg(lines)
                .arg(lines == 1 ? "line" : "lines")
                .arg(rows)
                .arg(rows == 1 ? "row" : "rows"),
            "Message", Icon::Information};
}
inline const Shown kFileMissing{"File Name is  Missing or Invalid!", "Validate", Icon::Information};
inline Shown nothingImported(const QString& kind) { return {kit::nothingImportedText(kind), "Validate", Icon::Information}; }
// The same after a file whose data lines gave no row: the lines read follow.
inline Shown nothingImported(const QString& kind, qint64 lines)
{
    return {kit::nothingImportedText(kind) + QStringLiteral("\n%1 %2 read, 0 rows stored.").arg(lines).arg(lines == 1 ? "line" : "lines"),
            "Validate", Icon::Information};
}

class ImportTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        ensureClearingImportTables(s());
    }

    // A file of the lines (Windows-1252, CRLF) in the test's folder.
    QString file(const QString& name, const QStringList& lines)
    {
        const QString path = files_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString& l : lines) f.write(encodeWindows1252(l) + "\r\n");
        return path;
    }
    QString path(const QString& name) const { return files_.filePath(name); }

    QStringList rows(const QString& sql, const Binds& binds = {}) { return tableRows(db(), sql, binds); }
    qint64 count(const QString& table) { return tableCount(db(), table); }

    // What the screen hands a reader.
    kit::ImportRequest request(const QString& fileName, const QString& date = QStringLiteral("15-06-2024"))
    {
        return {date, fileName, [this](qint64 n) { records_.push_back(n); }};
    }

    // The text of the ImportError (or the Refusal of a box) that the import must end with.
    template <class F>
    static QString importError(F&& import)
    {
        try {
            import();
        } catch (const kit::ImportError& e) {
            return e.text();
        } catch (const kit::Refusal& e) {
            return e.text();
        }
        return QStringLiteral("<no error>");
    }

    std::vector<qint64> records_;  // the Records box as the readers set it

private:
    QTemporaryDir files_;
};

}  // namespace tamvex::test
