// The transfer file: one employee with its children, carried as a mail attachment from the
// employer's program to the administrator's. An INI text ("[Version]" with "Version=1.1",
// then "[Data]" with one key per column) in Windows-1252 with CR LF line ends, in which every
// value is Base64-coded on its own; the whole text is Base64-coded once more. Both layers drop
// the "=" padding, so the file holds Base64 letters only and no value can disturb the INI
// structure.
#pragma once

#include <cstddef>

namespace velmora {

class CRecordTable;
class CUnicodeString;

// The writing half (both editions) is library velmora_exchange; the reading half is below.

// The reader refuses larger files as malformed; a real transfer file is a few kilobytes.
inline constexpr std::size_t kMaxTransferFileSize = 1024 * 1024;

// In place: the text's Windows-1252 form, Base64-coded, without trailing "=". An empty text
// stays empty. False only when the text cannot hold the result (its maximum length).
bool EncodeTransferValue(CUnicodeString* text);

// Writes row 0 of `employee` and every row of `children` into a new file. The file lives in a
// new private folder (name beginning with "VL", mode 0700) under the attachment name
// Naam + "_" + Sofi-nummer + ".txt" with every character that cannot stand in a file name
// replaced (mode 0600), because the mail program shows an attachment under its file name;
// a name longer than a file name can be (255 bytes) loses the end of its Naam.
// On success: `path` is the file's path, `attachmentName` its file name and `subject`
// "Informatie (Naam - Sofi-nummer)"; the caller removes the folder when the mail is done.
// Fails, writing nothing and leaving the outputs as they were, when an argument is missing,
// Naam or Sofi-nummer is empty, or the file cannot be written completely.
bool WriteTransferFile(const CRecordTable* employee, const CRecordTable* children,
                       CUnicodeString* path, CUnicodeString* attachmentName,
                       CUnicodeString* subject);

// ---- Reading: library velmora_exchange_reader, which only velmora-server links. ----

// In place: the inverse of EncodeTransferValue. The decoded bytes end at the first zero
// byte. An empty text stays empty.
bool DecodeTransferValue(CUnicodeString* text);

// Reads a received file into the tables, which must already have their columns: the employee
// table gains one row, the children table one row per child up to the first child whose
// "Naam kind" is empty. Keys the file lacks read as empty values; keys the tables lack are
// ignored. Fails on a missing, unreadable or non-regular file, a file larger than
// kMaxTransferFileSize, and a text whose version is not exactly "1.1". After a failure the
// tables may hold part of the result; callers discard them.
bool ReadTransferFile(const CUnicodeString* path, CRecordTable* employee, CRecordTable* children);

} // namespace velmora
