// The screen "UCC Matching" (UCC_MATCH): the clients whose NSE registration of a date and
// segment differs from the client master, and its export to "UCC_<ddmmyyyy>_<segment>".
#pragma once

#include <QDate>
#include <optional>

#include "core/screen/ReportScreen.h"

class QComboBox;

namespace tamvex {

inline constexpr const char* kUccMatchMenu = "ucc_m";

class UCC_MATCH : public kit::ReportScreen {
    Q_OBJECT
public:
    explicit UCC_MATCH(Session& session, QWidget* parent = nullptr);

public slots:
    void Command2_Click();  // Show
    void Command6_Click();  // E&xport

private:
    void showdata_N();

    QLineEdit* Text1;
    QComboBox* Combo2;
    QPushButton* Command2;
    QPushButton* Command6;
    QPushButton* Command4;
    ReportGrid* Grid3;
    std::optional<std::pair<QDate, QString>> shown_;
};

QWidget* openUccMatch(Session& session, QWidget* parent);

}  // namespace tamvex
