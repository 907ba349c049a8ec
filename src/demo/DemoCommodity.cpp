#include "demo/DemoCommodity.h"

#include "core/schema/BackOfficeSchema.h"
#include "demo/daily_collateral/DemoDailyCollateral.h"
#include "demo/DemoImports.h"
#include "demo/weekly/DemoWeekly.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

namespace {

const QString kCommodityExchanges = QStringLiteral("('MCX', 'NCDEX')");

}  // namespace

QString demoCommodityOwner() { return QStringLiteral("COMM"); }

DemoCommodity::DemoCommodity(Db& db, const QString& owner, const QStringList& ledgerColumns) : db_(db), owner_(owner)
{
    if (owner == demoCommodityOwner()) return;
    if (db.first(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(qualified(demoCommodityOwner(), QStringLiteral("PARTYMST"))))) return;
    ledger_ = db.bulkInsert(qualified(demoCommodityOwner(), QStringLiteral("PARTYTRN")), ledgerColumns);
}

DemoCommodity::~DemoCommodity() = default;

void DemoCommodity::posting(const QVariantList& clientRow, const QVariantList& contraRow)
{
    if (!ledger_) return;
    ledger_->add(clientRow);
    ledger_->add(contraRow);
}

qint64 DemoCommodity::copy(const char* table, const QString& where)
{
    const QString name = QString::fromLatin1(table);
    const QString columns = backOfficeColumns(demoCommodityOwner(), name, owner_).join(QStringLiteral(", "));
    return db_.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 T%4")
                        .arg(qualified(demoCommodityOwner(), name), columns, qualified(owner_, name), where));
}

qint64 DemoCommodity::addDormantRegistration(const std::vector<QDate>& listed)
{
    if (listed.empty()) return 0;
    // One capital-market client, opened years ago, also registered on MCX and never billed
    // there: the commodity back office's dormant client.
    const QString fixes = qualified(owner_, QStringLiteral("PARTYMST_FIXES"));
    return db_.exec(QStringLiteral("INSERT INTO %1 (PARTY_CD, EXCHANGE, SHORTCODE, ENABLEFLAG)"
                                   " SELECT P.PAR_CODE, 'MCX', P.PAR_CODE, 'Enable' FROM %2 P"
                                   " WHERE P.GROUPCODE = 'Sundry Debtors/Creditors' AND P.GROUPLEVEL1 = P.GROUPCODE"
                                   " AND P.PAR_CODE LIKE 'C%' AND P.INTRODATE < :OPENED AND P.ITAXNO IS NOT NULL"
                                   " AND P.BRANCHIND IN (SELECT B.CODE FROM %3 B WHERE B.CODE <> 'HO' AND B.CODE NOT LIKE 'TM%') AND NVL(P.ACSTATUS, 'Enabled') = 'Enabled'"
                                   " AND P.PAR_NAME NOT LIKE '%FUND%' AND P.PAR_NAME NOT LIKE '%TRUST%'"
                                   " AND NOT EXISTS (SELECT 1 FROM %1 F WHERE F.PARTY_CD = P.PAR_CODE AND F.EXCHANGE IN %4)"
                                   " ORDER BY P.PAR_CODE LIMIT 1")
                        .arg(fixes, qualified(owner_, QStringLiteral("PARTYMST")), qualified(owner_, QStringLiteral("BRANCHMST")),
                             kCommodityExchanges),
                    {{QStringLiteral("OPENED"), listed.back().addYears(-2)}});
}

qint64 DemoCommodity::finish(const std::vector<QDate>& listed)
{
    if (!ledger_) return 0;
    rows_ = ledger_->finish();
    rows_ += addDormantRegistration(listed);
    // The commodity clients: registered on a commodity exchange.
    const QString commodityClient =
        QStringLiteral("SELECT F.PARTY_CD FROM %1 F WHERE F.EXCHANGE IN %2").arg(qualified(owner_, QStringLiteral("PARTYMST_FIXES")), kCommodityExchanges);
    for (const char* table : {"PARA", "PARAMETERS", "STNMAST", "BRANCHMST", "HOLIDAY"}) rows_ += copy(table);
    rows_ += copy("SETTFILE", QStringLiteral(" WHERE T.SETTNO LIKE 'MN%'"));
    // The clients, their linked accounts and the firm's own accounts.
    // The codes joined once (a list tested row by row under an OR is read again for every
    // account on PostgreSQL once it outgrows its memory).
    rows_ += copy("PARTYMST", QStringLiteral(" LEFT JOIN (SELECT DISTINCT K.LINKED_CODE FROM (SELECT C.PARTY_CD AS LINKED_CODE FROM (%1) C"
                                             " UNION ALL SELECT L.CODE FROM (SELECT P.MARGINACCOUNT AS CODE, P.PAR_CODE FROM %2 P"
                                             " UNION ALL SELECT P.COLLCODE, P.PAR_CODE FROM %2 P UNION ALL SELECT P.FDRCODE, P.PAR_CODE FROM %2 P"
                                             " UNION ALL SELECT P.MGNCODE, P.PAR_CODE FROM %2 P) L WHERE L.PAR_CODE IN (%1)) K"
                                             " WHERE K.LINKED_CODE IS NOT NULL) K ON K.LINKED_CODE = T.PAR_CODE"
                                             " WHERE T.GROUPCODE <> 'Sundry Debtors/Creditors' OR K.LINKED_CODE IS NOT NULL")
                                  .arg(commodityClient, qualified(owner_, QStringLiteral("PARTYMST"))));
    rows_ += copy("PARTYMST_FIXES", QStringLiteral(" WHERE T.EXCHANGE IN %1").arg(kCommodityExchanges));
    for (const char* table : {"SUBCLIENT", "BANKDETAILS"}) {
        const char* client = QLatin1String(table) == QLatin1String("SUBCLIENT") ? "CLIENTCD" : "CLIENTCODE";
        rows_ += copy(table, QStringLiteral(" WHERE T.%1 IN (%2)").arg(QLatin1String(client), commodityClient));
    }
    for (const char* table : {"FOMARGIN_MC", "FOMARGIN_NC"}) rows_ += copy(table);
    rows_ += copy("FDR", QStringLiteral(" WHERE T.SEGMENT = 'MCX'"));
    rows_ += addDemoRegistrations(db_, demoCommodityOwner(), listed);
    createDemoHoldingParameters(db_, demoCommodityOwner());  // the member's PAN of the reports
    rows_ += addDemoCollectorSources(db_, demoCommodityOwner());
    return rows_;
}

}  // namespace tamvex
