// The rows of the statements of funds: the opening balance and its sources, the accounts
// the options add, bank vouchers by their real date, the merge of alike postings, the
// currency and commodity ledgers, and the pending list (a table of cases, one client each).
#include <functional>

#include "StatementFixture.h"
#include "weekly/statements/ActivityLists.h"
#include "weekly/statements/FundRows.h"
#include "weekly/statements/StatementClients.h"
#include "weekly/statements/StatementTables.h"

namespace tamvex::test {
namespace {

using statements::StatementOptions;

class FundRows : public StatementTest {
protected:
    static QStringList rowTexts(const std::vector<Row>& rows)
    {
        QStringList out;
        for (const Row& r : rows) {
            QStringList cells;
            for (int i = 0; i < r.size(); ++i) cells << (r.isNull(i) ? QStringLiteral("~") : r.text(i));
            out << cells.join('|');
        }
        return out;
    }
    struct Lines {
        QStringList statement, pending;
    };
    // The client's lines as "date|clearing|segment|settlement|bill|type|narration|debit|credit|balance".
    Lines lines(const StatementOptions& o)
    {
        statements::ensureStatementTables(s());
        if (s().gDbMode == "COM")
            statements::MAXTRDATE_COM(s(), o);
        else
            statements::MAXTRDATE(s(), o);
        const auto clients = statements::listClients(s(), o);
        const statements::FundQuery q = statements::fundRowsQuery(s(), o, qint64(clients.size()));
        // The ledger read client by client (a few clients) or whole (many) gives the same rows.
        const statements::FundQuery whole = statements::fundRowsQuery(s(), o, 1000000);
        const std::vector<Row> rows = s().db().rows(q.sql, q.binds);
        EXPECT_EQ(rowTexts(rows), rowTexts(s().db().rows(whole.sql, whole.binds)));
        statements::FundLines reader(o.clearing, s().gDbMode == "COM");
        Lines out;
        for (const Row& r : rows) {
            const statements::FundLine l = reader.line(r);
            const QString text = QStringList{l.wdate, l.exch, l.segment, l.settNo, l.billNo, l.trType, l.narr,
                                             QString::number(l.debit), QString::number(l.credit), QString::number(l.balance)}
                                     .join('|');
            (r.i64(1) == statements::kPendingRow ? out.pending : out.statement) << text;
        }
        return out;
    }
    // A bank voucher: the client's leg and the bank's leg (ETAX_CLIENT the client).
    void voucher(const QString& code, const QDate& date, const QString& billNo, double amount, qint64 controlNo,
                 const QDate& realised)
    {
        const bool payment = billNo.startsWith("BPV");
        const QVariant real = realised.isValid() ? QVariant(realised) : QVariant();
        posting(code, date, payment ? amount : 0, payment ? 0 : amount, billNo, {{"CONTROLNO", controlNo}, {"REALDATE", real}});
        posting("BANK1", date, payment ? 0 : amount, payment ? amount : 0, billNo,
                {{"CONTROLNO", controlNo}, {"REALDATE", real}, {"ETAX_CLIENT", code}});
    }
};

TEST_P(FundRows, SourcesOptionsAndPendingRows)
{
    struct Case {
        const char* code;
        std::function<void()> data;
        std::function<void(StatementOptions&)> set;
        QStringList statement, pending;
    };
    const std::vector<Case> cases = {
        {"F01",  // an opening that nets to zero gives no opening row; an empty segment is CM
         [&] {
             posting("F01", day(2024, 3, 1), 100, 0, "JV1");
             posting("F01", day(2024, 3, 2), 0, 100, "JV2");
             posting("F01", day(2024, 4, 2), 50, 0, "JV3");
         },
         {},
         {"02-04-2024|NCL|CM||JV3|JV||50|0|-50"},
         {}},
        {"F02",  // opening sums of +500 and -500 (margin account) make one opening row of 0
         [&] {
             client("F02", "F02", {{"MARGINACCOUNT", "MF02"}});
             posting("F02", day(2024, 3, 1), 0, 500, "JV1");
             posting("MF02", day(2024, 3, 1), 500, 0, "JV1");
         },
         [](StatementOptions& o) { o.includeMargin = true; },
         {"01-04-2024|NCL|||OP||Opening Bal|0|0|0"},
         {}},
        {"F03",  // bank vouchers by their real date: one cleared in the period, one after it, one on its last day
         [&] {
             s().gClientPostingDate = "N";
             posting("F03", day(2024, 3, 1), 0, 2000, "JV1");
             voucher("F03", day(2024, 3, 25), "BPV0001", 1000, 31, day(2024, 4, 5));
             voucher("F03", day(2024, 4, 10), "BPV0002", 400, 32, day(2024, 5, 5));
             voucher("F03", day(2024, 4, 12), "BRV0003", 300, 33, day(2024, 4, 30));
             voucher("F03", day(2024, 4, 15), "BRV0004", 60, 34, QDate());
         },
         {},
         {"25-03-2024|NCL|CM||BPV0001|Payment||1000|0|-1000", "01-04-2024|NCL|||OP||Opening Bal|0|2000|1000",
          "12-04-2024|NCL|CM||BRV0003|Receipt||0|300|1300"},
         {"10-04-2024|NCL|CM||BPV0002|Payment||400|0|-400", "15-04-2024|NCL|CM||BRV0004|Receipt||0|60|-340"}},
        {"F04",  // early pay-in rows: left out, or with the EPI account added
         [&] {
             posting("F04", day(2024, 4, 5), 0, 40, "EPI0001");
             posting("F04", day(2024, 4, 5), 0, 9, "JV8", {{"CHQNO", "EPI"}});
             posting("E-F04", day(2024, 4, 6), 15, 0, "JV9");
         },
         {},
         {},
         {}},
        {"F04",
         {},
         [](StatementOptions& o) { o.includeEpi = true; },
         {"05-04-2024|NCL|CM||EPI0001|JV||0|40|40", "05-04-2024|NCL|CM||JV8|JV||0|9|49", "06-04-2024|NCL|CM||JV9|JV||15|0|34"},
         {}},
        {"F05",  // margin rows (one before the period) and the daily-margin account
         [&] {
             client("F05", "F05", {{"FODAILYMARGINCODE", "DM05"}});
             posting("F05", day(2024, 3, 20), 9, 0, "MG0", {{"TRN_TYPE", "M"}});
             posting("F05", day(2024, 4, 7), 70, 0, "MG1", {{"TRN_TYPE", "M"}, {"SEGMENT", "NFO"}});
             posting("DM05", day(2024, 4, 8), 0, 20, "JV5");
         },
         {},
         {"01-04-2024|NCL|||OP||Opening Bal|9|0|-9", "07-04-2024|NCL|FO||MG1|Margin||70|0|-79",
          "08-04-2024|NCL|CM||JV5|JV||0|20|-59"},
         {}},
        {"F05", {}, [](StatementOptions& o) { o.ignoreMargin = true; }, {}, {}},
        {"F10",  // a daily-margin account that is the client's own: its postings count once
         [&] {
             client("F10", "F10", {{"FODAILYMARGINCODE", "F10"}});
             posting("F10", day(2024, 3, 5), 0, 30, "JV1");
             posting("F10", day(2024, 4, 8), 12, 0, "JV2");
         },
         {},
         {"01-04-2024|NCL|||OP||Opening Bal|0|30|30", "08-04-2024|NCL|CM||JV2|JV||12|0|18"},
         {}},
        {"F06",  // a suspense account by its name
         [&] {
             client("F06", "SB-SUSPENSE");
             posting("F06", day(2024, 4, 9), 5, 0, "JV1");
         },
         {},
         {},
         {}},
        {"F07",  // alike postings merged; a payment without cheque number shows its bill
         [&] {
             posting("F07", day(2024, 4, 9), 100, 0, "BILL1", {{"NARR", "CHARGES"}});
             posting("F07", day(2024, 4, 9), 0, 30, "BILL1", {{"NARR", "CHARGES"}});
             posting("F07", day(2024, 4, 10), 10, 0, "BPV0007", {{"SEGMENT", "MCXCOM"}});
         },
         {},
         {"09-04-2024|NCL|CM||BILL1|JV|CHARGES|70|0|-70", "10-04-2024|MCXCCL|COM||BPV0007|Payment||10|0|-80"},
         {}},
        {"F08",  // the currency and commodity ledgers: a second opening row, currency bills
         [&] {
             s().gCurrLink = s().gCurrDbUser = "CURR";
             s().gComLink = s().gComDbUser = "COMM";
             s().gInclCom = "Y";
             posting("F08", day(2024, 3, 1), 0, 3, "JV1");
             posting("F08", day(2024, 3, 1), 0, 7, "JV1", {{"EXCHANGE", "MCX"}}, "COMM");
             posting("F08", day(2024, 4, 3), 5, 0, "DLV55", {{"SEGMENT", "NSE-SX"}}, "CURR");
             posting("F08", day(2024, 4, 4), 1, 0, "JV2", {{"SEGMENT", "MCXCOM"}, {"EXCHANGE", "MCXCOM"}}, "COMM");
             posting("F08", day(2024, 5, 2), 8, 0, "FDL1", {{"VALUE_DATE", day(2024, 4, 30)}}, "CURR");
         },
         {},
         {"01-04-2024|NCL|||OP||Opening Bal|0|7|7", "01-04-2024|NCL|||OP||Opening Bal|0|3|10",
          "03-04-2024|NCL|CDS||DLV55|JV||5|0|5", "04-04-2024|MCXCCL|COM||JV2|JV||1|0|4"},
         {"02-05-2024|NCL|CM||FDL1|JV||8|0|-8"}},
        {"F09",  // bills of the period posted after it; one bill taken by two rules listed once
         [&] {
             posting("F09", day(2024, 4, 30), 100, 0, "DLV8", {{"SETTNO", "NN1"}});
             posting("F09", day(2024, 5, 1), 500, 0, "DLV9", {{"SETTNO", "NN1"}, {"VALUE_DATE", day(2024, 4, 30)}});
             posting("F09", day(2024, 5, 3), 0, 300, "DLYPNL1", {{"VALUE_DATE", day(2024, 4, 29)}});
             posting("F09", day(2024, 5, 3), 0, 1, "JV77", {{"VALUE_DATE", day(2024, 4, 29)}});
         },
         {},
         {"30-04-2024|NCL|CM|NN1|DLV8|Bill||100|0|-100"},
         {"01-05-2024|NCL|CM|NN1|DLV9|Bill||500|0|-500", "03-05-2024|NCL|CM||DLYPNL1|JV||0|300|-200"}},
    };
    for (const Case& c : cases) {
        s().gClientPostingDate = "Y";
        s().gCurrLink.clear();
        s().gComLink.clear();
        s().gInclCom = "N";
        if (c.data) c.data();
        if (!db().first("SELECT 1 FROM SYSADM.PARTYMST WHERE PAR_CODE = :C", {{"C", c.code}})) client(c.code, c.code);
        StatementOptions o = april();
        o.codeFrom = o.codeTo = c.code;
        if (c.set) c.set(o);
        const Lines l = lines(o);
        EXPECT_EQ(l.statement, c.statement) << c.code;
        EXPECT_EQ(l.pending, c.pending) << c.code;
    }
}

TEST_P(FundRows, CommodityBackOffice)
{
    commodity();
    s().gClientPostingDate = "N";
    s().gCompanyName = "VANDU SECURITIES";
    s().settings().setValue("Firms/VanduBankAccounts", "HDFC1,ICICI1");
    s().gCurrLink = "CURR";  // not read in the commodity back office's statement rows
    client("K01", "K01", {{"FDRCODE", "FD01"}, {"BRANCHIND", "HO"}});
    add("PARTYMST_FIXES", {{"PARTY_CD", "K01"}, {"EXCHANGE", "ICEXCOM"}, {"CASHMARGINACCOUNTCODE", "CM01"}});
    add("PARTYMST_FIXES", {{"PARTY_CD", "K01"}, {"EXCHANGE", "NCDEXCOM"}, {"CASHMARGINACCOUNTCODE", "CM02"}});
    // A receipt through a listed bank account counts by its posting date (the opening), one
    // through another account by its real date (in the period, keeping its date).
    posting("K01", day(2024, 3, 30), 0, 100, "BRV0001", {{"ETAX_CLIENT", "HDFC1"}, {"CONTROLNO", 1}, {"REALDATE", day(2024, 4, 2)}});
    posting("K01", day(2024, 3, 30), 0, 50, "BRV0002", {{"ETAX_CLIENT", "AXIS9"}, {"CONTROLNO", 2}, {"REALDATE", day(2024, 4, 2)}});
    // The cash-margin account of the posting's own exchange only.
    posting("CM01", day(2024, 4, 5), 0, 20, "JV1", {{"SEGMENT", "ICEXCOM"}, {"EXCHANGE", "ICEXCOM"}});
    posting("CM01", day(2024, 4, 6), 0, 99, "JV2", {{"SEGMENT", "ICEXCOM"}, {"EXCHANGE", "MCX"}});
    posting("K01", day(2024, 4, 7), 3, 0, "EPI1", {{"SEGMENT", "ICEXCOM"}});
    posting("K01", day(2024, 4, 8), 4, 0, "JV3", {{"SEGMENT", "XYZ"}, {"NARR", "A, B"}});
    posting("FD01", day(2024, 4, 9), 0, 8, "JV4");
    posting("K01", day(2024, 5, 2), 6, 0, "DLY1", {{"VALUE_DATE", day(2024, 4, 30)}, {"SEGMENT", "MCXCOM"}});
    StatementOptions o = april();
    o.includeMargin = o.includeFdr = true;
    const Lines l = lines(o);
    EXPECT_EQ(l.statement,
              (QStringList{"30-03-2024||COM||BRV0002|Receipt||0|50|50", "01-04-2024|MCXCCL|COM||OP||Opening Bal|0|100|150",
                           "05-04-2024||CM||JV1|JV||0|20|170", "07-04-2024||COM||EPI1|JV||3|0|167",
                           "08-04-2024||COM||JV3|JV|A, B|4|0|163", "09-04-2024||COM||JV4|JV||0|8|171"}));
    EXPECT_EQ(l.pending, (QStringList{"02-05-2024|MCXCCL|COM||DLY1|JV||6|0|-6"}));
}

TAMVEX_ON_ENGINES(FundRows);

}  // namespace
}  // namespace tamvex::test
