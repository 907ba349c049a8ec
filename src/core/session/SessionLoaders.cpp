#include "core/session/SessionLoaders.h"

#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/db/Names.h"

namespace tamvex {

namespace {

const QString kSysadm = QStringLiteral("SYSADM");

struct LinkEntry {
    QString link;   // empty: not a separate database
    QString owner;  // empty when the row or its DBUSER is empty
};

bool dbmastExists(Db& db) { return Catalog(db).tableExists(QStringLiteral("SYSTEM"), QStringLiteral("DBMAST")); }

QString checkedName(const QString& name, const QString& code, const char* column)
{
    if (!name.isEmpty() && !isIdent(name))
        throw InvalidLinkError(QStringLiteral("Invalid %1 \"%2\" for %3 in SYSTEM.DBMAST").arg(column, name, code));
    return name;
}

LinkEntry readEntry(Db& db, const QString& code)
{
    const auto row = db.first(QStringLiteral("SELECT LINKNAME, DBUSER FROM SYSTEM.DBMAST "
                                             "WHERE EXCHANGE = :EXCHANGE AND SEP_DB = 'Y' LIMIT 1"),
                              {{QStringLiteral("EXCHANGE"), code}});
    if (!row) return {};
    LinkEntry e;
    e.link = checkedName(row->text(0), code, "LINKNAME");
    e.owner = checkedName(row->text(1), code, "DBUSER");
    return e;
}

void readLinkAndOwner(Db& db, const QString& code, QString& link, QString& owner)
{
    const LinkEntry e = readEntry(db, code);
    link = e.link;
    owner = e.owner.isEmpty() ? kSysadm : e.owner;
}

}  // namespace

void LoadFinancialYear(Session& session)
{
    const QString para = session.table(QStringLiteral("PARA"));
    const auto row = session.db().first(QStringLiteral("SELECT FINYRFROM, FINYRTO, INCL_CLOSED FROM %1 LIMIT 1").arg(para));
    if (!row) throw DbError(QStringLiteral("%1 has no row").arg(para));
    const QDate from = row->date(0);
    const QDate to = row->date(1);
    session.gFinYearFromDate = from.isValid() ? from : session.today();
    session.gFinYearToDate = to.isValid() ? to : session.today();
    const QString incl = row->text(2);
    session.gInclClosed = incl.isEmpty() ? QStringLiteral("N") : incl;
}

void LoadSeparateDatabases(Session& session)
{
    Db& db = session.db();

    if (dbmastExists(db)) {
        // Read both before setting either, so an invalid name leaves the links as they were.
        const LinkEntry curr = readEntry(db, QStringLiteral("NCUR"));
        const LinkEntry com = readEntry(db, QStringLiteral("COM"));
        session.gCurrLink = curr.link;
        session.gCurrDbUser = curr.owner.isEmpty() ? kSysadm : curr.owner;
        session.gComLink = com.link;
        session.gComDbUser = com.owner.isEmpty() ? kSysadm : com.owner;
    } else {
        session.gCurrLink.clear();
        session.gComLink.clear();
        session.gCurrDbUser = kSysadm;
        session.gComDbUser = kSysadm;
    }

    if (dbmastExists(db)) readLinkAndOwner(db, QStringLiteral("DP"), session.gDpLink, session.gDpDbUser);
    if (dbmastExists(db)) readLinkAndOwner(db, QStringLiteral("DPC"), session.gDpcLink, session.gDpcDbUser);

    session.gNseLink = dbmastExists(db) ? readEntry(db, QStringLiteral("NSE")).link : QString();
    session.gNseDbUser = kSysadm;

    session.gFoLink = dbmastExists(db) ? readEntry(db, QStringLiteral("FO")).link : QString();

    if (session.companyLike(QStringLiteral("TORVAN")))
        session.gBseLink.clear();
    else
        session.gBseLink = dbmastExists(db) ? readEntry(db, QStringLiteral("BSE")).link : QString();
}

}  // namespace tamvex
