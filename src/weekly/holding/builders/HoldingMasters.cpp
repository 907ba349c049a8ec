#include "weekly/holding/builders/HoldingMasters.h"

#include "weekly/shared/BoxLists.h"
#include "weekly/shared/ScripSymbols.h"

namespace tamvex::holding {

ClientFilters::ClientFilters(const HoldingRunOptions& o)
    : codeFrom(o.codeFrom), codeTo(o.codeTo), group(o.group), ignore(weekly::boxCodes(o.params.ignCode))
{
}

bool ClientFilters::passes(const QString& code, const QString& clientGroup) const
{
    // An empty value compares as NULL does: it meets no condition.
    if (!codeFrom.isEmpty() && (code.isEmpty() || codeTo.isEmpty() || code < codeFrom || code > codeTo)) return false;
    if (!group.isEmpty() && clientGroup != group) return false;
    if (!ignore.isEmpty() && (code.isEmpty() || ignore.contains(code))) return false;
    return true;
}

void HoldingMasters::load(Db& db, const QString& partymst, const QString& sharemst, const QString& nodfile,
                          const ClientFilters& filters)
{
    clients_.clear();
    scrips_.clear();
    clientIx_.clear();
    scripIx_.clear();
    byIsin_.clear();
    Result c = db.query(QStringLiteral("SELECT PAR_CODE, SHORTNM, PAR_NAME, ITAXNO, DPACCOUNTNO, GROUPLEVEL1 FROM %1"
                                       " WHERE PAR_CODE IS NOT NULL")
                            .arg(partymst));
    while (c.next()) {
        const Row& r = c.row();
        ClientMaster m;
        m.code = r.text(0);
        if (clientIx_.contains(m.code)) continue;
        m.exchCode = r.isNull(1) ? m.code : r.text(1);
        m.name = r.text(2);
        m.pan = r.text(3);
        m.dpAccountNo = r.text(4);
        m.passes = filters.passes(m.code, r.text(5));
        clientIx_.insert(m.code, int(clients_.size()));
        clients_.push_back(std::move(m));
    }
    Result s = db.query(QStringLiteral("SELECT S.SH_CODE, S.ISINCODE, S.SH_NAME, S.SH_SYMBOL, N.SYMBOL, N.SCRIPCD FROM %1 S"
                                       " LEFT JOIN %2 N ON N.SCRIPCD = S.SH_CODE WHERE S.SH_CODE IS NOT NULL")
                            .arg(sharemst, weekly::oneSymbolPerScrip(nodfile)));
    while (s.next()) {
        const Row& r = s.row();
        ScripMaster m;
        m.code = r.text(0);
        if (scripIx_.contains(m.code)) continue;
        m.isin = r.text(1);
        m.name = r.text(2);
        m.symbol = r.text(3);
        m.nodSymbol = r.text(4);
        m.inNodfile = !r.isNull(5);
        scripIx_.insert(m.code, int(scrips_.size()));
        byIsin_.insert(m.isin, int(scrips_.size()));
        scrips_.push_back(std::move(m));
    }
}

QString securityType(const QString& isin)
{
    if (isin.startsWith(QLatin1String("INE"))) return QStringLiteral("EQ");
    if (isin.startsWith(QLatin1String("INF"))) return QStringLiteral("MF");
    if (isin.mid(9, 3) == QLatin1String("040")) return QStringLiteral("PREF");
    return QStringLiteral("BOND");
}

QString clientOfLedgerCode(const QString& code, bool hesko)
{
    if (!code.contains(QLatin1Char('-'))) return code;
    QString c = code;
    if (hesko) c.replace(QLatin1String("M-"), QLatin1String("C"));
    else c.remove(QLatin1String("M-"));
    c.remove(QLatin1String("C-"));
    return c;
}

}  // namespace tamvex::holding
