// "Vou Fund" (Vou_Fund): the firm QZE's margin vouchers pending for a date with the clients'
// bank accounts ("Show", "Export" to RESPONSE_DATA.csv), the bank's deposit or release
// instruction file ("Export(F7)"), and the import of the bank's response file with its
// posting ("Import(F9)", "Post").
#pragma once

#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

class Vou_Fund : public QWidget {
    Q_OBJECT
public:
    explicit Vou_Fund(Session& session, QWidget* parent = nullptr);

    void Form_Load();

public slots:
    void Text1_LostFocus();
    void Text3_LostFocus();
    void Command2_Click();  // browse for the response file
    void Command1_Click();  // Import(F9)
    void Command5_Click();  // Show
    void Command6_Click();  // Export
    void Command3_Click();  // Export(F7)
    void Command4_Click();  // Exit(Esc)

private:
    struct Boxes {
        QString date;
        bool deposit = true, bankMand = false;
        bool operator==(const Boxes&) const = default;
    };
    Boxes boxes() const;

    Session& session_;
    QLineEdit *Text1 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr, *Text6 = nullptr;
    QComboBox* Combo2 = nullptr;
    QCheckBox *Check1 = nullptr, *Check3 = nullptr, *Check4 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr,
                *Command6 = nullptr;
    ReportGrid* Grid2 = nullptr;
    std::optional<Boxes> shown_;
};

// The key of its menu entry under QZE: "vou_fund".
extern const char* const kVouFundMenu;
QWidget* openVouFund(Session& session, QWidget* parent);

}  // namespace tamvex
