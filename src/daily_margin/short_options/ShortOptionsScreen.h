// "Margin Process" (int_process): the short NFO option positions outside the price band of a
// day, computed by ShortOptionsOutsideBand and listed.
#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex::dmargin {

inline constexpr const char* kShortOptionsMenu = "mar_calc";

class ShortOptionsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ShortOptionsScreen(Session& session, QWidget* parent = nullptr);

public slots:
    void Text1_LostFocus();
    void Command3_Click();  // Calc
    void Command1_Click();  // Show
    void Command4_Click();  // Exit

private:
    Session& session_;
    QDate limit_;           // Text2, hidden
    QDate mPrevWorkingDay;
    QString derivedFor_;    // the box text the two were derived from
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QPushButton *Command1 = nullptr, *Command3 = nullptr, *Command4 = nullptr;
    ReportGrid* Grid3 = nullptr;
};

// The window, opened once; nullptr when the user lacks the view right.
QWidget* openShortOptions(Session& session, QWidget* parent);

}  // namespace tamvex::dmargin
