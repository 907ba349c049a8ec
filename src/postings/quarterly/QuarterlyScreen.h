// "Quaterly Settlement" (Quat_sett, menu Utilities > "Quaterly Sett."): Show lists the lines of
// the quarterly settlement file for a range of dates and an exchange under their header row,
// Export writes what was shown as "Quat_Sett_<ddmmyyyy>.csv". The work is in QuarterlySettlement.
#pragma once

#include <QStringList>
#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"

namespace tamvex::quarterly {

class Quat_sett : public QWidget {
    Q_OBJECT
public:
    explicit Quat_sett(Session& session, QWidget* parent = nullptr);
    void showdate_p1();  // comma layout
    void showdate_B();   // bar layout

public slots:
    void Command2_Click();  // Show
    void Command6_Click();  // Export
    void Command4_Click();  // Exit(Esc)
    void Text1_LostFocus();
    void Text3_LostFocus();

private:
    struct Boxes {
        QString from, to, exchange;
        bool operator==(const Boxes&) const = default;
    };
    struct Shown {
        Boxes boxes;
        QStringList lines;
    };
    void Form_Load();
    Boxes boxes() const;
    void showLines();
    void ShowMyGrid_Q(const QStringList& lines);

    Session& session_;
    QLineEdit *Text1 = nullptr, *Text3 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton *Command2 = nullptr, *Command6 = nullptr, *Command4 = nullptr;
    ReportGrid* Grid1 = nullptr;
    std::optional<Shown> shown_;  // what the grid shows
};

QWidget* openQuatSett(Session& session, QWidget* parent);

}  // namespace tamvex::quarterly
