#include "core/schema/OwnTable.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "core/schema/SchemaStamp.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "platform/ui/Ui.h"

namespace tamvex {

namespace {

// ---- the lists of definitions made at namespace scope ----

struct Registry {
    bool closed = false;
    std::vector<const OwnTable*> tables;    // as constructed
    std::vector<const OwnColumns*> columns;
    QSet<const void*> listed;
    std::vector<const OwnTable*> tablesOnce;  // per name
    std::vector<const OwnColumns*> columnsOnce;  // per table and layout
    QStringList conflicts;
};

Registry& registry()
{
    static Registry r;
    return r;
}

QString indexesText(const std::vector<OwnIndex>& indexes)
{
    QStringList parts;
    for (const OwnIndex& i : indexes) parts << QStringLiteral("%1 (%2)").arg(QLatin1String(i.name), QLatin1String(i.columns));
    return parts.join(QStringLiteral(", "));
}

// The columns of a layout in name order: two definitions that list the same columns in
// another order make the same table.
QStringList sortedColumns(const char* layout)
{
    QStringList out;
    for (const OwnColumn& c : layoutColumns(layout)) out << c.name + QLatin1Char(' ') + c.type;
    out.sort();
    return out;
}

// Closes the lists: later definitions are a function's or a copy, never listed.
Registry& closedRegistry()
{
    Registry& r = registry();
    if (r.closed) return r;
    r.closed = true;
    QHash<QString, const OwnTable*> byName;
    for (const OwnTable* t : r.tables) {
        r.listed.insert(t);
        const QString name = QLatin1String(t->name);
        if (name.isEmpty()) continue;
        const auto found = byName.constFind(name);
        if (found == byName.constEnd()) {
            byName.insert(name, t);
            r.tablesOnce.push_back(t);
            continue;
        }
        const OwnTable* first = *found;
        if (sortedColumns(first->layout) != sortedColumns(t->layout) || indexesText(first->indexes) != indexesText(t->indexes))
            r.conflicts << QStringLiteral("%1: two layouts, \"%2\" [%3] and \"%4\" [%5]")
                               .arg(name, QLatin1String(first->layout), indexesText(first->indexes), QLatin1String(t->layout),
                                    indexesText(t->indexes));
    }
    QSet<QString> seen;
    for (const OwnColumns* c : r.columns) {
        r.listed.insert(c);
        const QString key = QLatin1String(c->table) + QLatin1Char('|') + QLatin1String(c->layout) + QLatin1Char('|') +
                            indexesText(c->indexes);
        if (!*c->table || seen.contains(key)) continue;
        seen.insert(key);
        r.columnsOnce.push_back(c);
    }
    return r;
}

void enlist(const OwnTable* t)
{
    Registry& r = registry();
    if (!r.closed) r.tables.push_back(t);
}

void enlist(const OwnColumns* c)
{
    Registry& r = registry();
    if (!r.closed) r.columns.push_back(c);
}

// A definition that goes (a function's, or any at the program's end) leaves the lists.
template <typename T>
void strike(std::vector<const T*>& made, std::vector<const T*>& once, const T* gone)
{
    const auto drop = [gone](std::vector<const T*>& list) {
        const auto at = std::find(list.rbegin(), list.rend(), gone);
        if (at != list.rend()) list.erase(std::next(at).base());
    };
    Registry& r = registry();
    if (!r.closed) drop(made);
    else if (r.listed.remove(gone)) drop(once);
}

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

OwnTableGaps layoutGaps(Db& db, const QString& owner, const char* tableName, const char* layout,
                        const std::vector<OwnIndex>& indexes)
{
    OwnTableGaps gaps;
    const QString table = Ident(QString::fromLatin1(tableName));
    Catalog catalog(db);
    const std::vector<CatalogColumn> have = catalog.columns(owner, table);
    if (have.empty()) {
        gaps.tableMissing = true;
        return gaps;
    }
    for (const OwnColumn& c : layoutColumns(layout)) {
        const auto found = std::find_if(have.begin(), have.end(), [&](const CatalogColumn& h) { return h.name == c.name; });
        if (found == have.end()) {
            gaps.missingColumns << c.name + QLatin1Char(' ') + c.base;
            continue;
        }
        if (db.engine() != Engine::Postgres) continue;
        const QString wider = widerType(*found, c);
        if (!wider.isEmpty()) gaps.narrowerColumns << QStringLiteral("%1, wants %2").arg(c.name, wider);
    }
    for (const OwnIndex& index : indexes)
        if (!catalog.indexExists(owner, Ident(QString::fromLatin1(index.name))))
            gaps.missingIndexes << QStringLiteral("%1 (%2)%3").arg(QLatin1String(index.name), QLatin1String(index.columns),
                                                                   index.unique ? QStringLiteral(", unique") : QString());
    return gaps;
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
        ddl::createIndex(db, owner, name, QString::fromLatin1(table), columns, index.skipEmptyFirst, index.unique);
    }
}

}  // namespace

OwnTable::OwnTable(const char* name, const char* layout, std::vector<OwnIndex> indexes, const char* filledBy)
    : name(name), layout(layout), indexes(std::move(indexes)), filledBy(filledBy)
{
    enlist(this);
}

OwnTable::OwnTable(const OwnTable& other)
    : name(other.name), layout(other.layout), indexes(other.indexes), filledBy(other.filledBy)
{
}

OwnColumns::OwnColumns(const char* table, const char* layout, std::vector<OwnIndex> indexes)
    : table(table), layout(layout), indexes(std::move(indexes))
{
    enlist(this);
}

OwnColumns::OwnColumns(const OwnColumns& other) : table(other.table), layout(other.layout), indexes(other.indexes) {}

OwnTable::~OwnTable() { strike(registry().tables, registry().tablesOnce, static_cast<const OwnTable*>(this)); }
OwnColumns::~OwnColumns() { strike(registry().columns, registry().columnsOnce, static_cast<const OwnColumns*>(this)); }

const std::vector<const OwnTable*>& ownTables() { return closedRegistry().tablesOnce; }
const std::vector<const OwnColumns*>& ownColumns() { return closedRegistry().columnsOnce; }
void freezeOwnTableRegistry() { closedRegistry(); }
QStringList ownTableConflicts() { return closedRegistry().conflicts; }
bool isListed(const OwnTable& table) { return closedRegistry().listed.contains(&table); }
bool isListed(const OwnColumns& columns) { return closedRegistry().listed.contains(&columns); }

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

// What the session learnt of its data source's stamp: read once per connection and owner.
struct SchemaGate {
    const Db* db = nullptr;
    QString owner;
    SchemaStamp stamp;
};

namespace {

// True when the definition still has to be ensured; throws when the upgraded data source
// lacks it.
bool needsEnsure(Session& session, bool listed, const QString& key)
{
    if (!listed) return true;
    Db& db = session.db();
    std::shared_ptr<SchemaGate>& gate = session.schemaGate;
    if (!gate || gate->db != &db || gate->owner != session.USER) {
        auto fresh = std::make_shared<SchemaGate>();
        fresh->db = &db;
        fresh->owner = session.USER;
        fresh->stamp = readSchemaStamp(db, session.USER);
        gate = std::move(fresh);
    }
    if (!gate->stamp.upgraded) return true;
    if (gate->stamp.keys.contains(key)) return false;
    throw DbError(upgradeNeededText());
}

}  // namespace

void bypassSchemaGate(Session& session)
{
    auto gate = std::make_shared<SchemaGate>();
    gate->db = &session.db();
    gate->owner = session.USER;
    session.schemaGate = std::move(gate);  // read as "never upgraded"
}

OwnTableGaps ownTableGaps(Db& db, const QString& owner, const OwnTable& table)
{
    return layoutGaps(db, owner, table.name, table.layout, table.indexes);
}

OwnTableGaps ownColumnsGaps(Db& db, const QString& owner, const OwnColumns& columns)
{
    return layoutGaps(db, owner, columns.table, columns.layout, columns.indexes);
}

void ensureTable(Session& session, const OwnTable& table)
{
    if (needsEnsure(session, isListed(table), stampKey(table))) ensureTable(session.db(), session.USER, table);
}

void ensureColumns(Db& db, const QString& owner, const OwnColumns& columns)
{
    ensureLayout(db, owner, columns.table, columns.layout, false);
    ensureIndexes(db, owner, columns.table, columns.indexes);
}

void ensureColumns(Session& session, const OwnColumns& columns)
{
    if (needsEnsure(session, isListed(columns), stampKey(columns))) ensureColumns(session.db(), session.USER, columns);
}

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
