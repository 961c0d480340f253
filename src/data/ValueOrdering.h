// The order of kept values as SQLite sorts them: by storage class, numbers by value, texts by
// the column's collation; rows by the terms of the statement's ORDER BY.
#pragma once

#include "KeptResult.h"

#include <vector>

namespace velmora::recordset {

enum class Collation { Binary, NoCase };

struct OrderKey {
    int field;
    Collation collation;
    bool descending;
    bool nullsFirst;
};

// SQLite's order of values: NULL 0, numbers 1, texts 2, blobs 3.
int StorageClass(const ValueRef& value);
bool IsRealValue(const ValueRef& value);
// <0, 0 or >0 as `a` sorts before, with or after `b`.
int CompareForOrder(const ValueRef& a, const ValueRef& b, Collation collation);
// True when `a` comes before `b` under `order`; rows equal under it keep the order of their
// row ids.
bool OrderedBefore(const std::vector<OrderKey>& order, const KeptRow& a, const KeptRow& b);

} // namespace velmora::recordset
