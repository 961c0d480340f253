// The mutation overview as a CSV file for spreadsheets and other software: UTF-8 with a byte
// order mark and ";" between the fields, as Dutch spreadsheet programs read them, lines ending
// in CR LF. One line per changed field, so that old and new value stand in cells of their own;
// a version that changed no shown field (a new employee) has one line with the field empty.
// A value a spreadsheet would run as a formula ("=...", "+...", "@...", a "-" that starts no
// number, a leading tab or CR) is written with a "'" before it, so that it stays text.
#pragma once

#include "MutationOverview.h"

#include <string>
#include <vector>

namespace velmora {

// The header line's captions: the overview's columns, with "Wijzigingen" as field, old and
// new value.
const CUnicodeStringArray& MutationCsvCaptions();

// The whole file.
std::string MutationCsv(const std::vector<MutationRow>& rows);

} // namespace velmora
