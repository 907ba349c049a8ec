// "PL" (PL_Rep): the derivatives profit and loss report or the trade confirmation listing of a
// period and client range in one grid, and its Excel export.
#pragma once

#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "gains/derivpl/PlReport.h"

namespace tamvex {

class PL_Rep : public QWidget {
    Q_OBJECT
public:
    explicit PL_Rep(Session& session, QWidget* parent = nullptr);

    const gains::TaxCaptions& taxCaptions() const { return captions_; }

public slots:
    void Form_Load();
    void Option1_Click();
    void Option2_Click();
    void Text1_LostFocus();
    void Text2_LostFocus();
    void Text3_LostFocus();
    void Command1_Click();  // client lookup
    void Command5_Click();  // Show
    void Command8_Click();  // Export
    void Command4_Click();  // Exit

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    gains::PlOptions options() const;
    // The dates as a run reads them: From and To a range, the closing price date when given.
    void readDates() const;
    void dateLeft(QLineEdit* box, bool from);
    void show(gains::PlSheet sheet);

    Session& session_;
    QComboBox* Combo1 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr;
    QPushButton *Command1 = nullptr, *Command4 = nullptr, *Command5 = nullptr, *Command8 = nullptr;
    ReportGrid* Grid1 = nullptr;
    gains::TaxCaptions captions_;
    std::optional<gains::PlOptions> shown_;  // what the grid shows
};

// A report sheet shown in a grid, which keeps it.
void showPlSheet(ReportGrid& grid, gains::PlSheet sheet);

namespace gains {
extern const char* const kPlRepMenu;  // "pl_rep"
QWidget* openPlRep(Session& session, QWidget* parent);
}  // namespace gains

}  // namespace tamvex
