#include "supervision/report/lists/EnhSupRecord.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "supervision/SupervisionScreenParts.h"
#include "supervision/report/lists/History.h"

namespace tamvex {

Enh_Sup_Record::Enh_Sup_Record(Session& session, QWidget* parent)
    : kit::RangeListScreen(session, parent, "Enh_Sup_Record", QStringLiteral("Vevevedd SuperVision Record"),
                              named(new QCheckBox(QStringLiteral("MC COLUMN")), "Check1"))
{
    Check1 = findChild<QCheckBox*>(QStringLiteral("Check1"));
    kit::onLeave(Text1, [this] { ValidateDateTextBox(session_, *Text1); });
    connect(Command2, &QPushButton::clicked, this, &Enh_Sup_Record::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &Enh_Sup_Record::Command6_Click);

    const QString today = kit::dateText(GetServerDate(session_));
    Text1->setText(today);
    Text2->setText(today);
    layOutHistory();
}

void Enh_Sup_Record::layOutHistory()
{
    const QStringList headings = supv::historyHeadings();
    Grid3->setAutoRedraw(false);
    Grid3->setCols(int(headings.size()) + 1);
    Grid3->setRows(1);
    Grid3->setFixedRows(1);
    for (int c = 1; c <= headings.size(); ++c) {
        Grid3->setCellText(0, c, headings[c - 1]);
        Grid3->setColumnFormat(c, c > 1 ? QStringLiteral("0.00") : QString());  // the amounts to the paisa
        Grid3->setColumnNumeric(c, c > 1);
        Grid3->setColumnAlignment(c, c > 1 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
    Grid3->setAutoRedraw(true);
    Grid3->refresh();
}

void Enh_Sup_Record::SHOWDATA()
{
    const auto [from, to] = kit::readRange(session_, *Text1, *Text2, QStringLiteral("From Date"), QStringLiteral("To Date"));
    const std::vector<QStringList> rows = supv::historyRows(session_, from, to);
    layOutHistory();
    supv::addRows(*Grid3, rows);
    shown_ = Shown::History;
    shownFrom_ = from;
    shownTo_ = to;
    if (rows.empty()) tellNoDataFound(session_.ui(), shownText());
}

QString Enh_Sup_Record::shownText() const
{
    if (shown_ == Shown::Breakdown) return QStringLiteral("the MC breakdown of ") + kit::dateText(shownFrom_);
    return kit::dateText(shownFrom_) + QStringLiteral(" to ") + kit::dateText(shownTo_);
}

void Enh_Sup_Record::SHOW_MC()
{
    const QDate date = kit::readDate(session_, *Text1, QStringLiteral("From Date"));
    const supv::ListQuery q = supv::mcBreakdownQuery(session_, date);
    Result rs = session_.db().query(q.sql, q.binds);
    kit::showRows(rs, *Grid3);
    shown_ = Shown::Breakdown;
    shownFrom_ = date;
    shownTo_ = QDate();
    if (!Grid3->hasDataRows()) tellNoDataFound(session_.ui(), shownText());
}

void Enh_Sup_Record::Command2_Click()
{
    if (!kit::allowed(session_, kHistoryMenu, kit::Access::View)) return;
    kit::guarded(session_, [this] {
        BusyCursor busy(session_.ui());
        if (Check1->isChecked()) SHOW_MC();
        else SHOWDATA();
    });
}

void Enh_Sup_Record::Command6_Click()
{
    kit::guarded(session_, [this] {
        const bool mc = Check1->isChecked();
        const QDate from = mc ? kit::readDate(session_, *Text1, QStringLiteral("From Date"))
                              : kit::readRange(session_, *Text1, *Text2, QStringLiteral("From Date"), QStringLiteral("To Date")).from;
        const bool same = mc ? shown_ == Shown::Breakdown && from == shownFrom_
                             : shown_ == Shown::History && from == shownFrom_ && kit::boxDate(Text2->text()) == shownTo_;
        if (!same)
            throw kit::Refusal(QStringLiteral("The grid does not show the %1 of the dates in the boxes. Press \"Show\" first.")
                                      .arg(mc ? QStringLiteral("MC breakdown") : QStringLiteral("records")));
        kit::exportGridToProgramFolder(session_, *Grid3,
                                          mc ? QStringLiteral("MC_DETAIL.xls") : QStringLiteral("Enh_SuperVision_Record.xls"),
                                          shownText());
    });
}



QWidget* openEnhSupRecord(Session& session, QWidget* parent)
{
    return kit::openWhenAllowed<Enh_Sup_Record>(session, parent, kHistoryMenu);
}

}  // namespace tamvex
