// A value as it crosses the database layer, tagged with the standard variant type codes so
// that the value conversions apply as written, and the declared-type codes that the database
// layer derives from a column's declared type.
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// Variant type codes of a value.
namespace vt {
inline constexpr int Empty = 0;
inline constexpr int Null = 1;
inline constexpr int I2 = 2;
inline constexpr int I4 = 3;
inline constexpr int R4 = 4;
inline constexpr int R8 = 5;
inline constexpr int Cy = 6;
inline constexpr int Date = 7;
inline constexpr int Bstr = 8;
inline constexpr int Bool = 11;
inline constexpr int Decimal = 14;
inline constexpr int UI1 = 17;
inline constexpr int I8 = 20;
inline constexpr int Array = 8192;
inline constexpr int ByRef = 16384;
} // namespace vt

// Declared data types of a field (the published data-type codes). INTEGER 3, BOOLEAN 11,
// VARCHAR(n) 202 with defined size n, MEMO 203; the rest keep a code of their own kind so
// that the conversion can refuse them.
namespace dbtype {
inline constexpr int Integer = 3;
inline constexpr int Double = 5;
inline constexpr int Currency = 6;
inline constexpr int DateTime = 7;
inline constexpr int Boolean = 11;
inline constexpr int Binary = 128;
inline constexpr int VarWChar = 202;
inline constexpr int LongVarWChar = 203;
inline constexpr int LongVarBinary = 205;
} // namespace dbtype

struct DbValue {
    int type = vt::Empty;
    std::int64_t integer = 0; // I2, I4, I8, Bool (0/1), UI1, Cy (scaled by 10000), Decimal
    double real = 0.0;        // R4, R8, Date (days since 30-12-1899)
    std::u16string text;      // Bstr

    static DbValue Null() { return {vt::Null, 0, 0.0, {}}; }
    static DbValue Int(int type, std::int64_t v) { return {type, v, 0.0, {}}; }
    static DbValue Real(double v) { return {vt::R8, 0, v, {}}; }
    static DbValue Text(std::u16string v) { return {vt::Bstr, 0, 0.0, std::move(v)}; }
    static DbValue Boolean(bool v) { return {vt::Bool, v ? 1 : 0, 0.0, {}}; }
};

} // namespace velmora
