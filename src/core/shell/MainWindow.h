// The main window: connection settings, the connect and login steps, and the main menu.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <utility>
#include <vector>

#include "core/screen/ScreenTypes.h"

class QStatusBar;

namespace tamvex {

// " Tamvex " followed by the program's version.
QString mainCaption();

class Main : public QMainWindow {
    Q_OBJECT
public:
    // The menu opens the screens of the program's registry (MenuRegistry::standard()).
    explicit Main(Session& session, QWidget* parent = nullptr);
    Main(Session& session, const MenuRegistry& registry, QWidget* parent = nullptr);
    ~Main() override;

    Session& session() { return session_; }

    // A menu control by its name ("master", "Exit"); nullptr when there is none.
    QAction* menuControl(const QString& name) const;
    // Every menu control in menu order.
    QList<QAction*> menuControls() const;
    // Disables every menu control but "Exit" (before a login).
    void disableWorkingMenus();
    // Shows the screen of a menu entry: built on first use, brought to the front when open.
    // An entry whose screen is not in this build opens nothing.
    void openScreen(const QString& menuKey);

public slots:
    void Command1_Click();  // CONNECT
    void Command2_Click();  // Exit: ends the program at once
    void Command3_Click();  // LOGIN
    void changePassword();  // Change Password: the typed user's own, after its present one
    void Exit_Click();      // menu "E&xit": closes the connection and the window

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenu();
    void fitMenuWidth();
    void runLogin();  // the login step; errors go to the caller
    void focusMenuBar();
    // Closes the screens opened so far; false while one of them still runs.
    bool closeUserScreens();
    void showCredentialAccounts();

    Session& session_;
    const MenuRegistry& registry_;
    std::vector<std::pair<QString, QAction*>> menuControls_;
    QHash<QString, QPointer<QWidget>> screens_;  // open screens by screen name

    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QRadioButton* Option5 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* changePasswordButton_ = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* Panel1 = nullptr;
    QLabel* Panel2 = nullptr;
    QLabel* Panel3 = nullptr;
};

}  // namespace tamvex
