#include "daily_collateral/client_eod/ClientEodTables.h"

#include <QByteArray>

#include "daily_collateral/tables/BrokerTables.h"

namespace tamvex::daily {

const OwnTable& cashAllocateColl()
{
    static const OwnTable table{"CASH_ALLOCATE_COLL", kCashAllocate.layout, {{"CASH_ALLOCATE_COLL_IX1", "WDATE"}},
                                "MASTER of Client EOD"};
    return table;
}
const OwnColumns kMarginIncrement{"PARA", "MARGIN_INCR_PER NUMBER"};
const OwnTable kUccSegment{"UCC_SEGMENT", "CODE VARCHAR2(10), SEG VARCHAR2(20)", {{"UCC_SEGMENT_IX1", "CODE, SEG"}},
                           "the client segment list (kept outside)"};
const OwnTable kLatestMargin{"LATEST_MARGIN",
                             "WDATE DATE, ACTUAL_CODE VARCHAR2(20), MARGIN NUMBER, FILENAME VARCHAR2(50), SEGMENT VARCHAR2(20),"
                             " TMCODE VARCHAR2(20), CODE VARCHAR2(20), FILENO VARCHAR2(20), FILETYPE VARCHAR2(20), MARGIN_P NUMBER",
                             {{"LATEST_MARGIN_IX1", "WDATE, CODE"}},
                             "MARGIN Import"};

const OwnTable kEnCollNetbal{"EN_COLL_NETBAL",
                             "WDATE DATE, CODE VARCHAR2(20), MARGIN NUMBER, RPLG NUMBER, BAL NUMBER(14,2), EPI NUMBER(14,2),"
                             " PLG_RPLG NUMBER(14,2), CUSA NUMBER(14,2), POOL NUMBER, TOTAL NUMBER(14,2), CLR_BAL NUMBER,"
                             " MARGIN_REQ NUMBER, NET_DEPO NUMBER, MARGIN_SHORTAGE NUMBER",
                             {{"EN_COLL_NETBAL_IX1", "WDATE, CODE"}},
                             "Calc of Client EOD"};

namespace {

OwnTable collTable(const char* name, const char* index, const char* layout)
{
    return OwnTable{name, layout, {{index, "WDATE, CLIENTCD"}}, "Calc of Client EOD"};
}

}  // namespace

const OwnTable& allocationCollPro()
{
    static const OwnTable table = collTable("ALLOCATION_COLL_PRO", "ALLOCATION_COLL_PRO_IX1", kAllocationPro.layout);
    return table;
}
const OwnTable& allocationCollPro1()
{
    static const OwnTable table = collTable("ALLOCATION_COLL_PRO_1", "ALLOCATION_COLL_PRO_1_IX1", kAllocationPro.layout);
    return table;
}
const OwnTable& allocationCollMrg()
{
    // The clearing balance follows the deposit the first pass gives.
    static const QByteArray layout = [] {
        QByteArray l(kAllocationMrg.layout);
        const QByteArray after(", DEPO_D NUMBER");
        l.insert(l.indexOf(after) + after.size(), ", CLR_BAL NUMBER");
        return l;
    }();
    static const OwnTable table = collTable("ALLOCATION_COLL_MRG", "ALLOCATION_COLL_MRG_IX1", layout.constData());
    return table;
}
const OwnTable& allocationCollMrg1()
{
    static const OwnTable table = collTable("ALLOCATION_COLL_MRG_1", "ALLOCATION_COLL_MRG_1_IX1", kAllocationMrg1.layout);
    return table;
}
const OwnTable& allocationCollMrg2()
{
    static const OwnTable table = collTable("ALLOCATION_COLL_MRG_2", "ALLOCATION_COLL_MRG_2_IX1", kAllocationMrg2.layout);
    return table;
}

void ensureAllocationCollTables(Session& session)
{
    for (const OwnTable* t : {&allocationCollMrg(), &allocationCollMrg1(), &allocationCollMrg2(), &allocationCollPro(),
                              &allocationCollPro1()})
        ensureTable(session, *t);
}

}  // namespace tamvex::daily
