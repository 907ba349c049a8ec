#include "core/lookups/MasterLookups.h"

#include <QComboBox>

#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/ui/Ui.h"

namespace tamvex {

namespace {

QString tbl(Session& session, const char* name) { return session.table(QString::fromLatin1(name)); }

bool any(Session& session, const QString& sql, const Binds& binds)
{
    return session.db().first(sql, binds).has_value();
}

// The first column of the first row as text; empty text when there is no row or it is empty.
QString textOf(Session& session, const QString& sql, const Binds& binds = {})
{
    const auto row = session.db().first(sql, binds);
    return row ? row->text(0) : QString();
}

}  // namespace

QString GetPartyName(Session& session, const QString& code)
{
    return textOf(session, QStringLiteral("SELECT PAR_NAME FROM %1 WHERE PAR_CODE = :C LIMIT 1").arg(tbl(session, "PARTYMST")),
                  {{QStringLiteral("C"), code}});
}

bool PartyExists(Session& session, const QString& code)
{
    return any(session, QStringLiteral("SELECT PAR_CODE FROM %1 WHERE PAR_CODE = :C LIMIT 1").arg(tbl(session, "PARTYMST")),
               {{QStringLiteral("C"), code}});
}

bool BranchExists(Session& session, const QString& code)
{
    return any(session, QStringLiteral("SELECT CODE FROM %1 WHERE CODE = :C LIMIT 1").arg(tbl(session, "BRANCHMST")),
               {{QStringLiteral("C"), code}});
}

bool ScripExists(Session& session, const QString& code, const QString& series)
{
    const QString table = tbl(session, "SHAREMST");
    if (series.isEmpty())
        return any(session, QStringLiteral("SELECT SH_CODE FROM %1 WHERE SH_CODE = :C LIMIT 1").arg(table),
                   {{QStringLiteral("C"), code}});
    return any(session, QStringLiteral("SELECT SH_CODE FROM %1 WHERE SH_CODE = :C AND SH_SERIES = :S LIMIT 1").arg(table),
               {{QStringLiteral("C"), code}, {QStringLiteral("S"), series}});
}

bool LoadScripInfo(Session& session, const QString& code)
{
    if (code.isEmpty()) return true;
    if (ScripExists(session, code)) return true;
    session.ui().message(QStringLiteral("Scrip Code  Doesn't Exist"), QStringLiteral("Message"), Icon::Warning);
    return false;
}

QString GetStationCode(Session& session, const QString& stationName)
{
    return textOf(session, QStringLiteral("SELECT STN_CODE FROM %1 WHERE STN_NAME = :N LIMIT 1").arg(tbl(session, "STNMAST")),
                  {{QStringLiteral("N"), stationName}});
}

QString GetMemberId(Session& session, const QString& stationCode)
{
    return textOf(session, QStringLiteral("SELECT MEMBERID FROM %1 WHERE STN_CODE = :C LIMIT 1").arg(tbl(session, "STNMAST")),
                  {{QStringLiteral("C"), stationCode}});
}

QString LoadStationDetails(Session& session, const QString& stationCode)
{
    const auto row = session.db().first(
        QStringLiteral("SELECT ACCODE, NVL(MEMBERFLAG, 'N') AS MEMBERFLAG, MEMBERID, CMID FROM %1 WHERE STN_CODE = :C LIMIT 1")
            .arg(tbl(session, "STNMAST")),
        {{QStringLiteral("C"), stationCode}});
    session.gStationAcCode = row ? row->text(0) : QString();
    session.gIsClearingMember = row && row->text(1) == QLatin1String("Y");
    session.gMemberId = row ? row->text(2) : QString();
    session.gCmId = row ? row->text(3) : QString();
    return session.gStationAcCode;
}

void LoadSettlementInfo(Session& session, const QString& settNo)
{
    const auto row = session.db().first(
        QStringLiteral("SELECT PERIODFROM, PERIODTO, PAYINDATE, PAYOUTDATE, NSESETTNO FROM %1 WHERE SETTNO = :S LIMIT 1")
            .arg(tbl(session, "SETTFILE")),
        {{QStringLiteral("S"), settNo}});
    session.gSettPeriodFrom = row ? row->date(0) : QDate();
    session.gSettPeriodTo = row ? row->date(1) : QDate();
    session.gSettPayinDate = row ? row->date(2) : QDate();
    session.gSettPayoutDate = row ? row->date(3) : QDate();
    session.gNseSettNo = row ? row->text(4) : QString();
}

QString GetFoldersSetting(Session& session)
{
    return textOf(session, QStringLiteral("SELECT FOLDERS FROM %1 LIMIT 1").arg(tbl(session, "PARA")));
}

QString GetBranchHeadOfficeGst(Session& session)
{
    const QString v = textOf(session, QStringLiteral("SELECT BRANCH_HEADOFF_GST FROM %1 LIMIT 1").arg(tbl(session, "PARA")));
    return v.isEmpty() ? QStringLiteral("B") : v;
}

QString GetTradingMemberId(Session& session, const QString& exchange)
{
    if (session.gComDbUser.isEmpty()) session.gComDbUser = session.USER;
    return textOf(session,
                  QStringLiteral("SELECT NSETRDID FROM %1 WHERE EXCHANGE = :E LIMIT 1")
                      .arg(qualified(session.gComDbUser, QStringLiteral("PARA"))),
                  {{QStringLiteral("E"), exchange}});
}

bool HasDuplicateRateCodes(Session& session, const QString& settNo)
{
    QString sql;
    if (settNo.startsWith(QLatin1Char('N')))
        sql = QStringLiteral("SELECT RATE_CODE FROM %1 WHERE RATE_SETTNO = :S AND RATE_CODE IS NOT NULL"
                             " GROUP BY RATE_CODE HAVING COUNT(*) > 1 LIMIT 1")
                  .arg(tbl(session, "RATEFILE"));
    else if (settNo.startsWith(QLatin1Char('B')) || settNo.startsWith(QLatin1Char('M')))
        sql = QStringLiteral("SELECT CLG_SCRIPCD FROM %1 WHERE CLG_SETTNO = :S AND CLG_SCRIPCD IS NOT NULL"
                             " GROUP BY CLG_SCRIPCD HAVING COUNT(*) > 1 LIMIT 1")
                  .arg(tbl(session, "CLGRATE"));
    else
        return false;
    return any(session, sql, {{QStringLiteral("S"), settNo}});
}

void FillStationCombo(Session& session, QComboBox& combo, bool addAll)
{
    Db& db = session.db();
    const QString para = tbl(session, "PARA");
    const auto paraRow = db.first(QStringLiteral("SELECT NVL(STATIONCODE, 'N') FROM %1 LIMIT 1").arg(para));
    if (!paraRow) throw DbError(QStringLiteral("%1 has no row").arg(para));
    const QString defaultCode = paraRow->text(0);

    // Adding to an empty list would choose its first item: keep the text as it was unless
    // the default station is listed.
    const int oldIndex = combo.currentIndex();
    const QString oldText = combo.currentText();
    bool chosen = false;
    for (const Row& r :
         db.rows(QStringLiteral("SELECT STN_NAME, STN_CODE FROM %1 ORDER BY STN_CODE DESC").arg(tbl(session, "STNMAST")))) {
        combo.addItem(r.text(0));
        if (r.text(1) == defaultCode) {
            combo.setCurrentIndex(combo.count() - 1);
            chosen = true;
        }
    }
    if (addAll) combo.addItem(QStringLiteral("All"));
    if (!chosen) {
        combo.setCurrentIndex(oldIndex);
        if (combo.isEditable()) combo.setEditText(oldText);
    }
}

void FillBranchCombo(Session& session, QComboBox& combo)
{
    for (const Row& r : session.db().rows(QStringLiteral("SELECT CODE FROM %1 ORDER BY CODE").arg(tbl(session, "BRANCHMST"))))
        combo.addItem(r.text(0));
}

}  // namespace tamvex
