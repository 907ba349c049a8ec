#include "daily_collateral/client_eod/results/ResultTables.h"

namespace tamvex::daily {

const OwnTable kEnColrep{"EN_COLREP",
                         "WDATE DATE, CODE VARCHAR2(25), CASH NUMBER, NONCASH NUMBER, TOTAL_MARGIN NUMBER, CASH_SEC NUMBER,"
                         " OPTLOSS NUMBER, ACTUAL_CASH_ALLOCATED NUMBER, NETMARGIN NUMBER, COL_REP NUMBER",
                         {{"EN_COLREP_IX1", "WDATE, CODE"}},
                         "Calc with NMASS Calc of Client EOD"};
const OwnTable kEnColrepAllo{"EN_COLREP_ALLO",
                             "WDATE DATE, CODE VARCHAR2(25), SEGMENT VARCHAR2(20), CASH NUMBER, NONCASH NUMBER,"
                             " TOTAL_MARGIN NUMBER, CASH_SEC NUMBER, OPTLOSS NUMBER, ACTUAL_CASH_ALLOCATED NUMBER, COL_REP NUMBER",
                             {{"EN_COLREP_ALLO_IX1", "WDATE, CODE"}},
                             "Calc with NMASS Calc of Client EOD"};
const OwnTable kEnColrepFinal{"EN_COLREP_FINAL",
                              "WDATE DATE, CODE VARCHAR2(25), SEGMENT VARCHAR2(20), CASH NUMBER, NONCASH NUMBER,"
                              " TOTAL_MARGIN NUMBER, CASH_SEC NUMBER, OPTLOSS NUMBER, ACTUAL_CASH_ALLOCATED NUMBER, COL_REP NUMBER,"
                              " UD_VALUE NUMBER, UD VARCHAR2(2)",
                              {{"EN_COLREP_FINAL_IX1", "WDATE, CODE"}},
                              "Show with NMASS Calc of Client EOD"};

const QStringList& eodSegments()
{
    static const QStringList segments{"FO", "CM", "CD", "MCX", "NCDEX", "ICEX", "NCOM", "BCOM", "SLB"};
    return segments;
}

const OwnTable& clientColl()
{
    static const QByteArray layout = [] {
        QStringList columns{QStringLiteral("WDATE DATE"), QStringLiteral("CODE VARCHAR2(25)")};
        for (const QString& s : eodSegments()) columns << s + QStringLiteral(" NUMBER");
        columns << QStringLiteral("CLR_BAL NUMBER") << QStringLiteral("DEPO NUMBER");
        for (const QString& s : eodSegments()) columns << s + QStringLiteral("_NET NUMBER");
        for (const QString& s : eodSegments()) columns << s + QStringLiteral("_CASH NUMBER");
        return columns.join(QStringLiteral(", ")).toLatin1();
    }();
    static const OwnTable table{"CLIENT_COLL", layout.constData(), {{"CLIENT_COLL_IX1", "WDATE, CODE"}}, "Show of Client EOD"};
    return table;
}

}  // namespace tamvex::daily
