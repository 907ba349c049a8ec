#include "weekly/exports/HoldingParameters.h"

#include "core/rules/ReplaceRows.h"
#include "core/schema/shared_tables/HoldingParameterTable.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"

namespace tamvex::exports {

namespace {

// The four flags in table order, between IGN_CODE and MEM_PANNO.
struct HoldingFlag {
    const char* column;
    bool HoldingParameters::*value;
};
const HoldingFlag kHoldingFlags[] = {{"BEN_MINUS_PLG", &HoldingParameters::benMinusPlg},
                                     {"HOLDINGMST", &HoldingParameters::holdingMst},
                                     {"SECURITYDEPOSIT", &HoldingParameters::securityDeposit},
                                     {"IGN_NEGHOLD", &HoldingParameters::ignNegHold}};

}  // namespace

const std::vector<HoldingParameterField>& holdingParameterFields()
{
    static const std::vector<HoldingParameterField> fields = {
        {"PRO_CODE", "Pro Code", &HoldingParameters::proCode},
        {"N_BENE", "BENE ACNO", &HoldingParameters::nBene},
        {"B_BENE", "BENE ACNO(B)", &HoldingParameters::bBene},
        {"PRO", "PRO-ACNO", &HoldingParameters::pro},
        {"COLL", "COLL ACNO", &HoldingParameters::coll},
        {"CM_COLL", "CM COLL ACNO", &HoldingParameters::cmColl},
        {"N_NPOOL", "NSDL POOL(N)", &HoldingParameters::nNpool},
        {"N_CPOOL", "CDSL POOL(N)", &HoldingParameters::nCpool},
        {"B_NPOOL", "NSDL POOL(B)", &HoldingParameters::bNpool},
        {"B_CPOOL", "CDSL POOL(B)", &HoldingParameters::bCpool},
        {"M_NPOOL", "NSDL POOL(M)", &HoldingParameters::mNpool},
        {"M_CPOOL", "CDSL POOL(M)", &HoldingParameters::mCpool},
        {"CLIENTID", "ClientID", &HoldingParameters::clientId},
        {"IGN_CODE", "Ignore Code", &HoldingParameters::ignCode},
        {"MEM_PANNO", "Mem PAN.No", &HoldingParameters::memPanNo},
        {"EPI", "EPI ACNO", &HoldingParameters::epi},
        {"NSECM", "NSECM ACNO", &HoldingParameters::nsecm},
    };
    return fields;
}

std::optional<HoldingParameters> loadHoldingParameters(Session& session)
{
    ensureTable(session, kHoldPara);
    const auto row = session.db().first(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(session.table(QStringLiteral("HOLD_PARA"))));
    if (!row) return std::nullopt;
    HoldingParameters p;
    for (const HoldingParameterField& f : holdingParameterFields()) p.*f.value = row->text(QString::fromLatin1(f.column));
    for (const HoldingFlag& f : kHoldingFlags) p.*f.value = row->text(QString::fromLatin1(f.column)) == QLatin1String("1");
    return p;
}

std::optional<QString> holdingParametersTooLong(const HoldingParameters& p)
{
    for (const HoldingParameterField& f : holdingParameterFields()) {
        const int width = textWidth(kHoldPara, QString::fromLatin1(f.column));
        if (width > 0 && (p.*f.value).size() > width)
            return QStringLiteral("%1 takes at most %2 characters").arg(QLatin1String(f.label)).arg(width);
    }
    return std::nullopt;
}

void saveHoldingParameters(Session& session, const HoldingParameters& p)
{
    ensureTable(session, kHoldPara);
    QStringList columns, names;
    Binds binds;
    auto add = [&](const char* column, const QVariant& value) {
        const QString c = QString::fromLatin1(column);
        columns << c;
        names << QLatin1Char(':') + c;
        binds.push_back({c, value});
    };
    for (const HoldingParameterField& f : holdingParameterFields()) add(f.column, p.*f.value);
    for (const HoldingFlag& f : kHoldingFlags) add(f.column, p.*f.value ? QStringLiteral("1") : QStringLiteral("0"));

    Db& db = session.db();
    Transaction tx(db);
    replaceRows(session, {QStringLiteral("Save"), {}}, session.table(QStringLiteral("HOLD_PARA")), {});
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(session.table(QStringLiteral("HOLD_PARA")), columns.join(QStringLiteral(", ")),
                     names.join(QStringLiteral(", "))),
            binds);
    tx.commit();
}

}  // namespace tamvex::exports
