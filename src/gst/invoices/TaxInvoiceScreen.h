// "Report" (GST_Report_VANDU, menu "GST REP"): tax invoices for the non-trade charges of a
// date range, report type, client range and dealing state; View shows them, Export writes a
// PDF per client (or per GST invoice number, "Bill No Wise File Export") into a folder of
// the from-date, Dos Print writes the selection and starts the print batch.
#pragma once

#include <QDialog>
#include <memory>

#include "core/screen/ScreenTypes.h"
#include "gst/invoices/TaxInvoices.h"

namespace tamvex {
class Report;
}

namespace tamvex::gst {

class GST_Report_VANDU : public QDialog {
    Q_OBJECT
public:
    explicit GST_Report_VANDU(Session& session, QWidget* parent = nullptr);
    ~GST_Report_VANDU() override;

    TaxInvoiceOptions options() const;
    // Builds the current report from the boxes.
    void SHOWDATA();
    const Report* currentReport() const { return report_.get(); }
    // The from-date box's text at the last Export.
    QString exportDate() const { return exportDate_; }

public slots:
    void Command1_Click();  // View(F11)
    void Command2_Click();  // Dos Print(F12)
    void Command3_Click();  // Export(F7)
    void Command4_Click();  // Exit(Esc)
    void Command6_Click();  // client help

private:
    void Form_Load();
    void fromDateLeft();
    void clientLeft(QLineEdit* box);

    Session& session_;
    QLineEdit *Text1 = nullptr, *Text4 = nullptr, *Text2 = nullptr, *Text3 = nullptr;
    QComboBox *Combo4 = nullptr, *Combo5 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command6 = nullptr;
    std::unique_ptr<Report> report_;
    QString exportDate_;
    bool checking_ = false;
};

QWidget* openTaxInvoices(Session& session, QWidget* parent);

}  // namespace tamvex::gst
