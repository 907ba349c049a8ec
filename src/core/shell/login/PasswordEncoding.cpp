#include "core/shell/login/PasswordEncoding.h"

#include <QRandomGenerator>
#include <algorithm>

#include "core/session/Settings.h"

namespace tamvex {

const QString& passwordAlphabet()
{
    static const QString alphabet = [] {
        QString a;
        for (char c = 0x20; c <= 0x7E; ++c)
            if (c != '`' && !(c >= 'a' && c <= 'z')) a += QLatin1Char(c);
        return a;
    }();
    return alphabet;
}

namespace {

// Index of `c` in the alphabet, or -1.
int alphabetIndex(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x20 || u > 0x7E || u == u'`' || (u >= u'a' && u <= u'z')) return -1;
    int i = int(u) - 0x20;
    if (u > u'`') i -= 1 + 26;  // '{' .. '~' follow the backquote and the lower-case letters
    return i;
}

}  // namespace

std::optional<PasswordTables> PasswordTables::fromTexts(const QStringList& tables, int* badTable)
{
    const int n = int(passwordAlphabet().size());
    PasswordTables t;
    for (int p = 0; p < kPositions; ++p) {
        const QString text = p < tables.size() ? tables[p] : QString();
        if (text.size() != n) {
            if (badTable) *badTable = p + 1;
            return std::nullopt;
        }
        t.tables_[size_t(p)] = text;
    }
    if (badTable) *badTable = 0;
    return t;
}

PasswordTables PasswordTables::random()
{
    PasswordTables t;
    QRandomGenerator* rng = QRandomGenerator::system();
    for (QString& table : t.tables_) {
        table = passwordAlphabet();
        for (qsizetype i = table.size() - 1; i > 0; --i) std::swap(table[i], table[qsizetype(rng->bounded(int(i) + 1))]);
    }
    return t;
}

QString PasswordTables::code(QChar c, int position) const
{
    if (position < 1 || position > kPositions) return {};
    const int i = alphabetIndex(c);
    if (i < 0) return {};
    return QString(tables_[size_t(position - 1)][i]);
}

QStringList PasswordTables::texts() const { return QStringList(tables_.begin(), tables_.end()); }

PasswordTablesState passwordTablesFor(const Settings& settings, const QString& dataSource)
{
    PasswordTablesState state;
    const QStringList texts = settings.passwordTables(dataSource);
    state.configured = std::any_of(texts.begin(), texts.end(), [](const QString& t) { return !t.isEmpty(); });
    if (state.configured) state.tables = PasswordTables::fromTexts(texts, &state.badTable);
    return state;
}

QString ReverseString(const QString& text)
{
    QString out = text;
    std::reverse(out.begin(), out.end());
    return out;
}

QString EncodePasswordChar(const PasswordTables& tables, QChar c, int position) { return tables.code(c, position); }

QString EncodePassword(const PasswordTables& tables, const QString& password)
{
    const QString reversed = ReverseString(password);
    QString out;
    const qsizetype n = std::min<qsizetype>(reversed.size(), PasswordTables::kPositions);
    for (qsizetype p = 1; p <= n; ++p) out += EncodePasswordChar(tables, reversed[p - 1], int(p));
    return out;
}

}  // namespace tamvex
