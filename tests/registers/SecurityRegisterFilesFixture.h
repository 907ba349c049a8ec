// A back office for the per-client register runs: clients with movements in the period, one
// holding from before it only, one whose holdings net to 0, one without an e-mail address, one
// of another branch, and one of a scrip the master lacks; export folder of the test's own.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/SessionFixture.h"
#include "registers/security_register/SecurityRegisterQuery.h"
#include "support/InsertRow.h"

namespace tamvex::test {

class SecurityRegisterFilesDbTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        db().exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_NAME, ISINCODE) VALUES ('S1', 'SCRIP ONE', 'INE001'),"
                  " ('S2', 'SCRIP TWO', 'INE002')");
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, EMAILNO, BRANCHIND) VALUES"
                  " ('A001', 'ASHA', 'a@x.test', 'BR1'), ('B002', 'BALU', 'b@x.test', 'BR1'), ('C003', 'CHARU', 'c@x.test', 'BR1'),"
                  " ('D004', 'DEV', 'd@x.test', 'BR1'), ('E005', 'EKTA', NULL, 'BR1'), ('F006', 'FARAH', 'f@x.test', 'BR2'),"
                  " ('G007', 'GOPI', 'g@x.test', 'BR1'), ('H008', 'HARI', '  ', 'BR1')");
        struct Move {
            const char* client;
            const char* scrip;
            QDate date;
            double debit, credit;
            const char* settno;
        };
        const Move moves[] = {
            {"A001", "S1", QDate(2024, 5, 10), 0, 10, "N2024001"},
            {"A001", "S2", QDate(2024, 3, 10), 0, 4, "N2023301"},
            {"B002", "S1", QDate(2024, 3, 1), 0, 100, "N2023300"},  // holding from before the period only
            {"C003", "S1", QDate(2024, 3, 1), 0, 10, "N2023300"},   // before the period, netting to 0 over its scrips
            {"C003", "S2", QDate(2024, 3, 2), 10, 0, "N2023301"},
            {"D004", "S1", QDate(2024, 6, 1), 5, 0, "N2024010"},
            {"E005", "S2", QDate(2024, 6, 1), 0, 1, "N2024010"},
            {"F006", "S1", QDate(2024, 7, 1), 0, 3, "B2024070"},
            {"G007", "ZZ", QDate(2024, 7, 1), 0, 3, "N2024070"},  // a scrip the master lacks
            {"H008", "S2", QDate(2024, 7, 1), 0, 2, "N2024070"},
        };
        for (const Move& m : moves)
            insertRow(db(), "SYSADM.DEMATLGR",
                      {{"CLIENTCD", m.client}, {"SCRIPCD", m.scrip}, {"DDATE", m.date}, {"DEBIT", m.debit}, {"CREDIT", m.credit},
                       {"SETTNO", m.settno}, {"TRXTYPE", "C"}});
        // A row of another kind in the period does not make C003 a client with movements.
        insertRow(db(), "SYSADM.DEMATLGR",
                  {{"CLIENTCD", "C003"}, {"SCRIPCD", "S1"}, {"DDATE", QDate(2024, 6, 1)}, {"CREDIT", 1.0}, {"TRXTYPE", "B"}});
        db().exec("INSERT INTO SYSADM.DELV100 (CLIENTCD, SETTNO, DELVDATE) VALUES ('A001', 'N2025062', :T), ('F006', 'B2024071', :D)",
                  {{"T", QDate(2025, 3, 31)}, {"D", QDate(2024, 7, 2)}});
        db().exec("INSERT INTO SYSADM.FOBILL (CLIENTID, BDATE) VALUES ('E005', :D)", {{"D", QDate(2024, 8, 1)}});
        o.from = QDate(2024, 4, 1);
        o.to = QDate(2025, 3, 31);
    }
    QString exported(const QString& name) const { return dir.filePath(name); }
    QStringList exportedFiles() const
    {
        QStringList out;
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) out << f;
        return out;
    }
    static QString text(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("<missing>");
    }

    registers::SecurityRegisterOptions o;
    QTemporaryDir dir;
};

}  // namespace tamvex::test
