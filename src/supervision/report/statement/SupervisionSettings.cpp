#include "supervision/report/statement/SupervisionSettings.h"

#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/schema/import_tables/MarginFileTables.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "supervision/TableCreate.h"

namespace tamvex::supv {

QString SupervisionSettings::clientBalanceTable() const
{
    return clientPostingDate == QLatin1String("Y") ? QStringLiteral("DRCRCODE") : QStringLiteral("DRCRCODE_REAL");
}

void prepareSupervisionTables(Session& session)
{
    TABLECREATE(session);
    ensureTable(session, kSupervision);
    if (session.gDbMode != QLatin1String("COM")) {
        ensureTable(session, kSlbMg02);
        ensureTable(session, kFoMarginMg17);
    }
}

SupervisionSettings loadSupervisionSettings(Session& session)
{
    const auto row = session.db().first(
        QStringLiteral("SELECT PRO_CLIENT, SECCODE_CC, SECCODE_CM, NVL(SECURITY_VARELM, 'Y'), NVL(SEC_REFNO, 'N'),"
                       " NVL(BANK_POSTINGDATE, 'Y'), NVL(CLIENT_POSTINGDATE, 'Y'), NVL(MARGIN_FILETYPE, 'MG13'),"
                       " NVL(MARGIN_TYPE, 'MG13'), NVL(IGN_CUSTCODE, 'N'), NVL(IGN_DISCODE, 'N'), NVL(BSE_INITELM, 'N'),"
                       " NVL(MGN_FIN, 'N'), NVL(INCL_COM, 'N'), NVL(ENH_MTMLOSS, 'N'), NVL(BUSI_POSTINGDATE, 'Y'),"
                       " NVL(PRO_CALC, 'N'), NVL(INCL_DP, 'N'), NVL(INCL_CLOSED, 'N'), NVL(EN_VARNEW, 'N'),"
                       " NVL(EN_RPLG_FILE, 'N') FROM %1 LIMIT 1")
            .arg(session.table(QStringLiteral("PARA"))));
    SupervisionSettings s;
    if (!row) return s;
    const Row& r = *row;
    s.loaded = true;
    s.proClient = r.text(0);
    s.secCodeCc = r.text(1);
    s.secCodeCm = r.text(2);
    s.securityVarElm = r.text(3);
    s.secRefNo = r.text(4);
    s.bankPostingDate = r.text(5);
    s.clientPostingDate = r.text(6);
    s.marginFileType = r.text(7);
    s.marginType = r.text(8);
    session.gIgnCustCode = r.text(9);
    s.ignDisCode = r.text(10);
    session.gBseInitElm = r.text(11);
    session.gMgnFin = r.text(12);
    session.gInclCom = r.text(13);
    session.gEnhMtmLoss = r.text(14);
    session.gBusiPostingDate = r.text(15);
    session.gProCalc = r.text(16);
    session.gInclDp = r.text(17);
    session.gInclClosed = r.text(18);
    session.gEnVarNew = r.text(19);
    session.gEnRplgFile = r.text(20);
    return s;
}

namespace margin_dates {

QDate latestWdate(Session& session, const QString& table, const QDate& asOn)
{
    const auto row = session.db().first(QStringLiteral("SELECT MAX(WDATE) FROM %1 WHERE WDATE <= :D").arg(table),
                                        {{QStringLiteral("D"), asOn}});
    return row ? row->date(0) : QDate();
}

}  // namespace margin_dates

QDate latestMarginDate(Session& session, const QDate& asOn)
{
    return margin_dates::latestWdate(session, session.table(QStringLiteral("FOMARGIN")), asOn);
}

QDate latestCurrMarginDate(Session& session, const QDate& asOn, const QDate& marginDate)
{
    if (session.gCurrLink.isEmpty()) return marginDate;
    return margin_dates::latestWdate(session, session.table(QStringLiteral("CUMARGIN"), session.gCurrLink, session.gCurrDbUser), asOn);
}

QDate latestComMarginDate(Session& session, const QDate& asOn, const QDate& marginDate)
{
    if (session.gComLink.isEmpty() || session.gInclCom != QLatin1String("Y")) return marginDate;
    return margin_dates::latestWdate(session, session.table(QStringLiteral("FOMARGIN"), session.gComLink, session.gComDbUser), asOn);
}

MarginDates marginDatesFor(Session& session, const QDate& asOn)
{
    MarginDates d;
    d.margin = latestMarginDate(session, asOn);
    d.curr = latestCurrMarginDate(session, asOn, d.margin);
    if (!d.curr.isValid()) d.curr = asOn;
    d.com = latestComMarginDate(session, asOn, d.margin);
    if (!d.com.isValid()) d.com = asOn;
    d.beforeJune2020 = asOn < QDate(2020, 6, 1);
    return d;
}

}  // namespace tamvex::supv
