#include "weekly/fin_bank/FinBankParameters.h"

#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex::finbank {

FinBankParameters loadFinBankParameters(Session& session, const FinBankParameters& previous)
{
    const bool commodity = session.gDbMode == QLatin1String("COM");
    if (!commodity) LoadSeparateDatabases(session);
    Db& db = session.db();
    // PARA first: INCL_COM chooses the schema of the holding parameters.
    struct Switch {
        const char* column;
        const char* fallback;
        QString* global;
    };
    const Switch switches[] = {{"CLIENT_POSTINGDATE", "Y", &session.gClientPostingDate},
                               {"ENH_VOUCHER", "N", &session.gEnhVoucher},
                               {"INCL_COM", "N", &session.gInclCom},
                               {"INCL_CLOSED", "N", &session.gInclClosed},
                               {"IGN_CUSTCODE", "N", &session.gIgnCustCode},
                               {"MGN_FIN", "N", &session.gMgnFin}};
    if (const auto para = db.first(QStringLiteral("SELECT CLIENT_POSTINGDATE, ENH_VOUCHER, INCL_COM, INCL_CLOSED,"
                                                  " IGN_CUSTCODE, MGN_FIN FROM %1 LIMIT 1")
                                       .arg(session.table(QStringLiteral("PARA"))))) {
        for (const Switch& s : switches) {
            const QString v = para->text(QLatin1String(s.column));
            *s.global = v.isEmpty() ? QLatin1String(s.fallback) : v;
        }
    }
    FinBankParameters p;
    QString* into[] = {&p.clientPostingDate, &p.enhVoucher, &p.inclCom, &p.inclClosed, &p.ignCustCode, &p.mgnFin};
    for (size_t i = 0; i < std::size(switches); ++i)
        if (!switches[i].global->isEmpty()) *into[i] = *switches[i].global;

    p.memberPan = previous.memberPan;
    p.memberPanOwner = !commodity && p.inclCom == QLatin1String("Y") && !session.gComDbUser.isEmpty() ? session.gComDbUser
                                                                                                          : session.USER;
    p.holdParaExists = Catalog(db).tableExists(p.memberPanOwner, QStringLiteral("HOLD_PARA"));
    if (p.holdParaExists) {
        if (const auto hold = db.first(QStringLiteral("SELECT MEM_PANNO FROM %1 LIMIT 1")
                                           .arg(qualified(p.memberPanOwner, QStringLiteral("HOLD_PARA")))))
            p.memberPan = hold->text(0);
    }
    return p;
}

}  // namespace tamvex::finbank
