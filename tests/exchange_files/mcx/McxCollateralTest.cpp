// The MCX collateral allocation: the two imports (last line wins, own-account lines, record
// "30" only, hostile files), the client and segment positions (shortfall on the greatest
// margin, releasable cash spread by margin, paise), the up/down list and its proprietary
// lines, and the MCCLCOLL file with its refusals.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/SessionFixture.h"
#include "core/import/ImportFrame.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "exchange_files/mcx/McxCollateral.h"
#include "support/Golden.h"
#include "support/HostileFiles.h"

namespace mcx_test {
using namespace tamvex;
using namespace tamvex::mcx;

namespace {

const QDate kMcxDay(2024, 6, 14);

// Cells as texts, numbers in their shortest form on both engines.
QStringList cells(Db& db, const QString& sql)
{
    QStringList out;
    for (const Row& r : db.rows(sql, {{"D", kMcxDay}})) {
        QStringList c;
        for (int i = 0; i < r.size(); ++i) {
            if (r.isNull(i)) {
                c << "~";
                continue;
            }
            bool ok = false;
            const double d = r.text(i).toDouble(&ok);
            c << (ok ? QString::number(d, 'g', 15) : r.text(i));
        }
        out << c.join('|');
    }
    return out;
}

QString collateralLine(const QString& code, const QString& cash, const QString& noncash)
{
    return QStringLiteral("14-06-2024,MCX,CM1,TM1,%1,x,x,x,x,%2,%3,x").arg(code, cash, noncash);
}

QString marginLine(const QString& type, const QString& code, const QString& f13, const QString& f16)
{
    return QStringLiteral("%1,14-06-2024,TM1,%2,5,6,7,8,9,10,11,12,%3,14,15,%4").arg(type, code, f13, f16);
}

}  // namespace

UpDownOptions opt(const QString& pro = {}, bool upper = false, const QString& filter = "BOTH") { return {kMcxDay, pro, upper, filter}; }
McxImport imp() { return {kMcxDay, "MCX", "PRO"}; }

class McxCollateral : public test::SessionDbTest {
protected:
    QTemporaryDir tmp_;
    QString write(const QString& name, const QStringList& lines)
    {
        const QString path = tmp_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((lines.join("\r\n") + "\r\n").toLatin1());
        return path;
    }
    void importBoth(const QStringList& collateral, const QStringList& margin, const QString& own = "PRO")
    {
        const McxImport in{kMcxDay, "MCX", own};
        if (!collateral.isEmpty()) importMcxCollateral(s(), in, write("MCX_COLL.csv", QStringList{"header"} + collateral));
        if (!margin.isEmpty()) importMcxMargin(s(), in, write("MCX_MRG.csv", margin));
    }
    void nmass(const QString& code, const QString& seg, double cash, double noncash, double margin)
    {
        db().exec("INSERT INTO SYSADM.EN_NMASS_COMM (WDATE, CODE, CASH, NONCASH, TOTAL_MARGIN, FILENAME, SEGMENT)"
                  " VALUES (:D, :C, :A, :N, :M, 'f.csv', :S)",
                  {{"D", kMcxDay}, {"C", code}, {"A", cash}, {"N", noncash}, {"M", margin}, {"S", seg}});
    }
    void makeTables() { importMcxCollateral(s(), imp(), write("empty.csv", {"header"})); }
    QStringList imported() { return cells(db(), "SELECT CODE, CASH, NONCASH, TOTAL_MARGIN, FILENAME FROM SYSADM.EN_NMASS_COMM ORDER BY CODE"); }
    QStringList allo()
    {
        return cells(db(), "SELECT CODE, SEGMENT, ACTUAL_CASH_ALLOCATED, COL_REP FROM SYSADM.EN_COMM_COLREP_ALLO WHERE WDATE = :D"
                           " ORDER BY CODE, SEGMENT");
    }
    QStringList clients()
    {
        return cells(db(), "SELECT CODE, CASH, NONCASH, TOTAL_MARGIN, ACTUAL_CASH_ALLOCATED, NETMARGIN, COL_REP"
                           " FROM SYSADM.EN_COMM_COLREP WHERE WDATE = :D ORDER BY CODE");
    }
    void selfcc(const QString& exch, const QVariant& cmid, const QString& memid)
    {
        ensureTable(s(), daily::kSelfCc);
        db().exec("INSERT INTO SYSADM.SELFCC (EXCHANGE, CMID, MEMID) VALUES (:E, :C, :M)", {{"E", exch}, {"C", cmid}, {"M", memid}});
    }
    // Final rows built from COL_REP values of segment MCX.
    void finalRows(const std::vector<std::pair<QString, double>>& colReps, const QString& seg = "MCX")
    {
        ensureTable(s(), kCommColRepAllo);
        for (const auto& [code, v] : colReps)
            db().exec("INSERT INTO SYSADM.EN_COMM_COLREP_ALLO (WDATE, CODE, SEGMENT, CASH, NONCASH, TOTAL_MARGIN, CASH_SEC, OPTLOSS,"
                      " ACTUAL_CASH_ALLOCATED, COL_REP) VALUES (:D, :C, :S, 0, 0, 0, 0, 0, 0, :V)",
                      {{"D", kMcxDay}, {"C", code}, {"S", seg}, {"V", v}});
        ASSERT_TRUE(buildCommFinal(s(), kMcxDay));
    }
    QStringList list(const UpDownOptions& o)
    {
        QStringList out;
        for (const UpDownLine& l : upDownList(s(), o))
            out << QStringList{l.segment, l.cmid, l.tmcode, l.clcode, l.actype, QString::number(l.paise / 100.0, 'g', 15), l.action}.join('|');
        return out;
    }
};

TEST_P(McxCollateral, ImportsKeepOneRowPerClientWithTheLastLineAndEachFilesOwnColumns)
{
    selfcc("MCX", "CM9", "TM9");
    const QString own = ownAccountCode(s());
    EXPECT_EQ(own, "TM9");
    importBoth({collateralLine("C1", "100", "50"), "All amounts in Rs.", "", collateralLine("C1", "120.5", "60"),
                collateralLine("OWN", "10", "0"), collateralLine("XOWNY", "5", "1"), collateralLine("C3", "", "7")},
               {marginLine("30", "C1", "1200.50", ""), marginLine("30", "C2", "100", "20"), marginLine("30", "C2", "300", "0.25"),
                marginLine(" 30", "C1", "9", "9"), marginLine("30.0", "C1", "9", "9"), marginLine("10", "C1", "9", "9"),
                marginLine("30", "C4", "abc", "12x")},
               own);
    EXPECT_EQ(imported(), QStringList({"C1|120.5|60|1200.5|MCX_COLL.csv", "C2|0|0|300.25|MCX_MRG.csv", "C3|~|7|0|MCX_COLL.csv",
                                       "C4|0|0|12|MCX_MRG.csv", "TM9|5|1|0|MCX_COLL.csv"}));
    // Again without C3: its row stays; C1's values are replaced.
    importBoth({collateralLine("C1", "1", "2")}, {});
    EXPECT_EQ(imported().at(0), "C1|1|2|1200.5|MCX_COLL.csv");
    EXPECT_EQ(imported().size(), 5);
    // Without an MCX member id the own lines go to PRO.
    db().exec("DELETE FROM SYSADM.SELFCC");
    EXPECT_EQ(ownAccountCode(s()), "PRO");
}

TEST_P(McxCollateral, ImportsRefuseHostileFilesNamingTheLine)
{
    for (const bool collateral : {true, false}) {
        test::HostileReader r;
        r.name = collateral ? "collateral" : "margin";
        r.file = collateral ? test::ReaderFile{.lines = {"header", collateralLine("C1", "100", "5"), collateralLine("C2", "7", "8")},
                                               .header = true,
                                               .numberLine = collateralLine("C3", "1,234.5", "8"),
                                               .probes = {{10, "Cash"}, {11, "Non Cash"}, {5, "Client Code", test::ProbeKind::KeyCode, 20}},
                                               .namesField = true}
                            : test::ReaderFile{.lines = {marginLine("30", "C1", "10", "1"), marginLine("30", "C2", "3", "4")},
                                               .at = 1,
                                               .probes = {{4, "Client Code", test::ProbeKind::KeyCode, 20}},
                                               .namesField = true};
        r.reset = [&] { db().exec("DELETE FROM SYSADM.EN_NMASS_COMM"); };
        r.rows = [&] { return imported(); };
        r.run = [&, collateral](const QString& path) {
            ui().messages.clear();
            try {
                const McxImport in = imp();
                const qint64 n = collateral ? importMcxCollateral(s(), in, path) : importMcxMargin(s(), in, path);
                QString said;
                for (const auto& m : ui().messages) said += m.text;
                return test::ReaderRun{n > 0, said};
            } catch (const kit::ImportError& e) {
                return test::ReaderRun{false, e.text()};
            }
        };
        makeTables();
        QDir().mkpath(tmp_.filePath(collateral ? "hc" : "hm"));
        test::checkHostileFiles(r, tmp_.filePath(collateral ? "hc" : "hm"));
    }
    // Too few fields, a bad amount, an over-long code: refused by line, nothing stored.
    db().exec("DELETE FROM SYSADM.EN_NMASS_COMM");
    const struct {
        QStringList lines;
        const char* said;
    } bad[] = {
        {{"h", collateralLine("C1", "1", "2"), "a,b,c"}, "bad.csv, line 3: the line has 3 fields where its layout has 11"},
        {{"h", collateralLine("C1", "1", "2"), collateralLine("C2", "1x", "2")}, "bad.csv, line 3, Cash: \"1x\" is not a number"},
        {{"h", collateralLine(QString(21, 'C'), "1", "2")}, "bad.csv, line 2, Client Code: \"CCCCCCCCCCCCCCCCCCCCC\" is longer than 20 characters"},
        {{"h", collateralLine("", "1", "2")}, "bad.csv, line 2, Client Code: is blank"},
        {{"h", collateralLine("C1", "-1e3", "2")}, "bad.csv, line 2, Cash: \"-1e3\" is not a number"},
    };
    for (const auto& c : bad) {
        try {
            importMcxCollateral(s(), imp(), write("bad.csv", c.lines));
            ADD_FAILURE() << "accepted " << c.lines.join('/').toStdString();
        } catch (const kit::ImportError& e) {
            EXPECT_EQ(e.text(), c.said);
        }
        EXPECT_TRUE(imported().isEmpty());
    }
    // The margin file's amounts are read leniently, but their sum must fit its column.
    try {
        importMcxMargin(s(), imp(), write("bad.csv", {marginLine("30", "C1", "12345678901234567890", "1")}));
        ADD_FAILURE() << "accepted";
    } catch (const kit::ImportError& e) {
        EXPECT_TRUE(e.text().startsWith("bad.csv, line 1, Margin: ")) << e.text().toStdString();
    }
    EXPECT_TRUE(imported().isEmpty());
}

TEST_P(McxCollateral, CalcPlacesShortfallsAndSpreadsReleasableCash)
{
    makeTables();
    nmass("A1", "MCX", 500, 200, 300);   // net 400, releasable 400
    nmass("A2", "MCX", 100, 0, 300);     // short 200
    nmass("A3", "MCX", -50, 400, 100);   // nothing releasable without cash
    nmass("A4", "A", 0, 100, 0);         // A: AT 0; B: AT 50, 50 placed nowhere
    nmass("A4", "B", 100, 0, 50);
    nmass("A5", "A", 100, 0, 0);         // exactly each segment's AT: 100 then 50
    nmass("A5", "B", 100, 0, 50);
    nmass("A6", "B", 0, 0, 300);         // tied greatest margins: the shortfall on A alone
    nmass("A6", "A", 0, 0, 300);
    nmass("A7", "A", 0.1, 0, 0);         // paise: 0.10 + 0.20 released exactly
    nmass("A7", "B", 0.2, 0, 0);
    nmass("A8", "MCX", 100, 0, 100);     // net 0
    ASSERT_TRUE(calcCommCollateral(s(), kMcxDay));
    ASSERT_TRUE(calcCommCollateral(s(), kMcxDay));  // twice: not doubled
    EXPECT_EQ(clients(), QStringList({"A1|500|200|300|500|400|400", "A2|100|0|300|100|-200|-200", "A3|-50|400|100|0|300|0",
                                      "A4|100|100|50|100|150|100", "A5|200|0|50|200|150|150", "A6|0|0|600|0|-600|-600",
                                      "A7|0.3|0|0|0.3|0.3|0.3", "A8|100|0|100|100|0|0"}));
    EXPECT_EQ(allo(), QStringList({"A1|MCX|500|400", "A2|MCX|100|-200", "A3|MCX|0|0", "A4|A|0|0", "A4|B|100|50", "A5|A|100|100",
                                   "A5|B|100|50", "A6|A|0|-600", "A6|B|0|0", "A7|A|0.1|0.1", "A7|B|0.2|0.2", "A8|MCX|100|0"}));
}

TEST_P(McxCollateral, CalcAndShowRefuseDatesWithoutTheirInput)
{
    makeTables();
    ui().messages.clear();
    EXPECT_FALSE(calcCommCollateral(s(), kMcxDay));
    EXPECT_FALSE(buildCommFinal(s(), kMcxDay));
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_TRUE(ui().messages[0].text.contains("\"Import\"")) << ui().messages[0].text.toStdString();
    EXPECT_TRUE(ui().messages[1].text.contains("\"Calc\"")) << ui().messages[1].text.toStdString();
    EXPECT_EQ(ui().messages[1].title, "Validate");
}

TEST_P(McxCollateral, UpDownListRoundsAndAddsTheProprietaryLine)
{
    selfcc("MCX", "CM1", "TM1");
    finalRows({{"C001", -250000}, {"C002", 250000}, {"C003", 50000}, {"C004", 0}});
    finalRows({{"N1", -10}}, "NCDEX");  // no SELFCC row for the segment: left out
    EXPECT_EQ(list(opt("", true)), QStringList({"MCX|CM1|TM1|C001|C|300000|U", "MCX|CM1|TM1|C002|C|200000|D",
                                                   "MCX|CM1|TM1|C003|C|0|D", "MCX|CM1|TM1||P|100000|D"}));
    EXPECT_EQ(list(opt("", false)), QStringList({"MCX|CM1|TM1|C001|C|250000|U", "MCX|CM1|TM1|C002|C|250000|D",
                                                    "MCX|CM1|TM1|C003|C|50000|D", "MCX|CM1|TM1||P|0|D"}));
    // "C001, C002": the blank belongs to the second code, so only C001 is left out.
    EXPECT_EQ(list(opt("C001, C002", false, "U")), QStringList());
    EXPECT_EQ(list(opt("C001, C002", false, "D")).size(), 3);
    EXPECT_EQ(list(opt("C001", false, "BOTH")).last(), "MCX|CM1|TM1||P|0|D");
    EXPECT_EQ(list(opt("", false, "U")), QStringList({"MCX|CM1|TM1|C001|C|250000|U", "MCX|CM1|TM1||P|250000|D"}));

    // Ups 300 and 100 against a down of 150: 250; against 500: 0.
    const struct {
        double down;
        const char* pro;
    } cases[] = {{150, "250"}, {500, "0"}};
    for (const auto& c : cases) {
        db().exec("DELETE FROM SYSADM.EN_COMM_COLREP_ALLO");
        finalRows({{"U1", -300}, {"U2", -100}, {"D1", c.down}});
        EXPECT_EQ(list(opt()).last(), QString("MCX|CM1|TM1||P|%1|D").arg(c.pro));
    }
}

TEST_P(McxCollateral, ExportWritesTheAllocationFileOrSaysWhy)
{
    // A date that Show has not built: refused naming Show, no file.
    selfcc("MCX", "CM1", "TM1");
    EXPECT_TRUE(exportMcxAllocation(s(), opt()).isEmpty());
    ASSERT_FALSE(ui().messages.empty());
    EXPECT_TRUE(ui().messages.back().text.contains("\"Show\"")) << ui().messages.back().text.toStdString();
    EXPECT_EQ(ui().messages.back().title, "Validate");
    EXPECT_FALSE(QDir(s().programFolder()).exists() && !QDir(s().programFolder()).entryList(QDir::Files).isEmpty());

    finalRows({{"C001", -250000.5}, {"C002", 1234.5}, {"C003", 100}});
    const QString path = exportMcxAllocation(s(), opt());
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).fileName(), "MCCLCOLL_CM1_15062024.001");
    QFile f(path), g(test::goldenPath("exchange_files/mcx", "MCCLCOLL_CM1_15062024.001"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << g.fileName().toStdString();
    EXPECT_EQ(f.readAll(), g.readAll());

    // An MCX row without CMID is refused before anything is written.
    QFile::remove(path);
    db().exec("UPDATE SYSADM.SELFCC SET CMID = NULL");
    EXPECT_TRUE(exportMcxAllocation(s(), opt()).isEmpty());
    EXPECT_EQ(ui().messages.back().text, "CMID is Missing in SELFCC for MCX.");
    EXPECT_FALSE(QFile::exists(path));

    // Without an MCX row the file is named PRO; nothing to list is said, not written.
    db().exec("DELETE FROM SYSADM.SELFCC");
    selfcc("NCDEX", "NC1", "NT1");
    EXPECT_TRUE(exportMcxAllocation(s(), opt()).isEmpty());
    EXPECT_TRUE(ui().messages.back().text.startsWith("No up/down rows")) << ui().messages.back().text.toStdString();
    finalRows({{"N1", -10}}, "NCDEX");
    EXPECT_EQ(QFileInfo(exportMcxAllocation(s(), opt())).fileName(), "MCCLCOLL_PRO_15062024.001");
}

TAMVEX_ON_ENGINES(McxCollateral);

}  // namespace mcx_test
