// "Stock Report" (Stock_zrv): the pledge ledger's listings for one date (Stk, Stk_Apprvoed,
// Mismatch, R-Mismatch*, Stk_detail, Risk) in one grid, its export, the stock workbook and the
// per-member holding mail.
#pragma once

#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "firms/zarvo/stock/StockListings.h"

namespace tamvex {

class Stock_zrv : public QWidget {
    Q_OBJECT
public:
    explicit Stock_zrv(Session& session, QWidget* parent = nullptr);

public slots:
    void Form_Load();
    void Command2_Click();  // Show
    void Command6_Click();  // Export
    void Command1_Click();  // Email
    void Picture1_Click();  // the stock workbook
    void Command4_Click();  // Exit
    void Option6_Click();   // Risk
    void Text1_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    zarvo::stock::StockOptions options() const;
    void fill(const zarvo::stock::Listing& listing, bool blueHeading);

    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr, *Text6 = nullptr,
              *Text7 = nullptr, *Text8 = nullptr;
    QComboBox* Combo1 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr, *Option5 = nullptr,
                 *Option6 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command4 = nullptr, *Command6 = nullptr;
    QLabel* Picture1 = nullptr;
    ReportGrid* Grid1 = nullptr;
    QString proClients_;  // PARA.PRO_CLIENT, read at load
    struct Shown {
        QString date, code;
        bool fullStk = false;  // a Stk listing with all its columns, which the workbook takes
    };
    std::optional<Shown> shown_;
};

namespace zarvo::stock {
extern const char* const kStockZrvMenu;  // "Stk_Rep_Zarvo"
QWidget* openStockZrv(Session& session, QWidget* parent);
}  // namespace zarvo::stock

}  // namespace tamvex
