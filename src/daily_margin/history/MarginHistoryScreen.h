// "MARGIN Report" (RowstoCol): the margin history of a range of days, worked by MarginHistory.
#pragma once

#include <QString>
#include <QWidget>

#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenTypes.h"
#include "core/screen/ShownChoices.h"

namespace tamvex::dmargin {

inline constexpr const char* kMarginHistoryMenu = "ULVtEMP";

class MarginHistoryScreen : public QWidget {
    Q_OBJECT
public:
    explicit MarginHistoryScreen(Session& session, QWidget* parent = nullptr);

    void showdata_N();
    void showdata_p();

public slots:
    void Text1_LostFocus();
    void Text3_LostFocus();
    void Command2_Click();  // Show
    void Command6_Click();  // Export
    void Command4_Click();  // Exit(Esc)

private:
    struct Shown {
        QString from, to, client;
        bool operator==(const Shown&) const = default;
    };
    Shown boxes() const;
    // The two dates as a run reads them (kit::readRange).
    kit::DateRange period() const;

    Session& session_;
    kit::ShownChoices<Shown> shown_;
    QLineEdit *Text1 = nullptr, *Text3 = nullptr, *Text2 = nullptr;
    QPushButton *Command2 = nullptr, *Command6 = nullptr, *Command4 = nullptr;
    ReportGrid* Grid1 = nullptr;
};

// The window, opened once; nullptr when the user lacks the view right.
QWidget* openMarginHistory(Session& session, QWidget* parent);

}  // namespace tamvex::dmargin
