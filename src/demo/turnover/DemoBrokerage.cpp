#include "demo/turnover/DemoBrokerage.h"

#include "demo/DemoCalendar.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addBrokerageDemoData(Db& db, const QString& owner, const DemoCalendar& calendar)
{
    const auto t = [&](const char* name) { return qualified(owner, QString::fromLatin1(name)); };
    const auto last = db.first(QStringLiteral("SELECT MAX(TRN_SETTNO) FROM %1 WHERE TRN_SETTNO LIKE 'NG%'").arg(t("TRNMAST")));
    if (!last || last->isNull(0)) return 0;
    const QString settNo = last->text(0);
    QStringList clients;
    for (const Row& r : db.rows(QStringLiteral("SELECT DISTINCT TRN_CLIENTCD FROM %1 WHERE TRN_SETTNO = :S AND TRN_CLIENTCD LIKE 'C%'"
                                               " ORDER BY TRN_CLIENTCD LIMIT 8")
                                    .arg(t("TRNMAST")),
                                {{QStringLiteral("S"), settNo}}))
        clients << r.text(0);
    if (clients.isEmpty()) return 0;
    qint64 n = 0;

    const QDate from = calendar.finYearFrom(), to = calendar.finYearTo();
    auto slabs = db.bulkInsert(t("SLABMAST"), {"SLB_CLIENTCD", "SLB_STN", "SLB_BROKTYPE", "SLB_FIXEDBRK", "SLB_MINBROK", "FIXBROK_NEW",
                                               "FIXMIN_NEW", "SHARERATE", "DATEFR", "DATETO"});
    const QVariant none;
    for (const char* stn : {"NN", "BR"}) slabs->add({QStringLiteral("ZZZZZZ"), stn, "DL", 0.5, 0.05, 1, 0.02, 10, from, to});
    slabs->add({QStringLiteral("INSTGRP"), "NN", "DL", 0.25, 0.03, none, none, 20, from, to});
    slabs->add({clients[0], "NN", "DL", 0.15, none, none, none, none, from, to});
    if (clients.size() > 1) slabs->add({clients[1], "NN", "DL", none, 0.01, 0.2, 0.01, none, from, to});
    n += slabs->finish();

    auto kinds = db.bulkInsert(t("STAXFILE"), {"CLIENTCD", "STATION", "BROKERAGE"});
    for (int i = 0; i < clients.size(); ++i) kinds->add({clients[i], "N", i == 2 ? "P" : "C"});
    n += kinds->finish();

    for (int i = 0; i < clients.size(); ++i) {
        const Binds c{{QStringLiteral("C"), clients[i]}};
        if (i % 2 == 0) n += db.exec(QStringLiteral("UPDATE %1 SET BROKSLABID = 'INSTGRP' WHERE PAR_CODE = :C").arg(t("PARTYMST")), c);
        if (i == 3) n += db.exec(QStringLiteral("UPDATE %1 SET CAPBROKUPTODEC = 4 WHERE PAR_CODE = :C").arg(t("PARTYMST")), c);
        // Nothing of them delivered yet: the balance quantity is the quantity.
        for (const char* book : {"TRNMAST", "TRNMAST_SUMM"})
            n += db.exec(QStringLiteral("UPDATE %1 SET TRN_CENTRE = 'I', TRN_BALQTY = TRN_QTY WHERE TRN_SETTNO = :S AND TRN_CLIENTCD = :C")
                             .arg(t(book)),
                         {{QStringLiteral("S"), settNo}, {QStringLiteral("C"), clients[i]}});
    }
    return n;
}

}  // namespace tamvex
