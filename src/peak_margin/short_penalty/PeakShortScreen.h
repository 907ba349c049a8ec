// "PENALTY" (PEAKSHORT_PEN, menu "Peak Short Penalty"): the peak short-collection penalty of a
// date: Show (calculate and list), Export (the list as Peak_Short_<date>.xlsx) and Posting
// (post, repost or cancel the day's penalty interest). Its menu "Penalty Master" opens the
// rate master. The work is in PeakShortCalc and PeakShortPosting.
#pragma once

#include <QDate>
#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex::peak {

inline constexpr const char* kPeakPenaltyMenu = "peak_pen";

struct PenaltyOptions;

class PEAKSHORT_PEN : public QWidget {
    Q_OBJECT
public:
    explicit PEAKSHORT_PEN(Session& session, QWidget* parent = nullptr);
    void Text3_LostFocus();
    void show2();
    void POST();

public slots:
    void Command3_Click();  // Show
    void Command1_Click();  // Export
    void Command4_Click();  // Posting
    void Command5_Click();  // Exit
    void pen_mst_Click();

private:
    void Form_Load();
    PenaltyOptions options() const;
    Session& session_;
    QLineEdit *Text3 = nullptr, *Text9 = nullptr, *Text2 = nullptr, *Text1 = nullptr, *Text5 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr, *Check5 = nullptr,
              *Check6 = nullptr, *Check7 = nullptr;
    QComboBox* Combo3 = nullptr;
    ReportGrid* Grid1 = nullptr;
    QPushButton *Command3 = nullptr, *Command1 = nullptr, *Command4 = nullptr, *Command5 = nullptr;
    QString shownDate_;  // the date whose list the grid holds
};

QWidget* openPeakShortPenalty(Session& session, QWidget* parent);

// Loads what the penalty reads at its start: the links of the separate databases and PARA's
// EN_VARNEW ("N" when empty) and CLIENT_POSTINGDATE ("Y" when empty).
void loadPenaltySettings(Session& session);

}  // namespace tamvex::peak
