#include "gains/capgain/firm/FirmSections.h"

namespace tamvex::gains {

namespace {

QString plainOrZero(const Row& r, const char* col) { return r.isNull(col) ? QStringLiteral("0") : optNum(r, col)->toText(); }

}  // namespace

void writeTradeListing(StatementWriter& w, const std::vector<Row>& rows, bool dateWise)
{
    const int totalled[] = {4, 6, 8, 10, 12, 13, 14, 16};
    ColumnTotals totals(std::vector<int>(std::begin(totalled), std::end(totalled)));
    const auto writeRow = [&](const Row& r) {
        w.background(1, kFirmLastCol, colour::kCyan);
        w.text(1, r.text("SCRIP"));
        w.text(2, r.text("SH_NAME"));
        w.text(3, firmDate(r.date("BDATE")));
        w.text(4, plainOrZero(r, "BQTY"));
        w.text(5, plainOrZero(r, "BRATE"));
        w.text(6, firmFixed(optNum(r, "PURVALUE")));
        w.text(7, firmDate(r.date("SDATE")));
        w.text(8, plainOrZero(r, "SQTY"));
        w.text(9, firmFixed(optNum(r, "SRATE")));
        w.text(10, firmFixed(optNum(r, "SELLVALUE")));
        w.text(11, plainOrZero(r, "DAYS"));
        w.text(12, firmFixed(optNum(r, "SPECULATION")));
        w.text(13, firmFixed(optNum(r, "SHORTTERM")));
        w.text(14, firmFixed(optNum(r, "LONGTERM1")));
        w.text(15, firmFixed(optNum(r, "MRATE")));
        w.text(16, firmFixed(optNum(r, "LONGTERM")));
        totals.addRow(w);
    };
    writeClientGroups(w, rows, dateWise, writeRow, [&](bool last) {
        totals.write(w);
        if (!last) totals.clear();
    });
}

}  // namespace tamvex::gains
