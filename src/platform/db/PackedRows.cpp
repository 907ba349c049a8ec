#include "platform/db/PackedRows.h"

#include <algorithm>
#include <cstring>

namespace tamvex {

namespace {

constexpr qsizetype kChunk = 1 << 20;

template <class T>
T take(const char*& p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
}

}  // namespace

void PackedRows::begin(int count)
{
    row_.resize(0);
    const quint16 n = quint16(count);
    row_.append(reinterpret_cast<const char*>(&n), sizeof n);
}

void PackedRows::put(BulkField::Kind kind, const void* data, qsizetype size)
{
    row_.append(char(kind));
    if (kind == BulkField::Text || kind == BulkField::Plain) {
        const quint32 n = quint32(size);
        row_.append(reinterpret_cast<const char*>(&n), sizeof n);
    }
    row_.append(static_cast<const char*>(data), size);
}

void PackedRows::putValue(const QVariant& v)
{
    if (others_.empty() || others_.back() != v) others_.push_back(v);
    const quint32 k = quint32(others_.size() - 1);
    put(BulkField::Value, &k, sizeof k);
}

void PackedRows::add(const BulkField* fields, int count)
{
    begin(count);
    for (int i = 0; i < count; ++i) {
        const BulkField& f = fields[i];
        switch (f.kind) {
        case BulkField::Null: put(BulkField::Null, nullptr, 0); break;
        case BulkField::Text:
        case BulkField::Plain: put(f.kind, f.data, f.size); break;
        case BulkField::Integer: put(BulkField::Integer, &f.integer, sizeof f.integer); break;
        case BulkField::Real: put(BulkField::Real, &f.real, sizeof f.real); break;
        case BulkField::Value:
            if (f.value) putValue(*f.value);
            else put(BulkField::Null, nullptr, 0);
            break;
        }
    }
    if (chunks_.empty() || chunks_.back().size() + row_.size() > chunks_.back().capacity()) {
        chunks_.emplace_back();
        chunks_.back().reserve(std::max<qsizetype>(kChunk, row_.size()));
    }
    chunks_.back().append(row_);
    ++rows_;
}

void PackedRows::add(const Row& row)
{
    std::vector<BulkField> fields(size_t(row.size()));
    std::vector<QByteArray> texts;
    texts.reserve(size_t(row.size()));
    for (int i = 0; i < row.size(); ++i) {
        const QVariant& v = row.value(i);
        BulkField& f = fields[size_t(i)];
        if (!v.isValid()) continue;
        switch (v.typeId()) {
        case QMetaType::QString:
            texts.push_back(v.toString().toUtf8());
            if (texts.back().isEmpty()) break;
            f.kind = BulkField::Text;
            f.data = texts.back().constData();
            f.size = texts.back().size();
            break;
        case QMetaType::LongLong:
            f.kind = BulkField::Integer;
            f.integer = v.toLongLong();
            break;
        case QMetaType::Double:
            f.kind = BulkField::Real;
            f.real = v.toDouble();
            break;
        default:
            f.kind = BulkField::Value;
            f.value = &v;
        }
    }
    add(fields.data(), row.size());
}

void PackedRows::writeTo(BulkInsert& in) const
{
    std::vector<BulkField> f;
    for (const QByteArray& chunk : chunks_) {
        const char* p = chunk.constData();
        const char* const end = p + chunk.size();
        while (p < end) {
            const int count = take<quint16>(p);
            f.assign(size_t(count), BulkField{});
            for (BulkField& field : f) {
                field.kind = BulkField::Kind(quint8(*p++));
                switch (field.kind) {
                case BulkField::Null: break;
                case BulkField::Text:
                case BulkField::Plain:
                    field.size = take<quint32>(p);
                    field.data = p;
                    p += field.size;
                    break;
                case BulkField::Integer: field.integer = take<qint64>(p); break;
                case BulkField::Real: field.real = take<double>(p); break;
                case BulkField::Value: field.value = &others_[take<quint32>(p)]; break;
                }
            }
            in.addFields(f.data(), count);
        }
    }
}

}  // namespace tamvex
