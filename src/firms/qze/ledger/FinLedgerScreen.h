// "Fin Ledger" (fin_lgr): the client financial ledger statement of a date range and a range of
// account codes, shown in the report window "Fin Report".
#pragma once

#include <QWidget>
#include <memory>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

class Report;

class fin_lgr : public QWidget {
    Q_OBJECT
public:
    explicit fin_lgr(Session& session, QWidget* parent = nullptr);
    ~fin_lgr() override;

    // Reads the boxes and prepares the report object; shows nothing. Throws on refusal.
    void ShowfinBook();
    const Report* report() const { return report_.get(); }

public slots:
    void Text3_LostFocus();
    void Command6_Click();  // F3
    void Command1_Click();  // View
    void Command2_Click();  // Exit

private:
    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr;
    QPushButton *Command6 = nullptr, *Command1 = nullptr, *Command2 = nullptr;
    std::unique_ptr<Report> report_;
};

namespace qze::ledger {
inline constexpr const char* kFinLedgerMenu = "fin_l";
QWidget* openFinLgr(Session& session, QWidget* parent);
}  // namespace qze::ledger

}  // namespace tamvex
