// The screen "Vevevedd SuperVision Record": the stored statements of a date range, or the
// client-wise breakdown of the item MC for the first date, with an Excel export.
#pragma once

#include <QDate>
#include <QWidget>

#include "core/screen/ReportScreen.h"
#include "core/screen/ScreenTypes.h"

namespace tamvex {

inline constexpr const char* kHistoryMenu = "enh_his";

class Enh_Sup_Record : public kit::RangeListScreen {
    Q_OBJECT
public:
    explicit Enh_Sup_Record(Session& session, QWidget* parent = nullptr);

    void SHOWDATA();  // the history of Text1 to Text2
    void SHOW_MC();   // the MC breakdown of Text1

public slots:
    void Command2_Click();  // Show
    void Command6_Click();  // E&xport

private:
    void layOutHistory();
    QString shownText() const;  // "01-12-2026 to 31-12-2026", or the breakdown's date

    // What the grid shows: the list and its dates.
    enum class Shown { Nothing, History, Breakdown } shown_ = Shown::Nothing;
    QDate shownFrom_, shownTo_;

    QCheckBox* Check1 = nullptr;
};

QWidget* openEnhSupRecord(Session& session, QWidget* parent);

}  // namespace tamvex
