// The branch export's statements: each client's sheet from one read of the work table is the
// sheet that "Show" gives for that client alone, whether the client has parcels, only bills,
// or nothing; a client of the work table left out of the list shows nowhere.
#include "gains/capgain/StatementFixture.h"

namespace tamvex::test {
namespace {

class EachStatementTest : public CapitalGainTest {};

// Every cell's text and look, the merges, the column settings.
QString everything(const gains::StatementSheet& sheet)
{
    QStringList out;
    for (int r = 0; r < sheet.rowCount(); ++r)
        for (int c = 0; c < sheet.cols; ++c) {
            const gains::SheetCell& cell = sheet.cell(r, c);
            if (cell.text.isEmpty() && !cell.bold && !cell.background.isValid() && !cell.alignment) continue;
            out << QStringLiteral("%1,%2 %3 %4 %5 %6")
                       .arg(r)
                       .arg(c)
                       .arg(cell.text, cell.bold ? QStringLiteral("b") : QString(), cell.background.name())
                       .arg(int(cell.alignment));
        }
    for (const gains::SheetRange& m : sheet.merges) out << QStringLiteral("merge %1,%2-%3,%4").arg(m.row1).arg(m.col1).arg(m.row2).arg(m.col2);
    for (size_t c = 0; c < sheet.widths.size(); ++c) out << QStringLiteral("col %1 %2 %3").arg(c).arg(sheet.widths[c]).arg(int(sheet.colAlignment[c]));
    for (int c : sheet.autoFitCols) out << QStringLiteral("fit %1").arg(c);
    return out.join('\n');
}

TEST_P(EachStatementTest, EachClientsSheetIsItsOwnShow)
{
    scrips({{"S1", "ALPHA"}, {"S2", "BETA"}});
    closing("S1", 12.00, QDate(2025, 3, 21));
    clearing("S2", 31.00, QDate(2025, 3, 21));
    work({GainRow::parcel("C1", "S1", 10, 10.00, QDate(2024, 5, 1), 11.00, 30),
          GainRow::parcel("C1", "S2", 4, 20.00, QDate(2023, 5, 1), 25.00, 400),
          GainRow::stock("C1", "S1", 5, 10.00, QDate(2024, 6, 1)),
          GainRow::jobbing("C2", "S2", QDate(2024, 8, 1), 6, 30.00, 6, 29.00),
          GainRow::stock("C2", "S2", 2, 28.00, QDate(2024, 9, 1)),
          GainRow::unmatched("C2", "S1", 3, 25.00, QDate(2024, 7, 1)),
          GainRow::parcel("C5", "S1", 7, 9.00, QDate(2024, 5, 1), 12.00, 10)});
    bill("C1", QDate(2024, 5, 31), 11, 1);
    bill("C3", QDate(2024, 6, 30), 33, 3, 0.54);
    bill("C5", QDate(2024, 6, 30), 55, 5);
    bill("C2", QDate(2025, 4, 1), 99, 9);  // after the period
    const QStringList clients{"C2", "C3", "C1", "C4"};
    for (const bool dateWise : {false, true}) {
        SCOPED_TRACE(dateWise ? "Date Wise" : "by client");
        options.dateWise = dateWise;
        options.client = "C9";  // the box's client is not the statements'
        QStringList seen;
        gains::eachStatement(s(), options, clients, [&](const QString& client, const gains::StatementSheet& sheet) {
            seen << client;
            gains::LongGridOptions one = options;
            one.client = client;
            EXPECT_EQ(everything(sheet).toStdString(), everything(gains::showStatement(s(), one)).toStdString()) << client.toStdString();
        });
        EXPECT_EQ(seen, clients);
    }
}

TEST_P(EachStatementTest, RefusesAPeriodThatIsNoDate)
{
    options.to = "31-02-2025";
    int called = 0;
    EXPECT_THROW(gains::eachStatement(s(), options, {"C1"}, [&](const QString&, const gains::StatementSheet&) { ++called; }),
                 std::invalid_argument);
    EXPECT_EQ(called, 0);
}

TAMVEX_ON_ENGINES(EachStatementTest);

}  // namespace
}  // namespace tamvex::test
