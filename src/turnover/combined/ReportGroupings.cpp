#include "turnover/combined/ReportGroupings.h"

namespace tamvex::turnover {

namespace {

LeadingColumn col(const char* name)
{
    static const std::vector<std::pair<const char*, const char*>> headings = {
        {"EXCH", "Exchange"},   {"CODE", "Client Code"},       {"NAME", "Name"},        {"DT", "Date"},
        {"BR", "Branch Code"},  {"BRANCH_NAME", "Branch Name"}, {"RMCODE", "RM Code"},   {"REGIONCODE", "Region Code"},
    };
    for (const auto& [c, h] : headings)
        if (qstrcmp(c, name) == 0) return {QString::fromLatin1(c), QString::fromLatin1(h)};
    return {QString::fromLatin1(name), QString::fromLatin1(name)};
}

struct TypeRow {
    const char* type;
    std::vector<const char*> leading;
    std::vector<const char*> order;
};

std::optional<ReportGrouping> find(const std::vector<TypeRow>& table, const QString& reportType)
{
    for (const TypeRow& t : table) {
        if (reportType != QLatin1String(t.type)) continue;
        ReportGrouping g;
        for (const char* c : t.leading) g.leading.push_back(col(c));
        for (const char* c : t.order) g.orderBy << QString::fromLatin1(c);
        return g;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ReportGrouping> horizontalGrouping(const QString& reportType)
{
    static const std::vector<TypeRow> table = {
        {"Client Wise", {"CODE", "NAME"}, {"CODE"}},
        {"Client Date Wise", {"CODE", "NAME", "DT"}, {"CODE", "DT"}},
        {"Branch Wise", {"BR", "BRANCH_NAME"}, {"BR", "BRANCH_NAME"}},
        {"Branch Date Wise", {"BR", "BRANCH_NAME", "DT"}, {"BR", "BRANCH_NAME", "DT"}},
        {"Date Wise", {"DT"}, {"DT"}},
        {"RM Wise", {"RMCODE"}, {"RMCODE"}},
        {"Region Wise", {"REGIONCODE"}, {"REGIONCODE"}},
        {"Region Branch Wise", {"REGIONCODE", "BR"}, {"REGIONCODE", "BR"}},
        {"Branch/RM Wise", {"BR", "BRANCH_NAME", "RMCODE"}, {"BR", "BRANCH_NAME", "RMCODE"}},
        {"Branch/RM/Client Wise", {"BR", "BRANCH_NAME", "RMCODE", "CODE", "NAME"}, {"BR", "BRANCH_NAME", "RMCODE", "CODE"}},
    };
    return find(table, reportType);
}

std::optional<ReportGrouping> chargesGrouping(const QString& reportType)
{
    static const std::vector<TypeRow> table = {
        {"Client Wise", {"EXCH", "CODE", "NAME"}, {"EXCH", "CODE"}},
        {"Client Date Wise", {"EXCH", "CODE", "NAME", "DT"}, {"EXCH", "CODE", "DT"}},
        {"Branch Wise", {"EXCH", "BR"}, {"EXCH", "BR"}},
        {"Branch Date Wise", {"EXCH", "BR", "DT"}, {"EXCH", "BR", "DT"}},
        {"Date Wise", {"EXCH", "DT"}, {"EXCH", "DT"}},
        {"RM Wise", {"EXCH", "RMCODE"}, {"EXCH", "RMCODE"}},
        {"Region Wise", {"EXCH", "REGIONCODE"}, {"EXCH", "REGIONCODE"}},
        {"Region Branch Wise", {"EXCH", "REGIONCODE", "BR"}, {"EXCH", "REGIONCODE", "BR"}},
        {"Branch/RM Wise", {"BR", "RMCODE"}, {"BR", "RMCODE"}},
        {"Branch/RM/Client Wise", {"BR", "RMCODE", "CODE", "NAME"}, {"BR", "RMCODE", "CODE"}},
    };
    return find(table, reportType);
}

}  // namespace tamvex::turnover
