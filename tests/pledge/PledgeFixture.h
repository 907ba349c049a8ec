// A back office with a few clients, scrips and rates for the pledge screens' tests, and
// helpers that book securities-ledger, deposit and money-ledger rows.
#pragma once

#include <QStringList>

#include "core/LoginTestHelpers.h"
#include "platform/db/Db.h"
#include "pledge/statement/PledgeStock.h"
#include "support/InsertRow.h"
#include "support/Printers.h"

namespace tamvex::test {

inline const QDate kAsOn(2024, 6, 14);
inline const QDate kRateDay(2024, 6, 13);

class PledgeDbTest : public LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        s().gCompanyName = QStringLiteral("DEMO BROKING LTD");
        pledge::ensurePledgeStockColumns(s());
        for (const auto& [code, isin, name] : {std::tuple{"X", "INX000000001", "XCO"}, {"Y", "INY000000001", "YCO"},
                                               {"Z", "INZ000000001", "ZCO"}})
            insertRow(db(), "SYSADM.SHAREMST", {{"SH_CODE", code}, {"ISINCODE", isin}, {"SH_NAME", name}});
        insertRow(db(), "SYSADM.RATEFILE", {{"RATE_CODE", "X"}, {"RDATE", kRateDay}, {"CLOS", 100}, {"RATE_VAR", 20}});
        insertRow(db(), "SYSADM.CLGRATE", {{"CLG_SCRIPCD", "X"}, {"CDATE", kRateDay}, {"CLG_RATE", 999}, {"RATE_VAR", 50}});
        insertRow(db(), "SYSADM.CLGRATE", {{"CLG_SCRIPCD", "Y"}, {"CDATE", kRateDay}, {"CLG_RATE", 50}, {"RATE_VAR", 10}});
    }

    void client(const QString& code, const QString& name, const std::map<QString, QVariant>& more = {})
    {
        std::map<QString, QVariant> v{{"PAR_CODE", code},
                                      {"PAR_NAME", name},
                                      {"GROUPCODE", "Sundry Debtors/Creditors"},
                                      {"GROUPLEVEL1", "Sundry Debtors/Creditors"}};
        for (const auto& [k, x] : more) v[k] = x;
        insertRow(db(), "SYSADM.PARTYMST", v);
    }
    // A securities-ledger row; more columns (MAINCODE, DPCODE, ACNO, SCROLLNO …) as given.
    void lgr(const QString& client, const QString& scrip, const QString& trx, double debit, double credit, const QDate& day,
             const std::map<QString, QVariant>& more = {}, const QString& table = "SYSADM.DEMATLGR")
    {
        std::map<QString, QVariant> v{{"CLIENTCD", client}, {"CLIENTTO", client}, {"SCRIPCD", scrip}, {"TRXTYPE", trx},
                                      {"DEBIT", debit},     {"CREDIT", credit},   {"DDATE", day}};
        for (const auto& [k, x] : more) v[k] = x;
        insertRow(db(), table, v);
    }
    void deposit(const QString& client, const QString& scrip, double credit, double debit, const QDate& day,
                 const std::map<QString, QVariant>& more = {})
    {
        std::map<QString, QVariant> v{{"CLIENTCD", client}, {"SCRIPCD", scrip}, {"DQTYCREDIT", credit}, {"DQTYDEBIT", debit},
                                      {"TRXDATE", day}};
        for (const auto& [k, x] : more) v[k] = x;
        insertRow(db(), "SYSADM.SECURITYDEPOSIT", v);
    }
    void money(const QString& account, double debit, double credit, const QDate& day, const QString& table = "SYSADM.PARTYTRN")
    {
        insertRow(db(), table, {{"PARTY_CD", account}, {"DEBIT", debit}, {"CREDIT", credit}, {"WDATE", day}});
    }

    // Each row's cells joined by "=", NULL as "-", numbers to two decimals.
    QStringList rows(const QString& sql, const Binds& binds = {})
    {
        QStringList out;
        Result r = db().query(sql, binds);
        while (r.next()) {
            QStringList cells;
            for (int i = 0; i < r.row().size(); ++i) {
                const QVariant& v = r.row().value(i);
                if (r.row().isNull(i))
                    cells << "-";
                else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                    cells << QString::number(r.row().num(i), 'f', 2);
                else
                    cells << r.row().text(i);
            }
            out << cells.join('=');
        }
        return out;
    }
};

}  // namespace tamvex::test
