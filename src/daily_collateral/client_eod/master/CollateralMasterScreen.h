// "Colleteral Master": the firm's own collateral per date (CASH_ALLOCATE_COLL, through the
// broker's cash entry panel) and the margin increment percentage, opened by "MASTER" of the
// client collateral end of day under the opener's rights key. The work is in
// CollateralMaster and BrokerMasters.
#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;

namespace tamvex {
class Session;
}

namespace tamvex::daily {

class CashEntryPanel;

class CollateralMasterScreen : public QWidget {
    Q_OBJECT
public:
    CollateralMasterScreen(Session& session, QString menuKey, QWidget* parent = nullptr);

    CashEntryPanel& cash() const { return *cash_; }

public slots:
    void Command1_Click();  // Save (margin %)
    void Command3_Click();  // Exit

private:
    void Form_Load();
    bool mayWrite();

    Session& session_;
    QString menuKey_;
    CashEntryPanel* cash_ = nullptr;
    QLineEdit* Text3 = nullptr;
};

// The window, opened once; nullptr when the user lacks the view right on `menuKey`.
QWidget* openCollateralMaster(Session& session, const QString& menuKey, QWidget* parent);

}  // namespace tamvex::daily
