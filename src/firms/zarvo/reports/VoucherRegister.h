// The voucher register: the "V" entries of the three ledgers on client accounts (sundry
// debtors and creditors of the equity client master) in a range of days, with their audit
// columns.
#pragma once

#include <QString>

namespace tamvex {
class Session;
}

namespace tamvex::zarvo::reports {

// The register's query, binds :F and :L (the first and last day); sorted by WDATE,
// VALUE_DATE, PARTY_CD.
QString voucherRegisterSql(Session& session);

}  // namespace tamvex::zarvo::reports
