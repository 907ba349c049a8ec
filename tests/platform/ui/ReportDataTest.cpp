// A report's rows kept compactly give back every value as it was set, and its lines keep
// texts beyond Latin-1.
#include <gtest/gtest.h>

#include <QDateTime>
#include <cstring>

#include "platform/db/Ddl.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportLayout.h"
#include "platform/ui/ReportText.h"
#include "support/Engines.h"

using namespace tamvex;

namespace {

// The same type, nullness and value; texts null or not alike; doubles to the bit.
void expectSame(const QVariant& got, const QVariant& want, const std::string& where)
{
    SCOPED_TRACE(where);
    EXPECT_EQ(got.typeId(), want.typeId());
    EXPECT_EQ(got.isValid(), want.isValid());
    EXPECT_EQ(got.isNull(), want.isNull());
    EXPECT_EQ(got, want);
    if (want.typeId() == QMetaType::QString) EXPECT_EQ(got.toString().isNull(), want.toString().isNull());
    if (want.typeId() == QMetaType::Double) {
        const double a = got.toDouble(), b = want.toDouble();
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    }
}

void expectRows(const Report& r, const std::vector<QVariantList>& want)
{
    ASSERT_EQ(r.rowCount(), int(want.size()));
    ASSERT_EQ(r.rows().size(), want.size());
    for (int i = 0; i < r.rowCount(); ++i) {
        ASSERT_EQ(r.rowSize(i), want[size_t(i)].size());
        EXPECT_EQ(r.row(i).size(), want[size_t(i)].size());
        for (int c = 0; c < r.rowSize(i); ++c) {
            const std::string where = "row " + std::to_string(i) + " column " + std::to_string(c);
            expectSame(r.value(i, c), want[size_t(i)][c], where);
            expectSame(r.row(i)[c], want[size_t(i)][c], where + " of row()");
            expectSame(r.rows()[size_t(i)][c], want[size_t(i)][c], where + " of rows()");
        }
        EXPECT_FALSE(r.value(i, r.rowSize(i)).isValid());
        EXPECT_FALSE(r.value(i, -1).isValid());
    }
}

}  // namespace

TEST(ReportData, ValuesComeBackAsTheyWereSet)
{
    const QString rupee = QString::fromUtf8("\u20b9 1,250 \u0930\u093e\u092e");  // beyond Latin-1
    // Rows of every kind of value, texts repeated down a column, and rows of other lengths.
    const std::vector<QVariantList> rows = {
        {QVariant(), QVariant(true), QVariant(int(-7)), QVariant(uint(4000000000u)), QVariant(qint64(-1) << 40),
         QVariant(qulonglong(18446744073709551615ull)), QVariant(1250.5), QVariant(QDate(2024, 4, 1)), QVariant(QString("A001"))},
        {QVariant(), QVariant(false), QVariant(0), QVariant(uint(0)), QVariant(qint64(0)), QVariant(qulonglong(0)), QVariant(-0.0),
         QVariant(QDate()), QVariant(QString("A001"))},
        {QVariant(QString()), QVariant(QString("")), QVariant(rupee), QVariant(QString::fromLatin1("caf\xe9")), QVariant(rupee),
         QVariant(QDateTime(QDate(2024, 4, 2), QTime(10, 30))), QVariant(QByteArray("raw")), QVariant(0.1 + 0.2),
         QVariant(QString("A0011"))},
        {QVariant(QString("A001"))},
        {},
        {QVariant(rupee), QVariant(QString("")), QVariant(QString("AB")), QVariant(QMetaType::fromType<QString>()),
         QVariant(QString(70000, QLatin1Char('x')))},
    };
    Report r;
    r.setData({"A", "B", "C", "D", "E", "F", "G", "H", "I"}, rows);
    expectRows(r, rows);
    // Fields that the first rows do not reach, and values repeated down runs across many rows.
    std::vector<QVariantList> runs = {{1}, {1, "x"}, {}, {2, "x", "y"}, {2, "x"}};
    for (int i = 0; i < 300; ++i)
        runs.push_back({qint64(i / 7), i % 50 < 25 ? QVariant(QString("same")) : QVariant(QString::number(i / 3)),
                        i % 64 == 0 ? QVariant() : QVariant(0.5 * (i / 65))});
    r.setData({"A", "B", "C"}, runs);
    expectRows(r, runs);
    r.setData({"A"}, {});
    EXPECT_EQ(r.rowCount(), 0);
    EXPECT_TRUE(r.rows().empty());
}

TEST(ReportData, LinesBeyondLatin1KeepTheirText)
{
    const QString name = QString::fromUtf8("\u0930\u093e\u092e \u20b9");
    Report r;
    r.title = "LEDGER";
    r.columns = {{"NARR", "Narration", 12}, {"AMT", "Amount", 10, Qt::AlignRight, "0.00", true}};
    r.groups = {{"NAME", "Client"}};
    r.setData({"NAME", "NARR", "AMT"}, {{name, name, 1.5}, {name, "Bill", 2.25}, {"B", "caf\xc3\xa9", 3.0}});
    const ReportLayout l(r);
    QStringList texts;
    for (const ReportLine& line : l.body()) texts << line.text;
    // The totals labels, longer than the room before the amounts, stand on lines of their own.
    EXPECT_EQ(texts, QStringList({"Client : " + name, name + "              1.50", "Bill               2.25",
                                  "             ----------", "Total Client : " + name, "                   3.75", "",
                                  "Client : B", "caf\xc3\xa9               3.00", "             ----------",
                                  "Total Client : B", "                   3.00", "", "             ==========",
                                  "Grand Total        6.75"}));
    EXPECT_EQ(l.body().size(), l.lineCount());
    EXPECT_EQ(l.body().back().kind, ReportLine::Kind::GrandTotal);
    EXPECT_EQ(l.lineText(0, 1), texts[1]);
    EXPECT_TRUE(reportText(r, TextPageSetup{}).contains("Total Client : " + name));
}

TEST(ReportData, LinesWithRunsOfBlanksAndControlCharactersKeepTheirText)
{
    const QStringList names = {"A" + QString(300, ' ') + "B", "x\ty   z", "  two  three   four    ", "a\x01\x05   b",
                               QString::fromUtf8("\u0930   \u0930"), "   ", "caf\xe9" + QString(255, ' ') + "!"};
    std::vector<QVariantList> rows;
    for (const QString& n : names) rows.push_back({n, 1.0});
    Report r;
    r.columns = {{"AMT", "Amount", 10, Qt::AlignRight, "0.00", false}};
    r.groups = {{.field = "NAME", .headerBlock = {"{NAME}"}}};
    r.setData({"NAME", "AMT"}, rows);
    const ReportLayout l(r);
    QStringList blocks;
    for (const ReportLine& line : l.body())
        if (line.kind == ReportLine::Kind::GroupBlock) blocks << line.text;
    QStringList want;
    for (QString n : names) {
        while (n.endsWith(' ')) n.chop(1);
        want << n;
    }
    EXPECT_EQ(blocks, want);
}

namespace {

class ReportDataFromQuery : public test::DbTest {};

}  // namespace

TEST_P(ReportDataFromQuery, ValuesAreThoseTheResultGives)
{
    db().ensureOwner("SYSADM");
    ddl::createTable(db(), "SYSADM", "REPD", "CODE VARCHAR2(10), AMT NUMBER(15,2), TDATE DATE, QTY NUMBER(10), NAME VARCHAR2(30)");
    const QString ins = "INSERT INTO SYSADM.REPD (CODE, AMT, TDATE, QTY, NAME) VALUES (?, ?, ?, ?, ?)";
    db().exec(ins, QVariantList{"A001", 1250.5, QDate(2024, 4, 1), qint64(10), QString::fromUtf8("\u0930\u093e\u092e")});
    db().exec(ins, QVariantList{"A001", -0.75, QDate(2024, 4, 2), qint64(-2), QString::fromUtf8("\u0930\u093e\u092e")});
    db().exec(ins, QVariantList{QVariant(), QVariant(), QVariant(), QVariant(), ""});
    const QString sql = "SELECT CODE, AMT, TDATE, QTY, NAME FROM SYSADM.REPD ORDER BY AMT";
    std::vector<Row> got;
    std::vector<QVariantList> want;
    for (Result rs = db().query(sql); rs.next();) {
        got.push_back(rs.row());
        QVariantList values;
        for (int i = 0; i < rs.row().size(); ++i) values.append(rs.row().value(i));
        want.push_back(values);
    }
    Report fromResult, fromRows;
    Result rs = db().query(sql);
    fromResult.setData(rs);
    fromRows.setData(got);
    EXPECT_EQ(fromResult.fields(), QStringList({"CODE", "AMT", "TDATE", "QTY", "NAME"}));
    expectRows(fromResult, want);
    expectRows(fromRows, want);
}

TAMVEX_ON_ENGINES(ReportDataFromQuery);
