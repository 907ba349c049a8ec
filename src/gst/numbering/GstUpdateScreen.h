// "GST NO Update" (GST_UPD, main menu "Gst Update"): gives GST invoice numbers to the charge
// postings and bills of a date range, one posting type at a time, and lists the ledger rows
// of the range with their numbers. The work is in GstNumbering and GstNumberList.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"
#include "gst/numbering/GstNumberingOptions.h"

namespace tamvex::gst {

inline constexpr const char* kGstUpdateMenu = "gstup";

class GST_UPD : public QWidget {
    Q_OBJECT
public:
    explicit GST_UPD(Session& session, QWidget* parent = nullptr);

    // The posting type of the selected option.
    GstPostingType postingType() const;

public slots:
    void Option1_Click();   // "Other": the prefixes
    void Option8_Click();   // "Separate": the kinds
    void Command2_Click();  // Show
    void Command6_Click();  // Update
    void Command4_Click();  // Exit(Esc)

private:
    void Form_Load();
    void writeHeader();
    GstNumberingOptions options();
    void fill(const std::vector<QStringList>& rows);

    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr, *Option5 = nullptr,
                 *Option6 = nullptr, *Option7 = nullptr, *Option8 = nullptr, *Option9 = nullptr, *Option10 = nullptr;
    QComboBox* Combo1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command2 = nullptr, *Command6 = nullptr, *Command4 = nullptr;
    ReportGrid* Grid1 = nullptr;
    GstScheme scheme_;   // last set by SCHEME
    QString currLink_;   // the currency link this screen uses: none outside capital-market mode
};

QWidget* openGstUpdate(Session& session, QWidget* parent);

}  // namespace tamvex::gst
