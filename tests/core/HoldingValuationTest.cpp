// The valuation of a holding at one rate row per scrip: closing rate, else clearing rate, else
// 0; the haircut sources; several rate rows of one scrip; the rate-date and settlement keys.
#include <gtest/gtest.h>

#include <map>

#include "LookupTestHelpers.h"
#include "SessionFixture.h"
#include "core/valuation/HoldingValuation.h"

using namespace tamvex;
using namespace tamvex::test;
using valuation::Haircut;
using valuation::RateKey;
using valuation::ScripRates;

namespace {

const QDate kRateDay(2024, 6, 14);
const QDate kEarlierRateDay(2024, 6, 13);

// How a statement joins the rate rows.
enum class Form { Joins, Ctes, DistinctOn };

class ScripValuation : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        for (int i = 1; i <= 10; ++i) insertRow(db(), "SYSADM.SHAREMST", {{"SH_CODE", QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0'))}});
        const QVariant null;
        // scrip, date, settlement, CLOS, RATE_VAR, RATE_VAR_NEW, RATE_VAR_NOELM
        const std::vector<std::vector<QVariant>> closing = {
            {"S01", kRateDay, "NN1", 100, 20, null, null},
            {"S02", kRateDay, "NN1", null, null, null, null},  // a row without a rate
            {"S05", kRateDay, "NN1", 10, 5, null, null},       // two rows: the higher rate counts
            {"S05", kRateDay, "NN1", 12, 7, null, null},
            {"S06", kRateDay, "NN1", 15, 9, null, null},       // the same row twice
            {"S06", kRateDay, "NN1", 15, 9, null, null},
            {"S07", kEarlierRateDay, "NN0", 55, 5, null, null},  // another day's rate only
            {"S08", kRateDay, "NN1", 80, 20, 0, 16},
            {"S09", kRateDay, "NN1", 90, null, 30, null},
            {"S10", kEarlierRateDay, "NN1", 77, 3, null, null},  // the settlement's rate, dated another day
        };
        for (const auto& r : closing)
            insertRow(db(), "SYSADM.RATEFILE", {{"RATE_CODE", r[0]}, {"RDATE", r[1]}, {"RATE_SETTNO", r[2]}, {"CLOS", r[3]},
                                                {"RATE_VAR", r[4]}, {"RATE_VAR_NEW", r[5]}, {"RATE_VAR_NOELM", r[6]}});
        // scrip, date, settlement, CLG_RATE, RATE_VAR, RATE_VAR_NOELM
        const std::vector<std::vector<QVariant>> clearing = {
            {"S01", kRateDay, "BR1", 99, 25, 21},
            {"S02", kRateDay, "BR1", 50, 30, null},
            {"S03", kRateDay, "BR1", 40, null, null},
            {"S08", kRateDay, "BR1", 79, 18, 14},
            {"S09", kRateDay, "BR1", 88, 11, 12},
            {"S09", kRateDay, "BR1", 87, 13, 12},
        };
        for (const auto& r : clearing)
            insertRow(db(), "SYSADM.CLGRATE", {{"CLG_SCRIPCD", r[0]}, {"CDATE", r[1]}, {"CLG_SETTNO", r[2]}, {"CLG_RATE", r[3]},
                                               {"RATE_VAR", r[4]}, {"RATE_VAR_NOELM", r[5]}});
    }

    // Per scrip: price, price or null, then each haircut source (0 and null forms), as texts;
    // the rate rows joined in `form`, optionally narrowed.
    std::map<QString, QStringList> valued(const RateKey& key, int* rowCount = nullptr, Form form = Form::Joins,
                                          const QString& scrips = {})
    {
        ScripRates rates{s().table("RATEFILE"), s().table("CLGRATE"), key};
        rates.scrips = scrips;
        QStringList cols{valuation::price(rates), valuation::priceOrNull(rates)};
        for (Haircut h : {Haircut::RateVar, Haircut::NoElm, Haircut::VarNew, Haircut::EnVarNew, Haircut::NoElmChain})
            cols << valuation::haircut(rates, h) << valuation::haircutOrNull(rates, h);
        Binds binds;
        valuation::addRateBinds(rates, binds);
        const QString sql =
            form == Form::Ctes
                ? QStringLiteral("WITH %1 SELECT S.SH_CODE, %2 FROM %3 S LEFT JOIN R ON R.RATE_CODE = S.SH_CODE"
                                 " LEFT JOIN C ON C.CLG_SCRIPCD = S.SH_CODE")
                      .arg(valuation::rateCtes(rates), cols.join(", "), s().table("SHAREMST"))
                : QStringLiteral("SELECT S.SH_CODE, %1 FROM %2 S%3")
                      .arg(cols.join(", "), s().table("SHAREMST"),
                           form == Form::DistinctOn ? valuation::rateJoinsDistinctOn(rates, "S.SH_CODE")
                                                    : valuation::rateJoins(rates, "S.SH_CODE"));
        Result r = s().db().query(sql, binds);
        std::map<QString, QStringList> out;
        int n = 0;
        while (r.next()) {
            ++n;
            QStringList texts;
            for (int i = 1; i <= cols.size(); ++i) texts << (r.row().isNull(i) ? QStringLiteral("null") : QString::number(r.row().num(i)));
            out[r.row().text(0)] = texts;
        }
        if (rowCount) *rowCount = n;
        return out;
    }
};

TEST_P(ScripValuation, OneRateRowPerScrip)
{
    // price, or null | RateVar (0, null) | NoElm | VarNew | EnVarNew | NoElmChain
    struct Case {
        const char* scrip;
        QStringList byDate;
        QStringList bySettlements;  // empty: as by date
    };
    const Case cases[] = {
        // closing rate and its haircut, the clearing row unused
        {"S01", {"100", "100", "20", "20", "21", "21", "25", "25", "21", "21", "20", "20"}, {}},
        // a closing row without a rate: the clearing rate and haircut
        {"S02", {"50", "50", "30", "30", "0", "null", "30", "30", "0", "null", "30", "30"}, {}},
        // clearing rate alone, no haircut anywhere
        {"S03", {"40", "40", "0", "null", "0", "null", "0", "null", "0", "null", "0", "null"}, {}},
        // no rate at all
        {"S04", {"0", "null", "0", "null", "0", "null", "0", "null", "0", "null", "0", "null"}, {}},
        // two rows: the higher rate with its own haircut
        {"S05", {"12", "12", "7", "7", "0", "null", "0", "null", "0", "null", "7", "7"}, {}},
        // the same row twice: once
        {"S06", {"15", "15", "9", "9", "0", "null", "0", "null", "0", "null", "9", "9"}, {}},
        // another day's or another settlement's rate does not count
        {"S07", {"0", "null", "0", "null", "0", "null", "0", "null", "0", "null", "0", "null"}, {}},
        // the haircut sources: RATE_VAR_NEW 0 gives way to RATE_VAR_NOELM under EnVarNew only
        {"S08", {"80", "80", "20", "20", "16", "16", "0", "0", "16", "16", "16", "16"}, {}},
        // RATE_VAR_NEW alone in RATEFILE; CLGRATE's two rows give the higher rate's
        {"S09", {"90", "90", "11", "11", "12", "12", "30", "30", "30", "30", "12", "12"}, {}},
        // a rate of the settlement dated another day: by settlement only
        {"S10", {"0", "null", "0", "null", "0", "null", "0", "null", "0", "null", "0", "null"},
         {"77", "77", "3", "3", "0", "null", "0", "null", "0", "null", "3", "3"}},
    };
    int rows = 0;
    const auto byDate = valued(RateKey::onDate(kRateDay), &rows);
    EXPECT_EQ(rows, 10);  // one row per scrip
    const auto bySett = valued(RateKey::ofSettlements("NN1", "BR1"), &rows);
    EXPECT_EQ(rows, 10);
    for (const Case& c : cases) {
        EXPECT_EQ(byDate.at(c.scrip), c.byDate) << c.scrip;
        EXPECT_EQ(bySett.at(c.scrip), c.bySettlements.isEmpty() ? c.byDate : c.bySettlements) << c.scrip;
    }

    // An empty settlement, or no date, matches no row of its table.
    const auto closingOnly = valued(RateKey::ofSettlements("NN1", ""));
    EXPECT_EQ(closingOnly.at("S01").mid(0, 3), QStringList({"100", "100", "20"}));
    EXPECT_EQ(closingOnly.at("S03").mid(0, 2), QStringList({"0", "null"}));
    for (const auto& [scrip, texts] : valued(RateKey::onDate(QDate()))) EXPECT_EQ(texts.mid(0, 2), QStringList({"0", "null"})) << scrip.toStdString();
}

TEST_P(ScripValuation, OtherFormsAndNarrowedReads)
{
    for (const RateKey& key : {RateKey::onDate(kRateDay), RateKey::ofSettlements("NN1", "BR1")}) {
        int rows = 0;
        EXPECT_EQ(valued(key, &rows, Form::Ctes), valued(key));
        EXPECT_EQ(rows, 10);
        // PostgreSQL's DISTINCT ON form (SQLite has no DISTINCT ON).
        if (s().db().engine() == Engine::Postgres) {
            EXPECT_EQ(valued(key, &rows, Form::DistinctOn), valued(key));
            EXPECT_EQ(rows, 10);
        }
    }
    // Rates read for the listed scrips only: the others keep their rows, without rates.
    const auto all = valued(RateKey::onDate(kRateDay));
    const QString narrow = QStringLiteral("SELECT SH_CODE FROM %1 WHERE SH_CODE IN ('S05', 'S09')").arg(s().table("SHAREMST"));
    const auto some = valued(RateKey::onDate(kRateDay), nullptr, Form::Joins, narrow);
    ASSERT_EQ(some.size(), 10u);
    EXPECT_EQ(some.at("S05"), all.at("S05"));
    EXPECT_EQ(some.at("S09"), all.at("S09"));
    EXPECT_EQ(some.at("S01"), all.at("S04"));  // as a scrip without rates
    if (s().db().engine() == Engine::Postgres) {
        EXPECT_EQ(valued(RateKey::onDate(kRateDay), nullptr, Form::DistinctOn, narrow), some);
    }
}

TEST_P(ScripValuation, SettlementNumbersAreValues)
{
    // A settlement number is bound, never pasted: a quote in it is part of the value.
    const auto out = valued(RateKey::ofSettlements("NN1' OR '1'='1", "BR1"));
    EXPECT_EQ(out.at("S01").mid(0, 3), QStringList({"99", "99", "25"}));
}

TEST_P(ScripValuation, RateSettlementsOfACloseRateDate)
{
    // settlement, start
    const std::vector<std::pair<const char*, QDate>> calendar = {
        {"NN1", kRateDay}, {"NN0", kEarlierRateDay}, {"BR1", kRateDay}, {"BR0", kEarlierRateDay},
        {"NG7", kRateDay}, {"NG8", kRateDay}, {"BG7", kEarlierRateDay}};
    for (const auto& [sett, start] : calendar) insertRow(db(), "SYSADM.SETTFILE", {{"SETTNO", sett}, {"PERIODFROM", start}});

    struct Case {
        QDate date;
        const char* closingKind;
        const char* clearingKind;
        const char* closing;
        const char* clearing;
    };
    const Case cases[] = {
        {kRateDay, "NN", "BR", "NN1", "BR1"},
        {kEarlierRateDay, "NN", "BR", "NN0", "BR0"},
        {kRateDay, "NG", "BG", "NG8", ""},  // of two, the greater number; none of a kind: empty
        {kEarlierRateDay, "NG", "BG", "", "BG7"},
        {kRateDay.addDays(1), "NN", "BR", "", ""},
        {QDate(), "NN", "BR", "", ""},
    };
    for (const Case& c : cases) {
        const RateKey key = RateKey::settlementsStartingOn(s().db(), s().table("SETTFILE"), c.date, c.closingKind, c.clearingKind);
        EXPECT_TRUE(key.bySettlements);
        EXPECT_EQ(key.closing, c.closing) << c.closingKind << " " << c.date.toString().toStdString();
        EXPECT_EQ(key.clearing, c.clearing) << c.clearingKind << " " << c.date.toString().toStdString();
    }
    // The rate rows of the close-rate date's settlements value the holdings.
    const auto out = valued(RateKey::settlementsStartingOn(s().db(), s().table("SETTFILE"), kRateDay, "NN", "BR"));
    EXPECT_EQ(out.at("S10").mid(0, 3), QStringList({"77", "77", "3"}));
    EXPECT_EQ(out.at("S03").mid(0, 3), QStringList({"40", "40", "0"}));
}

TAMVEX_ON_ENGINES(ScripValuation);

}  // namespace
