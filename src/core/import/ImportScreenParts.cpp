#include "core/import/ImportScreenParts.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include "core/import/ImportSamples.h"
#include "core/session/Session.h"
#include "platform/ui/Ui.h"

namespace tamvex::kit {

void pickImportFile(Session& session, QLineEdit* box)
{
    QString start = QFileInfo(box->text()).absolutePath();
    if (box->text().isEmpty() || !QFileInfo(start).isDir()) start = importDialogFolder(session);
    const QString path = session.ui().openFile(QString::fromLatin1(kImportDialogTitle), start, QString::fromLatin1(kImportDialogFilter));
    if (!path.isEmpty()) box->setText(QDir::toNativeSeparators(path));
}

HeldButtons::HeldButtons(std::initializer_list<QWidget*> buttons) : run_(buttons.size() ? *buttons.begin() : nullptr)
{
    for (QWidget* b : buttons)
        if (b && b->isEnabled()) {
            b->setEnabled(false);
            buttons_.push_back(b);
        }
}

HeldButtons::~HeldButtons()
{
    for (QWidget* b : buttons_) b->setEnabled(true);
}

}  // namespace tamvex::kit
