#include "support/HostileFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <vector>

namespace tamvex::test {

namespace {

enum class Expect {
    GoodRows,         // the good file's rows, stored
    Refused,          // nothing changed, the line named
    NothingImported,  // nothing changed, "nothing was imported" said
    Emptied,          // the rows emptied, and said so without "nothing was imported"
};

struct Case {
    std::string name;
    QByteArray bytes;
    Expect expect;
    qint64 line = 0;  // the line the reader must name
    QString caption = {};  // the field it must name
};

QStringList badValues(const FieldProbe& p)
{
    switch (p.kind) {
    case ProbeKind::Number:
        return {"NaN", "inf", "-inf", "0x10", "1.2.3", "1e5", "12345678901234567890", "12abc"};
    case ProbeKind::Integer: return {"NaN", "0x10", "1.5", "1e5", "12345678901234567890", "7x"};
    case ProbeKind::KeyCode: return {"", QString(p.width + 1, QLatin1Char('X')), "\"AB"};
    case ProbeKind::Date: return {"31-02-2024", "32-01-2024", "00-00-0000", "yesterday"};
    case ProbeKind::Text: return {QString(10 * 1024 * 1024, QLatin1Char('x')), "\"AB"};
    }
    return {};
}

// The lines, ended in turn by each of `ends`; the last one without an end when `open`.
QByteArray joined(const QList<QByteArray>& lines, const QList<QByteArray>& ends, bool open = false)
{
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        out += lines[i];
        if (!open || i + 1 < lines.size()) out += ends[i % ends.size()];
    }
    return out;
}

QByteArray joined(const QList<QByteArray>& lines, const QByteArray& end) { return joined(lines, QList<QByteArray>{end}); }

QByteArray utf16le(const QByteArray& ascii)
{
    QByteArray out;
    for (char c : ascii) out += QByteArray(1, c) + '\0';
    return out;
}

std::vector<Case> hostileCases(const HostileReader& r)
{
    const ReaderFile& f = r.file;
    QList<QByteArray> good;
    for (const QString& l : f.lines) good << l.toLatin1();
    const QByteArray bom("\xEF\xBB\xBF");
    const qint64 badLine = f.at + 1;
    const Expect bad = r.rejectsLines ? Expect::GoodRows : Expect::Refused;
    // The good lines with `line` put in as line at+1.
    auto with = [&](const QByteArray& line) {
        QList<QByteArray> out = good;
        out.insert(f.at, line);
        return out;
    };
    // A copy of line at+1 with `byte` after its first character.
    auto spoilt = [&](const QByteArray& byte) { return QByteArray(good[f.at]).insert(1, byte); };

    std::vector<Case> cases = {
        {"LF", joined(good, "\n"), Expect::GoodRows},
        {"CR LF", joined(good, "\r\n"), Expect::GoodRows},
        {"CR alone", joined(good, "\r"), Expect::GoodRows},
        {"mixed ends, none on the last line", joined(good, {"\r", "\r\n", "\n"}, true), Expect::GoodRows},
        {"UTF-8 byte-order mark", bom + joined(good, "\r\n"), Expect::GoodRows},
        {"UTF-16LE with its mark", "\xFF\xFE" + utf16le(joined(good, "\r\n")), Expect::GoodRows},
        {"a NUL byte", joined(with(spoilt(QByteArray(1, '\0'))), "\r\n"), bad, badLine},
        {"bytes that are not UTF-8 after a UTF-8 mark", bom + joined(with(spoilt("\xE9")), "\r\n"), bad, badLine},
    };
    if (!f.numberLine.isEmpty())
        cases.push_back({"1,234.5 in a number field", joined(with(f.numberLine.toLatin1()), "\r\n"), bad, badLine});
    for (const QByteArray& extra : {QByteArray("9"), QByteArray("REMARK")}) {
        QList<QByteArray> more = good;
        more[f.at] += f.separator.toLatin1() + extra;
        cases.push_back({"a field more than the layout: " + extra.toStdString(), joined(more, "\r\n"),
                         f.moreFieldsRefused ? Expect::Refused : Expect::GoodRows, f.moreFieldsRefused ? badLine : 0});
    }
    cases.push_back({"blank lines", joined(with(QByteArray()), "\r\n") + "\r\n", f.blankRefused ? Expect::Refused : Expect::GoodRows,
                     f.blankRefused ? badLine : 0});
    if (f.header) cases.push_back({"a header alone", good[0] + "\r\n", f.headerAloneEmpties ? Expect::Emptied : Expect::NothingImported});
    for (const FieldProbe& p : f.probes) {
        for (const QString& value : badValues(p)) {
            QStringList fields = f.lines[f.at].split(f.separator);
            if (p.field < 1 || p.field > fields.size()) {
                ADD_FAILURE() << "probe field " << p.field << " is not in line " << badLine;
                continue;
            }
            fields[p.field - 1] = value;
            const QString shown = value.size() > 30 ? QStringLiteral("%1 characters").arg(value.size()) : value;
            // A quote left open: a quoting layout names the field by its number.
            const bool named = f.namesField && !r.rejectsLines && !value.startsWith(QLatin1Char('"'));
            cases.push_back({QStringLiteral("%1 \"%2\"").arg(p.caption, shown).toStdString(),
                             joined(with(fields.join(f.separator).toLatin1()), "\r\n"), bad, r.rejectsLines ? 0 : badLine,
                             named ? p.caption : QString()});
        }
    }
    cases.push_back({"blank lines alone", "\r\n\r\n\r\n", f.blankRefused || f.emptyRefused ? Expect::Refused : Expect::NothingImported,
                     f.blankRefused && f.header ? 2 : f.blankRefused || f.emptyRefused ? 1 : 0});
    cases.push_back({"an empty file", QByteArray(), f.emptyRefused ? Expect::Refused : Expect::NothingImported, f.emptyRefused ? 1 : 0});
    return cases;
}

bool namesLine(const QString& said, qint64 line)
{
    return said.contains(QRegularExpression(QStringLiteral("\\bline %1\\b").arg(line), QRegularExpression::CaseInsensitiveOption));
}

}  // namespace

void checkHostileFiles(const HostileReader& r, const QString& folder)
{
    SCOPED_TRACE(r.name);
    const QString path = QDir(folder).filePath(r.file.fileName);
    auto write = [&](const QByteArray& bytes) {
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    };
    QByteArray good;
    for (const QString& l : r.file.lines) good += l.toLatin1() + "\r\n";

    r.reset();
    write(good);
    const ReaderRun first = r.run(path);
    ASSERT_TRUE(first.stored) << first.said.toStdString();
    const QStringList goodRows = r.rows();
    ASSERT_FALSE(goodRows.isEmpty());

    bool holdsGoodRows = true;
    for (const Case& c : hostileCases(r)) {
        SCOPED_TRACE(c.name);
        if (c.expect == Expect::GoodRows) {
            r.reset();  // the rows must come from this file
        } else if (!holdsGoodRows) {  // rows of an earlier import that the case must leave alone
            r.reset();
            write(good);
            ASSERT_TRUE(r.run(path).stored);
        }
        write(c.bytes);
        const ReaderRun run = r.run(path);
        const std::string said = run.said.toStdString();
        const QStringList after = r.rows();
        holdsGoodRows = after == goodRows;
        EXPECT_EQ(after, c.expect == Expect::Emptied ? QStringList() : goodRows) << said;
        switch (c.expect) {
        case Expect::GoodRows: EXPECT_TRUE(run.stored) << said; break;
        case Expect::Emptied:
            EXPECT_TRUE(run.stored) << said;
            EXPECT_FALSE(run.said.contains(QStringLiteral("nothing was imported"), Qt::CaseInsensitive)) << said;
            break;
        case Expect::Refused:
        case Expect::NothingImported: EXPECT_FALSE(run.stored) << said; break;
        }
        if (c.line > 0) {
            EXPECT_TRUE(namesLine(run.said, c.line)) << "line " << c.line << " not named: " << said;
        }
        if (c.expect == Expect::NothingImported) {
            EXPECT_TRUE(run.said.contains(QStringLiteral("nothing was imported"), Qt::CaseInsensitive)) << said;
        }
        if (r.file.namesField && c.expect == Expect::Refused) {
            EXPECT_TRUE(run.said.contains(r.file.fileName)) << "the file is not named: " << said;
        }
        if (!c.caption.isEmpty()) {
            EXPECT_TRUE(run.said.contains(c.caption, Qt::CaseInsensitive)) << "the field is not named: " << said;
        }
        if (r.file.namesField && c.expect == Expect::NothingImported && (c.name == "an empty file" || c.name == "blank lines alone")) {
            EXPECT_TRUE(run.said.contains(QStringLiteral("has no data lines"))) << said;
        }
        EXPECT_FALSE(run.said.contains(QStringLiteral("Decimal8")) || run.said.contains(QStringLiteral("numeric field overflow")) ||
                     run.said.contains(QStringLiteral("character varying")))
            << "a raw internal text: " << said;
        if (c.expect == Expect::GoodRows && c.line == 0) {
            EXPECT_FALSE(run.said.contains(QStringLiteral("nothing"), Qt::CaseInsensitive)) << said;
        }
    }
}

}  // namespace tamvex::test
