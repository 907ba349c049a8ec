#include "margin/pcr/PcrSetup.h"

#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex::margin {

namespace {

QString checkedLink(const QString& link)
{
    if (!link.isEmpty() && !isIdent(link)) throw DbError(QStringLiteral("Invalid database link \"%1\" in SYSTEM.DBMAST").arg(link));
    return link;
}

}  // namespace

PcrSetup loadPcrSetup(Session& session)
{
    PcrSetup out;
    Db& db = session.db();
    if (Catalog(db).tableExists(QStringLiteral("SYSTEM"), QStringLiteral("DBMAST"))) {
        const QString sql = QStringLiteral("SELECT DBNAME, LINKNAME FROM SYSTEM.DBMAST WHERE EXCHANGE = :E AND SEP_DB = 'Y' LIMIT 1");
        if (const auto fo = db.first(sql, {{QStringLiteral("E"), QStringLiteral("FO")}})) {
            out.foDataSource = fo->text(0);
            out.foLink = checkedLink(fo->text(1));
            out.linkMissing = out.foLink.isEmpty();
        }
        if (const auto cur = db.first(sql, {{QStringLiteral("E"), QStringLiteral("NCUR")}})) out.curLink = checkedLink(cur->text(1));
    }
    if (const auto para = db.first(QStringLiteral("SELECT FINYRFROM, FINYRTO, NVL(DEMAT_NEW, 'N') FROM %1 LIMIT 1")
                                       .arg(session.table(QStringLiteral("PARA"))))) {
        out.finYearFrom = para->date(0);
        out.finYearTo = para->date(1);
        out.dematNew = para->text(2) != QLatin1String("N");
    }
    return out;
}

}  // namespace tamvex::margin
