// The broker's cash entry of one table of CASH_ALLOCATE's layout: the "Cash Allocate" frame
// (date, exchange, the 37 amounts, Save, Exit), the "Copy Data" frame with "Show" and
// "Refesh All", and the table's grid. Used by "FundEntrySave" (CASH_ALLOCATE) and the
// collateral master (CASH_ALLOCATE_COLL); the work is in BrokerMasters.
#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>

#include "core/screen/ScreenTypes.h"

namespace tamvex {
struct OwnTable;
}  // namespace tamvex

namespace tamvex::daily {

class CashEntryPanel : public QWidget {
    Q_OBJECT
public:
    // `mayWrite` answers (and tells the user) whether Save and Copy may run.
    CashEntryPanel(Session& session, const OwnTable& table, std::function<bool()> mayWrite, QWidget* parent = nullptr);

    QLineEdit* amountBox(const QString& column) const { return amounts_.at(column); }
    QLineEdit* dateBox() const { return TxtDt; }

    // The opening state: "ALL", amounts "0", today's date (not loaded), the grid filled.
    void load();
    void REF();  // the amounts back to "0"

    void Save();
    void Copy();
    void Show();
    void TxtDt_LostFocus();
    void Grid1_Pick(int row);

signals:
    void exitRequested();     // "Exit"
    void refreshRequested();  // "Refesh All"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool setdateformat(QLineEdit* box);
    void LoadDate(const QString& dateText);
    QString today() const;

    Session& session_;
    const OwnTable& table_;
    std::function<bool()> mayWrite_;
    std::map<QString, QLineEdit*> amounts_;
    QLineEdit *TxtDt = nullptr, *Text1 = nullptr, *Text2 = nullptr;
    QComboBox* CmbExch = nullptr;
    ReportGrid* Grid1 = nullptr;
};

}  // namespace tamvex::daily
