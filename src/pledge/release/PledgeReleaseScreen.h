// The pay-in pledge release screen "Payin Pledge Release" (Report menu): the pledged
// securities to release for a settlement's pay-in in a grid; Export writes the grid to
// "Plg_Release.xlsx" in the program folder.
#pragma once

#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "pledge/release/PledgeRelease.h"

namespace tamvex {

class PLEDGE_RELEASE : public QWidget {
    Q_OBJECT
public:
    explicit PLEDGE_RELEASE(Session& session, QWidget* parent = nullptr);
    ~PLEDGE_RELEASE() override;

    void SHOWDATA();
    void share();

public slots:
    void Command2_Click();  // Show
    void Command6_Click();  // E&xport
    void Command4_Click();  // Exit(Esc)

private:
    struct Shown {
        QString date, settNo, payout;
        bool operator==(const Shown&) const = default;
    };
    Shown boxes() const;
    // The boxes as a run reads them: unreadable dates refused, the box the report needs named
    // when it is empty.
    pledge::ReleaseOptions readBoxes(bool kavro) const;

    Session& session_;
    std::optional<Shown> shown_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr;
    QPushButton *Command2 = nullptr, *Command6 = nullptr, *Command4 = nullptr;
    ReportGrid* Grid1 = nullptr;
    QLabel* Label1 = nullptr;  // the POA sources left out
};

extern const char* const kPledgeReleaseMenu;  // "py_repl"
void registerPledgeReleaseScreen(MenuRegistry& registry);

}  // namespace tamvex
