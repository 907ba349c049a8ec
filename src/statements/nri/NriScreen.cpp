#include "statements/nri/NriScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ShownChoices.h"
#include "core/session/Session.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex::statements::nri {

namespace {

// The inputs the grid's list depends on.
bool sameList(const NriOptions& a, const NriOptions& b)
{
    return a.exchange == b.exchange && a.tradeDate == b.tradeDate && a.client == b.client;
}

}  // namespace

Cust_Cont::Cust_Cont(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "Cust_Cont", QStringLiteral("NRI Contract Note"));
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems({QStringLiteral("NSE"), QStringLiteral("BSE")});
    Text2 = named(new QLineEdit, "Text2");
    Text2->setMaxLength(10);
    Text1 = named(new QLineEdit, "Text1");
    Text1->setMaxLength(10);
    Combo2 = named(new QComboBox, "Combo2");
    Combo2->addItems({QStringLiteral("Buy"), QStringLiteral("Sale")});
    Check1 = named(new QCheckBox(QStringLiteral("For Axis Bank Export")), "Check1");
    Check2 = named(new QCheckBox(QStringLiteral("For YES Bank")), "Check2");
    Check3 = named(new QCheckBox(QStringLiteral("For Indus Bank Export")), "Check3");
    Command6 = screenButton(QStringLiteral("Show(F8)"), "Command6");
    Command2 = screenButton(QStringLiteral("Export"), "Command2");
    Command5 = screenButton(QStringLiteral("Exit(Esc)"), "Command5");
    for (QWidget* w : std::initializer_list<QWidget*>{Combo1, Text2, Text1, Combo2}) enterAsTab(w);
    upperCaseInput(Text1);
    selectAllOnFocus(Text2);
    Grid1 = named(new ReportGrid, "Grid1");
    Grid1->setCols(31);
    Grid1->setRows(1);
    Grid1->setFixedRows(1);
    const QStringList headings = contractNoteHeadings();
    for (int c = 1; c <= 30; ++c) Grid1->setCellText(0, c, headings[c - 1]);
    Grid1->setColumnWidth(0, 10);
    Grid1->setColumnWidth(1, 120);
    for (int c = 2; c <= 10; ++c) Grid1->setColumnWidth(c, 80);
    Grid1->setColumnWidth(11, 90);
    for (int c = 14; c <= 22; ++c) {
        Grid1->setColumnNumeric(c, true);
        Grid1->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }

    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Exchange")));
    row->addWidget(Combo1);
    row->addWidget(new QLabel(QStringLiteral("Trade Date")));
    row->addWidget(Text2);
    row->addWidget(new QLabel(QStringLiteral("Client")));
    row->addWidget(Text1);
    row->addWidget(Command6);
    row->addWidget(Command5);
    row->addStretch();
    top->addLayout(row);
    top->addWidget(Grid1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Command2);
    bottom->addWidget(Check1);
    bottom->addWidget(Combo2);
    bottom->addWidget(Check2);
    bottom->addWidget(Check3);
    bottom->addStretch();
    top->addLayout(bottom);
    setTabOrder(Combo1, Text2);
    setTabOrder(Text2, Text1);
    setTabOrder(Text1, Command6);
    setTabOrder(Command6, Command5);
    setTabOrder(Command5, Grid1);
    setTabOrder(Grid1, Command2);
    setTabOrder(Command2, Check1);
    setTabOrder(Check1, Combo2);
    setTabOrder(Combo2, Check2);
    setTabOrder(Check2, Check3);
    resize(1400, 650);

    Text2->setText(GetServerDate(session_).toString(QStringLiteral("dd-MM-yyyy")));
    connect(Command6, &QPushButton::clicked, this, &Cust_Cont::Command6_Click);
    connect(Command2, &QPushButton::clicked, this, &Cust_Cont::Command2_Click);
    connect(Command5, &QPushButton::clicked, this, &Cust_Cont::Command5_Click);
    kit::onLeave(Text2, [this] { Text2_LostFocus(); });
    exitOnEscape(this, [this] { Command5_Click(); });
    Combo1->setFocus();
}

NriOptions Cust_Cont::options() const
{
    NriOptions o;
    o.exchange = Combo1->currentText();
    o.tradeDate = kit::readDate(session_, *Text2, QStringLiteral("Trade Date"));
    o.client = Text1->text().trimmed();
    o.side = Combo2->currentText();
    o.axis = Check1->isChecked();
    o.yes = Check2->isChecked();
    o.indus = Check3->isChecked();
    return o;
}

void Cust_Cont::Text2_LostFocus()
{
    if (Text2->text().isEmpty()) return;
    QString text = Text2->text();
    if (NormalizeDateText(session_, text)) return Text2->setText(text);
    session_.ui().message(QStringLiteral("Invalid Date"), QStringLiteral("Validate"), Icon::Information);
    Text2->setFocus();
}

void Cust_Cont::Command6_Click()
{
    kit::guarded(session_, [this] {
        const NriOptions o = options();
        std::optional<std::vector<QStringList>> rows;
        {
            BusyCursor busy(session_.ui());
            rows = contractNoteRows(session_, o);
        }
        if (!rows) return;
        shown_.reset();
        Grid1->setAutoRedraw(false);
        Grid1->setRows(int(rows->size()) + 1);
        int r = 1;
        for (const QStringList& cells : *rows) {
            for (int c = 1; c <= 30; ++c) Grid1->setCellText(r, c, cells[c - 1]);
            ++r;
        }
        Grid1->setAutoRedraw(true);
        Grid1->refresh();
        if (rows->empty())
            return tellNoDataFound(session_.ui(), QStringLiteral("NRI contract notes of ") + o.exchange + QLatin1Char(' ') +
                                                      Text2->text().trimmed());
        shown_ = o;
    });
}

void Cust_Cont::Command2_Click()
{
    kit::guarded(session_, [this] {
        const NriOptions o = options();
        if (o.axis || o.yes || o.indus) {
            BusyCursor busy(session_.ui());
            writeBankFile(session_, o);
            return;
        }
        kit::requireShown(!shown_ || sameList(*shown_, o), kit::boxesChangedText(QStringLiteral("Show(F8)")));
        const QString what = QStringLiteral("NRI contract notes (press Show(F8) first)");
        if (!shown_ || Grid1->rows() <= 1) return tellNoDataToExport(session_.ui(), what);
        QString client = o.client;
        client.remove(QLatin1Char('-'));
        const QString path = safeFilePath(session_.programFolder(), QStringLiteral("NRIDetail") + client + QStringLiteral(".csv"));
        if (const std::optional<QString> wrote = exportGridFile(session_.ui(), *Grid1, path, GridFile::Csv, GridExport{.cells = GridExport::Cells::Stored}, what))
            session_.ui().message(QStringLiteral("File Successfully Exported : %1\n\n%2 row(s) written").arg(*wrote).arg(Grid1->rows() - 1),
                                  QStringLiteral("Message"), Icon::Information);
    });
}

void Cust_Cont::Command5_Click() { close(); }

QWidget* openCustCont(Session& session, QWidget* parent, const char* menuKey)
{
    static QPointer<Cust_Cont> open;
    return kit::openOnce(session, parent, menuKey, open);
}

}  // namespace tamvex::statements::nri
