// A session over a small back office for the Export Reports tests: rows added column by
// column, the export folder, and the exported text files read back.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <vector>
#include <utility>

#include "../../core/SessionFixture.h"
#include "platform/db/Db.h"
#include "support/Golden.h"
#include "support/Printers.h"

namespace tamvex::test {

inline QDate day(int y, int m, int d) { return QDate(y, m, d); }

// The lines of a UTF-16LE file with a byte-order mark (CR LF ends); fails the test
// otherwise.
inline QStringList utf16Lines(const QByteArray& bytes)
{
    if (bytes.isEmpty()) return {};
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE")) << "no UTF-16LE byte-order mark";
    const QByteArray body = bytes.mid(2);
    if (body.isEmpty()) return {};
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(body.constData()), body.size() / 2);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// A golden file of tests/weekly/golden. With TAMVEX_WRITE_GOLDEN set, a missing one is
// written from what the test made (to be read and checked by hand before it is kept).
inline void expectGolden(const QString& written, const QString& goldenName)
{
    const QString golden = goldenPath(QStringLiteral("weekly"), goldenName);
    const QByteArray made = fileBytes(written);
    ASSERT_FALSE(made.isEmpty()) << written.toStdString();
    if (!QFile::exists(golden) && qEnvironmentVariableIsSet("TAMVEX_WRITE_GOLDEN")) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(made);
    }
    const QByteArray expected = fileBytes(golden);
    ASSERT_FALSE(expected.isEmpty()) << "golden file missing: " << golden.toStdString();
    EXPECT_EQ(made, expected) << goldenName.toStdString();
}

// A row's values by column.
using Columns = std::vector<std::pair<const char*, QVariant>>;

// One row of a table of SYSADM (or of `schema`).
inline void insertRow(Db& db, const char* table, const Columns& values, const QString& schema = QStringLiteral("SYSADM"))
{
    QStringList columns, names;
    Binds binds;
    for (const auto& [column, value] : values) {
        columns << QString::fromLatin1(column);
        names << QLatin1Char(':') + QString::fromLatin1(column);
        binds.push_back({QString::fromLatin1(column), value});
    }
    db.exec(QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)")
                .arg(schema, QString::fromLatin1(table), columns.join(QStringLiteral(", ")), names.join(QStringLiteral(", "))),
            binds);
}

class ExportTest : public SessionDbTest {
protected:

    void SetUp() override
    {
        SessionDbTest::SetUp();
        s().gCompanyName = QStringLiteral("MERIDIAN STOCK BROKING PVT LTD");
        s().gDbMode = QStringLiteral("CAP");
    }

    void add(const char* table, const Columns& values, const QString& schema = QStringLiteral("SYSADM"))
    {
        insertRow(db(), table, values, schema);
    }

    void client(const QString& code, const QString& name, const QString& pan = {}, const QString& shortName = {},
                const QString& group = QStringLiteral("Sundry Debtors/Creditors"), const QString& schema = QStringLiteral("SYSADM"))
    {
        add("PARTYMST",
            {{"PAR_CODE", code}, {"PAR_NAME", name}, {"ITAXNO", pan}, {"SHORTNM", shortName}, {"GROUPLEVEL1", group},
             {"GROUPCODE", group}},
            schema);
    }

    QString folder() { return s().programFolder(); }
    QString path(const QString& name) { return QDir(folder()).filePath(name); }
};

}  // namespace tamvex::test
