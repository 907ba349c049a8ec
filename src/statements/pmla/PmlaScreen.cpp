#include "statements/pmla/PmlaScreen.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/schema/ParaOptions.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "statements/pmla/Pmla.h"

namespace tamvex::statements::pmla {

const char* const kPmlaMenu = "pmla_report";

PMLA::PMLA(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    setObjectName(QStringLiteral("PMLA"));
    setWindowTitle(QStringLiteral("PMLA"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    Combo2 = named(new QComboBox, "Combo2");
    Combo2->addItems({QStringLiteral("ALLCAP"), QStringLiteral("NSE"), QStringLiteral("BSE"), QStringLiteral("FOFUT"), QStringLiteral("FOOPT")});
    Text1 = named(new QLineEdit, "Text1");
    Text3 = named(new QLineEdit, "Text3");
    Text2 = named(new QLineEdit, "Text2");
    Text6 = named(new QLineEdit, "Text6");
    for (QLineEdit* b : {Text1, Text3}) b->setMaxLength(10);
    upperCaseInput(Text2);
    enterAsTab(Text2);
    auto* select = new QGroupBox(QStringLiteral("Select"));
    auto* sl = new QHBoxLayout(select);
    Option1 = named(new QRadioButton(QStringLiteral("Report1")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Report2")), "Option2");
    Option1->setChecked(true);
    sl->addWidget(Option1);
    sl->addWidget(Option2);
    Command2 = named(new QPushButton(QStringLiteral("Show")), "Command2");
    Command6 = named(new QPushButton(QStringLiteral("E&xport ")), "Command6");
    Command4 = named(new QPushButton(QStringLiteral("Exit(Esc)")), "Command4");
    kit::addCaptioned(g, 0, 0, "Exch", Combo2);
    kit::addCaptioned(g, 0, 2, "Date ", Text1);
    g->addWidget(Text3, 0, 4);
    kit::addCaptioned(g, 0, 5, "VOL%", Text2);
    kit::addCaptioned(g, 0, 7, "Code", Text6);
    g->addWidget(select, 1, 0, 1, 3);
    g->addWidget(Command2, 1, 3);
    g->addWidget(Command6, 1, 4);
    g->addWidget(Command4, 1, 5);
    auto* frame = new QGroupBox(QStringLiteral("FO/OP fILE"));
    auto* fl = new QHBoxLayout(frame);
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems({QStringLiteral("FO"), QStringLiteral("OP")});
    Text4 = named(new QLineEdit, "Text4");
    Text5 = named(new QLineEdit, "Text5");
    Text5->setReadOnly(true);
    Command1 = named(new QPushButton(QStringLiteral("...")), "Command1");
    Command3 = named(new QPushButton(QStringLiteral("Import")), "Command3");
    fl->addWidget(new QLabel(QStringLiteral("Exch")));
    fl->addWidget(Combo1);
    fl->addWidget(new QLabel(QStringLiteral("File Name")));
    fl->addWidget(Text4, 1);
    fl->addWidget(Command1);
    fl->addWidget(Text5);
    fl->addWidget(Command3);
    g->addWidget(frame, 2, 0, 1, 9);
    g->setColumnStretch(9, 1);
    top->addLayout(g);
    Grid1 = kit::addGrid(top);
    kit::onLeave(Text1, [this] {
        ValidateDateTextBox(session_, *Text1);
        kit::followFrom(Text1, Text3);
    });
    kit::onLeave(Text3, [this] { ValidateDateTextBox(session_, *Text3); });
    connect(Command1, &QPushButton::clicked, this, &PMLA::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &PMLA::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &PMLA::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &PMLA::Command4_Click);
    connect(Command6, &QPushButton::clicked, this, &PMLA::Command6_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    resize(1400, 800);
    kit::guarded(session_, [this] { Form_Load(); });
}

void PMLA::Form_Load()
{
    ensureParaOptions(session_);
    if (const std::optional<Row> row =
            session_.db().first(QStringLiteral("SELECT INCL_COM FROM %1 LIMIT 1").arg(session_.table(QStringLiteral("PARA")))))
        session_.gInclCom = row->text(0).isEmpty() ? QStringLiteral("N") : row->text(0);
    LoadSeparateDatabases(session_);
    // The dates open on the latest trade day up to today, so that Show lists something at once.
    const QVariant last = session_.db().scalar(QStringLiteral("SELECT MAX(TRN_DATE) FROM SYSADM.TRNMAST WHERE TRN_DATE <= :D"),
                                               {{QStringLiteral("D"), session_.today()}});
    if (!last.isNull()) {
        const QString d = (last.typeId() == QMetaType::QDate ? last.toDate() : QDate::fromString(last.toString().left(10), Qt::ISODate))
                              .toString(QStringLiteral("dd-MM-yyyy"));
        Text1->setText(d);
        Text3->setText(d);
    }
    Combo2->setCurrentIndex(0);
    Combo1->setCurrentIndex(0);
}

void PMLA::Command1_Click() { kit::pickImportFile(session_, Text4); }

void PMLA::Command2_Click()
{
    if (!kit::allowedToImport(session_, QString::fromLatin1(kPmlaMenu), Right::View)) return;
    kit::HeldButtons held{Command2, Command6, Command3};
    kit::guarded(session_, [this] {
        ReportOptions o;
        o.scope = Combo2->currentText();
        const kit::DateRange period = kit::readRange(session_, *Text1, *Text3, QStringLiteral("From Date"), QStringLiteral("To Date"));
        o.from = period.from;
        o.to = period.to;
        o.volText = Text2->text().trimmed();
        o.code = Text6->text().trimmed();
        BusyCursor busy(session_.ui());
        try {
            if (Option1->isChecked()) {
                Result rs = report1(session_, o);
                FillGridFromRecordset(rs, *Grid1);
                // The quantities as whole numbers, the share to four places.
                if (Grid1->cols() > 20) {
                    Grid1->setColumnFormat(18, QStringLiteral("0"));
                    Grid1->setColumnFormat(19, QStringLiteral("0"));
                    Grid1->setColumnFormat(20, QStringLiteral("0.0000"));
                }
            } else {
                Result rs = report2(session_, o);
                FillGridFromRecordset(rs, *Grid1);
            }
        } catch (const std::invalid_argument&) {
            throw kit::Refusal(QStringLiteral("VOL% must be a number"));
        }
        shownFrom_ = Text1->text().trimmed();
        if (Grid1->rows() <= 1) session_.ui().message(QStringLiteral("No data found for the PMLA list"), QStringLiteral("Message"));
    });
}

void PMLA::Command3_Click()
{
    if (!kit::allowedToImport(session_, QString::fromLatin1(kPmlaMenu), Right::Add)) return;
    kit::HeldButtons held{Command2, Command6, Command3};
    kit::guarded(session_, [this] {
        ImportOptions o;
        o.kind = Combo1->currentText();
        o.fileName = Text4->text().trimmed();
        kit::readOptionalDate(session_, *Text1, QStringLiteral("From Date"));
        o.dateText = Text1->text().trimmed();
        o.counter = [this](qint64 n) {
            if (n % 1000 == 0) {
                Text5->setText(QString::number(n));
                QApplication::processEvents();
            }
        };
        const ImportResult r = importContracts(session_, o);
        if (r.imported) Text5->setText(QString::number(r.counter));
        else if (o.dateText.isEmpty()) Text1->setFocus();
    });
}

void PMLA::Command4_Click() { close(); }

void PMLA::Command6_Click()
{
    if (!kit::allowedToImport(session_, QString::fromLatin1(kPmlaMenu), Right::View)) return;
    kit::guarded(session_, [this] {
        kit::readRange(session_, *Text1, *Text3, QStringLiteral("From Date"), QStringLiteral("To Date"));
        if (!shownFrom_.isEmpty() && shownFrom_ != Text1->text().trimmed())
            throw kit::Refusal(QStringLiteral("The boxes have changed since Show: press Show first."));
        kit::exportGridToProgramFolder(session_, *Grid1, exportFileName(shownFrom_), QStringLiteral("the PMLA list"));
    });
}

QWidget* openPmla(Session& session, QWidget* parent)
{
    if (!kit::allowedToImport(session, QString::fromLatin1(kPmlaMenu), Right::View)) return nullptr;
    return new PMLA(session, parent);
}

}  // namespace tamvex::statements::pmla
