// The rows of a statement's result as a recordset keeps them in memory: each row in one
// block of 16-bit units, the rows in order in blocks of a few hundred.
#pragma once

#include "DbValue.h"
#include "support/UnicodeString.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora::recordset {

// A value as the comparisons and conversions see it, pointing into its row.
struct ValueRef {
    int type;
    std::int64_t integer;
    double real;
    std::u16string_view text;
};

// A kept row in one block of memory of 16-bit units, made to measure: one unit that tells
// how wide the ends are, the variant type code of each value (one byte, two to a unit), the
// end of each value's data (one unit, or two in a row of more than 65,535 units of data), then
// the data of every value one after the other: a text's characters, a blob's bytes one per
// unit, a 32-bit integer in two units, a boolean in one, a 64-bit integer or a real in four; a
// NULL has none. A row of 85 fields costs one allocation of about three bytes a field and its
// texts. The block is never changed once made, so the lists that show the row share it
// instead of copying it.
class KeptRow {
public:
    std::int64_t rowid = 0;

    std::size_t size() const { return m_count; }

    // The row's block, for a holder that reads it after the result has let go of the row.
    const std::shared_ptr<const char16_t[]>& Data() const { return m_data; }

    ValueRef At(std::size_t i) const { return At(m_data.get(), m_count, i); }

    // A value of a block made by Builder.
    static ValueRef At(const char16_t* block, std::size_t count, std::size_t i) {
        const bool wide = block[0] != 0;
        const char16_t* ends = block + 1 + TypeUnits(count);
        const auto end = [&](std::size_t k) -> std::size_t {
            if (!wide)
                return ends[k];
            std::uint32_t e;
            std::memcpy(&e, ends + 2 * k, sizeof e);
            return e;
        };
        const unsigned code = (block[1 + i / 2] >> (i % 2 == 0 ? 0 : 8)) & 0xFFu;
        const int type = code == kBlobCode ? (vt::Array | vt::UI1) : static_cast<int>(code);
        const std::size_t begin = i == 0 ? 0 : end(i - 1);
        const char16_t* data = block + Header(count, wide) + begin;
        ValueRef ref{type, 0, 0.0, {}};
        switch (type) {
        case vt::Null:
            break;
        case vt::Bstr:
        case vt::Array | vt::UI1:
            ref.text = std::u16string_view(data, end(i) - begin);
            break;
        case vt::R8:
            std::memcpy(&ref.real, data, sizeof ref.real);
            break;
        case vt::Bool:
            ref.integer = data[0];
            break;
        case vt::I4: {
            std::int32_t v;
            std::memcpy(&v, data, sizeof v);
            ref.integer = v;
            break;
        }
        default:
            std::memcpy(&ref.integer, data, sizeof ref.integer);
            break;
        }
        return ref;
    }

    // Collects the values of one row; Finish makes the row and leaves the builder empty for
    // the next one, keeping its buffers.
    class Builder {
    public:
        void Null() { Close(vt::Null); }
        void Integer(int type, std::int64_t v) {
            if (type == vt::Bool) {
                m_data.push_back(static_cast<char16_t>(v != 0));
            } else if (type == vt::I4) {
                const auto v32 = static_cast<std::int32_t>(v);
                Put(&v32, sizeof v32);
            } else {
                Put(&v, sizeof v);
            }
            Close(type);
        }
        void Real(double v) {
            Put(&v, sizeof v);
            Close(vt::R8);
        }
        // The text (or blob) is appended to Data() by the caller, then closed by this.
        std::u16string& Data() { return m_data; }
        void CloseText(int type) { Close(type); }

        KeptRow Finish(std::int64_t rowid) {
            KeptRow row;
            row.rowid = rowid;
            const std::size_t count = m_types.size();
            row.m_count = static_cast<std::uint32_t>(count);
            const bool wide = m_data.size() > 0xFFFF;
            const std::size_t header = Header(count, wide);
            std::shared_ptr<char16_t[]> block =
                std::make_shared_for_overwrite<char16_t[]>(header + m_data.size());
            char16_t* out = block.get();
            out[0] = wide ? 1 : 0;
            for (std::size_t u = 0; u < TypeUnits(count); ++u) {
                const unsigned low = m_types[2 * u];
                const unsigned high = 2 * u + 1 < count ? m_types[2 * u + 1] : 0u;
                out[1 + u] = static_cast<char16_t>(low | (high << 8));
            }
            char16_t* ends = out + 1 + TypeUnits(count);
            for (std::size_t k = 0; k < count; ++k) {
                if (wide)
                    std::memcpy(ends + 2 * k, &m_ends[k], sizeof m_ends[k]);
                else
                    ends[k] = static_cast<char16_t>(m_ends[k]);
            }
            std::copy(m_data.begin(), m_data.end(), out + header);
            row.m_data = std::move(block);
            m_types.clear();
            m_ends.clear();
            m_data.clear();
            return row;
        }

    private:
        void Put(const void* bytes, std::size_t size) {
            char16_t units[4];
            std::memcpy(units, bytes, size);
            m_data.append(units, size / sizeof(char16_t));
        }
        // The types a row holds (those of AppendValue) all fit a byte but the blob's.
        void Close(int type) {
            m_types.push_back(type == (vt::Array | vt::UI1) ? kBlobCode
                                                            : static_cast<std::uint8_t>(type));
            m_ends.push_back(static_cast<std::uint32_t>(m_data.size()));
        }

        std::vector<std::uint8_t> m_types;
        std::vector<std::uint32_t> m_ends;
        std::u16string m_data;
    };

private:
    static constexpr std::uint8_t kBlobCode = 0xFF;
    static std::size_t TypeUnits(std::size_t count) { return (count + 1) / 2; }
    // Units before the data: the width, the types and the ends.
    static std::size_t Header(std::size_t count, bool wide) {
        return 1 + TypeUnits(count) + count * (wide ? 2 : 1);
    }

    std::shared_ptr<const char16_t[]> m_data;
    std::uint32_t m_count = 0;
};

// The kept rows of a result in order, in blocks of a few hundred, so that putting one row in
// place or taking one out moves the rows of its block only, whatever the size of the result.
// Rows of a statement on a table are known by their row id as well.
class KeptRows {
public:
    explicit KeptRows(bool byRowid = false) : m_byRowid(byRowid) {}

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    void clear() {
        m_blocks.clear();
        m_blockOf.clear();
        m_indexed = false;
        m_size = 0;
        m_startsValid = false;
    }

    const KeptRow& operator[](std::size_t position) const {
        const std::size_t b = BlockAt(position);
        return m_blocks[b]->rows[position - m_starts[b]];
    }

    template <typename F> void ForEach(F&& f) const {
        for (const auto& block : m_blocks) {
            for (const KeptRow& row : block->rows)
                f(row);
        }
    }

    // Appends a row after all others (while a result is read in order).
    void Append(KeptRow&& row) {
        if (m_blocks.empty() || m_blocks.back()->rows.size() >= kBlockRows)
            NewBlock(m_blocks.size());
        Block* block = m_blocks.back().get();
        Remember(row.rowid, block);
        block->rows.push_back(std::move(row));
        ++m_size;
        m_startsValid = false;
    }

    // Puts a row after every row that `before` does not place after it.
    template <typename Before> void InsertSorted(KeptRow&& row, Before before) {
        if (m_blocks.empty()) {
            Append(std::move(row));
            return;
        }
        // The first block whose last row comes after the new one; else the last block.
        std::size_t b = 0, high = m_blocks.size() - 1;
        while (b < high) {
            const std::size_t mid = (b + high) / 2;
            if (before(row, m_blocks[mid]->rows.back()))
                high = mid;
            else
                b = mid + 1;
        }
        Block* block = m_blocks[b].get();
        const auto place = std::upper_bound(block->rows.begin(), block->rows.end(), row, before);
        Remember(row.rowid, block);
        block->rows.insert(place, std::move(row));
        ++m_size;
        m_startsValid = false;
        if (block->rows.size() >= 2 * kBlockRows)
            Split(b);
    }

    void Erase(std::size_t position) {
        const std::size_t b = BlockAt(position);
        std::vector<KeptRow>& rows = m_blocks[b]->rows;
        const auto at = rows.begin() + static_cast<std::ptrdiff_t>(position - m_starts[b]);
        if (m_indexed)
            m_blockOf.erase(at->rowid);
        rows.erase(at);
        --m_size;
        if (rows.empty())
            m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(b));
        m_startsValid = false;
    }

    // The position of the row with this row id; -1 when there is none (or rows have none).
    int PositionOf(std::int64_t rowid) const {
        if (!m_byRowid)
            return -1;
        if (!m_indexed) { // made when first asked: reading a result for a list never asks
            for (const auto& block : m_blocks) {
                for (const KeptRow& row : block->rows)
                    m_blockOf[row.rowid] = block.get();
            }
            m_indexed = true;
        }
        const auto found = m_blockOf.find(rowid);
        if (found == m_blockOf.end())
            return -1;
        Starts();
        for (std::size_t b = 0; b < m_blocks.size(); ++b) {
            if (m_blocks[b].get() != found->second)
                continue;
            const std::vector<KeptRow>& rows = m_blocks[b]->rows;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                if (rows[i].rowid == rowid)
                    return static_cast<int>(m_starts[b] + i);
            }
        }
        return -1;
    }

private:
    static constexpr std::size_t kBlockRows = 256;

    struct Block {
        std::vector<KeptRow> rows;
    };

    void NewBlock(std::size_t at) {
        auto block = std::make_unique<Block>();
        block->rows.reserve(kBlockRows);
        m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(at), std::move(block));
    }

    void Remember(std::int64_t rowid, Block* block) {
        if (m_indexed)
            m_blockOf[rowid] = block;
    }

    void Split(std::size_t b) {
        NewBlock(b + 1);
        std::vector<KeptRow>& from = m_blocks[b]->rows;
        Block* to = m_blocks[b + 1].get();
        const auto half = from.begin() + static_cast<std::ptrdiff_t>(from.size() / 2);
        to->rows.assign(std::make_move_iterator(half), std::make_move_iterator(from.end()));
        from.erase(half, from.end());
        for (const KeptRow& row : to->rows)
            Remember(row.rowid, to);
        m_startsValid = false;
    }

    // The first position of every block, made again after a change.
    void Starts() const {
        if (m_startsValid)
            return;
        m_starts.resize(m_blocks.size());
        std::size_t start = 0;
        for (std::size_t b = 0; b < m_blocks.size(); ++b) {
            m_starts[b] = start;
            start += m_blocks[b]->rows.size();
        }
        m_startsValid = true;
    }

    std::size_t BlockAt(std::size_t position) const {
        Starts();
        const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), position);
        return static_cast<std::size_t>(after - m_starts.begin()) - 1;
    }

    bool m_byRowid;
    std::vector<std::unique_ptr<Block>> m_blocks;
    // The block of each row id, once asked for (m_indexed), then kept up to date.
    mutable std::unordered_map<std::int64_t, Block*> m_blockOf;
    mutable bool m_indexed = false;
    std::size_t m_size = 0;
    mutable std::vector<std::size_t> m_starts;
    mutable bool m_startsValid = false;
};

// A kept text without the blanks at its end, as the system reads it (what TrimRight leaves).
inline std::u16string_view WithoutTrailingBlanks(std::u16string_view text) {
    const std::size_t end = text.find_last_not_of(u' ');
    return text.substr(0, end == std::u16string_view::npos ? 0 : end + 1);
}

// A value as the system reads it: text through the conversions, trailing blanks removed.
CUnicodeString ValueText(const ValueRef& value);

} // namespace velmora::recordset
