#include "platform/io/XlsxPackage.h"

#include <zip.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QXmlStreamReader>
#include <charconv>
#include <cstring>
#include <cmath>
#include <memory>

#include "platform/io/NewFiles.h"
#include "platform/io/Workbook.h"

namespace tamvex::xlsx {

namespace {

QString zipErrorText(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

QString archiveError(struct zip* za) { return QString::fromUtf8(zip_error_strerror(zip_get_error(za))); }

bool isRelsNamespaceId(const QXmlStreamAttribute& a)
{
    return a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty();
}

QString typeTail(QStringView type)
{
    const qsizetype slash = type.lastIndexOf(QLatin1Char('/'));
    return type.mid(slash + 1).toString();
}

// The folder of a part, with its trailing slash ("xl/" for "xl/workbook.xml").
QString folderOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

QString resolve(const QString& basePart, const QString& target)
{
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(folderOf(basePart) + target);
}

QString relsPartOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

struct Rel {
    QString id, type, target;
};

std::vector<Rel> readRels(const QByteArray& xml)
{
    std::vector<Rel> out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("Relationship")) {
            const auto a = r.attributes();
            if (a.value(QLatin1String("TargetMode")) == QLatin1String("External"))
                continue;
            out.push_back({a.value(QLatin1String("Id")).toString(), typeTail(a.value(QLatin1String("Type"))),
                           a.value(QLatin1String("Target")).toString()});
        }
        if (r.hasError())
            throw WorkbookError(QStringLiteral("The workbook is damaged (relationships): %1").arg(r.errorString()));
    }
    return out;
}

bool isHex(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f');
}

bool looksLikeEscape(QStringView t, qsizetype i)
{
    return i + 6 < t.size() && t[i] == QLatin1Char('_') && t[i + 1] == QLatin1Char('x') && isHex(t[i + 2])
           && isHex(t[i + 3]) && isHex(t[i + 4]) && isHex(t[i + 5]) && t[i + 6] == QLatin1Char('_');
}

void appendEscape(QString& out, char16_t u)
{
    out += QString::asprintf("_x%04X_", uint(u));
}

}  // namespace

ZipReader::ZipReader(const QString& path) : path_(path)
{
    int err = 0;
    za_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!za_) {
        if (err == ZIP_ER_NOENT || err == ZIP_ER_OPEN)
            throw WorkbookError(QStringLiteral("Cannot open the workbook %1: %2").arg(path, zipErrorText(err)));
        throw WorkbookError(QStringLiteral("The file %1 is not a workbook (%2)").arg(path, zipErrorText(err)));
    }
}

ZipReader::~ZipReader()
{
    if (za_)
        zip_discard(za_);
}

bool ZipReader::has(const QString& name) const
{
    return zip_name_locate(za_, name.toUtf8().constData(), 0) >= 0;
}

QByteArray ZipReader::read(const QString& name) const
{
    const QByteArray n = name.toUtf8();
    const zip_int64_t index = zip_name_locate(za_, n.constData(), 0);
    if (index < 0)
        throw WorkbookError(QStringLiteral("The workbook %1 has no part %2").arg(path_, name));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za_, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw WorkbookError(QStringLiteral("Cannot read %1 of %2: %3").arg(name, path_, archiveError(za_)));
    if (st.size > zip_uint64_t(1) << 31)
        throw WorkbookError(QStringLiteral("The part %1 of %2 is too large").arg(name, path_));
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> f(zip_fopen_index(za_, zip_uint64_t(index), 0), zip_fclose);
    if (!f)
        throw WorkbookError(QStringLiteral("Cannot read %1 of %2: %3").arg(name, path_, archiveError(za_)));
    QByteArray data;
    data.resize(qsizetype(st.size));
    zip_int64_t got = 0;
    while (got < zip_int64_t(st.size)) {
        const zip_int64_t n2 = zip_fread(f.get(), data.data() + got, st.size - zip_uint64_t(got));
        if (n2 <= 0)
            throw WorkbookError(QStringLiteral("Cannot read %1 of %2: the archive is damaged").arg(name, path_));
        got += n2;
    }
    return data;
}

namespace {

// Writes the archive at `tmp` (a copy of the source, or none for a new archive) with the
// entries changed, and puts it in place over `target`.
void finishArchive(const QString& tmp, bool fresh, const QString& target, const std::map<QString, QByteArray>& replace,
                   const std::map<QString, QString>& replaceFromFiles, const QStringList& remove)
{
    struct Cleanup {
        QString path;
        bool keep = false;
        ~Cleanup()
        {
            if (!keep)
                QFile::remove(path);
        }
    } cleanup{tmp};

    int err = 0;
    struct zip* za = zip_open(QFile::encodeName(tmp).constData(), fresh ? ZIP_CREATE | ZIP_EXCL : 0, &err);
    if (!za)
        throw WorkbookError(QStringLiteral("Cannot write %1: %2").arg(target, zipErrorText(err)));
    auto fail = [&](const QString& what) {
        const QString text = QStringLiteral("Cannot write %1: %2 (%3)").arg(target, what, archiveError(za));
        zip_discard(za);
        throw WorkbookError(text);
    };
    auto put = [&](const QString& name, zip_source_t* src) {
        if (!src)
            fail(name);
        const QByteArray n = name.toUtf8();
        // A new entry in place of the old one: libzip keeps its default (slowest) level
        // for an entry that keeps its original compression method.
        const zip_int64_t old = zip_name_locate(za, n.constData(), 0);
        if (old >= 0 && zip_delete(za, zip_uint64_t(old)) != 0) {
            zip_source_free(src);
            fail(name);
        }
        const zip_int64_t index = zip_file_add(za, n.constData(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(src);
            fail(name);
        }
        if (zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 1) != 0)
            fail(name);
    };
    for (const auto& [name, data] : replace)
        put(name, zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0));
    for (const auto& [name, file] : replaceFromFiles)
        put(name, zip_source_file(za, QFile::encodeName(file).constData(), 0, -1));
    for (const QString& name : remove) {
        const zip_int64_t index = zip_name_locate(za, name.toUtf8().constData(), 0);
        if (index >= 0 && zip_delete(za, zip_uint64_t(index)) != 0)
            fail(name);
    }
    if (zip_close(za) != 0)
        fail(QStringLiteral("saving"));

    QString error;
    if (!placeFile(tmp, target, &error))
        throw WorkbookError(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(target), error));
    cleanup.keep = true;
}

QString tempBeside(const QString& target)
{
    return QFileInfo(target).absolutePath() + QStringLiteral("/.~") + QUuid::createUuid().toString(QUuid::Id128).left(12) +
           QStringLiteral(".xlsx");
}

}  // namespace

void writeCopy(const QString& source, const QString& target, const std::map<QString, QByteArray>& replace,
               const std::map<QString, QString>& replaceFromFiles, const QStringList& remove)
{
    const QString tmp = tempBeside(target);
    if (!QFile::copy(source, tmp))
        throw WorkbookError(QStringLiteral("Cannot write %1: the folder cannot be written or the template cannot be read")
                                .arg(QDir::toNativeSeparators(target)));
    // The copy carries the template's permissions until it is put in place.
    QFile::setPermissions(tmp, QFile::ReadOwner | QFile::WriteOwner);
    finishArchive(tmp, false, target, replace, replaceFromFiles, remove);
}

void writeNew(const QString& target, const std::map<QString, QByteArray>& parts, const std::map<QString, QString>& partsFromFiles)
{
    finishArchive(tempBeside(target), true, target, parts, partsFromFiles, {});
}

Package readPackage(const ZipReader& zip)
{
    Package p;
    p.workbookPart = QStringLiteral("xl/workbook.xml");
    if (zip.has(QStringLiteral("_rels/.rels"))) {
        for (const Rel& r : readRels(zip.read(QStringLiteral("_rels/.rels"))))
            if (r.type == QLatin1String("officeDocument")) {
                p.workbookPart = resolve(QString(), r.target);
                break;
            }
    }
    p.workbookXml = zip.read(p.workbookPart);
    p.workbookRelsPart = relsPartOf(p.workbookPart);
    p.workbookRels = zip.read(p.workbookRelsPart);

    std::map<QString, Rel> byId;
    for (const Rel& r : readRels(p.workbookRels)) {
        byId[r.id] = r;
        const QString part = resolve(p.workbookPart, r.target);
        if (r.type == QLatin1String("sharedStrings"))
            p.sharedStringsPart = part;
        else if (r.type == QLatin1String("styles"))
            p.stylesPart = part;
        else if (r.type == QLatin1String("calcChain"))
            p.calcChainPart = part;
    }

    QXmlStreamReader r(p.workbookXml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("sheet")) {
            SheetRef s;
            QString id;
            for (const QXmlStreamAttribute& a : r.attributes()) {
                if (a.name() == QLatin1String("name") && a.namespaceUri().isEmpty())
                    s.name = a.value().toString();
                else if (isRelsNamespaceId(a))
                    id = a.value().toString();
            }
            const auto it = byId.find(id);
            if (it == byId.end())
                throw WorkbookError(QStringLiteral("The workbook is damaged: sheet \"%1\" has no part").arg(s.name));
            s.part = resolve(p.workbookPart, it->second.target);
            s.worksheet = it->second.type == QLatin1String("worksheet");
            p.sheets.push_back(s);
        }
    }
    if (r.hasError())
        throw WorkbookError(QStringLiteral("The workbook is damaged: %1").arg(r.errorString()));
    return p;
}

std::vector<QString> readSharedStrings(const QByteArray& xml)
{
    std::vector<QString> out;
    QXmlStreamReader r(xml);
    QString current;
    int phonetic = 0;
    bool inText = false;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            if (r.name() == QLatin1String("si"))
                current.clear();
            else if (r.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (r.name() == QLatin1String("t"))
                inText = phonetic == 0;
            break;
        case QXmlStreamReader::EndElement:
            if (r.name() == QLatin1String("si"))
                out.push_back(unescapeExcel(current));
            else if (r.name() == QLatin1String("rPh"))
                --phonetic;
            else if (r.name() == QLatin1String("t"))
                inText = false;
            break;
        case QXmlStreamReader::Characters:
            if (inText)
                current += r.text();
            break;
        default:
            break;
        }
    }
    if (r.hasError())
        throw WorkbookError(QStringLiteral("The workbook is damaged (shared strings): %1").arg(r.errorString()));
    return out;
}

bool isDateFormat(int id, const QString& code)
{
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
        return true;
    if (code.isEmpty())
        return false;
    // Look at the format outside quoted text, escapes and [..] parts (colours, conditions).
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('[')) {
            const qsizetype end = code.indexOf(QLatin1Char(']'), i);
            const QString inner = code.mid(i + 1, end - i - 1).toLower();
            if (inner == QLatin1String("h") || inner == QLatin1String("hh") || inner == QLatin1String("m")
                || inner == QLatin1String("mm") || inner == QLatin1String("s") || inner == QLatin1String("ss"))
                return true;
            if (end < 0)
                break;
            i = end;
            continue;
        }
        const char16_t u = c.toLower().unicode();
        if (u == 'd' || u == 'm' || u == 'y' || u == 'h' || u == 's')
            return true;
    }
    return false;
}

bool Styles::isDateStyle(int xf) const
{
    if (xf < 0 || xf >= int(xfNumFmt.size()))
        return false;
    const int id = xfNumFmt[size_t(xf)];
    const auto it = numFmts.find(id);
    return isDateFormat(id, it == numFmts.end() ? QString() : it->second);
}

Styles readStyles(const QByteArray& xml)
{
    Styles s;
    QXmlStreamReader r(xml);
    bool inCellXfs = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == QLatin1String("cellXfs"))
                inCellXfs = true;
            else if (r.name() == QLatin1String("numFmt"))
                s.numFmts[r.attributes().value(QLatin1String("numFmtId")).toInt()] =
                    r.attributes().value(QLatin1String("formatCode")).toString();
            else if (inCellXfs && r.name() == QLatin1String("xf"))
                s.xfNumFmt.push_back(r.attributes().value(QLatin1String("numFmtId")).toInt());
        } else if (r.isEndElement() && r.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    if (r.hasError())
        throw WorkbookError(QStringLiteral("The workbook is damaged (styles): %1").arg(r.errorString()));
    return s;
}

QString escapeText(QStringView text, bool attribute)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        switch (u) {
        case '&': out += QLatin1String("&amp;"); continue;
        case '<': out += QLatin1String("&lt;"); continue;
        case '>': out += QLatin1String("&gt;"); continue;
        case '"':
            if (attribute) {
                out += QLatin1String("&quot;");
                continue;
            }
            break;
        case '_':
            if (looksLikeEscape(text, i)) {
                out += QLatin1String("_x005F_");
                continue;
            }
            break;
        default:
            break;
        }
        const bool bad = (u < 0x20 && u != '\t' && u != '\n') || u == '\r' || u == 0xFFFE || u == 0xFFFF
                         || (c.isHighSurrogate() && !(i + 1 < text.size() && text[i + 1].isLowSurrogate()))
                         || (c.isLowSurrogate() && !(i > 0 && text[i - 1].isHighSurrogate()));
        if (bad || (attribute && (u == '\t' || u == '\n'))) {
            if (attribute && !bad)
                out += QStringLiteral("&#%1;").arg(uint(u));
            else
                appendEscape(out, u);
            continue;
        }
        out += c;
    }
    return out;
}

QString unescapeExcel(const QString& text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (looksLikeEscape(text, i)) {
            out += QChar(char16_t(text.mid(i + 2, 4).toUInt(nullptr, 16)));
            i += 6;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool splitCellRef(QByteArrayView ref, int& row, int& column)
{
    qsizetype i = 0;
    int c = 0;
    while (i < ref.size() && i < 3) {
        const char ch = ref[i];
        if (ch >= 'A' && ch <= 'Z')
            c = c * 26 + (ch - 'A' + 1);
        else if (ch >= 'a' && ch <= 'z')
            c = c * 26 + (ch - 'a' + 1);
        else
            break;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    int r = 0;
    for (qsizetype j = i; j < ref.size(); ++j) {
        const char ch = ref[j];
        if (ch < '0' || ch > '9' || r > kMaxSheetRows)
            return false;
        r = r * 10 + (ch - '0');
    }
    if (r < 1 || r > kMaxSheetRows || c > kMaxSheetColumns)
        return false;
    row = r;
    column = c;
    return true;
}

bool parseNumber(QByteArrayView text, double& value)
{
    const QByteArrayView t = text.trimmed();
    if (t.isEmpty())
        return false;
    const char* b = t.data();
    if (*b == '+')
        ++b;
    const auto r = std::from_chars(b, t.data() + t.size(), value);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

XmlScanner::Token XmlScanner::fail(const QString& what)
{
    error_ = what + QStringLiteral(" at byte %1").arg(p_ - data_.constData());
    p_ = end_;
    return Eof;
}

namespace {
inline bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
inline QByteArrayView localName(const char* b, const char* e)
{
    for (const char* q = b; q < e; ++q)
        if (*q == ':')
            b = q + 1;
    return QByteArrayView(b, e - b);
}
}  // namespace

XmlScanner::Token XmlScanner::next()
{
    if (!error_.isEmpty())
        return Eof;
    if (pendingEnd_) {
        pendingEnd_ = false;
        open_.pop_back();
        return End;
    }
    while (p_ < end_) {
        if (*p_ != '<') {
            const char* lt = static_cast<const char*>(memchr(p_, '<', size_t(end_ - p_)));
            if (!lt)
                lt = end_;
            text_ = QByteArrayView(p_, lt - p_);
            cdata_ = false;
            p_ = lt;
            return Text;
        }
        const char* q = p_ + 1;
        if (q >= end_)
            return fail(QStringLiteral("unexpected end"));
        if (*q == '?') {
            const char* e = static_cast<const char*>(memmem(q, size_t(end_ - q), "?>", 2));
            if (!e)
                return fail(QStringLiteral("unclosed processing instruction"));
            p_ = e + 2;
            continue;
        }
        if (*q == '!') {
            if (end_ - q >= 3 && q[1] == '-' && q[2] == '-') {
                const char* e = static_cast<const char*>(memmem(q, size_t(end_ - q), "-->", 3));
                if (!e)
                    return fail(QStringLiteral("unclosed comment"));
                p_ = e + 3;
                continue;
            }
            if (end_ - q >= 8 && memcmp(q, "![CDATA[", 8) == 0) {
                const char* b = q + 8;
                const char* e = static_cast<const char*>(memmem(b, size_t(end_ - b), "]]>", 3));
                if (!e)
                    return fail(QStringLiteral("unclosed CDATA section"));
                text_ = QByteArrayView(b, e - b);
                cdata_ = true;
                p_ = e + 3;
                return Text;
            }
            const char* e = static_cast<const char*>(memchr(q, '>', size_t(end_ - q)));
            if (!e)
                return fail(QStringLiteral("unclosed declaration"));
            p_ = e + 1;
            continue;
        }
        if (*q == '/') {
            const char* b = q + 1;
            const char* e = static_cast<const char*>(memchr(b, '>', size_t(end_ - b)));
            if (!e)
                return fail(QStringLiteral("unclosed end tag"));
            const char* ne = e;
            while (ne > b && isSpace(ne[-1]))
                --ne;
            const QByteArrayView written(b, ne - b);
            if (open_.empty())
                return fail(QStringLiteral("</%1> outside any element").arg(QString::fromUtf8(written)));
            if (open_.back() != written)
                return fail(QStringLiteral("</%1> where </%2> belongs")
                                .arg(QString::fromUtf8(written), QString::fromUtf8(open_.back())));
            open_.pop_back();
            name_ = localName(b, ne);
            p_ = e + 1;
            return End;
        }
        // A start tag: its name, then name="value" pairs.
        const char* b = q;
        while (q < end_ && !isSpace(*q) && *q != '>' && *q != '/')
            ++q;
        if (q == b)
            return fail(QStringLiteral("a tag without a name"));
        name_ = localName(b, q);
        open_.push_back(QByteArrayView(b, q - b));
        rooted_ = true;
        attrs_.clear();
        while (true) {
            while (q < end_ && isSpace(*q))
                ++q;
            if (q >= end_)
                return fail(QStringLiteral("unclosed start tag"));
            if (*q == '>') {
                p_ = q + 1;
                return Start;
            }
            if (*q == '/') {
                if (q + 1 >= end_ || q[1] != '>')
                    return fail(QStringLiteral("bad empty tag"));
                p_ = q + 2;
                pendingEnd_ = true;
                return Start;
            }
            const char* an = q;
            while (q < end_ && *q != '=' && !isSpace(*q))
                ++q;
            const char* ane = q;
            while (q < end_ && (isSpace(*q) || *q == '='))
                ++q;
            if (q >= end_ || (*q != '"' && *q != '\''))
                return fail(QStringLiteral("bad attribute"));
            const char quote = *q++;
            const char* vb = q;
            const char* ve = static_cast<const char*>(memchr(q, quote, size_t(end_ - q)));
            if (!ve)
                return fail(QStringLiteral("unclosed attribute value"));
            attrs_.push_back({localName(an, ane), QByteArrayView(vb, ve - vb)});
            q = ve + 1;
        }
    }
    if (!open_.empty())
        return fail(QStringLiteral("the part ends inside <%1>").arg(QString::fromUtf8(open_.back())));
    if (!rooted_)
        return fail(QStringLiteral("no element"));
    return Eof;
}

QByteArrayView XmlScanner::attribute(const char* name) const
{
    const QByteArrayView n(name);
    for (const Attr& a : attrs_)
        if (a.name == n)
            return a.value;
    return {};
}

QString XmlScanner::decode(QByteArrayView text_, bool cdata)
{
    if (cdata || !text_.contains('&'))
        return QString::fromUtf8(text_);
    QByteArray out;
    out.reserve(text_.size());
    for (qsizetype i = 0; i < text_.size(); ++i) {
        const char c = text_[i];
        if (c != '&') {
            out += c;
            continue;
        }
        const qsizetype semi = text_.indexOf(';', i);
        if (semi < 0) {
            out += c;
            continue;
        }
        const QByteArrayView ent = text_.sliced(i + 1, semi - i - 1);
        if (ent == "lt")
            out += '<';
        else if (ent == "gt")
            out += '>';
        else if (ent == "amp")
            out += '&';
        else if (ent == "quot")
            out += '"';
        else if (ent == "apos")
            out += '\'';
        else if (ent.startsWith('#')) {
            bool ok = false;
            const uint code = ent.startsWith("#x") ? ent.sliced(2).toByteArray().toUInt(&ok, 16)
                                                   : ent.sliced(1).toByteArray().toUInt(&ok, 10);
            if (ok) {
                const char32_t u = char32_t(code);
                out += QString::fromUcs4(&u, 1).toUtf8();
            }
        } else {
            out += text_.sliced(i, semi - i + 1);
        }
        i = semi;
    }
    return QString::fromUtf8(out);
}

Kind kindOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return Kind::Empty;
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().isEmpty() ? Kind::Empty : Kind::Text;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return std::isfinite(v.toDouble()) ? Kind::Number : Kind::Empty;
    case QMetaType::Bool:
        return Kind::Bool;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return Kind::Date;
    default:
        return v.toString().isEmpty() ? Kind::Empty : Kind::Text;
    }
}

double dateNumber(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return excelSerial(dt.date()) + dt.time().msecsSinceStartOfDay() / 86400000.0;
    }
    return excelSerial(v.toDate());
}

void XmlOut::addInt(qint64 n)
{
    char b[24];
    const auto r = std::to_chars(b, b + sizeof b, n);
    buf_.append(b, int(r.ptr - b));
}

void XmlOut::addCellRef(int row, int col)
{
    char b[8];
    int n = 0;
    while (col > 0) {
        b[n++] = char('A' + (col - 1) % 26);
        col = (col - 1) / 26;
    }
    while (n > 0)
        buf_ += b[--n];
    addInt(row);
}

void XmlOut::flush()
{
    if (f_.write(buf_) != buf_.size())
        throw WorkbookError(QStringLiteral("Cannot write a temporary file: %1").arg(f_.errorString()));
    buf_.clear();
}

void appendCell(XmlOut& out, const QByteArray& px, int row, int col, const QVariant& v, Kind k, int style)
{
    out.add("<");
    out.add(px);
    out.add("c r=\"");
    out.addCellRef(row, col);
    out.add("\"");
    if (style != 0) {
        out.add(" s=\"");
        out.addInt(style);
        out.add("\"");
    }
    switch (k) {
    case Kind::Text: {
        const QString text = v.toString();
        const bool keepSpace = text.front().isSpace() || text.back().isSpace() || text.contains(QLatin1Char('\n'));
        out.add(" t=\"inlineStr\"><");
        out.add(px);
        out.add("is><");
        out.add(px);
        out.add(keepSpace ? "t xml:space=\"preserve\">" : "t>");
        out.add(escapeText(text));
        out.add("</");
        out.add(px);
        out.add("t></");
        out.add(px);
        out.add("is></");
        break;
    }
    case Kind::Number:
    case Kind::Date:
        out.add("><");
        out.add(px);
        out.add("v>");
        out.add(numberText(k == Kind::Date ? dateNumber(v) : v.toDouble()));
        out.add("</");
        out.add(px);
        out.add("v></");
        break;
    case Kind::Bool:
        out.add(" t=\"b\"><");
        out.add(px);
        out.add(v.toBool() ? "v>1</" : "v>0</");
        out.add(px);
        out.add("v></");
        break;
    case Kind::Empty:
        break;
    }
    out.add(px);
    out.add("c>");
}

QByteArray numberText(double value)
{
    if (value == 0)
        return QByteArrayLiteral("0");
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return QByteArray(buf, int(res.ptr - buf));
}

}  // namespace tamvex::xlsx
