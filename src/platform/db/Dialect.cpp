// SQLite note for writers: a whole-valued NUMBER is stored as an integer, so `a / b` may be
// integer division there (7 / 2 = 3); write `a * 1.0 / b` wherever the fraction matters.
#include "platform/db/Dialect.h"

namespace tamvex::dialect {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// After "VARCHAR2": "(n BYTE)" / "(n CHAR)" -> "(n)". Returns the new position in `in`.
qsizetype copyLength(const QString& in, qsizetype i, QString& out)
{
    qsizetype j = i;
    while (j < in.size() && in[j].isSpace()) ++j;
    if (j >= in.size() || in[j] != QLatin1Char('(')) return i;
    const qsizetype close = in.indexOf(QLatin1Char(')'), j);
    if (close < 0) return i;
    QString inside = in.mid(j + 1, close - j - 1).trimmed();
    const QString upper = inside.toUpper();
    if (upper.endsWith(QLatin1String(" BYTE")) || upper.endsWith(QLatin1String(" CHAR")))
        inside = inside.left(inside.size() - 5).trimmed();
    out += in.mid(i, j - i);
    out += QLatin1Char('(') + inside + QLatin1Char(')');
    return close + 1;
}

}  // namespace

QString ddl(Engine /*engine*/, const QString& oracleDdl)
{
    // The same mapping suits both engines: SQLite takes VARCHAR/NUMERIC with the
    // affinities Oracle's types would get, PostgreSQL needs them.
    const QString& in = oracleDdl;
    QString out;
    out.reserve(in.size() + 16);
    qsizetype i = 0;
    while (i < in.size()) {
        const QChar c = in[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < in.size()) {
                if (in[j] == c) {
                    if (j + 1 < in.size() && in[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += in.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (isWordChar(c)) {
            qsizetype j = i;
            while (j < in.size() && isWordChar(in[j])) ++j;
            const QString word = in.mid(i, j - i);
            if (word.compare(QLatin1String("VARCHAR2"), Qt::CaseInsensitive) == 0) {
                out += QLatin1String("VARCHAR");
                i = copyLength(in, j, out);
                continue;
            }
            if (word.compare(QLatin1String("NUMBER"), Qt::CaseInsensitive) == 0) {
                out += QLatin1String("NUMERIC");
                i = j;
                continue;
            }
            out += word;
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString fullScan(Engine engine)
{
    return engine == Engine::Sqlite ? QStringLiteral(" NOT INDEXED") : QString();
}

QString runApart(Engine engine) { return engine == Engine::Sqlite ? QStringLiteral(" LIMIT -1") : QString(); }

QString filterOnly(Engine engine, const QString& column) { return engine == Engine::Sqlite ? QLatin1Char('+') + column : column; }

QString daysBetween(Engine engine, const QString& later, const QString& earlier)
{
    if (engine == Engine::Postgres) return QStringLiteral("(CAST(%1 AS DATE) - CAST(%2 AS DATE))").arg(later, earlier);
    return QStringLiteral("CAST(julianday(%1) - julianday(%2) AS INTEGER)").arg(later, earlier);
}

}  // namespace tamvex::dialect
