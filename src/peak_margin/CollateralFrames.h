// The "Colleteral Imp" (COLL_MARGIN, CollateralFileImport) and "SA files" (EN_SA,
// SegmentAllocationImport) frames of the "Latest Margin" screen: each a date, a file with its
// picker, a segment box, "Import", "Exit(Esc)" (closes the screen) and its Records box.
#pragma once

#include <QGroupBox>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace tamvex {
class Session;
}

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
    Session& session_;
    QString menuKey_;
    QWidget* screen_;
    QGridLayout* grid_ = nullptr;
    QLineEdit *date_ = nullptr, *file_ = nullptr, *records_ = nullptr;
    QComboBox* segment_ = nullptr;
    QPushButton *picker_ = nullptr, *import_ = nullptr, *exit_ = nullptr;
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

// Adds both frames to every "Latest Margin" window.
void addCollateralFrames();

}  // namespace tamvex::peak
