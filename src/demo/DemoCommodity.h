// The demo firm's commodity back office, the fixed schema COMM, as the commodity login ("Com",
// owner COMM) and the capital-market screens that read it find it: the firm's parameters and
// masters, the clients registered on MCX or NCDEX with their accounts, the ledger of the
// commodity bills (booked in both back offices), the commodity settlements, the margins
// (FOMARGIN here only; the margin files' tables in both), deposits and registrations, the
// holding parameters and the daily collateral masters. A data source holds one commodity
// back office, filled by the first demo owner.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

namespace tamvex {
class BulkInsert;
class Db;

// The owner whose tables are the commodity back office.
QString demoCommodityOwner();

class DemoCommodity {
public:
    // `ledgerColumns`: the PARTYTRN columns of the rows given to posting(). Nothing is written
    // when the commodity back office holds clients already.
    DemoCommodity(Db& db, const QString& owner, const QStringList& ledgerColumns);
    ~DemoCommodity();

    bool enabled() const { return ledger_ != nullptr; }
    // Both rows of a commodity posting of the capital-market ledger.
    void posting(const QVariantList& clientRow, const QVariantList& contraRow);
    // Copies the rest from the owner's back office (set-based; its margin files, masters and
    // deposits must be there) and registers the clients for `listed` days. Returns the rows.
    qint64 finish(const std::vector<QDate>& listed);

private:
    qint64 copy(const char* table, const QString& where = {});
    qint64 addDormantRegistration(const std::vector<QDate>& listed);

    Db& db_;
    QString owner_;
    std::unique_ptr<BulkInsert> ledger_;
    qint64 rows_ = 0;
};

}  // namespace tamvex
