// A session over a small back office for the supervision statement and its masters: the
// owner SYSADM with its parameters row, the supervision tables, every right, and helpers to
// add rows, read files and compare them with the golden files of this folder.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <map>

#include "core/SessionFixture.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/shell/rights/MenuRights.h"
#include "supervision/report/statement/SupervisionSettings.h"
#include "support/Golden.h"

namespace tamvex::test::supvtest {

inline const QDate kDay(2024, 6, 28);

inline QString goldenPath(const QString& name)
{
    return tamvex::test::goldenPath(QStringLiteral("supervision/report"), name);
}

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing " + path.toUtf8() + ">");
}

class ReportTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        db().exec("INSERT INTO SYSADM.PARA (COMPANY, FINYRFROM, FINYRTO) VALUES ('MERIDIAN STOCK BROKING', :F, :T)",
                  {{"F", QDate(2024, 4, 1)}, {"T", QDate(2025, 3, 31)}});
        Session& x = s();
        x.gCompanyName = "MERIDIAN STOCK BROKING";
        x.gDbMode = "CAP";
        x.gUserId = "ADMIN";
        x.gInclClosed = "N";
        x.gCurrDbUser = x.gComDbUser = "SYSADM";
        x.gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
        tamvex::supv::prepareSupervisionTables(x);
        ensureTable(x, kEnStockRplg);
    }

    void insert(const QString& table, const std::map<QString, QVariant>& values)
    {
        QStringList cols, marks;
        Binds binds;
        for (const auto& [k, v] : values) {
            cols << k;
            marks << ":" + k;
            binds.push_back({k, v});
        }
        db().exec(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(", "), marks.join(", ")), binds);
    }

    // One saved trial line of the date.
    void line(const QString& detail, const QString& code, const QString& name, double amt, const QDate& day = kDay)
    {
        insert("SYSADM.TRIAL_LIST", {{"WDATE", day}, {"DETAIL", detail}, {"CODE", code}, {"NAME", name}, {"AMT", amt}});
    }

    void account(const QString& code, const std::map<QString, QVariant>& more = {}, const QString& table = "SYSADM.PARTYMST")
    {
        std::map<QString, QVariant> v = {{"PAR_CODE", code},
                                         {"PAR_NAME", "NAME OF " + code},
                                         {"GROUPCODE", "Sundry Debtors/Creditors"},
                                         {"GROUPLEVEL1", "Sundry Debtors/Creditors"}};
        for (const auto& [k, x] : more) v[k] = x;
        insert(table, v);
    }

    qint64 count(const QString& sql, const Binds& binds = {}) { return db().scalar(sql, binds).toLongLong(); }

    QString programFolder() { return s().programFolder(); }
};

}  // namespace tamvex::test::supvtest
