#include "gains/capgain/StatementBlocks.h"

namespace tamvex::gains {

void writeClientGroups(StatementWriter& w, const std::vector<Row>& rows, bool dateWise,
                       const std::function<void(const Row&)>& writeRow, const std::function<void(bool last)>& writeTotals)
{
    constexpr int last = kStatementLastCol;
    const QString label = dateWise ? QStringLiteral("** Scrip Totals") : QStringLiteral("** Client Totals");
    const char* keyCol = dateWise ? "SH_NAME" : "CODE";
    QString prevClient, prevScrip;
    for (const Row& r : rows) {
        const QString& prev = dateWise ? prevScrip : prevClient;
        if (!r.isNull(keyCol) && r.text(keyCol) != prev) {
            if (!prev.isEmpty()) {
                // A group's totals follow its last row directly.
                w.bold(1, last);
                w.text(1, label);
                writeTotals(false);
                w.step(2);
            }
            w.merge(1, last);
            w.bold(1, last);
            w.align(1, last, Qt::AlignCenter);
            w.text(1, QStringLiteral("Client:  ") + r.text("CODE") + QLatin1Char(' '));
            w.step();
        }
        writeRow(r);
        prevClient = r.text("CODE");
        prevScrip = r.text("SH_NAME");
        w.step();
    }
    w.step();
    w.bold(1, last);
    w.background(1, last, colour::kPink);
    w.text(1, label);
    writeTotals(true);
}

ColumnTotals writeTotalledSection(StatementWriter& w, const TotalledSection& s, std::size_t count,
                                  const std::function<void(std::size_t i)>& writeRow)
{
    constexpr int last = kStatementLastCol;
    const int cols = int(s.captions.size());
    w.step(s.before);
    w.text(1, s.heading);
    w.bold(1, last);
    w.step();
    for (int i = 0; i < cols; ++i) w.text(i + 1, s.captions[i]);
    w.bold(1, last);
    w.step();
    ColumnTotals totals(s.totalled);
    for (std::size_t i = 0; i < count; ++i) {
        w.background(1, cols, s.colour);
        writeRow(i);
        totals.addRow(w);
        w.step();
    }
    w.step();
    w.bold(1, last);
    w.background(1, cols, colour::kPink);
    w.text(1, s.totalsLabel);
    totals.write(w);
    for (int c : s.amounts) w.fixed(c, totals.total(c));
    return totals;
}

}  // namespace tamvex::gains
