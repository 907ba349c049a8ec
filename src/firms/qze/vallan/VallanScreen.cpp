#include "firms/qze/vallan/VallanScreen.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "firms/qze/QzeScreenParts.h"
#include "firms/qze/vallan/VallanViews.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex {

VALLAN::VALLAN(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "VALLAN", QStringLiteral("VALLAN Report"));
    Combo2 = named(new QComboBox, "Combo2");
    Combo2->setEditable(true);
    Combo2->addItems({QStringLiteral("NSE"), QStringLiteral("FO"), QStringLiteral("CURR"), QStringLiteral("PHY")});
    Text1 = named(new QLineEdit, "Text1");
    selectAllOnFocus(Text1);
    enterAsTab(Text1);
    Label5 = named(new QLabel(QStringLiteral("Date")), "Label5");
    auto* Frame1 = named(new QGroupBox(QStringLiteral("Option")), "Frame1");
    Option1 = named(new QRadioButton(QStringLiteral("Summary")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Detail")), "Option2");
    Option3 = named(new QRadioButton(QStringLiteral("SETTNO")), "Option3");
    Option4 = named(new QRadioButton(QStringLiteral("SETTNO-Detail")), "Option4");
    auto* options = new QHBoxLayout(Frame1);
    for (QRadioButton* o : {Option1, Option2, Option3, Option4}) {
        options->addWidget(o);
        connect(o, &QRadioButton::clicked, this, &VALLAN::Option_Click);
    }
    Option1->setChecked(true);

    auto* row = new QHBoxLayout;
    row->addWidget(named(new QLabel(QStringLiteral("Exchange")), "Label3"));
    row->addWidget(Combo2);
    row->addWidget(Label5);
    row->addWidget(Text1);
    row->addWidget(Frame1);
    qze::addButtons(this, row,
                    {{"Show", "Command5", Command5, &VALLAN::Command5_Click},
                     {"Export", "Command6", Command6, &VALLAN::Command6_Click},
                     {"Exit", "Command2", Command2, &VALLAN::Command2_Click}});
    Grid1 = qze::addGridUnder(this, top, row, &VALLAN::Command2_Click, {1000, 650});

    connect(Combo2, &QComboBox::activated, this, &VALLAN::Combo2_Click);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });

    // Load
    Grid1->setCols(5);
    Grid1->setRows(1);
    Grid1->setFixedRows(1);
    const char* heads[] = {"A/C Code", "A/C Name", "Debit", "Credit"};
    for (int c = 1; c <= 4; ++c) Grid1->setCellText(0, c, QString::fromLatin1(heads[c - 1]));
    Grid1->refresh();
    Combo2->setCurrentText(QStringLiteral("NSE"));
    kit::guarded(session_, [this] { Text1->setText(kit::dateText(GetServerDate(session_))); });
}

void VALLAN::Combo2_Click()
{
    if (Combo2->currentText() != QLatin1String("PHY")) return;
    Option3->setChecked(true);
    Option_Click();
}

void VALLAN::Option_Click() { Label5->setText(Option3->isChecked() || Option4->isChecked() ? QStringLiteral("Settno") : QStringLiteral("Date")); }

void VALLAN::Text1_LostFocus()
{
    if (Option3->isChecked() || Option4->isChecked()) return;
    ValidateDateTextBox(session_, *Text1);
}

VALLAN::Boxes VALLAN::boxes() const
{
    const int view = Option2->isChecked() ? 1 : Option3->isChecked() ? 2 : Option4->isChecked() ? 3 : 0;
    if (qze::vallan::datedView(static_cast<qze::vallan::View>(view))) kit::readDate(session_, *Text1, QStringLiteral("Date"));
    return {Combo2->currentText(), Text1->text(), view};
}

void VALLAN::appendTotals(int debitCol, int creditCol)
{
    double debit = 0, credit = 0;
    for (int r = Grid1->fixedRows(); r < Grid1->rows(); ++r) {
        debit += leadingNumber(Grid1->cellText(r, debitCol));
        credit += leadingNumber(Grid1->cellText(r, creditCol));
    }
    const int empty = Grid1->rows();
    Grid1->setRows(empty + 2);
    const int total = empty + 1;
    Grid1->setCellText(total, 1, QStringLiteral("TOTAL :"));
    Grid1->setCellText(total, debitCol, formatNumber(debit, QStringLiteral("0.00")));
    Grid1->setCellText(total, creditCol, formatNumber(credit, QStringLiteral("0.00")));
    Grid1->setBold(total, 1, total, creditCol);
}

void VALLAN::VALLAN_total() { appendTotals(3, 4); }

void VALLAN::VALLAN_total_dtl() { appendTotals(4, 5); }

void VALLAN::Command5_Click()
{
    kit::guarded(session_, [this] {
        const Boxes b = boxes();
        qze::vallan::VallanOptions o;
        o.view = static_cast<qze::vallan::View>(b.view);
        o.exchange = b.exchange;
        if (qze::vallan::datedView(o.view)) {
            o.date = kit::boxDate(b.text);
        } else {
            o.settNo = b.text.trimmed();
        }
        const std::optional<qze::vallan::VallanQuery> q = qze::vallan::vallanQuery(o);
        if (!q) throw kit::Refusal(QStringLiteral("Detail has no report for the exchange \"%1\": choose FO, NSE or BSE.").arg(b.exchange));
        {
            BusyCursor busy(session_.ui());
            Result rs = session_.db().query(q->sql, q->binds);
            FillGridFromRecordset(rs, *Grid1);
        }
        appendTotals(q->debitCol, q->creditCol);
        Grid1->autoFitColumns(1, Grid1->cols() - 1);
        Grid1->refresh();
        shown_.remember(boxes());
    });
}

void VALLAN::Command6_Click()
{
    kit::guarded(session_, [this] {
        const Boxes now = boxes();
        qze::exportAsShown(session_, *Grid1, shown_.any(), [this, &now] { return shown_.showing(now); }, QStringLiteral("VALLAN.xls"),
                           QStringLiteral("the VALLAN report (press Show first)"));
    });
}

void VALLAN::Command2_Click() { close(); }

QWidget* qze::vallan::openVallan(Session& session, QWidget* parent)
{
    return kit::openNew<VALLAN>(session, parent, kVallanMenu);
}

}  // namespace tamvex
