// "Early Payin Posting" (Early_Payin, menu "Early Payin Posting"): each client's early pay-in
// value of a settlement and credit date, its posting with the reversals, and the delete of a
// posted run behind a password. The work is in EarlyPayinValue and EarlyPayinPosting.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tamvex {
class ReportGrid;
class Session;
}  // namespace tamvex

namespace tamvex::early_payin {

struct PostingRun;

class Early_Payin : public QWidget {
    Q_OBJECT
public:
    explicit Early_Payin(Session& session, QWidget* parent = nullptr);
    void POST();
    void POST_NEW();

public slots:
    void Command1_Click();  // Show
    void Command4_Click();  // Posting
    void Command5_Click();  // Exit
    void Text2_LostFocus();  // settlement look-up
    void Text6_LostFocus();  // delete password

private:
    void Form_Load();
    PostingRun run() const;
    void report(bool posted);

    Session& session_;
    QString periodFrom_;  // PERIODFROM of the last settlement looked up
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr,
              *Text6 = nullptr, *Text7 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr, *Check5 = nullptr,
              *Check6 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton *Command1 = nullptr, *Command4 = nullptr, *Command5 = nullptr, *Command6 = nullptr;
    ReportGrid* Grid1 = nullptr;
};

QWidget* openEarlyPayin(Session& session, QWidget* parent);

}  // namespace tamvex::early_payin
