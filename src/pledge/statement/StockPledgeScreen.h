// The stock pledge statement screen "Stock Pledge": for an as-on date each client's
// securities, the pledged part, the money balance and a borrowing figure; View shows the
// statement in the report window, Export writes one PDF file per client.
#pragma once

#include <QWidget>
#include <memory>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

class Report;

namespace pledge {
struct StatementOptions;
}

class Stk_Pledge : public QWidget {
    Q_OBJECT
public:
    explicit Stk_Pledge(Session& session, QWidget* parent = nullptr);
    ~Stk_Pledge() override;

    // The last report built by View (StatementReport).
    const Report* StatementReport() const { return report_.get(); }

public slots:
    void Command1_Click();  // View(F11)
    void Command3_Click();  // Export(F7)
    void Command4_Click();  // Exit(Esc)
    void Command5_Click();  // F3: client help
    void Text1_LostFocus();

private:
    void Form_Load();
    pledge::StatementOptions options() const;

    Session& session_;
    std::unique_ptr<Report> report_;
    QLineEdit *Text1 = nullptr, *Text3 = nullptr, *Text2 = nullptr, *Text4 = nullptr, *Text5 = nullptr, *Text6 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr;
    QPushButton *Command1 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr;
};

// The weekly funds-and-securities screen's menu entry "Pledge Report" opens it through this key.
extern const char* const kStockPledgeKey;  // "plgrep"
void registerStockPledgeScreen(MenuRegistry& registry);

}  // namespace tamvex
