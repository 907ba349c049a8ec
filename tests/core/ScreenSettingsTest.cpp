// Remembered ticks of a screen (FRMSETTING), on both engines, with an offscreen screen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

#include "core/shell/ScreenSettings.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "support/Engines.h"

using namespace tamvex;
using tamvex::test::DbTest;

namespace {

const QString kSettingsOwner = QStringLiteral("SYSADM");
const QString kApp = QStringLiteral("VEVEVED");

// A screen like the statement export: fourteen check boxes (Check1 ticked by default), a
// greyed box, two option buttons in a frame, and other controls whose names look alike.
class OptionsScreen : public QWidget {
public:
    OptionsScreen()
    {
        setObjectName(QStringLiteral("FIN_HOLD"));
        auto* layout = new QVBoxLayout(this);
        for (int i = 1; i <= 14; ++i) {
            auto* box = new QCheckBox(QStringLiteral("Option %1").arg(i));
            box->setObjectName(QStringLiteral("Check%1").arg(i));
            layout->addWidget(box);
        }
        box(1)->setChecked(true);
        auto* greyed = new QCheckBox(QStringLiteral("Greyed"));
        greyed->setObjectName(QStringLiteral("Check15"));
        greyed->setTristate(true);
        greyed->setCheckState(Qt::PartiallyChecked);
        layout->addWidget(greyed);
        auto* frame = new QGroupBox(QStringLiteral("Exchange"));
        auto* inner = new QVBoxLayout(frame);
        for (int i = 1; i <= 2; ++i) {
            auto* option = new QRadioButton(QStringLiteral("Exchange %1").arg(i));
            option->setObjectName(QStringLiteral("Option%1").arg(i));
            inner->addWidget(option);
        }
        layout->addWidget(frame);
        option(1)->setChecked(true);
        auto* button = new QPushButton(QStringLiteral("Save"));
        button->setObjectName(QStringLiteral("Command1"));
        button->setCheckable(true);
        button->setChecked(true);  // a ticked button that is no check box: never remembered
        layout->addWidget(button);
        auto* text = new QLineEdit;
        text->setObjectName(QStringLiteral("Check16"));
        layout->addWidget(text);
    }
    QCheckBox* box(int i) { return findChild<QCheckBox*>(QStringLiteral("Check%1").arg(i)); }
    QRadioButton* option(int i) { return findChild<QRadioButton*>(QStringLiteral("Option%1").arg(i)); }
    // The ticked check boxes by number.
    std::vector<int> ticked()
    {
        std::vector<int> out;
        for (int i = 1; i <= 14; ++i)
            if (box(i)->isChecked()) out.push_back(i);
        return out;
    }
};

class ScreenSettings : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().ensureOwner(kSettingsOwner);
    }
    std::vector<Row> rows()
    {
        return db().rows("SELECT FRM_NAME, APP_NAME, SETT FROM SYSADM.FRMSETTING ORDER BY FRM_NAME, APP_NAME");
    }
};

}  // namespace

TEST_P(ScreenSettings, SavingKeepsOneRowPerScreenAndApplication)
{
    OptionsScreen screen;
    SaveSetting(screen, db(), kSettingsOwner, kApp);  // creates the table
    ASSERT_TRUE(Catalog(db()).tableExists(kSettingsOwner, "FRMSETTING"));
    screen.box(4)->setChecked(true);
    screen.box(11)->setChecked(true);
    screen.option(2)->setChecked(true);
    SaveSetting(screen, db(), kSettingsOwner, kApp);
    SaveSetting(screen, db(), kSettingsOwner, "OTHERAPP");

    const auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].text(1), "OTHERAPP");
    EXPECT_EQ(r[1].text(0), "FIN_HOLD");
    EXPECT_EQ(r[1].text(1), "VEVEVED");
    // In the screen's order; the greyed box, the button and the text box do not count.
    EXPECT_EQ(r[1].text(2), "Check1$Check4$Check11$Option2");

    // All fourteen: the longest value the statement screen stores.
    for (int i = 1; i <= 14; ++i) screen.box(i)->setChecked(true);
    screen.option(1)->setChecked(true);
    EXPECT_EQ(tickedControls(screen).join('$').size(), 102 + 8);
    saveScreenSetting(db(), kSettingsOwner, "FIN_HOLD", kApp, tickedControls(screen).mid(0, 14));
    EXPECT_EQ(db().scalar("SELECT SETT FROM SYSADM.FRMSETTING WHERE APP_NAME = 'VEVEVED'").toString().size(), 102);
    EXPECT_EQ(rows().size(), 2u);

    // Nothing ticked stores NULL.
    saveScreenSetting(db(), kSettingsOwner, "FIN_HOLD", kApp, {});
    EXPECT_TRUE(db().first("SELECT SETT FROM SYSADM.FRMSETTING WHERE APP_NAME = 'VEVEVED'")->isNull(0));
}

TEST_P(ScreenSettings, ApplyingTicksOnlyTheRememberedControls)
{
    struct Case {
        const char* sett;  // stored value; nullptr for NULL
        std::vector<int> ticked;
        int option;  // the option button on afterwards
    };
    const Case cases[] = {
        {"Check4$Check11", {1, 4, 11}, 1},        // the screen's own default Check1 stays
        {"Check4$Option2", {1, 4}, 2},
        {"check4$CHECK11$Check99$Check16", {1}, 1},  // other case, unknown, a text box: nothing
        {"Command1$Check15", {1}, 1},             // a button is left alone; the greyed box is ticked
        {nullptr, {1}, 1},
    };
    ensureScreenSettingsTable(db(), kSettingsOwner);
    for (const Case& c : cases) {
        db().exec("DELETE FROM SYSADM.FRMSETTING");
        db().exec("INSERT INTO SYSADM.FRMSETTING (FRM_NAME, APP_NAME, SETT) VALUES ('FIN_HOLD', 'VEVEVED', :S)",
                  {{"S", c.sett ? QVariant(QString::fromLatin1(c.sett)) : QVariant()}});
        OptionsScreen screen;
        auto* greyed = screen.box(15);
        ApplySetting(screen, db(), kSettingsOwner, kApp);
        const std::string label = c.sett ? c.sett : "NULL";
        EXPECT_EQ(screen.ticked(), c.ticked) << label;
        EXPECT_TRUE(screen.option(c.option)->isChecked()) << label;
        // A greyed box named in the text is ticked, as any check box is.
        EXPECT_EQ(greyed->checkState(), label.find("Check15") != std::string::npos ? Qt::Checked : Qt::PartiallyChecked)
            << label;
    }

    // Every row of the pair counts (a table may hold more than one); other pairs do not.
    db().exec("DELETE FROM SYSADM.FRMSETTING");
    db().exec("INSERT INTO SYSADM.FRMSETTING (FRM_NAME, APP_NAME, SETT) VALUES ('FIN_HOLD', 'VEVEVED', 'Check2')");
    db().exec("INSERT INTO SYSADM.FRMSETTING (FRM_NAME, APP_NAME, SETT) VALUES ('FIN_HOLD', 'VEVEVED', 'Check3$Check5')");
    db().exec("INSERT INTO SYSADM.FRMSETTING (FRM_NAME, APP_NAME, SETT) VALUES ('FIN_HOLD', 'OTHERAPP', 'Check6')");
    db().exec("INSERT INTO SYSADM.FRMSETTING (FRM_NAME, APP_NAME, SETT) VALUES ('FIN_BANK', 'VEVEVED', 'Check7')");
    OptionsScreen screen;
    ApplySetting(screen, db(), kSettingsOwner, kApp);
    EXPECT_EQ(screen.ticked(), (std::vector<int>{1, 2, 3, 5}));
}

TEST_P(ScreenSettings, SaveThenApplyOnAFreshScreen)
{
    OptionsScreen first;
    first.box(1)->setChecked(false);
    first.box(4)->setChecked(true);
    first.box(11)->setChecked(true);
    first.option(2)->setChecked(true);
    SaveSetting(first, db(), kSettingsOwner, kApp);

    OptionsScreen next;  // opens with its defaults, then the remembered ticks
    ApplySetting(next, db(), kSettingsOwner, kApp);
    EXPECT_EQ(next.ticked(), (std::vector<int>{1, 4, 11}));  // nothing is unticked
    EXPECT_TRUE(next.option(2)->isChecked());
    EXPECT_FALSE(next.option(1)->isChecked());
}

TEST_P(ScreenSettings, ValuesThatDoNotFitAreRefusedBeforeWriting)
{
    QStringList many;
    for (int i = 0; i < 600; ++i) many << QStringLiteral("Check%1").arg(i);  // over 4000 characters
    EXPECT_THROW(saveScreenSetting(db(), kSettingsOwner, "FIN_HOLD", kApp, many), DbError);
    EXPECT_THROW(saveScreenSetting(db(), kSettingsOwner, QString(51, 'F'), kApp, {"Check1"}), DbError);
    EXPECT_THROW(saveScreenSetting(db(), kSettingsOwner, "", kApp, {"Check1"}), DbError);
    EXPECT_THROW(saveScreenSetting(db(), "bad owner", "FIN_HOLD", kApp, {"Check1"}), DbError);
    ensureScreenSettingsTable(db(), kSettingsOwner);
    EXPECT_TRUE(rows().empty());
}

TAMVEX_ON_ENGINES(ScreenSettings);
