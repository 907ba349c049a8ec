#include "payin/payin_files/PayinExportButtons.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include "core/session/Session.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/Ui.h"

namespace tamvex::payin_files {

namespace {

QString exportedText(const FileWritten& w)
{
    return QString::fromLatin1(kExported) + QStringLiteral(" : ") + QDir::toNativeSeparators(w.path)
           + QStringLiteral("\n\n%1 pay-in line(s) written").arg(w.lines);
}

}  // namespace

void runPayinExport(Session& session, QWidget* screen, PayinExport which, const PayinBoxes& boxes,
                    const std::optional<QString>& shownSettNo)
{
    const char* menu = "mnpayineditexp";
    kit::guarded(session, [&] {
        if (!kit::allowed(session, menu, kit::Access::Add)) return;
        if (shownSettNo && *shownSettNo != boxes.settNo)
            throw kit::Refusal(QStringLiteral("The settlement has changed since \"Show\" (%1): press \"Show\" again before exporting.")
                                    .arg(*shownSettNo));
        try {
            BusyCursor busy(session.ui());
            FileWritten w;
            switch (which) {
            case PayinExport::NsdlPayin: w = exportNsdlPayin(session, boxes); break;
            case PayinExport::NsdlEarlyPayin: w = exportNsdlEarlyPayin(session, boxes); break;
            case PayinExport::BseEarlyPayin: w = exportBseEarlyPayin(session, boxes); break;
            case PayinExport::Csv: w = exportPayinCsv(session, boxes); break;
            }
            session.ui().busy(false);
            if (w.kept) return;  // the user's own answer
            if (w.lines == 0)
                session.ui().message(nothingQualified(boxes.settNo), QStringLiteral("Message"), Icon::Information);
            else if (which == PayinExport::Csv)
                session.ui().message(exportedText(w));
            else
                session.ui().message(exportedText(w), QStringLiteral("Message"), Icon::Information);
        } catch (const BoxRefusal& r) {
            session.ui().busy(false);
            session.ui().message(r.text(), QStringLiteral("Validate"), Icon::Information);
            if (QWidget* box = screen ? screen->findChild<QWidget*>(r.box()) : nullptr) box->setFocus();
        }
    });
}

QString pickExportPath(Session& session, const QString& currentPath, const QString& settNo)
{
    const QString folder = currentPath.isEmpty() ? session.programFolder() : QFileInfo(currentPath).path();
    return session.ui().saveFile(QStringLiteral("Open File To Import"), safeFilePath(folder, proposedPayinFileName(settNo)),
                                 QStringLiteral("Txt Files (*.txt);;All Files (*.*)"));
}

}  // namespace tamvex::payin_files
