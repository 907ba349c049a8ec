#include "platform/ui/Detail.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/ReportGrid.h"
#include "platform/ui/Twips.h"

namespace tamvex {

Detail::Detail(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Detail"));
    setWindowTitle(QStringLiteral("Detail"));

    Grid1 = new ReportGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setCols(11);
    Grid1->setRows(2);
    Grid1->setFixedRows(1);

    Command4 = new QPushButton(QStringLiteral("Exit(Esc)"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command4);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Grid1, 1);
    layout->addLayout(buttons);
    connect(Command4, &QPushButton::clicked, this, &Detail::Command4_Click);
    resize(twipsToPixels(9420, screenDpiX(this)), twipsToPixels(8685, screenDpiY(this)));
}

Detail& Detail::sharedInstance()
{
    static QPointer<Detail> shared;
    if (!shared) {
        shared = new Detail;
        shared->setAttribute(Qt::WA_DeleteOnClose);
    }
    return *shared;
}

void Detail::Command4_Click() { close(); }

}  // namespace tamvex
