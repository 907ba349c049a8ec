#include "TrialFixture.h"

namespace tamvex::test::trial::accounts {

struct Case {
    const char* what;
    TrialQuery query;
    const char* code;
    std::optional<double> expect;  // nullopt: no line for the code
    std::vector<Tweak> setup = {};
};


class AccountLines : public TrialTest {
protected:
    void fixture() override
    {
        const std::map<QString, QVariant> bank = {{"GROUPCODE", "Bank Accounts"}, {"GROUPLEVEL1", "Bank Accounts"}};
        auto grouped = [&](const char* code, const char* group, const char* owner = "SYSADM") {
            auto more = bank;
            more["GROUPLEVEL3"] = group;
            account(code, more, owner);
        };
        grouped("CL1", "CLIENT");
        grouped("ST1", "SETTLEMENT");
        grouped("BU1", "BUSINESS");
        grouped("CC1", "COL-CC");
        grouped("Z1", "FDR");
        grouped("E1", "FDR");
        account("CLG", {{"GROUPCODE", "Current Assets"}, {"GROUPLEVEL1", "Current Assets"}});
        account("NG1", {{"GROUPCODE", "Current Assets"}, {"GROUPLEVEL1", "Current Assets"}});

        const QDate d(2024, 6, 10);
        // A voucher: the account's entry and the clearing account's, each with its own real date.
        auto voucher = [&](const char* code, const char* bill, int control, const QDate& day, double amount, QVariant real,
                           QVariant legReal, const char* owner = "SYSADM") {
            trn(code, day, amount, {{"BILLNO", bill}, {"CONTROLNO", control}, {"REALDATE", real}}, owner);
            trn("CLG", day, -amount, {{"BILLNO", bill}, {"CONTROLNO", control}, {"REALDATE", legReal}}, owner);
        };
        trn("CL1", d, 1000, {{"BILLNO", "JV0001"}});
        voucher("CL1", "BRV0002", 2, kAsOn, 200, QDate(2024, 7, 2), QDate(2024, 7, 2));   // posted on the date, real after
        voucher("CL1", "BRV0003", 3, QDate(2024, 7, 1), 30, QDate(2024, 6, 29), QDate(2024, 6, 29));  // posted after, real before
        voucher("CL1", "BPV0004", 4, QDate(2024, 6, 20), -5, {}, QDate(2024, 6, 25));     // real on the other entry only
        trn("CL1", QDate(2024, 6, 15), 4000, {{"BILLNO", "BRV0005"}, {"REALDATE", QDate(2024, 6, 15)}, {"SCRIPCD", "F&OMAR"}});
        trn("CL1", d, 7, {{"BILLNO", "JV0006"}, {"SCRIPCD", "SLBMAR"}});
        trn("CL1", QDate(2024, 7, 5), 9999, {{"BILLNO", "JV0007"}});
        auto opening = [&](const char* code, const char* bill, double amount, QVariant real) {
            insert("SYSADM.PARTYTRN_OPN", {{"PARTY_CD", code}, {"WDATE", QDate(2024, 4, 1)}, {"BILLNO", bill},
                                           {"CREDIT", amount}, {"REALDATE", real}});
        };
        opening("CL1", "BRV9001", 60, {});
        opening("CL1", "BRV9002", 80, QDate(2024, 6, 29));
        opening("CL1", "BRV9003", 11, QDate(2024, 7, 10));
        opening("CL1", "JV9004", 13, {});
        opening("CL1", "BRV9005", 17, {});
        insert("SYSADM.PARTYTRN_OPN", {{"PARTY_CD", "CL1"}, {"BILLNO", "BRV9006"}, {"CREDIT", 19}, {"SCRIPCD", "CDSMAR"}});

        trn("ST1", d, 10);
        voucher("ST1", "BRV0010", 10, kAsOn, 100, QDate(2024, 7, 2), QDate(2024, 7, 2));
        opening("ST1", "BRV9010", 25, {});
        trn("BU1", d, 10);
        voucher("BU1", "BRV0011", 11, kAsOn, 100, QDate(2024, 7, 2), QDate(2024, 7, 2));
        opening("BU1", "BRV9011", 40, {});
        voucher("CC1", "BRV0012", 12, kAsOn, 300, QDate(2024, 7, 5), QDate(2024, 7, 5));
        trn("CC1", d, -20);
        trn("Z1", d, 50);
        trn("Z1", QDate(2024, 6, 11), -50);
        trn("E1", QDate(2024, 7, 1), 50);
        trn("NG1", d, 50);

        // The currency database.
        grouped("CL1", "CLIENT", "CURR");
        voucher("CL1", "BRV0020", 20, kAsOn, 200, QDate(2024, 7, 2), QDate(2024, 7, 2), "CURR");
        trn("CL1", d, 50, {}, "CURR");
        trn("CL1", d, -3, {{"SCRIPCD", "CDSMAR"}}, "CURR");
        trn("CL1", d, 8, {{"SCRIPCD", "F&OMAR"}}, "CURR");
        trn("CL1", d, 4, {{"SCRIPCD", "SLBMAR"}}, "CURR");
        // The F&O, BSE, commodity and depository ledgers.
        for (const char* owner : {"FODB", "BSEDB", "COMM"}) grouped("CL1", "CLIENT", owner);
        trn("CL1", d, 5, {}, "FODB");
        trn("CL1", d, -1000, {{"SCRIPCD", "F&OMT"}}, "FODB");
        trn("CL1", d, 6, {}, "BSEDB");
        trn("CL1", QDate(2024, 7, 1), 600, {}, "BSEDB");
        trn("CL1", d, 7, {{"BILLNO", "BRV0030"}}, "COMM");
        insert(nsdlSchema() + ".PARTYTRN", {{"CLIENTID", "CL1"}, {"WDATE", d}, {"CREDIT", 9}});
        // Bank books.
        insert("SYSADM.BANKDATA", {{"BANKCODE", "CL1"}, {"BOOKDATE", d}, {"DEBIT", 100}});
        insert("SYSADM.BANKDATA", {{"BANKCODE", "CL1"}, {"BOOKDATE", QDate(2024, 7, 5)}, {"CREDIT", 30}});
        insert("CURR.BANKDATA", {{"BANKCODE", "CL1"}, {"BOOKDATE", d}, {"DEBIT", 20}});

        // Bank accounts without a group.
        account("BK1", bank);
        trn("BK1", QDate(2024, 6, 28), 300, {{"BILLNO", "BRV0040"}, {"REALDATE", QDate(2024, 7, 5)}});
        trn("BK1", d, 20, {{"SCRIPCD", "SLBMAR"}});
        account("BK2", bank);
        trn("BK2", d, -40);
        account("BK3", bank);
        trn("BK3", d, 70);
        account("BK3", bank, "CURR");
        trn("BK3", d, -70, {}, "CURR");
        account("BK4", {{"GROUPCODE", "Bank Accounts"}, {"GROUPLEVEL1", "bank Accounts"}});
        trn("BK4", d, 40);
        account("BK6", bank);
        trn("BK6", d, 10);
        trn("BK6", d, -10);
        account("BK6", bank, "CURR");
        trn("BK6", d, 15, {}, "CURR");
        account("BK7", bank, "COMM");
        trn("BK7", d, 5, {}, "COMM");
    }

    std::optional<double> line(const std::vector<TrialLine>& lines, int ord, const QString& code)
    {
        std::optional<double> out;
        for (const TrialLine& l : lines)
            if (l.ord == ord && l.code == code) {
                EXPECT_FALSE(out) << "one line per code";
                out = l.amount();
            }
        return out;
    }

    void check(int ord, const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            TrialOptions o = trialDefaults();
            for (const Tweak& f : c.setup) f(s(), o);
            const auto got = line(compose(c.query, o), ord, c.code);
            if (!c.expect)
                EXPECT_FALSE(got) << c.what;
            else if (!got)
                ADD_FAILURE() << c.what << ": no line";
            else
                EXPECT_NEAR(*got, *c.expect, 0.005) << c.what;
        }
    }
};

TEST_P(AccountLines, BankVouchersByPostingRealisationOrVoucher)
{
    check(1, {
        // CLIENT: JV 1000, BRV 200 posted on the date and realised after, BRV 30 posted after
        // and realised before, BPV -5 realised on its other entry only, SLBMAR 7; opening bank
        // vouchers not realised by the date 60, 11 and 17.
        {"posting date", kOld, "CL1", 1202},
        {"realisation date", kOld, "CL1", 1037, {bankPosting("N")}},
        {"any value but Y is the realisation date", kOld, "CL1", 1037, {bankPosting("X")}},
        {"newer: SLBMAR out", k02, "CL1", 1195},
        {"newer by realisation: unrealised openings out", k02, "CL1", 1030 - 60 - 11 - 17, {bankPosting("N")}},
        {"Torvan N: a voucher realised on any entry counts", kOld, "CL1", 1032, {firm("TORVAN SEC"), bankPosting("N")}},
        {"Torvan N in the newer form: no opening correction", k02, "CL1", 1025, {firm("TORVAN SEC"), bankPosting("N")}},
        {"Torvan Y follows the others", k02, "CL1", 1195, {firm("TORVAN SEC")}},
        {"Qomber N: CLIENT by realisation", kOld, "CL1", 1037, {firm("QOMBER"), bankPosting("N")}},
        {"Qomber N newer: no opening correction", k02, "CL1", 1030, {firm("QOMBER"), bankPosting("N")}},
        // SETTLEMENT: 10 and a BRV 100 posted on the date, realised after; opening 25.
        {"settlement by posting date", kOld, "ST1", 110},
        {"settlement by realisation", kOld, "ST1", 10, {bankPosting("N")}},
        {"settlement with its opening correction", k02, "ST1", -15, {bankPosting("N")}},
        {"Qomber: settlement always by posting date", k02, "ST1", 110, {firm("QOMBER"), bankPosting("N")}},
        {"Torvan N: settlement by voucher", kOld, "ST1", 10, {firm("TORVAN SEC"), bankPosting("N")}},
        // BUSINESS: as SETTLEMENT, opening 40.
        {"old format: business is an ordinary group", kOld, "BU1", 110, {bankPosting("N"), busiPosting("N")}},
        {"newer: business by BUSI_POSTINGDATE Y", k02, "BU1", 110, {bankPosting("N")}},
        {"newer: business by realisation, opening out", k02, "BU1", -30, {busiPosting("N")}},
        {"Qomber: business by posting date", k02, "BU1", 110, {firm("QOMBER"), busiPosting("N")}},
        {"Torvan N: business by voucher", k02, "BU1", 10, {firm("TORVAN SEC"), bankPosting("N")}},
        // Other groups: every entry by posting date.
        {"other groups by posting date", k02, "CC1", 280, {bankPosting("N"), busiPosting("N")}},
        {"entries netting to 0 give 0", kOld, "Z1", 0},
        {"no entry up to the date: no line", kOld, "E1", std::nullopt},
        {"no group: no line", kOld, "NG1", std::nullopt},
        {"no group: no line, bank account", kOld, "BK2", std::nullopt},
    });
}

TEST_P(AccountLines, LinkedLedgersAndBankBooks)
{
    check(1, {
        // Currency CLIENT: 200 posted on the date and realised after, 50, CDSMAR -3 out,
        // F&OMAR 8 and SLBMAR 4 in; F&O 5, BSE 6, commodity 7, NSDL 9.
        {"every ledger linked", kOld, "CL1", 1202 + 262 + 5 + 6 + 7, {kLinks}},
        {"newer adds the depository", k02, "CL1", 1195 + 262 + 5 + 6 + 7 + 9, {kLinks, kDepository}},
        {"commodity only with INCL_COM Y, depository only with INCL_DP Y", k02, "CL1", 1195 + 262 + 5 + 6,
         {kLinks, kNoCommodity, [](Session& s, TrialOptions&) { s.gDpLink = nsdlSchema(); }}},
        {"the old format reads no depository", kOld, "CL1", 1202 + 262 + 5 + 6 + 7, {kLinks, kDepository}},
        {"currency by realisation, Torvan too", kOld, "CL1", 1032 + 62 + 18,
         {kLinks, firm("TORVAN SEC"), bankPosting("N")}},
        {"bank book: its debits less its credits up to the date", kOld, "CL1", 100, {kBankBook}},
        {"bank books of both, ledgers of the others", k02, "CL1", 100 + 20 + 5 + 6 + 7, {kBankBook, kLinks}},
        {"bank book only: no ledger group", kOld, "ST1", std::nullopt, {kBankBook}},
        {"commodity mode: the book as it stands, no links", TrialQuery::Group3_Com, "CL1", -100,
         {kBankBook, kLinks, kCommodityMode}},
        {"commodity mode: main ledger, newer rules, SLBMAR counted", TrialQuery::Group3_Com, "CL1", 1030 + 7 - 60 - 11 - 17,
         {kLinks, kCommodityMode, bankPosting("N")}},
    });
}

TEST_P(AccountLines, BankGroupLine)
{
    check(10, {
        {"realised later, by posting date; SLBMAR in", kOld, "BK1", 320, {bankPosting("N")}},
        {"newer: SLBMAR out", k02, "BK1", 300},
        {"a debit balance", kOld, "BK2", -40},
        {"the main ledger alone", kOld, "BK3", 70},
        {"cancelled by the currency ledger: no line", kOld, "BK3", std::nullopt, {kLinks}},
        {"zero here, a balance in the currency ledger", kOld, "BK6", 15, {kLinks}},
        {"zero: no line", kOld, "BK6", std::nullopt},
        {"the commodity ledger", k02, "BK7", 5, {kLinks}},
        {"not without INCL_COM", k02, "BK7", std::nullopt, {kLinks, kNoCommodity}},
        {"letter case of the group counts", kOld, "BK4", std::nullopt},
        {"grouped bank accounts stand in ord 1", kOld, "CL1", std::nullopt},
        {"commodity mode: main ledger only", TrialQuery::Group3_Com, "BK6", std::nullopt, {kLinks, kCommodityMode}},
    });
    TrialOptions o = trialDefaults();
    const auto lines = compose(kOld, o);
    EXPECT_EQ(pick(lines, 10), QStringList({"10|Bank Group|BK1|Creditors|320.00", "10|Bank Group|BK2|Debtors|-40.00",
                                            "10|Bank Group|BK3|Creditors|70.00"}));
}

TAMVEX_ON_ENGINES(AccountLines);

}  // namespace tamvex::test::trial::accounts
