#include "weekly/fin_bank/FinBankSchema.h"

#include "core/schema/import_tables/CpMasterTable.h"
#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/db/Names.h"
#include "platform/ui/Ui.h"
#include "supervision/TableCreate.h"

namespace tamvex::finbank {

const OwnTable kVevevedFinCode{
    "VEVEVED_FIN_CODE",
    "UCC_CODE VARCHAR2(20), PAR_CODE VARCHAR2(20), PAR_NAME VARCHAR2(150), ITAXNO VARCHAR2(20),"
    " BRANCHIND VARCHAR2(20), TDATE DATE, BAL NUMBER(14,2), BAL1 NUMBER(14,2), TRDATE DATE, MGNCODE VARCHAR2(20),"
    " FDR NUMBER(14,2), BG NUMBER(14,2), GSEC NUMBER(14,2), COMVAL NUMBER(14,2), MCXCOMBAL NUMBER(14,2),"
    " NCDEXBAL NUMBER(14,2), ICEXBAL NUMBER(14,2), PEAKBAL NUMBER(14,2), EPI NUMBER(14,2), MARGIN NUMBER(14,2),"
    " UNCL NUMBER(14,2), POOL NUMBER(14,2), MTF NUMBER(14,2), COLL NUMBER(14,2), TYPE VARCHAR2(12),"
    " VALUE VARCHAR2(20)",
    {{"VEVEVED_FIN_CODE_IX1", "TDATE, PAR_CODE"}},
    "Financial and Bank Book Export"};

const OwnColumns kBankTypeColumns{"PARTYMST",
                                  "GROUPLEVEL3_DESC VARCHAR2(100), GRP3BSE_DESC VARCHAR2(100),"
                                  " GRP3MCX_DESC VARCHAR2(100), GRP3NCDEX_DESC VARCHAR2(100)"};

void ensureFinBankSchema(Session& session)
{
    ensureColumns(session, kBankTypeColumns);
    TABLECREATE(session);
    ensureCpMasterTables(session);
    ensureTable(session, kVevevedFinCode);
}

bool requireTable(Session& session, const QString& owner, const QString& table, const QString& filledBy)
{
    if (Catalog(session.db()).tableExists(owner, table)) return true;
    session.ui().message(QStringLiteral("The table %1 does not exist: run \"%2\" first.").arg(qualified(owner, table), filledBy),
                         QStringLiteral("Validate"), Icon::Information);
    return false;
}

}  // namespace tamvex::finbank
