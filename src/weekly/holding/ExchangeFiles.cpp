#include "weekly/holding/ExchangeFiles.h"

#include "core/session/Session.h"
#include "platform/io/SafeFileName.h"

namespace tamvex::holding {

namespace exchange_files {

const QString kNseHeader = QStringLiteral(
    "Member's Demat Account No.,Member Account Type,Unique Client Code (UCC),Client Name,Client PAN,ISIN Code,Scrip Name,"
    "Security Type,Pledged Balance (Qty.),Free Balance (Qty.),Total (Qty.)");
const QString kBseHeader = QStringLiteral(
    "Demat Account No.,Account Type,Unique Client Code,Client Name,PAN,ISIN Code,Scrip Name,Security Type,"
    "Pledged Balance (Qty.),Free Balance (Qty.),Total (Qty.),Action");

class Writer final : public HoldingWriter {
public:
    Writer(Session& session, const HoldingContext& context) : session_(session), context_(context) {}

    void prepare(const QDate& from, const QDate& to) override
    {
        from_ = from;
        to_ = to;
    }

    void writeDay(const QDate& day, std::vector<HoldingLine> lines) override
    {
        if (lines.empty()) return;
        const QString folder = session_.programFolder();
        const QStringList names = namesOn(day);
        LineWriter nse(safeFilePath(folder, names[0]));
        LineWriter bse(safeFilePath(folder, names[1]));
        LineWriter msei(safeFilePath(folder, names[2]));
        nse.line(kNseHeader);
        bse.line(kBseHeader);
        msei.line(kNseHeader);
        const QString none = QStringLiteral("NNNNN1111N");
        for (const HoldingLine& l : lines) {
            const QString nseCode = l.shortNm == QLatin1String("OWN") ? context_.memberId : l.shortNm;
            const QString bseCode = !context_.memberId.isEmpty() && l.shortNm == context_.memberId ? QStringLiteral("OWN") : l.shortNm;
            QString scrip = l.shName;
            scrip.remove(QLatin1Char(','));
            // The fields after the client code, the same in the three files.
            QString rest;
            rest.reserve(96);
            rest.append(QLatin1Char(',')).append(l.parName).append(QLatin1Char(',')).append(l.itaxNo.isEmpty() ? none : l.itaxNo);
            rest.append(QLatin1Char(',')).append(l.isin).append(QLatin1Char(',')).append(scrip).append(QLatin1Char(','));
            rest.append(l.secType).append(QLatin1Char(',')).append(quantityText(l.pledge)).append(QLatin1Char(','));
            rest.append(quantityText(l.free)).append(QLatin1Char(',')).append(quantityText(l.total));
            const QString head = QLatin1Char(',') + l.type + QLatin1Char(',');
            nse.line(l.memberAcNo + head + nseCode + rest);
            bse.line(l.memberAcNo + head + bseCode + rest + QStringLiteral(",A"));
            msei.line(QLatin1Char('"') + l.memberAcNo + QLatin1Char('"') + head + nseCode + rest);
        }
        nse.commit();
        bse.commit();
        msei.commit();
    }

    QString mainFile() const override { return namesOn(from_).first(); }

    QStringList files() const override
    {
        QStringList all;
        for (QDate day = from_; day.isValid() && day <= to_; day = day.addDays(1)) all << namesOn(day);
        return all;
    }

private:
    // The NSE, BSE and MSEI files of a day.
    QStringList namesOn(const QDate& day) const
    {
        const QString date = compactDay(day);
        return {context_.memberId + QStringLiteral("_HS_") + date + QStringLiteral("_01.csv"),
                context_.bseMemberId + QStringLiteral("_HS_") + date + QStringLiteral(".csv"),
                QStringLiteral("MSEI_HS_") + date + QStringLiteral("_01.csv")};
    }

    Session& session_;
    HoldingContext context_;
    QDate from_, to_;
};

}  // namespace exchange_files

std::unique_ptr<HoldingWriter> makeExchangeFiles(Session& session, const HoldingContext& context)
{
    return std::make_unique<exchange_files::Writer>(session, context);
}

}  // namespace tamvex::holding
