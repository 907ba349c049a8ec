#include <gtest/gtest.h>

#include "platform/io/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace tamvex;

namespace {

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

TEST(TextFile, Windows1252BytesWithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("UPLOAD.TXT");
    {
        TextFile f(path);  // Windows-1252, CRLF by default
        f.writeLine(QString::fromUtf8("€,é,Ÿ,™,ƒ,ÿ,\u00a0"));
        f.writeLine(QStringLiteral("A\u0081B"));
        f.write(QStringLiteral("x\ny\r\nz"));
        f.commit();
        EXPECT_EQ(f.linesWritten(), 4);
    }
    EXPECT_EQ(readBytes(path), QByteArray("\x80,\xE9,\x9F,\x99,\x83,\xFF,\xA0\r\n"
                                          "A\x81" "B\r\n"
                                          "x\r\ny\r\nz"));
    EXPECT_EQ(entries(dir.path()), QStringList{"UPLOAD.TXT"});
}

// Lines gathered in memory give the bytes TextFile::write gives the same text; a line they
// cannot take as it stands is refused and leaves the bytes as they were.
TEST(TextFile, Windows1252LinesGiveWhatTheFileWouldHold)
{
    const QString accented = QString::fromUtf8("\f€ page two, é and Ÿ, a long line past sixteen characters");
    const QStringList lines{"first", "", accented, QStringLiteral("tab\there, CR\rinside"), QString(40, QChar('x'))};
    Windows1252Lines gathered;
    for (const QString& line : lines) EXPECT_TRUE(gathered.add(line)) << line.toStdString();
    struct Refused {
        QString line;
        const char* why;
    };
    for (const Refused& r : {Refused{QString::fromUtf8("rupee ₹"), "outside Windows-1252"}, Refused{"two\nlines", "a line end"},
                             Refused{"ends in\r", "a CR at its end"}})
        EXPECT_FALSE(gathered.add(r.line)) << r.why;
    QTemporaryDir dir;
    const QString path = dir.filePath("PAGES.TXT");
    TextFile file(path);
    file.write(lines.join('\n') + '\n');
    file.commit();
    EXPECT_EQ(gathered.take(), readBytes(path));
}

// Text made into bytes in memory gives what TextFile::write writes: a bare LF and a CR LF
// each a CR LF, a lone CR kept; a character outside Windows-1252 names its line.
TEST(TextFile, Windows1252CrLfGivesWhatTheFileWouldHold)
{
    QTemporaryDir dir;
    const QStringList texts{QString(), "one line", "\nstarts", "ends\n", "a\nb\r\nc\rd", "\r\n\n\r\r\n",
                            QString::fromUtf8("€ é\n") + QString(70000, QChar('x')) + "\n"};
    for (const QString& text : texts) {
        const QString path = dir.filePath("PAGE.HTML");
        TextFile file(path);
        file.write(text);
        file.commit();
        EXPECT_EQ(windows1252CrLf(path, text), readBytes(path)) << text.left(20).toStdString();
    }
    try {
        windows1252CrLf(dir.filePath("BAD.HTML"), QString::fromUtf8("fine\nrupee ₹"));
        ADD_FAILURE() << "a character outside Windows-1252 was taken";
    } catch (const TextFileError& e) {
        EXPECT_TRUE(e.text().contains("line 2")) << e.text().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("BAD.HTML")));
}

// Long lines are narrowed sixteen characters at a time: a character that needs the table, a
// control character or a line break must come out right wherever it falls in a line.
TEST(TextFile, LongLinesKeepEveryCharacterWhereverItFalls)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("LONG.TXT");
    const QString ascii = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!");  // 63
    QByteArray expected;
    {
        TextFile f(path);
        for (const qsizetype at : {0, 15, 16, 17, 31, 32, 47, 62}) {
            for (const auto& [c, byte] : {std::pair{QChar(0x20AC), '\x80'}, std::pair{QChar('\t'), '\t'}, std::pair{QChar(0xE9), '\xE9'},
                                          std::pair{QChar(0x7F), '\x7F'}, std::pair{QChar(0x1F), '\x1F'}}) {
                QString line = ascii;
                line[at] = c;
                f.writeLine(line);
                QByteArray b = ascii.toLatin1();
                b[at] = byte;
                expected += b + "\r\n";
            }
        }
        f.writeLine(ascii.left(20) + QLatin1Char('\n') + ascii.left(20));  // a break inside the line
        expected += ascii.left(20).toLatin1() + "\r\n" + ascii.left(20).toLatin1() + "\r\n";
        f.commit();
    }
    EXPECT_EQ(readBytes(path), expected);

    try {
        TextFile f(dir.filePath("BAD.TXT"));
        f.writeLine(ascii);
        f.writeLine(ascii + QString::fromUtf8("₹") + ascii);
        FAIL() << "no error for a character outside Windows-1252";
    } catch (const TextFileError& e) {
        EXPECT_TRUE(e.text().contains("line 2")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("U+20B9")) << e.text().toStdString();
    }
    // Characters outside the code page, above U+00FF and above U+7FFF, wherever they fall.
    for (const qsizetype at : {0, 15, 16, 17, 47, 62}) {
        for (const char16_t bad : {u'\u0100', u'\uFF02', u'\u7FFF', u'\u8000'}) {
            QString line = ascii;
            line[at] = QChar(bad);
            try {
                TextFile f(dir.filePath("BAD.TXT"));
                f.writeLine(line);
                ADD_FAILURE() << "no error for U+" << std::hex << int(bad) << " at " << at;
            } catch (const TextFileError& e) {
                EXPECT_TRUE(e.text().contains("line 1")) << e.text().toStdString();
            }
        }
    }
}

// A large file goes to the disk in parts while it is written: it must still hold every byte.
TEST(TextFile, ALargeFileIsWrittenWhole)
{
    QTemporaryDir dir;
    for (const Encoding encoding : {Encoding::Windows1252, Encoding::Utf16LE}) {
        const QString path = dir.filePath(encoding == Encoding::Utf16LE ? "BIG16.TXT" : "BIG.TXT");
        QStringList lines;
        for (int i = 0; i < 60000; ++i)
            lines << QStringLiteral("%1 ").arg(i, 8, 10, QLatin1Char('0')) + QString(91, QChar('A' + i % 26));
        {
            TextFile f(path, encoding, LineEnd::CrLf);
            f.writeLines(lines);
            f.commit();
        }
        EXPECT_GT(QFileInfo(path).size(), 5 << 20);
        EXPECT_EQ(TextReader::readAll(path, encoding), lines);
    }
}

TEST(TextFile, Utf16LeWithBomAndUtf8WithLf)
{
    QTemporaryDir dir;
    {
        TextFile f(dir.filePath("u16.txt"), Encoding::Utf16LE, LineEnd::CrLf);
        f.writeLine(QString::fromUtf8("A₹"));
        f.commit();
    }
    EXPECT_EQ(readBytes(dir.filePath("u16.txt")), QByteArray("\xFF\xFE" "A\x00\xB9\x20\r\x00\n\x00", 10));
    {
        TextFile f(dir.filePath("u8.txt"), Encoding::Utf8, LineEnd::Lf);
        f.writeLines({QString::fromUtf8("₹1"), QString()});
        f.commit();
    }
    EXPECT_EQ(readBytes(dir.filePath("u8.txt")), QByteArray("\xE2\x82\xB9" "1\n\n"));
}

TEST(TextFile, CharacterOutsideWindows1252FailsWithoutTouchingTheTarget)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("OBL.csv");
    writeBytes(path, "earlier\r\n");
    try {
        TextFile f(path);
        f.writeLine(QStringLiteral("fine"));
        f.writeLine(QString::fromUtf8("Amount ₹ 100"));
        f.commit();
        FAIL() << "no error for a character outside Windows-1252";
    } catch (const TextFileError& e) {
        EXPECT_TRUE(e.text().contains("line 2")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("U+20B9")) << e.text().toStdString();
    }
    EXPECT_EQ(readBytes(path), QByteArray("earlier\r\n"));
    EXPECT_EQ(entries(dir.path()), QStringList{"OBL.csv"});

    EXPECT_THROW(encodeWindows1252(QString::fromUtf8("😀")), TextFileError);
    EXPECT_THROW(encodeWindows1252(QStringLiteral("\u0080")), TextFileError);  // C1 0x80 is not €
}

TEST(TextFile, NoFileWithoutCommit)
{
    QTemporaryDir dir;
    {
        TextFile f(dir.filePath("half.txt"), Encoding::Utf8);
        for (int i = 0; i < 10000; ++i)
            f.writeLine(QStringLiteral("row %1").arg(i));
    }  // the run failed before commit
    EXPECT_TRUE(entries(dir.path()).isEmpty()) << entries(dir.path()).join(",").toStdString();

    EXPECT_THROW(TextFile(dir.filePath("no/such/folder/x.txt")), TextFileError);
}

TEST(TextFile, Windows1252TableRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = decodeWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));
    EXPECT_EQ(text.at(0x8A), QChar(0x0160));
    EXPECT_EQ(text.at(0x91), QChar(0x2018));
    EXPECT_EQ(text.at(0x9F), QChar(0x0178));
    EXPECT_EQ(text.at(0x8D), QChar(0x008D));
    EXPECT_EQ(text.at(0xE9), QChar(0x00E9));
    EXPECT_EQ(encodeWindows1252(text), all);
}

TEST(TextReader, DetectsBomAndAcceptsCrLfAndLf)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;
        Encoding asked;
        QStringList lines;
    };
    const QString rupee = QString::fromUtf8("₹");
    const std::vector<Case> cases = {
        {"1252 crlf", QByteArray("a,\x80\r\nb\r\n"), Encoding::Windows1252, {"a,€", "b"}},
        {"mixed ends, last line open", QByteArray("a\nb\r\n\r\nc"), Encoding::Windows1252, {"a", "b", "", "c"}},
        {"empty file", QByteArray(), Encoding::Utf8, {}},
        {"utf8 bom beats 1252", QByteArray("\xEF\xBB\xBF\xE2\x82\xB9\r\n"), Encoding::Windows1252, {rupee}},
        {"utf8 no bom", QByteArray("\xE2\x82\xB9\n"), Encoding::Utf8, {rupee}},
        {"utf16le bom", QByteArray("\xFF\xFE" "A\x00\r\x00\n\x00\xB9\x20", 10), Encoding::Windows1252, {"A", rupee}},
        {"utf16be bom", QByteArray("\xFE\xFF\x00" "A\x00\n\x20\xB9", 8), Encoding::Utf8, {"A", rupee}},
        {"lone cr at end", QByteArray("x\r"), Encoding::Utf8, {"x"}},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath("in.txt");
        writeBytes(path, c.bytes);
        EXPECT_EQ(TextReader::readAll(path, c.asked), c.lines) << c.name;
    }
    EXPECT_THROW(TextReader(dir.filePath("missing.txt")), TextFileError);
}

TEST(TextReader, LongFileAcrossChunks)
{
    // Multi-byte characters and CRLF pairs fall on chunk edges somewhere in here.
    QTemporaryDir dir;
    const QString path = dir.filePath("big.txt");
    QStringList written;
    {
        TextFile f(path, Encoding::Utf8, LineEnd::CrLf);
        for (int i = 0; i < 20000; ++i) {
            written << QString::fromUtf8("%1,₹é,%2").arg(i).arg(QString(i % 7, QLatin1Char('x')));
            f.writeLine(written.last());
        }
        f.commit();
    }
    TextReader r(path, Encoding::Utf8);
    QString line;
    int n = 0;
    while (r.readLine(line)) {
        ASSERT_LT(n, written.size());
        ASSERT_EQ(line, written.at(n)) << "line " << n + 1;
        ++n;
    }
    EXPECT_EQ(n, written.size());
    EXPECT_EQ(r.lineNumber(), n);
}
