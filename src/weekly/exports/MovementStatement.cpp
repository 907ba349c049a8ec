#include "weekly/exports/MovementStatement.h"

#include "core/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
#include "weekly/exports/ExportText.h"
#include "weekly/shared/BoxLists.h"
#include "weekly/shared/SecuritiesMovement.h"

namespace tamvex::exports {

namespace movement_file {

const char* const kOldHeader =
    "TRANSACTIONDATE,EXECUTIONDATE,EXCHANGE,CM,UNIQUECLIENTCODE,BACKOFFICECLIENTCODE,CLIENTNAME,CLIENTPAN,"
    "MEMBERDEMATACCOUNTA,MEMBERDEMATACCOUNTB,COUNTERPARTYDEMATACCOUNTA,COUNTERPARTYDEMATACCOUNTB,SETTLEMENTNO,ISINCODE,"
    "ScripName,QUANTITYDELIVERED,QUANTITYRECEIVED,BALANCEQTY,PLEDGEUNPLEDGEQUANTITY,TRFREFNO,POAFLAG,TRANSACTIONTYPE,"
    "PURPOSE";
const char* const kNewHeader =
    "TRANSACTIONDATE,EXECUTIONDATE,Clearing Corporation/Clearing Member,Segment Type,UNIQUECLIENTCODE,"
    "BACKOFFICECLIENTCODE,CLIENTNAME,CLIENTPAN,MEMBERDEMATACCOUNTA,MEMBERDEMATACCOUNTB,COUNTERPARTYDEMATACCOUNTA,"
    "COUNTERPARTYDEMATACCOUNTB,SETTLEMENTNO,ISINCODE,ScripName,QUANTITYDELIVERED,QUANTITYRECEIVED,BALANCEQTY,TRFREFNO,"
    "TRANSACTIONTYPE,PURPOSE";

// Column positions of the statement query.
enum Col { kPledgeQty = 18, kPoaFlag = 20 };

}  // namespace movement_file

QString movementStatementFileName(const MovementStatementOptions& o)
{
    return o.client.isEmpty() ? QStringLiteral("ROS.csv")
                              : QStringLiteral("ROS_%1_%2.csv").arg(o.client, compactDate(o.to));
}

QString writeMovementStatement(Session& session, const MovementStatementOptions& o, const QString& folder)
{
    using namespace movement_file;
    weekly::MovementOptions m;
    m.from = o.from;
    m.to = o.to;
    m.codeFrom = m.codeTo = o.client;
    m.codes = weekly::boxCodes(o.codes);
    m.auctionPurpose = o.auctionPurpose;
    m.earlyPayin = true;
    m.epiAccount = o.accounts.epi;
    m.nNpool = o.accounts.nNpool;
    m.nCpool = o.accounts.nCpool;
    m.bNpool = o.accounts.bNpool;
    m.bCpool = o.accounts.bCpool;
    m.mNpool = o.accounts.mNpool;
    m.mCpool = o.accounts.mCpool;
    weekly::readDesignatedDepository(session, m);
    m.foSets = weekly::movementFoSets(session);
    m.order = weekly::MovementOrder::TradeDate;
    weekly::buildSecuritiesMovement(session, m);

    Binds binds = {{QStringLiteral("T"), o.to}};
    QString rowScope, masterScope;
    if (!o.client.isEmpty()) {
        rowScope += QStringLiteral(" AND a.BACKOFFICECLIENTCODE = :C");
        masterScope += QStringLiteral(" AND b.PAR_CODE = :C");
        binds.push_back({QStringLiteral("C"), o.client});
    }
    if (!m.codes.isEmpty()) {
        const QString list = weekly::bindCodes(m.codes, QStringLiteral("LST"), binds);
        rowScope += QStringLiteral(" AND a.BACKOFFICECLIENTCODE IN (%1)").arg(list);
        masterScope += QStringLiteral(" AND b.PAR_CODE IN (%1)").arg(list);
    }
    const QString table = QString::fromLatin1(weekly::kMovementTable);
    const QString sql =
        QStringLiteral(
            "SELECT a.TRANSACTIONDATE, a.EXECUTIONDATE, a.EXCHANGE, a.CM, a.UNIQUECLIENTCODE, a.BACKOFFICECLIENTCODE,"
            " a.CLIENTNAME, a.CLIENTPAN, a.MEMBERDEMATACCOUNTA, a.MEMBERDEMATACCOUNTB, a.COUNTERPARTYDEMATACCOUNTA,"
            " a.COUNTERPARTYDEMATACCOUNTB, a.SETTLEMENTNO, a.ISINCODE, a.SCRIPNAME, a.QUANTITYDELIVERED,"
            " a.QUANTITYRECEIVED, a.BALANCEQTY, a.PLEDGEUNPLEDGEQUANTITY, a.TRFREFNO, a.POAFLAG, a.TRANSACTIONTYPE,"
            " a.PURPOSE, a.SEQNO AS R1 FROM %1 a WHERE a.BACKOFFICECLIENTCODE IS NOT NULL%2"
            " UNION ALL"
            " SELECT :T, :T, NULL, NULL, a.UNIQUECLIENTCODE, a.BACKOFFICECLIENTCODE, b.PAR_NAME, b.ITAXNO, NULL, NULL, NULL,"
            " NULL, NULL, a.ISINCODE, a.SCRIPNAME, 0, 0,"
            " ROUND(SUM(NVL(a.QUANTITYRECEIVED, 0) - NVL(a.QUANTITYDELIVERED, 0)), 3), 0, NULL, NULL, NULL,"
            " 'Closing-Balance', 999999999999 FROM %1 a JOIN %3 b ON b.PAR_CODE = a.BACKOFFICECLIENTCODE"
            " WHERE a.TRANSACTIONDATE <= :T%4 GROUP BY b.SHORTNM, b.PAR_CODE, a.BACKOFFICECLIENTCODE,"
            " a.UNIQUECLIENTCODE, b.PAR_NAME, b.ITAXNO, a.ISINCODE, a.SCRIPNAME"
            " ORDER BY 6, 14 NULLS LAST, 2, 24")
            .arg(table, rowScope, qualified(m.sourceOwner, QStringLiteral("PARTYMST")), masterScope);
    Result rs = session.db().query(sql, binds);

    const QString path = safeFilePath(folder, movementStatementFileName(o));
    TextFile file(path, Encoding::Utf16LE, LineEnd::CrLf);
    bool first = true;
    while (rs.next()) {
        const Row& r = rs.row();
        if (first) {
            first = false;
            file.writeLine(commasToBlanks(session.gCompanyName) + QLatin1Char(',') + compactDate(o.from) +
                           QStringLiteral(" to ") + compactDate(o.to));
            file.writeLine(QString::fromLatin1(o.newFormat ? kNewHeader : kOldHeader));
        }
        QStringList fields;
        fields.reserve(23);
        for (int i = 0; i < 23; ++i) {
            if (o.newFormat && (i == kPledgeQty || i == kPoaFlag)) continue;
            if (i <= 1)
                fields << dateField(r.value(i));
            else if (i >= 15 && i <= 18)
                fields << plainNumber(r.value(i), 3);
            else if (i == 5)
                fields << r.text(i).remove(QLatin1Char(','));
            else if (i == 6 || i == 14)
                fields << commasToBlanks(r.text(i));
            else
                fields << r.text(i);
        }
        file.writeLine(fields.join(QLatin1Char(',')));
    }
    file.commit();
    return path;
}

}  // namespace tamvex::exports
