#include "turnover/brokerage/BrokerageRules.h"

#include <QStringList>

#include "turnover/brokerage/BrokerageOptions.h"

namespace tamvex::brokerage {

namespace {

const char* const kCustodialFirms[] = {"ZINTAR", "SUMVO", "JQV",    "ILVAR", "HAMQ",  "KAVRO", "KWINT",
                                       "ULV",    "QOMBE", "HESKO",  "DURMO", "RULM",  "TORVAN", "VEXORA",
                                       "ZINT",   "VANDU", "CORVE",  "PELKO"};

bool custodialFirm(const QString& company, FirmList list)
{
    for (const char* prefix : kCustodialFirms)
        if (company.startsWith(QLatin1String(prefix))) return true;
    return company.startsWith(list == FirmList::Click ? QLatin1String("XANTOR") : QLatin1String("XAN"));
}

}  // namespace

QString tradeTableFor(const QString& companyName, const QString& brokOnCust, const QString& settNo, FirmList list)
{
    const bool custodial = custodialFirm(companyName, list) && brokOnCust == QLatin1String("N") && settNo.mid(1, 1) == QLatin1String("Z");
    return QLatin1String(custodial ? kCustodialTradeBook : kTradeBook);
}

QString slabStationCode(const QString& companyName, const QString& settNo)
{
    const QString type = settNo.left(2);
    static const QStringList nn{QStringLiteral("NH"), QStringLiteral("NI"), QStringLiteral("NG"), QStringLiteral("NE")};
    static const QStringList br{QStringLiteral("BH"), QStringLiteral("BI"), QStringLiteral("BG"), QStringLiteral("BE"),
                                QStringLiteral("BC")};
    if (nn.contains(type)) return QStringLiteral("NN");
    if (br.contains(type)) return QStringLiteral("BR");
    if (type == QLatin1String("NP"))
        return companyName.startsWith(QLatin1String("XANTOR")) || companyName.startsWith(QLatin1String("VANDU"))
                   ? QStringLiteral("NZ")
                   : QStringLiteral("NN");
    if (type == QLatin1String("NQ")) return QStringLiteral("NA");
    if (type == QLatin1String("NU")) return QStringLiteral("NW");
    if (type == QLatin1String("BU")) return QStringLiteral("BO");
    return type;
}

bool forcesDelivery(const QString& settNo)
{
    const QString type = settNo.left(2);
    return type == QLatin1String("NW") || type == QLatin1String("NU") || type == QLatin1String("BO") ||
           type == QLatin1String("BU");
}

QString nextSettlementNumber(const QString& settNo)
{
    // The leading digits count, as a number typed with letters after it reads.
    qint64 n = 0;
    for (const QChar c : settNo.mid(2, 4)) {
        if (!c.isDigit()) break;
        n = n * 10 + c.digitValue();
    }
    return settNo.left(2) + QString::number(n + 1);
}

}  // namespace tamvex::brokerage
