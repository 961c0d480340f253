#include "ValueOrdering.h"

#include "support/UnicodeString.h"

namespace velmora::recordset {

// SQLite's order of values: NULL, then numbers (integers and reals by value), then texts
// (by the collation), then blobs.
int StorageClass(const ValueRef& value) {
    switch (value.type) {
    case vt::Empty:
    case vt::Null:
        return 0;
    case vt::Bstr:
        return 2;
    case vt::Array | vt::UI1:
        return 3;
    default:
        return 1;
    }
}

bool IsRealValue(const ValueRef& value) {
    return value.type == vt::R4 || value.type == vt::R8;
}

int CompareForOrder(const ValueRef& a, const ValueRef& b, Collation collation) {
    const int ca = StorageClass(a), cb = StorageClass(b);
    if (ca != cb)
        return ca < cb ? -1 : 1;
    switch (ca) {
    case 1:
        if (!IsRealValue(a) && !IsRealValue(b))
            return a.integer < b.integer ? -1 : (a.integer > b.integer ? 1 : 0);
        else {
            const double x = IsRealValue(a) ? a.real : static_cast<double>(a.integer);
            const double y = IsRealValue(b) ? b.real : static_cast<double>(b.integer);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    case 2:
        // Texts hold Windows-1252 characters only, all in the basic plane: comparing UTF-16
        // units gives the order of SQLite's UTF-8 bytes.
        if (collation == Collation::NoCase)
            return CompareNoCaseAZ(a.text, b.text);
        [[fallthrough]];
    case 3: {
        // One pass over both texts: this runs for every comparison of an in-memory sort.
        const int order = a.text.compare(b.text);
        return (order > 0) - (order < 0);
    }
    default:
        return 0;
    }
}

bool OrderedBefore(const std::vector<OrderKey>& order, const KeptRow& a, const KeptRow& b) {
    for (const OrderKey& key : order) {
        const ValueRef x = a.At(static_cast<std::size_t>(key.field));
        const ValueRef y = b.At(static_cast<std::size_t>(key.field));
        const bool xNull = StorageClass(x) == 0, yNull = StorageClass(y) == 0;
        if (xNull != yNull)
            return xNull == key.nullsFirst;
        int c = CompareForOrder(x, y, key.collation);
        if (key.descending)
            c = -c;
        if (c != 0)
            return c < 0;
    }
    return a.rowid < b.rowid;
}

} // namespace velmora::recordset
