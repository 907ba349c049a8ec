#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/io/LineReader.h"
#include "platform/io/TextFile.h"

using namespace tamvex;

namespace {

// Each line as its text, or "!" and its fault.
QStringList readBack(const QString& path, FileText text)
{
    LineReader r(path, text);
    QStringList out;
    while (r.next()) {
        EXPECT_EQ(r.number(), out.size() + 1);
        const QString fault = r.fault();
        out << (fault.isEmpty() ? r.text() : QStringLiteral("!") + fault);
    }
    return out;
}

QString written(QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("in.txt"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
}

}  // namespace

TEST(LineReader, LineEndsMarksAndFaultsByLine)
{
    QTemporaryDir dir;
    const QString rupee = QString::fromUtf8("₹");
    const QString nul = QStringLiteral("!the line holds a NUL byte");
    const struct {
        const char* name;
        QByteArray bytes;
        FileText text;
        QStringList lines;
    } cases[] = {
        {"LF, CR LF and lone CR alike", "a\nb\r\nc\rd", FileText::Windows1252, {"a", "b", "c", "d"}},
        {"CR CR LF: a line ends at each", "a\r\r\nb\r\r", FileText::Windows1252, {"a", "", "b", ""}},
        {"empty lines kept", "\n\r\n\r", FileText::Utf8, {"", "", ""}},
        {"Windows-1252", "caf\xe9,\x80", FileText::Windows1252, {QString::fromUtf8("café,€")}},
        {"UTF-8 mark wins over Windows-1252", "\xEF\xBB\xBF\xE2\x82\xB9\r\n\xE9x", FileText::Windows1252,
         {rupee, "!byte 1 of the line (0xe9) is not UTF-8 text"}},
        {"UTF-8 or else Windows-1252, line by line", "\xE2\x82\xB9\ncaf\xe9", FileText::Utf8Else1252, {rupee, QString::fromUtf8("café")}},
        {"strict UTF-8", "ok\nab\xC3", FileText::Utf8, {"ok", "!byte 3 of the line (0xc3) is not UTF-8 text"}},
        {"NUL refused in any encoding", QByteArray("a\0b\nc", 5), FileText::Windows1252, {nul, "c"}},
        {"UTF-16LE with its mark", QByteArray("\xFF\xFE" "A\0\r\0B\0\n\0\xB9\x20", 12), FileText::Windows1252, {"A", "B", rupee}},
        {"UTF-16BE with its mark", QByteArray("\xFE\xFF\0A\0\r\0\n\x20\xB9", 10), FileText::Utf8, {"A", rupee}},
        {"UTF-16LE without a mark", QByteArray("C\0O\0\n\0D\0", 8), FileText::Windows1252, {"CO", "D"}},
        {"UTF-16: a lone surrogate and a NUL refuse their lines", QByteArray("\xFF\xFE" "\x00\xD8" "A\0\n\0\0\0", 10),
         FileText::Utf8, {"!byte 1 of the line (0xff) is not UTF-8 text", nul}},
        {"UTF-16: a pair of surrogates", QByteArray("\xFF\xFE\x3D\xD8\x00\xDE", 6), FileText::Utf8, {QString::fromUtf8("😀")}},
        {"empty file", QByteArray(), FileText::Utf8, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readBack(written(dir, c.bytes), c.text), c.lines);
    }
    EXPECT_THROW(LineReader(dir.filePath(QStringLiteral("missing.txt")), FileText::Utf8), TextFileError);
}

TEST(LineReader, EndsAndCharactersCutByTheBuffer)
{
    // A CR LF, a UTF-8 character and a UTF-16 unit each fall on the edge of a read somewhere.
    QTemporaryDir dir;
    QStringList lines;
    QByteArray bytes, utf16;
    const QString text = QString::fromUtf8("₹é😀");
    for (int i = 0; bytes.size() < 2'500'000; ++i) {
        lines << QStringLiteral("%1,%2,%3").arg(i).arg(text).arg(QString(i % 13, QLatin1Char('x')));
        const char* end = i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\r" : "\n";
        bytes += lines.last().toUtf8() + end;
        for (QChar ch : lines.last() + QString::fromLatin1(end)) utf16 += QByteArray(1, char(ch.unicode() & 0xFF)) + char(ch.unicode() >> 8);
    }
    EXPECT_EQ(readBack(written(dir, bytes), FileText::Utf8), lines);
    EXPECT_EQ(readBack(written(dir, "\xFF\xFE" + utf16), FileText::Utf8), lines);

    QByteArray longLine(3'000'000, 'y');
    EXPECT_EQ(readBack(written(dir, longLine + "\r" + longLine), FileText::Windows1252),
              (QStringList{QString::fromLatin1(longLine), QString::fromLatin1(longLine)}));
}

TEST(TextReader, RefusesAFaultyLineNamingIt)
{
    QTemporaryDir dir;
    TextReader r(written(dir, QByteArray("one\rtwo\0\n", 9)), Encoding::Windows1252);
    QString line;
    ASSERT_TRUE(r.readLine(line));
    EXPECT_EQ(line, "one");
    try {
        r.readLine(line);
        FAIL() << "a NUL byte was read";
    } catch (const TextFileError& e) {
        EXPECT_EQ(e.text(), "in.txt, line 2: the line holds a NUL byte");
    }
}
