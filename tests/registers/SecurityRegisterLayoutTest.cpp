// The register's grid lines: headings, running balances and totals per group, for either
// grouping and for an empty register.
#include <gtest/gtest.h>

#include "registers/security_register/SecurityRegisterLayout.h"
#include "registers/security_register/SecurityRegisterQuery.h"

using namespace tamvex::registers;

namespace {

SecurityRegisterRow row(const char* client, const char* scrip, int day, double debit, double credit, bool opening = false)
{
    SecurityRegisterRow r;
    r.clientcd = client;
    r.SH_NAME = scrip;
    r.slno = opening ? "0" : "1";
    r.DDATE = QDate(2024, 6, day);
    r.status = opening ? "Opening Bal." : credit ? "Purchase" : "Sale";
    r.Debit = debit;
    r.Credit = credit;
    if (!opening) {
        r.clientdp = "IN300";
        r.ACNO = "9";
    }
    return r;
}

// "H1 text", "H2 text", "H3 text", "E", "T text|received|delivered|balance", "date|from|purpose|in|out|balance"
QStringList shape(const std::vector<RegisterLine>& lines)
{
    QStringList out;
    for (const RegisterLine& l : lines) {
        switch (l.kind) {
        case RegisterLineKind::Outer: out << "H1 " + l.cells.value(0); break;
        case RegisterLineKind::Inner: out << "H2 " + l.cells.value(0); break;
        case RegisterLineKind::InnerAgain: out << "H3 " + l.cells.value(0); break;
        case RegisterLineKind::Empty: out << "E"; break;
        case RegisterLineKind::Totals:
            out << "T " + QStringList{l.cells.value(0), l.cells.value(3), l.cells.value(4), l.cells.value(5)}.join('|');
            break;
        case RegisterLineKind::Movement: out << l.cells.mid(0, 6).join('|'); break;
        }
    }
    return out;
}

}  // namespace

TEST(SecurityRegisterLayout, GroupsBalancesAndTotals)
{
    struct Case {
        const char* name;
        std::vector<SecurityRegisterRow> rows;
        RegisterGrouping grouping;
        QStringList lines;
    } cases[] = {
        {"nothing found", {}, RegisterGrouping::ClientScrip, {"T **  Totals|0|0|0"}},
        {"opening then a delivery",
         {row("C1", "ALPHA", 1, 0, 100, true), row("C1", "ALPHA", 5, 30, 0)},
         RegisterGrouping::ClientScrip,
         {"H1 Client:  C1", "H2 Scrip :  ALPHA", "01-06-2024|-|Opening Bal.|100|0|100", "05-06-2024|IN300-9|Sale|0|30|70",
          "T ** Scrip Totals|100|30|70"}},
        {"negative opening",
         {row("C1", "ALPHA", 1, 20, 0, true)},
         RegisterGrouping::ClientScrip,
         {"H1 Client:  C1", "H2 Scrip :  ALPHA", "01-06-2024|-|Opening Bal.|0|20|-20", "T ** Scrip Totals|0|20|-20"}},
        {"one client, two scrips",
         {row("C1", "ALPHA", 2, 0, 5), row("C1", "BETA", 3, 0, 7), row("C1", "BETA", 4, 2, 0)},
         RegisterGrouping::ClientScrip,
         {"H1 Client:  C1", "H2 Scrip :  ALPHA", "02-06-2024|IN300-9|Purchase|5|0|5", "T ** Scrip Totals|5|0|5", "E",
          "H1 Client:  C1", "H3 Scrip:  BETA", "03-06-2024|IN300-9|Purchase|7|0|7", "04-06-2024|IN300-9|Sale|0|2|5",
          "T ** Scrip Totals|7|2|5"}},
        {"two clients",
         {row("C1", "ALPHA", 2, 0, 5), row("C2", "ALPHA", 2, 0, 1)},
         RegisterGrouping::ClientScrip,
         {"H1 Client:  C1", "H2 Scrip :  ALPHA", "02-06-2024|IN300-9|Purchase|5|0|5", "T ** Scrip Totals|5|0|5",
          "H1 Client:  C2", "H2 Scrip :  ALPHA", "02-06-2024|IN300-9|Purchase|1|0|1", "T ** Scrip Totals|1|0|1"}},
        {"scrip-client, one client, two scrips",
         {row("C1", "ALPHA", 2, 0, 5), row("C1", "BETA", 3, 0, 7)},
         RegisterGrouping::ScripClient,
         {"H1 Scrip:  ALPHA", "H2 Client :  C1", "02-06-2024|IN300-9|Purchase|5|0|5", "T ** Client Totals|5|0|5",
          "H1 Scrip:  BETA", "H2 Client :  C1", "03-06-2024|IN300-9|Purchase|7|0|7", "T ** Client Totals|7|0|7"}},
    };
    for (const Case& c : cases) EXPECT_EQ(shape(registerLines(c.rows, c.grouping)), c.lines) << c.name;
}
