// The "Colleteral Imp" (COLL_MARGIN, CollateralFileImport), "SA files" (EN_SA,
// SegmentAllocationImport) and "NMASS files" (EN_NMASS, ClientMarginImport) frames of the "Latest Margin" screen: each a date, a file with its
// picker, a segment box, "Import", "Exit(Esc)" (closes the screen) and its Records box.
#pragma once

#include <QGroupBox>
#include <QString>
#include <functional>

#include "core/import/ImportFrame.h"
#include "core/screen/ScreenTypes.h"

namespace tamvex::peak {

// What both frames hold.
class FileAreaFrame : public QGroupBox {
    Q_OBJECT
public:
    struct Names {
        const char *date, *file, *picker, *segment, *import, *exit, *records;
    };
    FileAreaFrame(Session& session, QString menuKey, QWidget* screen, const QString& caption, const Names& names);

protected:
    bool mayImport();
    void focusFile();
    // Import with the Add right, the button held, the Records box and the window kept alive;
    // the file of `file` (default the File Name box).
    void importFromBoxes(const std::function<void(const kit::ImportRequest&)>& import, const QLineEdit* file = nullptr);
    // The file dialog's choice into `box`.
    void pickFile(QLineEdit* box);
    Session& session_;
    QString menuKey_;
    QWidget* screen_;
    QGridLayout* grid_ = nullptr;
    QLineEdit *date_ = nullptr, *file_ = nullptr, *records_ = nullptr;
    QComboBox* segment_ = nullptr;
    QPushButton *picker_ = nullptr, *import_ = nullptr, *exit_ = nullptr;
    std::function<void()> dateLeft_;  // after the date box's check
};

class CollateralFrame : public FileAreaFrame {
    Q_OBJECT
public:
    CollateralFrame(Session& session, QString menuKey, QWidget* screen);
public slots:
    void Command7_Click();  // Import
private:
    QCheckBox *Check1 = nullptr, *Check2 = nullptr;
};

class SegmentAllocationFrame : public FileAreaFrame {
    Q_OBJECT
public:
    SegmentAllocationFrame(Session& session, QString menuKey, QWidget* screen);
public slots:
    void Command10_Click();  // Import
};

// "NMASS files": the client margin file into EN_NMASS (ClientMarginImport); leaving the date
// box fills "Prev Date" (Text19) with the latest bill date before it.
class NmassFrame : public FileAreaFrame {
    Q_OBJECT
public:
    NmassFrame(Session& session, QString menuKey, QWidget* screen);
public slots:
    void Command13_Click();  // Import
    void Command18_Click();  // Update CM Margin After Bill and EPI Posting
private:
    void importNmass();
    QLineEdit* Text19 = nullptr;
    // The ASMOTM and Response file boxes (NmassFrameResponse.cpp).
    void addResponseParts();
    void importAsmOtm();
    void importResponse();
    QLineEdit *Text16 = nullptr, *Text17 = nullptr;
    QPushButton *Command15 = nullptr, *Command16 = nullptr;
    // The MG13 file box and the CM margin update (NmassFrameMg13.cpp).
    void addMg13Parts();
    void importMg13();
    QLineEdit* Text18 = nullptr;
    QPushButton *Command17 = nullptr, *Command18 = nullptr;
};

// Adds the three frames to every "Latest Margin" window.
void addCollateralFrames();

}  // namespace tamvex::peak
