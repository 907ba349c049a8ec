#include "weekly/statements/StatementTables.h"

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"

namespace tamvex::statements {

const OwnTable kFinPara{"FIN_PARA",
                        "CM VARCHAR2(50), FO VARCHAR2(50), MCX VARCHAR2(50), NCDEX VARCHAR2(50), ICEX VARCHAR2(50),"
                        " CURR VARCHAR2(50)"};

// A code may stand several times; the resume of a run looks codes up.
const OwnTable kFinRosCode{"FIN_ROS_CODE", "DT DATE, CODE VARCHAR2(50), EXP VARCHAR2(50)",
                           {{"FIN_ROS_CODE_IX1", "DT, CODE"}, {"FIN_ROS_CODE_IX2", "CODE"}}};

namespace statement_tables {

struct NameColumn {
    const char* column;
    const char* label;
    QString ClearingNames::*value;
};
const NameColumn kNameColumns[] = {{"CM", "CM", &ClearingNames::cm},          {"FO", "FO", &ClearingNames::fo},
                                   {"MCX", "MCXCOM", &ClearingNames::mcx},    {"NCDEX", "NCDEXCOM", &ClearingNames::ncdex},
                                   {"ICEX", "ICEXCOM", &ClearingNames::icex}, {"CURR", "CURR", &ClearingNames::curr}};

}  // namespace statement_tables

void ensureStatementTables(Session& session)
{
    ensureTable(session, kFinPara);
    ensureTable(session, kFinRosCode);
}

std::optional<ClearingNames> loadClearingNames(Session& session)
{
    ensureTable(session, kFinPara);
    const auto row = session.db().first(QStringLiteral("SELECT CM, FO, MCX, NCDEX, ICEX, CURR FROM %1 LIMIT 1")
                                            .arg(session.table(QStringLiteral("FIN_PARA"))));
    if (!row) return std::nullopt;
    ClearingNames names;
    int i = 0;
    for (const auto& c : statement_tables::kNameColumns) names.*c.value = row->text(i++);
    return names;
}

std::optional<QString> clearingNamesTooLong(const ClearingNames& names)
{
    std::vector<std::pair<QString, QString>> values;
    for (const auto& c : statement_tables::kNameColumns) values.emplace_back(QString::fromLatin1(c.column), names.*c.value);
    const auto column = overWide(kFinPara, values);
    if (!column) return std::nullopt;
    for (const auto& c : statement_tables::kNameColumns)
        if (*column == QLatin1String(c.column))
            return QStringLiteral("%1 is longer than %2 characters").arg(QString::fromLatin1(c.label)).arg(textWidth(kFinPara, *column));
    return column;
}

void saveClearingNames(Session& session, const ClearingNames& names)
{
    ensureTable(session, kFinPara);
    Db& db = session.db();
    Transaction tx(db);
    replaceRows(session, {QStringLiteral("Save"), {}}, session.table(QStringLiteral("FIN_PARA")), {});
    Binds binds;
    for (const auto& c : statement_tables::kNameColumns) binds.push_back({QString::fromLatin1(c.column), names.*c.value});
    db.exec(QStringLiteral("INSERT INTO %1 (CM, FO, MCX, NCDEX, ICEX, CURR) VALUES (:CM, :FO, :MCX, :NCDEX, :ICEX, :CURR)")
                .arg(session.table(QStringLiteral("FIN_PARA"))),
            binds);
    tx.commit();
}

void clearExportLog(Session& session)
{
    ddl::truncate(session.db(), session.USER, QStringLiteral("FIN_ROS_CODE"));
}

void logExported(Session& session, const QDate& date, const QStringList& codes)
{
    if (codes.isEmpty()) return;
    Db& db = session.db();
    Transaction tx(db);
    auto log = db.bulkInsert(session.table(QStringLiteral("FIN_ROS_CODE")), {QStringLiteral("DT"), QStringLiteral("CODE"),
                                                                             QStringLiteral("EXP")});
    for (const QString& code : codes) log->add({date, code, QStringLiteral("Y")});
    log->finish();
    tx.commit();
}

}  // namespace tamvex::statements
