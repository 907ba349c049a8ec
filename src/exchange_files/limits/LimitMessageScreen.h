// "LImit Message" (NMASS_VAND): the client margin file of a segment and day into LIMIT_MESSAGE.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex::limits {

extern const char* const kLimitMessageMenu;  // "TM_CM_EXC"

class NMASS_VAND : public QWidget {
    Q_OBJECT
public:
    explicit NMASS_VAND(Session& session, QWidget* parent = nullptr);

    void NMASS_IMP();

public slots:
    void Command13_Click();  // Import
    void Command14_Click();  // the file picker
    void Command12_Click();  // Exit(Esc)

private:
    Session& session_;
    QComboBox* Combo2 = nullptr;
    QLineEdit *Text15 = nullptr, *Text14 = nullptr, *Text13 = nullptr;
    QPushButton *Command13 = nullptr, *Command14 = nullptr, *Command12 = nullptr;
};

QWidget* openLimitMessage(Session& session, QWidget* parent);

}  // namespace tamvex::limits
