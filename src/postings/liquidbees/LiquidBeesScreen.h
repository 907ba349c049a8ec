// "LiquidBees Posting" (LIQUIDBEES_POST, menu liq_post): the factor file imported, the units
// accrued and shown per client, and the shown units credited. The work is in LiquidBees.
#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "core/screen/ScreenTypes.h"
#include "postings/liquidbees/LiquidBees.h"

namespace tamvex {

namespace liquidbees {

class LIQUIDBEES_POST : public QWidget {
    Q_OBJECT
public:
    explicit LIQUIDBEES_POST(Session& session, QWidget* parent = nullptr);

    QLineEdit *Text3, *Text1, *Text4, *Text2, *Text6, *Text5;
    QRadioButton *Option1, *Option2;
    QPushButton *Command4, *Command1, *Command6, *Command5, *Command2;
    ReportGrid* grid1;

public slots:
    void liq_imp();
    void Command4_Click();  // file dialog
    void Command1_Click();  // Import(F9)
    void Command6_Click();  // Show
    void Command5_Click();  // Save
    void Command2_Click();  // Exit

private:
    AccrualOptions accrualOptions() const;
    void fillGrid();

    Session& session_;
    // What the grid shows, and the boxes it was shown for.
    std::optional<AccrualOptions> shownFor_;
    std::vector<ClientUnits> shown_;
};

QWidget* openLiquidBeesPost(Session& session, QWidget* parent);

}  // namespace liquidbees
}  // namespace tamvex
