#include "platform/ui/AboutWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace tamvex {

FrmAboutNew::FrmAboutNew(const QString& programFolder, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmAboutNew"));
    setWindowTitle(QStringLiteral("About"));

    auto make = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    Picture1 = make("Picture1", QString());
    Picture1->setVisible(false);
    Label1 = make("Label1", QStringLiteral("Tamvex Back Office"));
    Label3 = make("Label3", QString());
    Label5 = make("Label5", QString());
    Label6 = make("Label6", QString());
    Label28 = make("Label28", QStringLiteral("Version %1").arg(QCoreApplication::applicationVersion()));
    QFont f = Label1->font();
    f.setBold(true);
    Label1->setFont(f);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Picture1, 0, Qt::AlignHCenter);
    for (QLabel* l : {Label1, Label3, Label5, Label6, Label28}) layout->addWidget(l);

    const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    const QString logo = QDir(folder).filePath(QStringLiteral("logo.BMP"));
    if (QFileInfo::exists(logo)) {
        const QPixmap pixmap(logo);
        if (!pixmap.isNull()) {
            Picture1->setPixmap(pixmap);
            Picture1->setVisible(true);
        }
    }
}

}  // namespace tamvex
