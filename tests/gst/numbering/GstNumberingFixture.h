// A session over a small back office for the GST numbering: SYSADM with its parameters row,
// every right, capital-market mode, and helpers that post ledger rows and bills and run one
// posting type over a range.
#pragma once

#include <gtest/gtest.h>

#include <map>

#include "core/SessionFixture.h"
#include "core/session/UserRights.h"
#include "gst/numbering/GstNumbering.h"
#include "support/InsertRow.h"
#include "support/Printers.h"
#include "support/TableRows.h"

namespace tamvex::test::gsttest {

using Values = std::map<QString, QVariant>;
using gst::GstPostingType;

inline QDate d(int day, int month = 4) { return QDate(2024, month, day); }

class GstNumberingTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        db().exec("INSERT INTO SYSADM.PARA (COMPANY, FINYRFROM, FINYRTO, DEF_STCODE) VALUES ('MERIDIAN STOCK BROKING', :F, :T, '27')",
                  {{"F", QDate(2024, 4, 1)}, {"T", QDate(2025, 3, 31)}});
        Session& x = s();
        x.gCompanyName = "MERIDIAN STOCK BROKING";
        x.gDbMode = "CAP";
        x.gUserId = "ADMIN";
        x.gCurrDbUser = "CURR";
        x.gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
    }

    void insert(const QString& table, const Values& values) { insertRow(db(), table, values); }
    static Values with(Values v, const Values& more)
    {
        for (const auto& [k, x] : more) v[k] = x;
        return v;
    }

    // A ledger row; the transaction and value dates are `day` unless `more` says otherwise.
    void post(const QString& party, const QDate& day, const Values& more, const QString& table = "SYSADM.PARTYTRN")
    {
        insert(table, with({{"PARTY_CD", party}, {"WDATE", day}, {"VALUE_DATE", day}, {"CONTROLNO", ++control_}}, more));
    }

    // A run of one posting type over the range, the currency ledger linked when `currency`.
    void run(GstPostingType type, const QDate& from, const QDate& to, const gst::GstScheme& scheme = {},
             bool finBills = false, bool currency = false)
    {
        gst::GstNumberingOptions o;
        o.type = type;
        o.from = from;
        o.to = to;
        o.scheme = scheme;
        o.includeFinBills = finBills;
        if (currency) o.currLink = "CURR", o.currOwner = "CURR";
        gst::runGstUpdate(s(), o);
    }

    // "party|etax|GSTBILLNO|GSTNO" of the ledger rows, by control number.
    QStringList numbers(const QString& table = "SYSADM.PARTYTRN")
    {
        return tableRows(db(), QStringLiteral("SELECT PARTY_CD, ETAX_CLIENT, GSTBILLNO, GSTNO FROM %1 ORDER BY CONTROLNO, ETAX_CLIENT NULLS FIRST").arg(table));
    }
    QStringList billNumbers(const QString& table, const QString& client = "CLIENTID", const QString& serial = "GSTNO1")
    {
        return tableRows(db(), QStringLiteral("SELECT %2, BILLNO, GSTBILLNO, %3 FROM %1 ORDER BY BILLNO").arg(table, client, serial));
    }

    qint64 control_ = 0;
};

}  // namespace tamvex::test::gsttest
