// A small back office for the tests of the screen "Financial and Bank Book Export": the
// weekly balance fixture with the screen's tables, the member PAN, a period of three days and
// helpers that build a file and read it back.
#pragma once

#include <QFile>

#include "../funds_securities/FundsFixture.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/schema/shared_tables/HoldingParameterTable.h"
#include "platform/ui/ReportGrid.h"
#include "support/Golden.h"
#include "support/Printers.h"
#include "weekly/fin_bank/FinBankExport.h"
#include "weekly/fin_bank/FinBankParameters.h"
#include "weekly/fin_bank/FinBankSchema.h"
#include "weekly/fin_bank/LedgerBuilds.h"

namespace tamvex::test::finbank {

using namespace tamvex::finbank;
using funds::Values;

inline const QDate kDay1(2024, 8, 12);
inline const QDate kDay2(2024, 8, 13);
inline const QDate kDay3(2024, 8, 14);

class FinBankTest : public funds::FundsTest {
protected:
    void SetUp() override
    {
        FundsTest::SetUp();
        ensureFinBankSchema(s());
        ensureTable(s(), kHoldPara);
        insert("SYSADM.HOLD_PARA", {{"MEM_PANNO", "AAACM1234K"}});
        reload();
    }
    void reload() { parameters = loadFinBankParameters(s()); }
    void para(const QString& column, const QVariant& value)
    {
        db().exec(QString("UPDATE SYSADM.PARA SET %1 = :V").arg(column), {{"V", value}});
        reload();
    }

    // The boxes for the period kDay1 to `to`.
    static FinBankRequest period(const QDate& to = kDay3, const QString& exchange = "NSE")
    {
        FinBankRequest r;
        r.from = kDay1;
        r.to = to;
        r.fromText = kDay1.toString("dd-MM-yyyy");
        r.toText = to.isValid() ? to.toString("dd-MM-yyyy") : QString();
        r.exchange = exchange;
        return r;
    }

    // A balance row of a per-date table.
    void balance(const QString& table, const QString& code, const QDate& day, double bal, const Values& more = {})
    {
        Values v = {{"WDATE", day}, {"CODE", code}, {"BAL", bal}};
        for (const auto& [k, x] : more) v[k] = x;
        insert("SYSADM." + table, v);
    }
    void trial(const QDate& day, const QString& detail, const QString& code, double amt, const QString& name = {})
    {
        insert("SYSADM.TRIAL_LIST", {{"WDATE", day}, {"DETAIL", detail}, {"CODE", code}, {"AMT", amt}, {"NAME", name}});
    }

    static std::vector<QStringList> rowsOf(const LedgerFile& f)
    {
        std::vector<QStringList> out;
        for (size_t i = 0; i < f.rows.size(); ++i) out.push_back(f.cells(i));
        return out;
    }
    // The rows whose third cell is the client code.
    static std::vector<QStringList> rowsFor(const LedgerFile& f, const QString& ucc)
    {
        std::vector<QStringList> out;
        for (const QStringList& r : rowsOf(f))
            if (r.value(2) == ucc) out.push_back(r);
        return out;
    }

    // Exports the file as the screen would after a "Show" of `r` and compares it with its
    // golden file.
    void expectExported(LedgerFile file, const FinBankRequest& r, const QString& golden)
    {
        ReportGrid grid;
        showInGrid(grid, file);
        const auto path = exportShown(s(), r, r, parameters, grid);
        ASSERT_TRUE(path.has_value());
        if (path->endsWith(".csv")) expectGolden(*path, golden);
    }
    void expectGolden(const QString& path, const QString& golden)
    {
        const QString goldenFile = tamvex::test::goldenPath("weekly/fin_bank", golden);
        const QByteArray written = bytes(path);
        if (qEnvironmentVariableIntValue("TAMVEX_UPDATE_GOLDEN") == 1) {
            QFile f(goldenFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(written);
        }
        EXPECT_EQ(written, bytes(goldenFile)) << written.toStdString();
    }

    FinBankParameters parameters;
};

}  // namespace tamvex::test::finbank
