#include "weekly/fin_bank/FinBankDispatch.h"

#include "core/lookups/MasterLookups.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/ui/Ui.h"
#include "weekly/clearing_member/ClearingMember.h"
#include "weekly/fin_bank/FinBankExport.h"

namespace tamvex::finbank {

namespace {

bool clearsForOthers(const Session& s) { return s.companyLike(QStringLiteral("XAN")) || s.companyLike(QStringLiteral("ZAR")); }

// EXPORT_ZRV: the clearing member's files; the NCDEX code and the MCX member id are the
// firm's own codes, kept in the settings.
std::optional<ExportFile> clearingMemberExportFile(Session& s, const FinBankRequest& r, const QString& pan, const QString& date)
{
    const auto byPan = [&](const QString& tail) { return ExportFile{pan + tail, true, true}; };
    if (r.fileType == FileType::Stock) return byPan(QStringLiteral("_Collat_Sec_%1_01.xls").arg(date));
    if (r.fileType == FileType::StockValue) return byPan(QStringLiteral("_Collat_STOCKVAL_%1_01.xls").arg(date));
    if (r.fileType != FileType::FinLedger) return std::nullopt;
    if (r.exchange == QLatin1String("NCDEX"))
        return ExportFile{s.settings().value(QStringLiteral("Firms/NcdexClearingMemberCode")) +
                              QStringLiteral("_CollateralDtl_%1_01.xls").arg(date),
                          true};
    if (r.exchange == QLatin1String("MCX"))
        return ExportFile{QStringLiteral("EPBUploadTemplate_%1_%2.xls").arg(s.settings().value(QStringLiteral("Firms/McxMemberId")), date),
                          true};
    if (r.exchange == QLatin1String("BSE")) return byPan(QStringLiteral("_Collat_Details_%1.01.xls").arg(date));
    return byPan(QStringLiteral("_Collat_Details_%1_01.xls").arg(date));
}

}  // namespace

Build chooseBuild(const Session& s, const FinBankRequest& r)
{
    const bool bank = r.fileType == FileType::BankBook;
    if ((!bank && clearsForOthers(s)) || r.jaxmor) {
        if (r.fileType == FileType::Stock) return Build::ClearingStock;
        if (r.fileType == FileType::StockValue) return Build::ClearingStockValue;
        if (r.exchange == QLatin1String("NCDEX") || r.exchange == QLatin1String("MCX")) return Build::ClearingCommodity;
        return Build::Clearing;
    }
    if (bank) return r.fromText != r.toText ? Build::BankSixDays : Build::BankOneDate;
    const bool commodity = s.gDbMode == QLatin1String("COM");
    if (r.layout2022) return commodity ? Build::Commodity2022 : Build::Capital2022;
    if (r.layout2021) return commodity ? Build::Commodity2021 : Build::Capital2021;
    if (s.companyLike(QStringLiteral("CORV")) || s.companyLike(QStringLiteral("PELK"))) return Build::Pelko;
    return Build::First;
}

bool isClearingMember(Build b)
{
    return b == Build::ClearingStock || b == Build::ClearingStockValue || b == Build::ClearingCommodity || b == Build::Clearing;
}

bool showClearingMemberFiles(Session& session, Build build, const FinBankRequest& request, const FinBankParameters& parameters,
                             ReportGrid& grid)
{
    try {
        BusyCursor busy(session.ui());
        std::optional<LedgerFile> file = clearing::showClearingMemberFile(session, build, request, parameters);
        if (file) showInGrid(grid, *file);
        return file.has_value();
    } catch (const std::exception& e) {
        ShowErrorMessage(session, e);
        return false;
    }
}

std::optional<FileDays> fileDays(Build build, const FinBankRequest& r)
{
    if (isClearingMember(build)) return std::nullopt;
    FileDays out;
    if (build == Build::BankOneDate || build == Build::BankSixDays) {
        out.kind = DayFile::WeeklyBank;
        const int count = build == Build::BankSixDays ? 6 : 1;
        if (r.from.isValid())
            for (int k = 0; k < count; ++k) out.days.push_back(r.from.addDays(k));
        return out;
    }
    out.from = r.from;
    out.to = r.to;
    return out;
}

int requireFileDays(Session& s, Build build, const FinBankRequest& r, const BuildDay& buildDay)
{
    const std::optional<FileDays> f = fileDays(build, r);
    if (!f) return 0;
    if (f->kind == DayFile::WeeklyBank) return requireDays(s, f->kind, f->days, buildDay);
    if (!r.hasDays()) return 0;
    return requireDays(s, f->kind, f->from, f->to, buildDay);
}

std::optional<ExportFile> exportFile(Session& s, const FinBankRequest& r, const QString& pan)
{
    QString date = r.toText;
    date.remove(QLatin1Char('-'));
    if (r.fileType != FileType::BankBook) {
        if (clearsForOthers(s)) return clearingMemberExportFile(s, r, pan, date);
        if (s.companyLike(QStringLiteral("JAX"))) return ExportFile{pan + QStringLiteral("_Collat_Details_%1_01.csv").arg(date), false, true};
        return ExportFile{pan + QStringLiteral("_CE_%1.csv").arg(date), false, true};
    }
    if (r.exchange == QLatin1String("MCX")) return ExportFile{pan + QStringLiteral("_BA_%1.xls").arg(date), true, true};
    if (r.exchange == QLatin1String("NCDEX"))
        return ExportFile{QStringLiteral("NCDEX_%1_BANKBAL_%2.csv").arg(GetTradingMemberId(s, QStringLiteral("NCDEX")), date)};
    return ExportFile{pan + QStringLiteral("_BA_%1.csv").arg(date), false, true};
}

}  // namespace tamvex::finbank
