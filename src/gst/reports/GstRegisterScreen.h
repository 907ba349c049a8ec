// "GST Register" (GST_REG, Utilities > "GST Register", key gst_reg): the GST register of a
// date range in a grid, exported as GSTRegister.xlsx into the program folder.
#pragma once

#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "gst/reports/GstRegister.h"

namespace tamvex::gst {

inline constexpr const char* kGstRegisterMenu = "gst_reg";
inline constexpr const char* kGstReportMenu = "GSTREPORT";

class GST_REG : public QWidget {
    Q_OBJECT
public:
    explicit GST_REG(Session& session, QWidget* parent = nullptr);

    GstRegisterOptions options() const;
    void SHOWDATA();

public slots:
    void Command5_Click();  // Show
    void Command6_Click();  // Export
    void Command2_Click();  // Exit

private:
    Session& session_;
    QLabel* Label5 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QPushButton *Command5 = nullptr, *Command6 = nullptr, *Command2 = nullptr;
    ReportGrid* Grid1 = nullptr;
    std::optional<GstRegisterOptions> shown_;
};

QWidget* openGstRegister(Session& session, QWidget* parent);

}  // namespace tamvex::gst
