// "Early Payin Posting" (Early_Payin, menu "Early Payin Posting"): each client's early pay-in
// value of a settlement and credit date, its posting with the reversals, and the delete of a
// posted run behind a password, and the import of the exchange's early pay-in files of a folder.
// The work is in EarlyPayinValue, EarlyPayinPosting and EarlyPayinImport.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex::early_payin {

struct PostingRun;
enum class PostOutcome;
struct PostResult;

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
    void Command6_Click();  // Import
    void Drive1_Click();    // the folder picker
    void Text2_LostFocus();  // settlement look-up
    void Text6_LostFocus();  // delete password

private:
    void Form_Load();
    PostingRun run() const;
    void report(const PostResult& result);
    void showFolder(const QString& folder);

    Session& session_;
    QString periodFrom_;  // PERIODFROM of the last settlement looked up
    QString clientSrt_;   // EN_7DAYS_CLIENT as read at load (empty without a PARA row)
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr,
              *Text6 = nullptr, *Text7 = nullptr, *Dir1 = nullptr;
    QListWidget* file1 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr, *Check5 = nullptr,
              *Check6 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton *Command1 = nullptr, *Command4 = nullptr, *Command5 = nullptr, *Command6 = nullptr, *Drive1 = nullptr;
    ReportGrid* Grid1 = nullptr;
};

QWidget* openEarlyPayin(Session& session, QWidget* parent);

// Where the import's folder box starts: the samples' "EarlyPayin" folder when there is one.
QString earlyPayinStartFolder(Session& session);

}  // namespace tamvex::early_payin
