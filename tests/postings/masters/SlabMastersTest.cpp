// The date-ranged slab sets: the charge slabs per branch code (MASTSLAB) and the stamp-duty
// slabs (STAMP_MASTER), their services and both screens opened from their menu entries.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

#include "core/LoginTestHelpers.h"
#include "core/screen/ScreenSupport.h"
#include "platform/db/Catalog.h"
#include "platform/ui/EditGrid.h"
#include "postings/PostingsScreens.h"
#include "postings/masters/ChargeSlabScreen.h"
#include "postings/masters/ChargeSlabs.h"
#include "postings/masters/StampMaster.h"
#include "postings/masters/StampMasterScreen.h"
#include "support/InsertRow.h"
#include "support/TopWindows.h"

namespace tamvex::test::slabmasterstest {
namespace {

using namespace masters;

const QDate kFrom1(2023, 4, 1), kTo1(2024, 3, 31), kFrom2(2024, 4, 1), kOpenEnd(2050, 12, 31);

// The refusal's text, or empty when the call went through.
template <typename F>
QString refusal(F&& f)
{
    try {
        f();
    } catch (const kit::Refusal& e) {
        return e.text();
    }
    return {};
}

TEST(SlabSetLabels, StartHyphenEnd)
{
    EXPECT_EQ(rangeLabel({QDate(2000, 1, 1), QDate(2050, 12, 31)}), "01-01-2000-31-12-2050");
    const std::pair<const char*, bool> cases[] = {{"01-04-2024-31-12-2050", true}, {"01-04-2024 31-12-2050", false},
                                                  {"31-02-2024-31-12-2050", false}, {"", false}, {"01-04-2024-31-12-205", false}};
    for (const auto& [label, ok] : cases) EXPECT_EQ(labelRange(label).has_value(), ok) << label;
    EXPECT_EQ(refusal([] { checkSave(" ", {}, {}); }), "Date Range is Missing!");
    EXPECT_EQ(refusal([] { checkSave("01-04-2024-31-12-2050", "01-04-2024", "31-12-2050"); }), "Invalid Date Entered!");
    EXPECT_EQ(refusal([] { checkSave("01-04-2024-31-12-2050", "31-03-2024", "31-12-2050"); }), "Invalid Date Entered!");
    EXPECT_EQ(refusal([] { checkSave("01-04-2024-31-12-2050", "02-04-2024", {}); }), "Invalid Date");  // no end: Refresh after New Slab
    EXPECT_TRUE(checkSave("01-04-2024-31-12-2050", "02-04-2024", "31-12-2050").fresh.has_value());
    EXPECT_FALSE(checkSave("01-04-2024-31-12-2050", {}, {}).fresh.has_value());
}

class SlabMasters : public LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        prepareChargeSlabs(s());
        insertRow(db(), "SYSADM.FRANMASTER", {{"CODE", "BR1"}, {"NAME", "BRANCH ONE"}});
    }
    void slab(const QString& code, const QString& ref, const QDate& from, const QDate& to, const QVariant& incper = 1)
    {
        insertRow(db(), "SYSADM.MASTSLAB", {{"CODE", code}, {"REFCODE", ref}, {"INCENTIVE", "BROKER PART"}, {"INCPER", incper},
                                             {"DATEFR", from}, {"DATETO", to}});
    }
    // CODE|REFCODE|INCENTIVE|INCPER|UPPER_CAP|DATEFR|DATETO
    QStringList slabs()
    {
        QStringList out;
        for (const Row& r : db().rows("SELECT CODE, REFCODE, INCENTIVE, INCPER, UPPER_CAP, DATEFR, DATETO FROM SYSADM.MASTSLAB"
                                      " ORDER BY CODE, DATEFR, REFCODE"))
            out << QStringList{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.date(5).toString("dd-MM-yyyy"),
                               r.date(6).toString("dd-MM-yyyy")}
                       .join('|');
        return out;
    }
    // TURNFR|TURNTO|PER|STAMP_TYPE|DATEFR|DATETO
    QStringList stamps()
    {
        QStringList out;
        for (const Row& r : db().rows("SELECT TURNFR, TURNTO, PER, STAMP_TYPE, DATEFR, DATETO FROM SYSADM.STAMP_MASTER"
                                      " ORDER BY DATEFR, TURNFR"))
            out << QStringList{r.text(0), r.text(1), r.text(2), r.text(3), r.date(4).toString("dd-MM-yyyy"), r.date(5).toString("dd-MM-yyyy")}
                       .join('|');
        return out;
    }
    static ChargeSlabLine line(const QString& ref, const QString& incper, const QString& at = {}, bool mark = false, const QString& cap = {})
    {
        return {mark, {ref, "", "BROKER PART", incper, "", "", "", "", "", "", at, cap}};
    }
    ChargeSlabSave shown(const QString& code, const QString& label)
    {
        ChargeSlabSave out;
        out.code = code;
        out.label = label;
        for (const LocatedRow& r : loadChargeSlabs(s(), code, *labelRange(label))) {
            out.stored.emplace(locatorText(r), r);
            out.lines.push_back({false, chargeSlabCells(r)});
        }
        std::sort(out.lines.begin(), out.lines.end(), [](const auto& a, const auto& b) { return a.cells[0] < b.cells[0]; });
        return out;
    }
};

TEST_P(SlabMasters, ChargeSlabsListSetsAndSaveIntoTheSetShown)
{
    // A code without slabs: the default set; the rows with a reference code are inserted.
    EXPECT_EQ(rangeLabels(s(), kChargeSlabSets, "NEW"), QStringList{"01-01-2000-31-12-2050"});
    ChargeSlabSave fresh;
    fresh.code = "NEW";
    fresh.label = "01-01-2000-31-12-2050";
    fresh.lines = {line("R1", "0.5", {}, false, "100"), line("", "9"), line("R2", "", {}, true)};
    EXPECT_EQ(saveChargeSlabs(s(), fresh), 1);  // the marked row that was never stored is not written
    EXPECT_EQ(slabs(), QStringList{"NEW|R1|BROKER PART|0.5|100|01-01-2000|31-12-2050"});

    // Three sets: listed by start.
    slab("BR1", "A", kFrom2, kOpenEnd);
    slab("BR1", "B", kFrom2, kOpenEnd);
    slab("BR1", "C", kFrom2, kOpenEnd);
    slab("BR1", "Z", kFrom1, kTo1);
    slab("BR1", "Y", QDate(2022, 4, 1), QDate(2023, 3, 31));
    EXPECT_EQ(rangeLabels(s(), kChargeSlabSets, "BR1"),
              (QStringList{"01-04-2022-31-03-2023", "01-04-2023-31-03-2024", "01-04-2024-31-12-2050"}));

    // Same range: A updated, B deleted by its mark, C's emptied reference code leaves it, D new.
    ChargeSlabSave same = shown("BR1", "01-04-2024-31-12-2050");
    ASSERT_EQ(same.lines.size(), 3u);
    same.lines[0].cells[3] = "2.25";
    same.lines[1].deleteMark = true;
    same.lines[2].cells[0] = "";
    same.lines.push_back(line("D", "3"));
    // A value that does not fit its column: refused by row, nothing written.
    ChargeSlabSave bad = same;
    bad.lines.push_back(line("E", "x1"));
    const QStringList before = slabs();
    EXPECT_EQ(refusal([&] { saveChargeSlabs(s(), bad); }), "Row 5: INCPER \"x1\" is not a number. Nothing was saved.");
    EXPECT_EQ(slabs(), before);
    EXPECT_EQ(saveChargeSlabs(s(), same), 3);
    EXPECT_EQ(slabs(), (QStringList{"BR1|Y|BROKER PART|1||01-04-2022|31-03-2023", "BR1|Z|BROKER PART|1||01-04-2023|31-03-2024",
                                    "BR1|A|BROKER PART|2.25||01-04-2024|31-12-2050", "BR1|C|BROKER PART|1||01-04-2024|31-12-2050",
                                    "BR1|D|BROKER PART|3||01-04-2024|31-12-2050", "NEW|R1|BROKER PART|0.5|100|01-01-2000|31-12-2050"}));
    // A row changed since it was loaded is not overwritten.
    ChargeSlabSave stale = shown("BR1", "01-04-2024-31-12-2050");
    db().exec("UPDATE SYSADM.MASTSLAB SET INCPER = 7 WHERE REFCODE = 'A'");
    EXPECT_THROW(saveChargeSlabs(s(), stale), DbError);
}

TEST_P(SlabMasters, NewSlabClosesTheLatestSetOnTheDayBefore)
{
    slab("BR1", "Z", kFrom1, kTo1);
    slab("BR1", "A", kFrom2, kOpenEnd);
    EXPECT_FALSE(newSlab(s(), kChargeSlabSets, "BR1", "01-04-2023-31-03-2024").has_value());
    EXPECT_FALSE(newSlab(s(), kChargeSlabSets, "NONE", "01-01-2000-31-12-2050").has_value());
    const auto fresh = newSlab(s(), kChargeSlabSets, "BR1", "01-04-2024-31-12-2050");
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(fresh->start, "15-06-2024");  // the session's today
    EXPECT_EQ(fresh->end, "31-12-2050");

    ChargeSlabSave s1 = shown("BR1", "01-04-2024-31-12-2050");
    s1.newEnd = "31-12-2050";
    s1.newStart = "01-04-2024";
    EXPECT_EQ(refusal([&] { saveChargeSlabs(s(), s1); }), "Invalid Date Entered!");
    // No row with a reference code: nothing written, the set stays open.
    ChargeSlabSave empty = s1;
    empty.newStart = "01-06-2024";
    empty.lines = {line("", "1")};
    EXPECT_EQ(saveChargeSlabs(s(), empty), 0);
    s1.newStart = "01-06-2024";
    s1.lines[0].deleteMark = true;  // copied all the same
    s1.lines.push_back(line("B", "4"));
    EXPECT_EQ(saveChargeSlabs(s(), s1), 2);
    EXPECT_EQ(slabs(), (QStringList{"BR1|Z|BROKER PART|1||01-04-2023|31-03-2024", "BR1|A|BROKER PART|1||01-04-2024|31-05-2024",
                                    "BR1|A|BROKER PART|1||01-06-2024|31-12-2050", "BR1|B|BROKER PART|4||01-06-2024|31-12-2050"}));
    // The superseded label saved again: its set is gone, nothing written.
    EXPECT_EQ(refusal([&] { saveChargeSlabs(s(), s1); }),
              "The set 01-04-2024-31-12-2050 is no longer there (saved meanwhile?). Nothing was saved.");
    EXPECT_TRUE(Catalog(db()).tableExists("SYSADM", "PLEDGECHARGES"));
}

TEST_P(SlabMasters, StampMasterDefaultsAndSaves)
{
    EXPECT_TRUE(prepareStampMaster(s()));
    EXPECT_FALSE(prepareStampMaster(s()));
    const QString all = "01-04-2000-31-12-2999";
    EXPECT_EQ(rangeLabels(s(), kStampSlabSets, {}), QStringList{all});
    const QStringList defaults{"0|10000|0.006|F|01-04-2000|31-12-2999", "10001|1700000|0.000006|P|01-04-2000|31-12-2999",
                               "1700001|999999999|10|F|01-04-2000|31-12-2999"};
    EXPECT_EQ(stamps(), defaults);

    StampSave same{all, {}, {}, loadStampSlabs(s(), *labelRange(all))};
    same.rows[1][3] = "";                         // disappears
    same.rows.push_back({"5", "6", "0.5", "P"});  // added
    same.rows.push_back({"", "", "", ""});
    StampSave bad = same;
    bad.rows.push_back({"7", "", "1", "F"});
    EXPECT_EQ(refusal([&] { saveStampSlabs(s(), bad); }), "Row 6: TURNTO \"\" is not a number. Nothing was saved.");
    bad.rows.back() = {"7", "8", "1", "FF"};
    EXPECT_EQ(refusal([&] { saveStampSlabs(s(), bad); }), "Row 6: the kind \"FF\" is longer than one character. Nothing was saved.");
    EXPECT_EQ(stamps(), defaults);
    EXPECT_EQ(saveStampSlabs(s(), same), 3);
    EXPECT_EQ(stamps(), (QStringList{"0|10000|0.006|F|01-04-2000|31-12-2999", "5|6|0.5|P|01-04-2000|31-12-2999",
                                     "1700001|999999999|10|F|01-04-2000|31-12-2999"}));

    // New range with no row holding a kind: the set shown is closed all the same.
    EXPECT_EQ(saveStampSlabs(s(), {all, "01-04-2025", "31-12-2999", {{"1", "2", "3", ""}}}), 0);
    EXPECT_EQ(stamps(), (QStringList{"0|10000|0.006|F|01-04-2000|31-03-2025", "5|6|0.5|P|01-04-2000|31-03-2025",
                                     "1700001|999999999|10|F|01-04-2000|31-03-2025"}));
}

TEST_P(SlabMasters, ScreensFromTheirMenus)
{
    slab("BR1", "A", kFrom2, kOpenEnd);
    slab("BR1", "Z", kFrom1, kTo1);
    MenuRegistry registry;
    registerPostingsScreens(registry);
    Main main(s(), registry);
    logInAdministrator(main);
    QApplication::processEvents();

    main.menuControl(kChargeSlabMenu)->trigger();
    QApplication::processEvents();
    auto* w = static_cast<Pledge_TxnMst*>(visibleTopWindow("Pledge_TxnMst"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->FP->rows(), 3);  // two blank rows with "BROKER PART"
    // Every shown heading fits its column.
    for (int c = 1; c < w->FP->cols(); ++c) {
        if (w->FP->isColumnHidden(c)) continue;
        EXPECT_GT(w->FP->columnWidth(c), w->FP->view()->fontMetrics().horizontalAdvance(w->FP->cellText(0, c)))
            << w->FP->cellText(0, c).toStdString();
    }
    EXPECT_EQ(w->FP->cellText(2, 3), "BROKER PART");
    w->Text1->setText("BR1");
    w->Text1_LostFocus();
    EXPECT_EQ(w->Text3->text(), "BRANCH ONE");
    EXPECT_EQ(w->Combo5->count(), 2);
    EXPECT_EQ(w->Combo5->currentText(), "01-04-2024-31-12-2050");
    EXPECT_EQ(w->FP->rows(), 3);  // A and one blank row
    EXPECT_EQ(w->FP->cellText(1, 1), "A");
    EXPECT_EQ(w->FP->cellText(2, 3), "BROKER PART");
    // Leaving column 1 of the last row with a code adds a row.
    w->FP->setCellText(2, 1, "B");
    w->FP->setActiveCell(2, 1);
    w->FP->setActiveCell(2, 2);
    EXPECT_EQ(w->FP->rows(), 4);
    EXPECT_EQ(w->FP->cellText(3, 3), "BROKER PART");
    w->FP->setActiveCell(1, 4);
    w->Command3_Click();
    EXPECT_EQ(w->rowMark(1), "X");
    w->Command3_Click();
    EXPECT_EQ(w->rowMark(1), "");
    w->Combo5->setCurrentIndex(0);
    w->Command7_Click();  // not the latest set
    w->Combo5->setCurrentIndex(1);
    w->Combo5_LostFocus();
    w->Command7_Click();
    EXPECT_TRUE(w->Text9->isEnabled());
    EXPECT_EQ(w->Text8->text(), "31-12-2050");
    w->Text9->setText("01-07-2024");
    w->FP->setCellText(1, 4, "1.5");
    w->Command2_Click();
    EXPECT_EQ(ui().messageTexts(), (QStringList{"Latest Date Range Must Be Selected", "Successfully Saved\n1 slab line written"}));
    EXPECT_EQ(w->Text1->text(), "");
    EXPECT_EQ(w->Combo5->count(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.MASTSLAB WHERE DATEFR = :D", {{"D", QDate(2024, 7, 1)}}).toInt(), 1);
    w->Command5_Click();

    ui().clearShown();
    main.menuControl(kStampMasterMenu)->trigger();
    QApplication::processEvents();
    auto* m = static_cast<S_MASTER*>(visibleTopWindow("S_MASTER"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Combo5->currentText(), "01-04-2000-31-12-2999");
    EXPECT_EQ(m->Grid1->rows(), 5);  // three defaults and one blank row
    m->Command7_Click();
    m->Text9->setText("01-04-2025");
    m->Command1_Click();
    // The list is built again at once: the closed set and the new one, the new one shown.
    EXPECT_EQ(m->Combo5->count(), 2);
    EXPECT_EQ(m->Combo5->currentText(), "01-04-2025-31-12-2999");
    EXPECT_FALSE(m->Text9->isEnabled());
    m->Command1_Click();  // a same-range save of the new set
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.STAMP_MASTER").toInt(), 6);
    EXPECT_EQ(ui().messageTexts(), (QStringList{"Stamp Tax Master Saved Successfully\n3 slabs saved",
                                                "Stamp Tax Master Saved Successfully\n3 slabs saved"}));
    m->Command3_Click();
}

TAMVEX_ON_ENGINES(SlabMasters);

}  // namespace
}  // namespace tamvex::test::slabmasterstest
