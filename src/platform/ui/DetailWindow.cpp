#include "platform/ui/DetailWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/DisplayFormat.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex {

Detail_data::Detail_data(Ui& ui, QWidget* parent) : QDialog(parent), ui_(ui)
{
    setObjectName(QStringLiteral("Detail_data"));
    setWindowTitle(QStringLiteral("Detail"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8.25);
    setFont(f);
    programFolder = QCoreApplication::applicationDirPath();

    Grid1 = new ReportGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setCols(11);
    Grid1->setRows(2);
    Grid1->setFixedRows(1);

    Command6 = new QPushButton(QStringLiteral("Export"), this);
    Command6->setObjectName(QStringLiteral("Command6"));
    Command4 = new QPushButton(QStringLiteral("Exit(Esc)"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setAutoDefault(false);
    Command6->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command6);
    buttons->addWidget(Command4);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Grid1, 1);
    layout->addLayout(buttons);

    connect(Command6, &QPushButton::clicked, this, &Detail_data::Command6_Click);
    connect(Command4, &QPushButton::clicked, this, &Detail_data::Command4_Click);
    setWindowState(Qt::WindowMaximized);
}

Detail_data& Detail_data::sharedInstance(Ui& ui)
{
    static QPointer<Detail_data> shared;
    if (!shared) {
        shared = new Detail_data(ui);
        shared->setAttribute(Qt::WA_DeleteOnClose);
    }
    return *shared;
}

void Detail_data::GRIDTOTAL()
{
    double total7 = 0, total8 = 0;
    for (int r = 1; r < Grid1->rows(); ++r) {
        total7 += leadingNumber(Grid1->cellText(r, 7));
        total8 += leadingNumber(Grid1->cellText(r, 8));
    }
    const bool redraw = Grid1->autoRedraw();
    Grid1->setAutoRedraw(false);
    Grid1->addItem(QString(), false);
    const QString fmt = QStringLiteral("0.00");
    Grid1->addItem(QStringLiteral("Net :\t\t\t\t\t\t%1\t%2").arg(formatNumber(total7, fmt), formatNumber(total8, fmt)),
                   false);
    const int last = Grid1->rows() - 1;
    Grid1->setBold(last, 1, last, 8);
    Grid1->setAutoRedraw(redraw);
    Grid1->refresh();
}

void Detail_data::Command6_Click()
{
    const QString target = QDir(programFolder).filePath(QStringLiteral("COLL_DETAIL.xls"));
    try {
        const std::optional<QString> written =
            exportGridFile(ui_, *Grid1, target, GridFile::Excel, GridExport{}, QStringLiteral("the collateral detail"));
        if (written)
            ui_.message(QStringLiteral("File Successfully Exported : ") + QDir::toNativeSeparators(*written),
                        QStringLiteral("Message"), Icon::Information);
    } catch (const GridExportError& e) {
        ui_.message(QStringLiteral("File could not be exported : ") + e.text(), QStringLiteral("Message"),
                    Icon::Critical);
    }
}

void Detail_data::Command4_Click() { close(); }

}  // namespace tamvex
