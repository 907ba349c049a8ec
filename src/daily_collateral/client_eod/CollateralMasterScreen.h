// "Colleteral Master": the firm's own collateral per date (CASH_ALLOCATE_COLL) and the
// margin increment percentage, opened by "MASTER" of the client collateral end of day under
// the opener's rights key. The work is in CollateralMaster and BrokerMasters.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <map>

class QComboBox;
class QLineEdit;

namespace tamvex {
class ReportGrid;
class Session;
}  // namespace tamvex

namespace tamvex::daily {

class CollateralMasterScreen : public QWidget {
    Q_OBJECT
public:
    CollateralMasterScreen(Session& session, QString menuKey, QWidget* parent = nullptr);

    QLineEdit* amountBox(const QString& column) const { return amounts_.at(column); }

public slots:
    void Command2_Click();   // Save (cash)
    void Command3_Click();   // Exit
    void Command4_Click();   // Copy
    void Command5_Click();   // Show
    void Command11_Click();  // Refesh All
    void Command1_Click();   // Save (margin %)
    void TxtDt_LostFocus();
    void Grid1_Pick(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    bool setdateformat(QLineEdit* box);
    void REF();
    void ShowCollGrid();
    void LoadCollDate(const QString& dateText);
    bool mayWrite();
    QString today() const;

    Session& session_;
    QString menuKey_;
    std::map<QString, QLineEdit*> amounts_;
    QLineEdit *TxtDt = nullptr, *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr;
    QComboBox* CmbExch = nullptr;
    ReportGrid* Grid1 = nullptr;
};

// The window, opened once; nullptr when the user lacks the view right on `menuKey`.
QWidget* openCollateralMaster(Session& session, const QString& menuKey, QWidget* parent);

}  // namespace tamvex::daily
