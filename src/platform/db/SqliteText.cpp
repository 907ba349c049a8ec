#include "platform/db/SqliteText.h"

namespace tamvex::sqlitetext {

namespace {

bool isNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           (static_cast<unsigned char>(c) >= 0x80);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// An NVL call starts at i: the name alone (not part of a longer name, a bind or a qualified
// name), then '(' after any blanks.
bool nvlCallAt(const QByteArray& s, qsizetype i)
{
    const qsizetype n = s.size();
    if (i + 3 > n) return false;
    if ((s[i] | 0x20) != 'n' || (s[i + 1] | 0x20) != 'v' || (s[i + 2] | 0x20) != 'l') return false;
    if (i > 0) {
        const char p = s[i - 1];
        if (isNameChar(p) || p == '.' || p == ':' || p == '@' || p == '?') return false;
    }
    qsizetype j = i + 3;
    if (j < n && isNameChar(s[j])) return false;
    while (j < n && isSpace(s[j])) ++j;
    return j < n && s[j] == '(';
}

}  // namespace

QByteArray forSqlite(const QByteArray& s)
{
    const qsizetype n = s.size();
    qsizetype first = -1;
    for (qsizetype i = 0; i + 2 < n; ++i)
        if ((s[i] | 0x20) == 'n' && (s[i + 1] | 0x20) == 'v' && (s[i + 2] | 0x20) == 'l') {
            first = i;
            break;
        }
    if (first < 0) return s;

    QByteArray out;
    out.reserve(n + 64);
    qsizetype i = 0;
    while (i < n) {
        const char c = s[i];
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            qsizetype j = i + 1;
            while (j < n && s[j] != close) ++j;
            j = j < n ? j + 1 : n;  // a doubled quote is read as two quoted parts, which is the same
            out.append(s.constData() + i, j - i);
            i = j;
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            qsizetype j = i;
            while (j < n && s[j] != '\n') ++j;
            out.append(s.constData() + i, j - i);
            i = j;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            const qsizetype end = s.indexOf("*/", i + 2);
            const qsizetype j = end < 0 ? n : end + 2;
            out.append(s.constData() + i, j - i);
            i = j;
        } else if (i >= first && nvlCallAt(s, i)) {
            out.append("COALESCE");
            i += 3;
        } else {
            out.append(c);
            ++i;
        }
    }
    return out;
}

}  // namespace tamvex::sqlitetext
