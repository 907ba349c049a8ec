// "Latest Margin" (LASTEST_MARGIN): the firm's own margin file of a date into LATEST_MARGIN
// (LatestMarginImport). Opened by "MARGIN Import" of the client collateral end of day and by
// "Margin_Imp(Vandu)", each under its own rights key; one window. Libraries above this one add
// their areas (frames) through addLatestMarginArea; each is built below the own-file area.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "core/screen/ScreenTypes.h"

namespace tamvex::daily {

// The menu key of "Margin_Imp(Vandu)".
inline constexpr const char* kLatestMarginMenu = "mar_imp";

class LatestMarginScreen : public QWidget {
    Q_OBJECT
public:
    LatestMarginScreen(Session& session, QString menuKey, QWidget* parent = nullptr);

public slots:
    void Text1_LostFocus();
    void Command1_Click();  // Import
    void Command2_Click();  // Exit(Esc)
    void Command4_Click();  // file picker

private:
    void Form_Load();

    Session& session_;
    QString menuKey_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command4 = nullptr;
};

// An area of the screen: its widget, built for the window under the window's rights key.
using LatestMarginArea = std::function<QWidget*(Session& session, const QString& menuKey, QWidget* screen)>;
// An area added again under its name replaces the earlier one.
void addLatestMarginArea(const QString& name, LatestMarginArea area);

// The window, opened once; nullptr when the user lacks the view right on `menuKey`.
QWidget* openLatestMargin(Session& session, const QString& menuKey, QWidget* parent);

}  // namespace tamvex::daily
