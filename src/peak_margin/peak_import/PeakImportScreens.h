// "Peak Import" (Peak_Imp, menu "Max Peak Import") loads a folder of peak files of a date into
// PEAK_MAX; its menu "New Peak Imp" opens "Peak Import New" (FrmPeak_New_Imp), which loads
// them into PEAK_MAX_NEW and completes the date's snapshots ("Update"). Both run the margin
// file folder import (MarginFolderImport) in the session's mode; rights go by "peakimp".
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex::peak {

inline constexpr const char* kPeakImportMenu = "peakimp";

// The date box, the folder with its files, the path box and the progress label that both
// screens have, and the import they run.
class PeakImportBase : public QWidget {
    Q_OBJECT
public:
    PeakImportBase(Session& session, bool newPeak, QWidget* parent);

public slots:
    void Text1_LostFocus();
    void Dir1_Change();
    void Command6_Click();  // Import
    void Command1_Click();  // Exit

protected:
    virtual bool shortBasis() const { return false; }
    Session& session_;
    bool newPeak_;
    class QGroupBox* frame_ = nullptr;
    class QGridLayout* grid_ = nullptr;
    QLineEdit *Text1 = nullptr, *Text5 = nullptr, *Dir1 = nullptr;
    QPushButton *Drive1 = nullptr, *Command6 = nullptr, *Command1 = nullptr;
    QListWidget* file1 = nullptr;
    QLabel* Label2 = nullptr;
    class FolderBoxes* folder_ = nullptr;

private:
    void Form_Load();
};

class Peak_Imp : public PeakImportBase {
    Q_OBJECT
public:
    explicit Peak_Imp(Session& session, QWidget* parent = nullptr);
    // The commodity-mode import.
    void Peak_Com();

public slots:
    void new_peak_Click();
};

class FrmPeak_New_Imp : public PeakImportBase {
    Q_OBJECT
public:
    explicit FrmPeak_New_Imp(Session& session, QWidget* parent = nullptr);
    void Peak_Com();

public slots:
    void Command2_Click();  // Update

protected:
    bool shortBasis() const override;

private:
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QPushButton* Command2 = nullptr;
};

QWidget* openPeakImport(Session& session, QWidget* parent);
QWidget* openPeakImportNew(Session& session, QWidget* parent);

}  // namespace tamvex::peak
