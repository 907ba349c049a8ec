// "Beneficiary to Client Transfer": what the firm's beneficiary accounts hold for each client,
// valued at a rate date, with the quantities to transfer typed or auto-allocated and booked by
// Save; with "Edit " ticked, one booked transfer revised.
#pragma once

#include <QString>
#include <QWidget>

#include "core/screen/ScreenTypes.h"
#include "transfers/benetoclient/TransferHoldings.h"

namespace tamvex {

inline constexpr char kBeneToClientMenu[] = "benetoclient";

namespace transfers {

class BeneToClntTrf_New : public QWidget {
    Q_OBJECT
public:
    BeneToClntTrf_New(Session& session, QWidget* parent = nullptr);

    void Command3_Click();   // Show(F8)
    void Command7_Click();   // Save(F9)
    void Command18_Click();  // AutoAllocate
    void Command15_Click();  // Refresh
    void Command1_Click();   // client lookup
    void Command4_Click();   // the client's depository account
    void Command2_Click();   // beneficiary account lookup
    void Command10_Click();  // scrip lookup
    void Command19_Click();  // adds a client to the include/exclude list
    void Command20_Click();  // empties the list
    void Combo4_Click();
    void Text1_LostFocus();
    void Text6_LostFocus();
    void Text9_LostFocus();

    void GridHeader();
    void TotalValuation(const QString& code);
    void ShowFinBal();
    void showdata_edit();
    void savedata_edit();
    // Row click on the row header or the client column.
    void Grid1_Click(int row, int col);
    // Leaving a cell of Grid1; false keeps it active.
    bool Grid1_LeaveCell(int row, int col);

private:
    void buildControls();
    void loadLists();
    HoldingsOptions options() const;
    bool editLayout() const;
    int slipCol() const;
    void fillGrid(const std::vector<HoldingRow>& rows, bool edit);
    bool dateBoxOk(QLineEdit* box);
    // The first data row whose quantity is negative, or set without a slip: made active, reported.
    bool slipsComplete(const char* title);
    // The first checks of a save: the allocated count cleared, a valid Transfer Date.
    bool transferDateReady();

    Session& session_;
    QLineEdit *Text1 = nullptr, *Text13 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text6 = nullptr, *Text4 = nullptr,
              *Text5 = nullptr, *Text16 = nullptr, *Text9 = nullptr, *Text10 = nullptr, *Text11 = nullptr, *Text19 = nullptr,
              *Text12 = nullptr, *Text14 = nullptr, *Text18 = nullptr, *Text17 = nullptr, *TxtTotalRecord = nullptr,
              *TxtAllocated = nullptr, *Text15 = nullptr, *txtconsidration = nullptr, *txtreason_purpose = nullptr;
    QLabel *Label22 = nullptr, *lblPurpose = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr;
    QCheckBox *Check2 = nullptr, *Check4 = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr, *Combo3 = nullptr, *Combo4 = nullptr, *Combo5 = nullptr;
    EditGrid *Grid1 = nullptr, *grid2 = nullptr;
    QPushButton *Command3 = nullptr, *Command7 = nullptr, *Command18 = nullptr, *Command15 = nullptr, *Command6 = nullptr,
                *Command1 = nullptr, *Command4 = nullptr, *Command2 = nullptr, *Command10 = nullptr, *Command19 = nullptr,
                *Command20 = nullptr;

    // What the grid shows: its layout and, in edit mode, the transfer it was read for.
    struct Shown {
        bool any = false;
        bool edit = false;
        TransferKey key;
    } shown_;
    QString gGridCode;  // the client code of the row TotalValuation visited last
};

}  // namespace transfers

QWidget* openBeneToClntTrf(Session& session, QWidget* parent);

}  // namespace tamvex
