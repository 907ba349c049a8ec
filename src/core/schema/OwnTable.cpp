#include "core/schema/OwnTable.h"

#include <algorithm>

#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "platform/ui/Ui.h"

namespace tamvex {

namespace {

// Splits at the commas outside parentheses and quotes.
QStringList splitLayout(const QString& layout)
{
    QStringList parts;
    int depth = 0;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < layout.size(); ++i) {
        const QChar c = layout[i];
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (quoted) continue;
        if (c == QLatin1Char('(')) ++depth;
        if (c == QLatin1Char(')')) --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            parts << layout.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    const QString last = layout.mid(start).trimmed();
    if (!last.isEmpty()) parts << last;
    return parts;
}

OwnColumn parseColumn(const QString& text)
{
    OwnColumn c;
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    c.name = Ident(text.left(space));
    c.type = text.mid(space + 1).trimmed();
    // The type alone, without its DEFAULT or NOT NULL clause.
    qsizetype end = c.type.size();
    for (const char* clause : {" DEFAULT ", " NOT NULL"}) {
        const qsizetype at = c.type.indexOf(QLatin1String(clause), 0, Qt::CaseInsensitive);
        if (at >= 0) end = std::min(end, at);
    }
    c.base = c.type.left(end).trimmed();
    const CatalogColumn declared = [&] {
        QString t = c.base;
        t.replace(QLatin1String("VARCHAR2"), QLatin1String("VARCHAR"), Qt::CaseInsensitive);
        CatalogColumn d;
        const qsizetype open = t.indexOf(QLatin1Char('('));
        const QString word = (open < 0 ? t : t.left(open)).trimmed().toUpper();
        const QStringList args =
            open < 0 ? QStringList() : t.mid(open + 1, t.indexOf(QLatin1Char(')')) - open - 1).split(QLatin1Char(','));
        const auto arg = [&](int i) { return i < args.size() ? args[i].trimmed().toInt() : 0; };
        if (word.contains(QLatin1String("CHAR"))) {
            d.kind = CatalogColumn::Kind::Text;
            d.length = arg(0);
        } else if (word == QLatin1String("NUMBER") || word == QLatin1String("NUMERIC")) {
            d.kind = CatalogColumn::Kind::Number;
            d.precision = arg(0);
            d.scale = arg(1);
        } else if (word == QLatin1String("DATE")) {
            d.kind = CatalogColumn::Kind::Date;
        }
        return d;
    }();
    c.kind = declared.kind;
    c.length = declared.length;
    c.precision = declared.precision;
    c.scale = declared.scale;
    return c;
}

// The type a column needs so that both what it holds and what the layout asks fit; empty
// when it is wide enough already.
QString widerType(const CatalogColumn& have, const OwnColumn& want)
{
    if (have.kind != want.kind) return {};
    if (want.kind == CatalogColumn::Kind::Text) {
        if (have.length == 0 || want.length == 0 || have.length >= want.length) return {};
        return QStringLiteral("VARCHAR2(%1)").arg(want.length);
    }
    if (want.kind == CatalogColumn::Kind::Number) {
        if (have.precision == 0) return {};  // unconstrained
        if (want.precision == 0) return QStringLiteral("NUMBER");
        const int digits = std::max(have.precision - have.scale, want.precision - want.scale);
        const int scale = std::max(have.scale, want.scale);
        if (digits + scale == have.precision && scale == have.scale) return {};
        return QStringLiteral("NUMBER(%1,%2)").arg(digits + scale).arg(scale);
    }
    return {};
}

void ensureLayout(Db& db, const QString& owner, const char* tableName, const char* layout, bool create)
{
    const QString table = Ident(QString::fromLatin1(tableName));
    const std::vector<OwnColumn> want = layoutColumns(layout);
    Catalog catalog(db);
    const std::vector<CatalogColumn> have = catalog.columns(owner, table);
    if (have.empty() && create) {
        ddl::ensureTable(db, owner, table, QString::fromLatin1(layout));
        return;
    }
    if (have.empty()) throw DbError(QStringLiteral("table or view does not exist: %1").arg(qualified(owner, table)));
    for (const OwnColumn& c : want) {
        const auto found = std::find_if(have.begin(), have.end(), [&](const CatalogColumn& h) { return h.name == c.name; });
        if (found == have.end()) {
            ddl::ensureColumn(db, owner, table, c.name, c.type);
            continue;
        }
        if (db.engine() != Engine::Postgres) continue;
        const QString wider = widerType(*found, c);
        if (!wider.isEmpty()) ddl::widenColumn(db, owner, table, c.name, wider);
    }
}

const OwnColumn* findColumn(const std::vector<OwnColumn>& columns, const QString& name)
{
    for (const OwnColumn& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

void ensureIndexes(Db& db, const QString& owner, const char* table, const std::vector<OwnIndex>& indexes)
{
    Catalog catalog(db);
    for (const OwnIndex& index : indexes) {
        const QString name = Ident(QString::fromLatin1(index.name));
        if (catalog.indexExists(owner, name)) continue;
        QStringList columns;
        for (const QString& c : QString::fromLatin1(index.columns).split(QLatin1Char(','))) columns << Ident(c.trimmed());
        ddl::createIndex(db, owner, name, QString::fromLatin1(table), columns, index.skipEmptyFirst);
    }
}

}  // namespace

std::vector<OwnColumn> layoutColumns(const char* layout)
{
    std::vector<OwnColumn> out;
    for (const QString& part : splitLayout(QString::fromLatin1(layout))) out.push_back(parseColumn(part));
    return out;
}

void ensureTable(Db& db, const QString& owner, const OwnTable& table)
{
    ensureLayout(db, owner, table.name, table.layout, true);
    ensureIndexes(db, owner, table.name, table.indexes);
}

void ensureTable(Session& session, const OwnTable& table) { ensureTable(session.db(), session.USER, table); }

void ensureColumns(Db& db, const QString& owner, const OwnColumns& columns)
{
    ensureLayout(db, owner, columns.table, columns.layout, false);
    ensureIndexes(db, owner, columns.table, columns.indexes);
}

void ensureColumns(Session& session, const OwnColumns& columns) { ensureColumns(session.db(), session.USER, columns); }

int textWidth(const OwnTable& table, const QString& column)
{
    const std::vector<OwnColumn> columns = layoutColumns(table.layout);
    const OwnColumn* c = findColumn(columns, column);
    return c && c->kind == CatalogColumn::Kind::Text ? c->length : 0;
}

std::optional<QString> overWide(const OwnTable& table, const std::vector<std::pair<QString, QString>>& values)
{
    const std::vector<OwnColumn> columns = layoutColumns(table.layout);
    for (const auto& [name, value] : values) {
        const OwnColumn* c = findColumn(columns, name);
        if (c && c->kind == CatalogColumn::Kind::Text && c->length > 0 && value.size() > c->length) return c->name;
    }
    return std::nullopt;
}

bool requireRows(Session& session, const OwnTable& table, const char* dateColumn, const QDate& date)
{
    ensureTable(session, table);
    const QString name = session.table(QString::fromLatin1(table.name));
    bool found = false;
    if (dateColumn)
        found = session.db()
                    .first(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :D LIMIT 1")
                               .arg(name, Ident(QString::fromLatin1(dateColumn))),
                           {{"D", date}})
                    .has_value();
    else
        found = session.db().first(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(name)).has_value();
    if (found) return true;
    QString text = dateColumn ? QStringLiteral("No data in %1 for %2.").arg(QString::fromLatin1(table.name),
                                                                             date.toString(QStringLiteral("dd-MM-yyyy")))
                              : QStringLiteral("No data in %1.").arg(QString::fromLatin1(table.name));
    if (*table.filledBy) text += QStringLiteral(" Run \"%1\" first.").arg(QString::fromLatin1(table.filledBy));
    session.ui().message(text, QStringLiteral("Validate"), Icon::Information);
    return false;
}

}  // namespace tamvex
