// The screen "Parameter": the 36 supervision option columns of PARA, shown and saved as one
// row.
#pragma once

#include <QHash>
#include <QWidget>

#include "core/screen/ReportScreen.h"

class QPushButton;

namespace tamvex {

class Session;

inline constexpr const char* kParameterMenu = "prm";

class Parar_Supervision : public kit::ReportScreen {
    Q_OBJECT
public:
    explicit Parar_Supervision(Session& session, QWidget* parent = nullptr);

    void SHOWDATA();
    void SaveData();

public slots:
    void Command1_Click();  // Save

private:
    // The value each control stands for, by PARA column.
    QHash<QString, QString> controlValues() const;

    QPushButton* Command1 = nullptr;
    QPushButton* Command4 = nullptr;
};

QWidget* openParameters(Session& session, QWidget* parent);

}  // namespace tamvex
