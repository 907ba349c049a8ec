#include "daily_collateral/chain/CalcRun.h"

#include "core/rules/ReplaceRows.h"
#include "platform/db/Names.h"

namespace tamvex::daily {

QString builderName(Builder b)
{
    switch (b) {
    case Builder::Fin: return QStringLiteral("showdata_fin");
    case Builder::Fin01Sep: return QStringLiteral("showdata_fin_01sep");
    case Builder::Com: return QStringLiteral("showdata_com");
    case Builder::Com01Sep: return QStringLiteral("showdata_com_01sep");
    case Builder::Zarvo: return QStringLiteral("showdata_ZARVO");
    case Builder::ZarvoNew: return QStringLiteral("showdata_ZARVO_NEW");
    case Builder::Snapshot: return QStringLiteral("SHOWDATA");
    }
    return {};
}

QString tableName(BalanceTable t)
{
    return t == BalanceTable::Drcrcode ? QStringLiteral("DRCRCODE") : QStringLiteral("DRCRCODE_REAL");
}

QString valuePctSql(ValuePct choice, const QString& rateAlias, const QString& clgAlias)
{
    const QString r = Ident(rateAlias), c = Ident(clgAlias);
    switch (choice) {
    case ValuePct::Ordinary: return QStringLiteral("NVL(NVL(%1.RATE_VAR,%2.RATE_VAR),0)").arg(r, c);
    case ValuePct::EnVarNew:
        return QStringLiteral("NVL(NVL(DECODE(NVL(%1.RATE_VAR_NEW,0),0,%1.RATE_VAR_NOELM,%1.RATE_VAR_NEW),%2.RATE_VAR_NOELM),0)")
            .arg(r, c);
    case ValuePct::NoElm: return QStringLiteral("NVL(NVL(%1.RATE_VAR_NOELM,%2.RATE_VAR_NOELM),0)").arg(r, c);
    case ValuePct::ClearingMember: return QStringLiteral("NVL(%1.RATE_VAR_NOELM, NVL(%2.RATE_VAR_NOELM, 0))").arg(r, c);
    case ValuePct::ClearingMember51:
        return QStringLiteral("NVL(NVL(%1.RATE_VAR_NEW,NVL(%1.RATE_VAR,%2.RATE_VAR)),0)").arg(r, c);
    }
    return {};
}

QStringList commaList(const QString& text)
{
    QStringList out;
    for (const QString& entry : text.split(QLatin1Char(',')))
        if (!entry.isEmpty()) out << entry;
    return out;
}

CalcRun::CalcRun(Session& s, CalcInputs inputs, ChainSteps& chain) : session(s), in(std::move(inputs)), steps(chain) {}

RunName calcRunName(const CalcRun& run) { return {QStringLiteral("Calc"), runPeriodText(run.reportDate(), run.toDate())}; }

QStringList CalcRun::proCodes() const { return commaList(in.proClient); }

QStringList CalcRun::segmentCodes() const { return commaList(in.segments); }

}  // namespace tamvex::daily
