// The PCR calculation screen "PCR Calculation": a range of dates, one client or all, a branch
// left out and twelve boxes; Proceed computes the PCR rows of every date with margin data.
// It has no exchange box: the clientwise margin report's exchange text, read at Proceed,
// makes the run a BSE run ("MUMBAI STOCK EXCHANGE") or an NSE run.
#pragma once

#include <QDialog>
#include <functional>

#include "core/screen/ScreenTypes.h"
#include "margin/pcr/PcrRun.h"

namespace tamvex {

class PCRType : public QDialog {
    Q_OBJECT
public:
    PCRType(Session& session, std::function<QString()> exchangeText, QWidget* parent = nullptr);
    ~PCRType() override;

    // False when the load refused the screen (it has said why).
    bool loaded() const { return loaded_; }
    // The options the boxes hold.
    margin::PcrOptions options() const;

public slots:
    void Command1_Click();  // &Proceed(F9)
    void Command2_Click();  // Exit(Esc)

private:
    void Form_Load();

    Session& session_;
    std::function<QString()> exchangeText_;
    QString foLink_, curLink_;
    bool dematNew_ = false;
    bool loaded_ = false;

    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLineEdit* Text7 = nullptr;
    QComboBox* Combo1 = nullptr;
    QCheckBox* Check[13] = {};  // Check1 .. Check12
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};

// The screen as the clientwise margin report shows it (modal), with the rights of its menu
// key "clm"; false when the user may not view it or its load refused it.
bool showPcrType(Session& session, std::function<QString()> exchangeText, QWidget* parent);

}  // namespace tamvex
