// A session over the back office with rights on the GST screens, a few clients and the
// state master, for the GST register and HSN register tests.
#pragma once

#include <QDate>
#include <memory>

#include "core/SessionFixture.h"
#include "core/session/UserRights.h"
#include "support/InsertRow.h"
#include "support/Printers.h"
#include "support/TableRows.h"

namespace tamvex::test {

class GstReportsTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        s().gUserId = QStringLiteral("ADMIN");
        s().gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
        for (const auto& [code, name, gstin] : {std::tuple{"C1", "ONE", "27AAAAA1111A1Z1"}, std::tuple{"C2", "TWO", ""}})
            insertRow(db(), "SYSADM.PARTYMST", {{"PAR_CODE", code}, {"PAR_NAME", name}, {"GSTREGNO", gstin}});
        for (const auto& [id, name] : {std::pair{"27", "MAHARASHTRA"}, std::pair{"24", "GUJARAT"}})
            insertRow(db(), "SYSADM.STATEMST", {{"STATEID", id}, {"NAME", name}});
    }
    static QDate d(int day) { return QDate(2024, 6, day); }
};

}  // namespace tamvex::test
