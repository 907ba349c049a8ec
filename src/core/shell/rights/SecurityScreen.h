// The security screen "Security": per user and main-menu entry, the five rights flags of
// ENHMNUFILE; copying one user's rights to another; one entry's setting for every user; a
// user's new password. Administrators only.
#pragma once

#include <QDialog>
#include <QString>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

class FrmSecurityNew : public QDialog {
    Q_OBJECT
public:
    explicit FrmSecurityNew(Session& session, QWidget* parent = nullptr);
    ~FrmSecurityNew() override;

    // The user whose rows the grid holds (chosen when it was loaded); saving writes to this user.
    QString loadedUser() const { return loadedUser_; }

public slots:
    void Combo2_Click();        // a top menu was chosen: load the grid
    void Command2_Click();      // SAVE(F9)
    void Command1_Click();      // EXIT(ESC)
    void Command3_Click();      // Proceed: copy rights
    void LockOptionForAllUsers();
    void SaveRowForAllUsers();
    void ShowPopupMenu();       // the all-users commands for the active row
    void setPassword();         // Set Password: a new password for the chosen user

private:
    void Form_Load();
    void setUpGrid();
    void clearGrid();
    void Grid1_CheckBoxClicked(int row, int col, bool checked);
    void Grid1_MouseUp(Qt::MouseButton button, int row, int col);
    void Grid1_KeyDown(int key);
    QString rowFlags(int row) const;

    Session& session_;
    QString loadedUser_;

    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QComboBox* Combo3 = nullptr;
    QComboBox* Combo4 = nullptr;
    EditGrid* Grid1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* setPasswordButton_ = nullptr;
    QMenu* PopupMenu = nullptr;
};

// The screen for the menu; nullptr (after telling the user) when the logged-in user is
// not an administrator.
QWidget* openSecurityScreen(Session& session, QWidget* parent);

}  // namespace tamvex
