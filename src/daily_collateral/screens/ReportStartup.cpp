#include "daily_collateral/screens/ReportStartup.h"

#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/schema/shared_tables/HoldingParameterTable.h"
#include "core/schema/OwnTable.h"
#include "core/schema/ParaOptions.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "core/session/Settings.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex::daily {

namespace {

QString startupSwitch(const Row& r, const char* column, const char* fallback)
{
    return r.isNull(QString::fromLatin1(column)) ? QString::fromLatin1(fallback) : r.text(QString::fromLatin1(column));
}

struct LedgerCorrection {
    const char* segment;  // SEGMENT_CODE of the rows
    const char* setting;  // the code they get
    QDate from;           // rows dated from
};

// The firms' rules of each screen, in order.
std::vector<LedgerCorrection> ledgerCorrectionsOf(const Session& s, ReportScreen screen)
{
    const bool old = screen == ReportScreen::Daily51;
    const QDate dec2022(2022, 12, 1), apr2023(2023, 4, 1);
    const auto like = [&](std::initializer_list<const char*> prefixes) {
        for (const char* p : prefixes)
            if (s.companyLike(QString::fromLatin1(p))) return true;
        return false;
    };
    const char* plim = old ? "PLIMO" : "PLIM";
    std::vector<LedgerCorrection> out;
    if (like({"SUMV", "KLAT"})) out.push_back({"CM", kRepledgeCodeCm, dec2022});
    if (like({old ? "VEXO" : "VEXOR", "TUNDA"})) out.push_back({"Cash", kRepledgeCodeCm, dec2022});
    if (like({"FENW", plim, "RASKO"})) out.push_back({"FO", kRepledgeCodeFo, dec2022});
    if (like({plim})) out.push_back({"CD", kRepledgeCodeCd, dec2022});
    if (like({"ZEMBO"})) out.push_back({"CO", kRepledgeCodeCommodity, apr2023});
    return out;
}

}  // namespace

void ensureReportScreenTables(Session& session, ReportScreen screen)
{
    if (screen == ReportScreen::ReportNew) {
        ensureTable(session, kEnDailyReportFinal);
        return;
    }
    ensureParaOptions(session);
    ensureColumns(session, kDematQzeCode);
    ensureTable(session, kEnOptMtm);
    for (const OwnTable* t : {&kEnDailyRep, &kEnDailyReport, &kEnDailyReport1, &kEnDailyReportFinal, &kMarginClmg02})
        ensureTable(session, *t);
}

void loadReportSwitches(Session& session, QString& proClient)
{
    ensureParaOptions(session);
    const auto row = session.db().first(
        QStringLiteral("SELECT PRO_CLIENT, CLIENT_POSTINGDATE, ENH_VOUCHER, INCL_COM, INCL_CLOSED, IGN_CUSTCODE, EN_VARNEW"
                       " FROM %1 LIMIT 1")
            .arg(session.table(QStringLiteral("PARA"))));
    proClient.clear();
    if (!row) return;
    proClient = row->text(QStringLiteral("PRO_CLIENT"));
    session.gClientPostingDate = startupSwitch(*row, "CLIENT_POSTINGDATE", "Y");
    session.gEnhVoucher = startupSwitch(*row, "ENH_VOUCHER", "N");
    session.gInclCom = startupSwitch(*row, "INCL_COM", "N");
    session.gInclClosed = startupSwitch(*row, "INCL_CLOSED", "N");
    session.gIgnCustCode = startupSwitch(*row, "IGN_CUSTCODE", "N");
    session.gEnVarNew = startupSwitch(*row, "EN_VARNEW", "N");
}

QString loadMemberPan(Session& session)
{
    Db& db = session.db();
    QString owner = session.USER;
    if (session.gInclCom == QLatin1String("Y")) {
        owner = Ident(session.gComDbUser);
        if (!db.hasOwner(owner) || !Catalog(db).tableExists(owner, QString::fromLatin1(kHoldPara.name))) return {};
    } else {
        ensureTable(session, kHoldPara);
    }
    const auto row = db.first(QStringLiteral("SELECT MEM_PANNO FROM %1 LIMIT 1").arg(qualified(owner, QStringLiteral("HOLD_PARA"))));
    return row ? row->text(0) : QString();
}

qint64 applyLedgerCorrections(Session& session, ReportScreen screen)
{
    const std::vector<LedgerCorrection> rules = ledgerCorrectionsOf(session, screen);
    if (rules.empty()) return 0;
    const QString sql = QStringLiteral("UPDATE %1 SET QZE_CODE = :C WHERE SCROLLNO IS NOT NULL AND TRXTYPE = 'R'"
                                       " AND SEGMENT_CODE = :S AND QZE_CODE IS NULL AND DDATE >= :F")
                            .arg(session.table(QStringLiteral("DEMATLGR")));
    const int width = textWidth(OwnTable{kDematQzeCode.table, kDematQzeCode.layout}, QStringLiteral("QZE_CODE"));
    qint64 changed = 0;
    Db& db = session.db();
    Transaction tx(db);
    for (const LedgerCorrection& c : rules) {
        const QString code = session.settings().value(QString::fromLatin1(c.setting));
        if (code.isEmpty()) continue;
        if (code.size() > width)
            throw std::runtime_error(QStringLiteral("The setting %1 is longer than %2 characters")
                                         .arg(QString::fromLatin1(c.setting))
                                         .arg(width)
                                         .toStdString());
        changed += db.exec(sql, {{QStringLiteral("C"), code}, {QStringLiteral("S"), QString::fromLatin1(c.segment)},
                                 {QStringLiteral("F"), c.from}});
    }
    tx.commit();
    return changed;
}

ReportScreenValues startReportScreen(Session& session, ReportScreen screen, bool correct)
{
    ensureReportScreenTables(session, screen);
    LoadSeparateDatabases(session);
    ReportScreenValues v;
    loadReportSwitches(session, v.proClient);
    v.tmPan = loadMemberPan(session);
    if (session.gDbMode == QLatin1String("COM")) {
        v.exchItems = {QStringLiteral("MCX"), QStringLiteral("NCDEX")};
        v.exchText = QStringLiteral("MCX");
    } else {
        v.exchItems = {QStringLiteral("NCL"), QStringLiteral("ICCL")};
        v.exchText = QStringLiteral("NCL");
    }
    v.balanceTable = session.gClientPostingDate == QLatin1String("Y") ? BalanceTable::Drcrcode : BalanceTable::DrcrcodeReal;
    if (correct) applyLedgerCorrections(session, screen);
    return v;
}

}  // namespace tamvex::daily
