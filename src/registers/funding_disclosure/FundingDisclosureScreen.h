// "Funding Disclosure Export" (Funding_Disc, menu m_Fund_DisClose): the month's pay-in range
// and peak day, "Calculate(F9)" into FUNDING_DISCLOSURE, and the upload and detail files
// written from what that calculation found. The work is in FundingDisclosure and
// FundingDisclosureFiles.
#pragma once

#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "registers/funding_disclosure/FundingDisclosureFiles.h"

namespace tamvex::registers {

inline constexpr const char* kFundingDisclosureMenu = "m_Fund_DisClose";

class Funding_Disc : public QWidget {
    Q_OBJECT
public:
    explicit Funding_Disc(Session& session, QWidget* parent = nullptr);

    // Step 3 and 4 of the boxes: the pay-in range of From and To, then the peak day.
    void PAYINDATE();
    void FUNDINGDATES();

public slots:
    void Command1_Click();  // Calculate(F9)
    void Command2_Click();  // Export(F7): the upload file
    void Command4_Click();  // Export(Detail)
    void Command3_Click();  // Exit(Esc)
    void Combo1_Click();    // a month chosen: From and To

private:
    void Form_Load();
    void Text2_LostFocus();
    // The run of the last calculation when the boxes still say what it was run for, and it
    // found a peak day; otherwise the user is told why and nullopt.
    std::optional<FundingDisclosureRun> keptRun();
    void showPeak(const FundingPeak& peak);

    Session& session_;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr;
    QCheckBox* Check1 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr,
              *Text6 = nullptr, *Text7 = nullptr, *Text8 = nullptr, *Text10 = nullptr, *Text11 = nullptr,
              *Text12 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr;
    struct Calculated {
        FundingDisclosureRun run;
        QString from, to;  // the boxes' texts
    };
    std::optional<Calculated> calculated_;
};

QWidget* openFundingDisclosure(Session& session, QWidget* parent);

}  // namespace tamvex::registers
