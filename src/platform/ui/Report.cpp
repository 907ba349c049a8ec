#include "platform/ui/Report.h"

#include <QtAlgorithms>
#include <cstring>

namespace tamvex {

namespace {

enum Tag : quint8 { Invalid, Bool, Int, UInt, LongLong, ULongLong, Double, Date, Latin1, Utf16, Other };

constexpr int kLengthBits = 24;
constexpr quint64 kMaxLength = (quint64(1) << kLengthBits) - 1;
constexpr quint64 kMaxOffset = (quint64(1) << (64 - kLengthBits)) - 1;

quint64 place(size_t offset, qsizetype length) { return (quint64(offset) << kLengthBits) | quint64(length); }
size_t offsetOf(quint64 d) { return size_t(d >> kLengthBits); }
qsizetype lengthOf(quint64 d) { return qsizetype(d & kMaxLength); }

bool isLatin1(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() > 0xff) return false;
    return true;
}

}  // namespace

void Report::clearData()
{
    cells_.clear();
    sizes_.clear();
    latin1_.clear();
    utf16_.clear();
    others_.clear();
    rows_.clear();
    rowsMade_ = false;
}

void Report::Cells::mark(size_t row, bool own)
{
    const size_t word = row / 64;
    if (word == changed.size()) {
        before.push_back(word == 0 ? 0 : before.back() + quint32(qPopulationCount(changed.back())));
        changed.push_back(0);
    }
    if (own) changed[word] |= quint64(1) << (row % 64);
}

std::pair<quint8, quint64> Report::encode(const QVariant& v, Cells& cells)
{
    if (!v.isValid()) return {Invalid, 0};
    if (v.isNull()) return {Other, 0};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return {Bool, v.toBool()};
    case QMetaType::Int:
        return {Int, quint64(qint64(v.toInt()))};
    case QMetaType::UInt:
        return {UInt, v.toUInt()};
    case QMetaType::LongLong:
        return {LongLong, quint64(v.toLongLong())};
    case QMetaType::ULongLong:
        return {ULongLong, v.toULongLong()};
    case QMetaType::Double: {
        const double x = v.toDouble();
        quint64 d;
        std::memcpy(&d, &x, sizeof d);
        return {Double, d};
    }
    case QMetaType::QDate:
        return {Date, quint64(v.toDate().toJulianDay())};
    case QMetaType::QString: {
        const QString& s = *static_cast<const QString*>(v.constData());
        if (s.isNull() || quint64(s.size()) > kMaxLength) return {Other, 0};
        const bool narrow = isLatin1(s);
        const quint8 tag = narrow ? Latin1 : Utf16;
        if (cells.textTag == tag && lengthOf(cells.text) == s.size()) {
            const size_t at = offsetOf(cells.text);
            const bool same = narrow ? QLatin1StringView(latin1_.constData() + at, s.size()) == s
                                     : QStringView(utf16_.data() + at, s.size()) == s;
            if (same) return {tag, cells.text};
        }
        quint64 d;
        if (narrow) {
            if (quint64(latin1_.size()) > kMaxOffset) return {Other, 0};
            d = place(size_t(latin1_.size()), s.size());
            latin1_.append(s.toLatin1());
        } else {
            if (quint64(utf16_.size()) > kMaxOffset) return {Other, 0};
            d = place(utf16_.size(), s.size());
            utf16_.insert(utf16_.end(), s.utf16(), s.utf16() + s.size());
        }
        cells.textTag = tag;
        cells.text = d;
        return {tag, d};
    }
    default:
        return {Other, 0};
    }
}

template <class Value>
void Report::addRow(int size, Value value)
{
    const size_t row = sizes_.size();
    while (int(cells_.size()) < size) {
        // A field the rows before did not reach: none there.
        Cells& c = cells_.emplace_back();
        for (size_t r = 0; r < row; ++r) c.mark(r, r == 0);
        if (row > 0) {
            c.tags.push_back(Invalid);
            c.data.push_back(0);
        }
    }
    for (int i = 0; i < int(cells_.size()); ++i) {
        Cells& c = cells_[size_t(i)];
        const QVariant none;
        const QVariant& v = i < size ? value(i) : none;
        auto [tag, d] = encode(v, c);
        if (row > 0 && tag != Other && c.tags.back() == tag && c.data.back() == d) {
            c.mark(row, false);
            continue;
        }
        if (tag == Other) {
            d = others_.size();
            others_.push_back(v);
        }
        c.tags.push_back(tag);
        c.data.push_back(d);
        c.mark(row, true);
    }
    sizes_.push_back(quint32(size));
}

QVariant Report::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= rowSize(row)) return {};
    const Cells& c = cells_[size_t(column)];
    const size_t word = size_t(row) / 64;
    const quint64 upTo = ~quint64(0) >> (63 - size_t(row) % 64);
    const size_t i = c.before[word] + qPopulationCount(c.changed[word] & upTo) - 1;
    const quint64 d = c.data[i];
    switch (c.tags[i]) {
    case Invalid:
        return {};
    case Bool:
        return QVariant(d != 0);
    case Int:
        return QVariant(int(qint64(d)));
    case UInt:
        return QVariant(uint(d));
    case LongLong:
        return QVariant(qint64(d));
    case ULongLong:
        return QVariant(qulonglong(d));
    case Double: {
        double x;
        std::memcpy(&x, &d, sizeof x);
        return QVariant(x);
    }
    case Date:
        return QVariant(QDate::fromJulianDay(qint64(d)));
    case Latin1:
        return QVariant(QString::fromLatin1(latin1_.constData() + offsetOf(d), lengthOf(d)));
    case Utf16:
        return QVariant(QString(reinterpret_cast<const QChar*>(utf16_.data() + offsetOf(d)), lengthOf(d)));
    default:
        return others_[size_t(d)];
    }
}

QVariantList Report::row(int row) const
{
    QVariantList values;
    const int n = rowSize(row);
    values.reserve(n);
    for (int i = 0; i < n; ++i) values.append(value(row, i));
    return values;
}

const std::vector<QVariantList>& Report::rows() const
{
    if (!rowsMade_) {
        rows_.clear();
        rows_.reserve(size_t(rowCount()));
        for (int r = 0; r < rowCount(); ++r) rows_.push_back(row(r));
        rowsMade_ = true;
    }
    return rows_;
}

void Report::setData(Result& rs)
{
    fields_ = rs.columns();
    clearData();
    while (rs.next()) {
        const Row& r = rs.row();
        addRow(r.size(), [&](int i) -> const QVariant& { return r.value(i); });
    }
}

void Report::setData(const std::vector<Row>& rows)
{
    fields_ = rows.empty() ? QStringList() : rows.front().columns();
    clearData();
    for (const Row& r : rows) addRow(r.size(), [&](int i) -> const QVariant& { return r.value(i); });
}

void Report::setData(QStringList fields, std::vector<QVariantList> rows)
{
    fields_ = std::move(fields);
    clearData();
    for (const QVariantList& r : rows) addRow(int(r.size()), [&](int i) -> const QVariant& { return r[i]; });
}

void Report::beginData(QStringList fields)
{
    fields_ = std::move(fields);
    clearData();
}

void Report::appendRow(const QVariantList& values)
{
    addRow(int(values.size()), [&](int i) -> const QVariant& { return values[i]; });
    rowsMade_ = false;
}

int Report::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

}  // namespace tamvex
