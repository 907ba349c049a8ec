// "Stamp Posting" (Stamp_POST, menu "Stamp Posting"): posts the day's stamp duty of every
// client who traded on the date against a control account. The work is in StampDutyPosting.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex::stamp {

class Stamp_POST : public QWidget {
    Q_OBJECT
public:
    explicit Stamp_POST(Session& session, QWidget* parent = nullptr);
    void POST();

public slots:
    void Command4_Click();  // Posting
    void Command5_Click();  // Exit

private:
    Session& session_;
    QLineEdit *Text1 = nullptr, *Text6 = nullptr;
    QPushButton *Command4 = nullptr, *Command5 = nullptr;
};

QWidget* openStampPost(Session& session, QWidget* parent);

}  // namespace tamvex::stamp
