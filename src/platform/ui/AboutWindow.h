// The about window: the supplier's logo ("logo.BMP" in the program folder, when there is
// one) and the supplier's name and contact lines.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace tamvex {

class FrmAboutNew : public QDialog {
    Q_OBJECT
public:
    // programFolder: where "logo.BMP" is looked for; empty: the program's folder.
    explicit FrmAboutNew(const QString& programFolder = {}, QWidget* parent = nullptr);

    QLabel* Picture1;
    QLabel* Label1;   // name
    QLabel* Label3;   // telephone numbers
    QLabel* Label5;   // mail address
    QLabel* Label6;   // web address
    QLabel* Label28;  // version
};

}  // namespace tamvex
