// The screen "Mismatch Amount": for each day of a range, the bank vouchers whose posting
// and real dates fall on either side of the day, of the bank accounts or of the clients.
#pragma once

#include <QDate>
#include <QWidget>

#include "core/screen/ReportScreen.h"
#include "core/screen/ScreenTypes.h"

namespace tamvex {

inline constexpr const char* kMismatchMenu = "misrep";

class Mismatch : public kit::RangeListScreen {
    Q_OBJECT
public:
    explicit Mismatch(Session& session, QWidget* parent = nullptr);

public slots:
    void Text1_LostFocus();
    void Command2_Click();  // Show
    void Command6_Click();  // E&xport

private:
    void layOutGrid();

    QDate shownFrom_, shownTo_;
    bool shownBank_ = true;

    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
};

QWidget* openMismatch(Session& session, QWidget* parent);

}  // namespace tamvex
