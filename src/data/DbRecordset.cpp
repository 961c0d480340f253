#include "DbRecordset.h"

#include "DatabaseMessages.h"
#include "DbConnectionState.h"
#include "KeptResult.h"
#include "RecordCriteria.h"
#include "Schema.h"
#include "SqlStatementText.h"
#include "ValueConversions.h"
#include "ValueOrdering.h"
#include "support/AnsiCodePage.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

namespace velmora {
using namespace recordset;
namespace {

constexpr char kRowidColumn[] = "_rowid_";

struct KeptField {
    CUnicodeString name;        // as delivered
    CUnicodeString trimmedName; // for matching and for ReadCurrentRecord
    int type = 12;              // declared data type code (12: a value of any kind)
    int definedSize = 0;        // characters; 0 = no limit
    int autoIncrement = -1;     // 1 yes, 0 no, -1 no such property (an expression)
    std::string column;         // the column of the statement's table it shows, or empty
    Collation collation = Collation::Binary;
};

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    }
    return out;
}

// Declared types to the data-type codes the value conversions know: INTEGER 3, BOOLEAN 11,
// VARCHAR(n) 202 with defined size n, MEMO 203; other kinds keep codes of their own, so that
// writing them is refused where the conversion has no rule.
int DeclaredTypeCode(const char* declared, int* definedSize) {
    *definedSize = 0;
    if (!declared || !*declared)
        return 12;
    std::string type = UpperAscii(declared);
    int size = -1;
    const std::size_t open = type.find('(');
    if (open != std::string::npos) {
        const std::size_t close = type.find(')', open);
        int n = 0;
        const char* first = type.data() + open + 1;
        const char* last = type.data() + (close == std::string::npos ? type.size() : close);
        while (first < last && *first == ' ')
            ++first;
        if (std::from_chars(first, last, n).ec == std::errc() && n > 0)
            size = n;
        type.erase(open);
    }
    while (!type.empty() && type.back() == ' ')
        type.pop_back();
    const auto is = [&](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (type == name)
                return true;
        }
        return false;
    };
    if (is({"INTEGER", "INT", "LONG", "COUNTER", "AUTOINCREMENT"}))
        return dbtype::Integer;
    if (is({"SMALLINT", "SHORT"}))
        return 2;
    if (is({"TINYINT", "BYTE"}))
        return 17;
    if (is({"BIGINT"}))
        return 20;
    if (is({"BOOLEAN", "BOOL", "BIT", "YESNO", "LOGICAL"}))
        return dbtype::Boolean;
    if (is({"VARCHAR", "CHAR", "NVARCHAR", "NCHAR", "CHARACTER", "VARYING CHARACTER"})) {
        *definedSize = size > 0 ? size : 255;
        return dbtype::VarWChar;
    }
    if (is({"MEMO", "TEXT", "LONGTEXT", "CLOB", "NTEXT", "LONGCHAR"})) {
        *definedSize = size > 0 ? size : 0;
        return size > 0 ? dbtype::VarWChar : dbtype::LongVarWChar;
    }
    if (is({"REAL", "DOUBLE", "FLOAT", "DOUBLE PRECISION"}))
        return dbtype::Double;
    if (is({"SINGLE"}))
        return 4;
    if (is({"CURRENCY", "MONEY"}))
        return dbtype::Currency;
    if (is({"DATETIME", "DATE", "TIME", "TIMESTAMP"}))
        return dbtype::DateTime;
    if (is({"NUMERIC", "DECIMAL"}))
        return 131;
    if (is({"GUID", "UNIQUEIDENTIFIER"}))
        return 72;
    if (is({"BINARY", "VARBINARY"}))
        return dbtype::Binary;
    if (is({"BLOB", "LONGBINARY", "IMAGE", "OLEOBJECT"}))
        return dbtype::LongVarBinary;
    return 12;
}

// Appends the value of a result column to `row`: integers of a BOOLEAN field as booleans,
// texts through Windows-1252.
void AppendValue(const SqlStatement& statement, int column, int fieldType, KeptRow::Builder& row) {
    switch (statement.ColumnType(column)) {
    case SqlType::Integer: {
        const std::int64_t v = statement.ColumnInt64(column);
        if (fieldType == dbtype::Boolean)
            row.Integer(vt::Bool, v);
        else
            row.Integer(v >= INT32_MIN && v <= INT32_MAX ? vt::I4 : vt::I8, v);
        break;
    }
    case SqlType::Real:
        row.Real(statement.ColumnDouble(column));
        break;
    case SqlType::Text: {
        const std::string_view text = statement.ColumnText(column);
        if (std::all_of(text.begin(), text.end(),
                        [](char b) { return static_cast<unsigned char>(b) < 0x80; })) {
            // Plain ASCII, most texts of a register: each byte is its character.
            row.Data().append(text.begin(), text.end());
        } else {
            AppendDbText(text, &row.Data());
        }
        row.CloseText(vt::Bstr);
        break;
    }
    case SqlType::Blob:
        for (char b : statement.ColumnBlob(column))
            row.Data().push_back(static_cast<unsigned char>(b));
        row.CloseText(vt::Array | vt::UI1);
        break;
    case SqlType::Null:
        row.Null();
        break;
    }
}

// A kept row as the values of a record table's row.
CUnicodeStringArray RowValues(const KeptRow& row) {
    CUnicodeStringArray values;
    values.Reserve(static_cast<int>(row.size()));
    for (std::size_t i = 0; i < row.size(); ++i)
        values.Add(ValueText(row.At(i))); // through the 8-bit code page, as a row transfer does
    return values;
}

bool Bind(SqlStatement* statement, int index, const DbValue& value) {
    switch (value.type) {
    case vt::Empty:
    case vt::Null:
        return statement->BindNull(index);
    case vt::I2:
    case vt::I4:
    case vt::I8:
    case vt::UI1:
    case vt::Bool:
    case vt::Decimal:
        return statement->BindInt64(index, value.integer);
    case vt::R4:
    case vt::R8:
        return statement->BindDouble(index, value.real);
    case vt::Bstr:
        return statement->BindText(index, ToDbText(value.text));
    default:
        return false;
    }
}

// The leading unsigned number of a value's text: blanks, then digits; 0 when none.
unsigned LeadingUnsigned(const ValueRef& value) {
    if ((value.type == vt::I2 || value.type == vt::I4 || value.type == vt::I8))
        return value.integer < 0 ? 0u
                                 : static_cast<unsigned>(std::min<std::int64_t>(
                                       value.integer, std::int64_t{UINT_MAX}));
    const CUnicodeString text = ValueText(value);
    const std::u16string_view v = text.View();
    std::size_t i = 0;
    while (i < v.size() && (v[i] == u' ' || v[i] == u'\t'))
        ++i;
    unsigned long long n = 0;
    for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i) {
        n = n * 10 + static_cast<unsigned>(v[i] - u'0');
        if (n > UINT_MAX)
            n = UINT_MAX;
    }
    return static_cast<unsigned>(n);
}

std::u16string FoldAZ(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& c : folded) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
    }
    return folded;
}

// A name as fields are looked up by it: trailing blanks removed, A-Z folded to a-z.
std::u16string FoldedName(std::u16string_view name) {
    while (!name.empty() && (name.back() == u' ' || name.back() == u'\t'))
        name.remove_suffix(1);
    return FoldAZ(name);
}

void DebugLine(const char* line) {
    std::fputs(line, stderr);
}

} // namespace

struct DbRecordsetResult {
    std::string sql; // as given, in the database's text form
    std::vector<DbValue> parameters;
    std::string table; // the statement's table as the schema spells it; empty: read-only
    std::string qualifier;
    bool updatable = false;   // a simple statement on a known table
    bool incremental = false; // ... whose order is known, so single rows can be placed
    std::string runSql;       // what runs: the row id first when updatable
    // The same without its ORDER BY, for a result whose order is known: the rows are then
    // sorted here, so that SQLite does not hold a sorted copy of them while they are read.
    std::string scanSql;
    bool sortKept = false;
    std::string rowSql;  // one row of the result by row id
    std::string readSql; // one row by row id whether or not it meets the condition
    std::vector<OrderKey> order;
    std::vector<KeptField> fields;
    CUnicodeStringArray fieldNames;
    CUnicodeStringArray trimmedNames;
    // The first field of each trimmed name, the name folded (A-Z): columns find their field
    // in one step.
    std::unordered_map<std::u16string, int> fieldByName;
    int idField = -1; // the auto-numbered key, whose value is the row id
    KeptRows rows;
    // The record AddRecord read back through the statement's own select list, for the result
    // to take without reading it again.
    std::optional<KeptRow> readBack;
    // The fields whose largest number has been asked for: how many rows hold each number,
    // kept up to date as rows come and go.
    std::unordered_map<int, std::map<unsigned, std::size_t>> numbers;
    CUnicodeStringArray writtenColumns; // the last column list written
    bool writeMapReady = false;
    int position = -1;
    bool open = false;
    bool stale = false;
    std::uint64_t generation = 0;

    int FirstPosition() const { return rows.empty() ? -1 : 0; }

    // The first field of that name (trailing blanks aside, A-Z without regard to case); -1.
    int FieldOf(std::u16string_view name) const {
        const auto found = fieldByName.find(FoldedName(name));
        return found == fieldByName.end() ? -1 : found->second;
    }

    // How the rows of a table with these columns are written: worked out once for each list
    // of columns, not for every row.
    struct WriteMap {
        std::vector<int> columnOfField; // the first column of the field's name; -1: none
        std::vector<int> fieldOfColumn; // the first field of the column's name; -1: none
        std::vector<int> written;       // the fields written, in field order
        int unnumbered = 0;             // written fields without the auto-increment property
        std::string insertSql, updateSql;
    };
    const WriteMap& WriteMapFor(const CUnicodeStringArray& columns) {
        if (writeMapReady && columns == writtenColumns)
            return writeMap;
        WriteMap map;
        map.columnOfField.assign(fields.size(), -1);
        std::unordered_map<std::u16string, int> firstColumn;
        for (int c = 0; c < columns.GetCount(); ++c) {
            firstColumn.try_emplace(FoldAZ(columns.ElementAt(c)->View()), c);
            map.fieldOfColumn.push_back(FieldOf(columns.ElementAt(c)->View()));
        }
        std::string names, marks, sets;
        for (std::size_t f = 0; f < fields.size(); ++f) {
            const KeptField& field = fields[f];
            const auto found = firstColumn.find(FoldAZ(field.trimmedName.View()));
            if (found == firstColumn.end())
                continue; // keeps its value (a new record: the database's default)
            map.columnOfField[f] = found->second;
            if (field.autoIncrement == 1)
                continue; // numbered by the database
            if (field.autoIncrement < 0)
                ++map.unnumbered;
            if (field.column.empty())
                continue; // an expression: nothing in the table to write it to
            const std::string column = QuoteIdentifier(field.column);
            const bool first = map.written.empty();
            names += (first ? "" : ", ") + column;
            marks += first ? "?" : ", ?";
            sets += (first ? "" : ", ") + column + " = ?";
            map.written.push_back(static_cast<int>(f));
        }
        const std::string name = QuoteIdentifier(table);
        map.insertSql = map.written.empty()
                            ? "INSERT INTO " + name + " DEFAULT VALUES"
                            : "INSERT INTO " + name + " (" + names + ") VALUES (" + marks + ")";
        if (!map.written.empty())
            map.updateSql = "UPDATE " + name + " SET " + sets + " WHERE " + kRowidColumn + " = ?";
        writeMap = std::move(map);
        writtenColumns = columns;
        writeMapReady = true;
        return writeMap;
    }
    WriteMap writeMap;

    void ClearRows() {
        rows.clear();
        numbers.clear();
    }
    void Count(const KeptRow& row, bool added) {
        for (auto& [field, counts] : numbers) {
            const unsigned n = LeadingUnsigned(row.At(static_cast<std::size_t>(field)));
            if (added) {
                ++counts[n];
            } else if (auto found = counts.find(n); found != counts.end() && --found->second == 0) {
                counts.erase(found);
            }
        }
    }
    void AppendRow(KeptRow&& row) {
        Count(row, true);
        rows.Append(std::move(row));
    }
    void InsertRow(KeptRow&& row) {
        Count(row, true);
        rows.InsertSorted(std::move(row),
                          [this](const KeptRow& a, const KeptRow& b) { return Before(a, b); });
    }
    void EraseRow(std::size_t position) {
        Count(rows[position], false);
        rows.Erase(position);
    }
    // The largest number in `field` over all rows, counted once and then kept.
    unsigned Largest(int field) {
        auto [entry, added] = numbers.try_emplace(field);
        if (added) {
            rows.ForEach([&, &counts = entry->second](const KeptRow& row) {
                ++counts[LeadingUnsigned(row.At(static_cast<std::size_t>(field)))];
            });
        }
        return entry->second.empty() ? 0u : entry->second.rbegin()->first;
    }

    bool Before(const KeptRow& a, const KeptRow& b) const { return OrderedBefore(order, a, b); }
};

CDbRecordset::CDbRecordset() = default;

CDbRecordset::~CDbRecordset() {
    Close();
}

bool CDbRecordset::SetConnection(DbConnectionRef connection) {
    m_connection = std::move(connection);
    return true;
}

bool CDbRecordset::Fail(const CUnicodeString& description) {
    m_errorText = description;
    m_errorText.ConcatenateString(u"\n");
    return false;
}

bool CDbRecordset::Fail(const char* description) {
    return Fail(CUnicodeString::FromUtf8(description));
}

bool CDbRecordset::FailFromDatabase() {
    if (m_connection && m_connection->IsOpen())
        m_errorText = m_connection->ErrorText();
    else
        Fail(dbmsg::NotConnected);
    return false;
}

bool CDbRecordset::IsOpen() const {
    return m_result && m_result->open;
}

int CDbRecordset::GetPosition() const {
    return IsOpen() ? m_result->position : -1;
}

bool CDbRecordset::Open(const CUnicodeString& sql) {
    return Guarded(m_errorText, false, [&]() -> bool { return Open(sql, {}); });
}

bool CDbRecordset::Open(const CUnicodeString& sql, std::vector<DbValue> parameters) {
    return Guarded(m_errorText, false, [&]() -> bool {
        if (sql.IsEmpty() || !m_connection)
            return false;
        Close();
        if (!m_connection->IsOpen())
            return Fail(dbmsg::NotConnected);

        auto result = std::make_unique<DbRecordsetResult>();
        result->sql = ToDbText(sql);
        result->parameters = std::move(parameters);
        const SqlSelectText text = AnalyzeSelect(result->sql);
        if (!text.isSelect)
            return Fail(dbmsg::NotSelect);

        // The table must be one of the schema's: the name is looked up, never pasted in.
        if (!text.table.empty()) {
            SqlStatement* lookup = m_connection->Statement(
                "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
            if (!lookup)
                return FailFromDatabase();
            lookup->BindText(1, text.table);
            if (lookup->Step() == SqlStatus::Row)
                result->table.assign(lookup->ColumnText(0));
            lookup->Reset();
        }
        result->qualifier =
            CompareNoCaseAZ(std::string_view(text.qualifier), std::string_view(text.table)) == 0
                ? result->table
                : text.qualifier;
        result->updatable = text.simple && !result->table.empty();
        result->rows = KeptRows(result->updatable);
        if (result->updatable) {
            const std::string rowid = QuoteIdentifier(result->qualifier) + "." + kRowidColumn;
            const std::string head = "SELECT " + rowid + "," + text.selectList + text.fromPart;
            const std::string where =
                text.condition.empty() ? "" : " WHERE (" + text.condition + ")";
            // Ties are broken by row id, so a row put in place on its own lands where running the
            // statement again would put it.
            result->runSql = head + where + " ORDER BY " +
                             (text.orderText.empty() ? "" : text.orderText + ", ") + rowid;
            result->scanSql = head + where;
            result->rowSql = head + (where.empty() ? " WHERE " : where + " AND ") + rowid + " = ?";
            if (!text.selectListHasParameters)
                result->readSql = head + " WHERE " + rowid + " = ?";
            result->incremental = true;
        } else {
            result->runSql = result->sql;
        }
        m_result = std::move(result);
        m_result->open = true;
        // The fields and the order keys, before anything runs.
        if (!ReadFields()) {
            m_result.reset();
            return false;
        }
        if (m_result->updatable) {
            for (const SqlOrderTerm& term : text.order) {
                int field = m_result->FieldOf(Utf8ToWide(term.column));
                if (field < 0) {
                    for (std::size_t i = 0; i < m_result->fields.size(); ++i) {
                        if (CompareNoCaseAZ(std::string_view(m_result->fields[i].column),
                                            std::string_view(term.column)) == 0)
                            field = static_cast<int>(i);
                    }
                }
                if (field < 0) {
                    m_result->incremental = false; // ordered by something not in the result
                    break;
                }
                Collation collation = m_result->fields[static_cast<std::size_t>(field)].collation;
                if (term.collation == "NOCASE")
                    collation = Collation::NoCase;
                else if (term.collation == "BINARY")
                    collation = Collation::Binary;
                m_result->order.push_back({field, collation, term.descending, term.nullsFirst});
            }
            m_result->sortKept = m_result->incremental;
        }
        if (!Load()) {
            m_result.reset();
            return false;
        }
        return true;
    });
}

bool CDbRecordset::ReadFields() {
    DbRecordsetResult& r = *m_result;
    SqlStatement* statement = m_connection->Statement(r.runSql);
    if (!statement)
        return FailFromDatabase();
    const int first = r.updatable ? 1 : 0;
    const int columns = statement->ColumnCount();
    for (int c = first; c < columns; ++c) {
        KeptField field;
        const char* name = statement->ColumnName(c);
        field.name = CUnicodeString::FromUtf8(name ? name : "");
        field.name.SetString(FromDbText(field.name.ToUtf8()));
        field.trimmedName = field.name;
        field.trimmedName.TrimRight();
        field.type = DeclaredTypeCode(statement->DeclaredType(c), &field.definedSize);
        const char* table = statement->TableName(c);
        const char* origin = statement->OriginName(c);
        SqlColumnInfo info;
        if (table && origin && m_connection->db.ColumnMetadata(table, origin, &info)) {
            field.autoIncrement = info.autoIncrement ? 1 : 0;
            if (UpperAscii(info.collation) == "NOCASE")
                field.collation = Collation::NoCase;
            if (r.updatable &&
                CompareNoCaseAZ(std::string_view(table), std::string_view(r.table)) == 0)
                field.column = origin;
        }
        if (field.autoIncrement == 1 && !field.column.empty() && r.idField < 0)
            r.idField = static_cast<int>(r.fields.size());
        r.fieldByName.try_emplace(FoldAZ(field.trimmedName.View()),
                                  static_cast<int>(r.fields.size()));
        r.fieldNames.Add(field.name);
        r.trimmedNames.Add(field.trimmedName);
        r.fields.push_back(std::move(field));
    }
    return true;
}

bool CDbRecordset::Load() {
    DbRecordsetResult& r = *m_result;
    r.ClearRows();
    r.position = -1;
    r.stale = false;
    if (!m_connection || !m_connection->IsOpen())
        return Fail(dbmsg::NotConnected);
    SqlStatement* statement = m_connection->Statement(r.sortKept ? r.scanSql : r.runSql);
    if (!statement)
        return FailFromDatabase();
    for (std::size_t i = 0; i < r.parameters.size(); ++i) {
        if (!Bind(statement, static_cast<int>(i + 1), r.parameters[i])) {
            statement->Reset();
            return FailFromDatabase();
        }
    }
    const int first = r.updatable ? 1 : 0;
    const int columns = statement->ColumnCount();
    SqlStatus status;
    KeptRow::Builder row; // its buffers serve every row
    std::vector<KeptRow> unsorted;
    while ((status = statement->Step()) == SqlStatus::Row) {
        for (int c = first; c < columns; ++c)
            AppendValue(*statement, c, r.fields[static_cast<std::size_t>(c - first)].type, row);
        KeptRow kept = row.Finish(r.updatable ? statement->ColumnInt64(0) : 0);
        if (r.sortKept)
            unsorted.push_back(std::move(kept));
        else
            r.AppendRow(std::move(kept));
    }
    statement->Reset();
    if (status != SqlStatus::Done) {
        r.ClearRows();
        r.stale = true; // try again at the next access
        return FailFromDatabase();
    }
    // The order of the statement's ORDER BY with ties by row id: what SQLite would give.
    std::sort(unsorted.begin(), unsorted.end(),
              [&r](const KeptRow& a, const KeptRow& b) { return r.Before(a, b); });
    for (KeptRow& kept : unsorted)
        r.AppendRow(std::move(kept));
    r.generation = m_connection->generation;
    r.position = r.FirstPosition();
    return true;
}

bool CDbRecordset::Usable() {
    if (!IsOpen())
        return false;
    if (!m_connection || !m_connection->IsOpen())
        return Fail(dbmsg::NotConnected);
    if (m_result->stale || m_result->generation != m_connection->generation)
        return Load();
    return true;
}

bool CDbRecordset::Close() {
    m_result.reset();
    return true;
}

int CDbRecordset::GetRecordCount() {
    return Guarded(m_errorText, 0, [&]() -> int {
        if (!Usable())
            return 0;
        m_result->position = -1;
        return static_cast<int>(m_result->rows.size());
    });
}

bool CDbRecordset::GetFieldNames(CUnicodeStringArray* names) {
    return Guarded(m_errorText, false, [&]() -> bool {
        if (!names)
            return false;
        names->RemoveAll();
        if (IsOpen())
            names->Copy(&m_result->fieldNames);
        return true;
    });
}

bool CDbRecordset::ReadAll(CRecordTable* table) {
    return Guarded(m_errorText, false, [&]() -> bool {
        if (!table)
            return false;
        table->Clear();
        if (!IsOpen())
            return true;
        if (!Usable())
            return false;
        table->SetColumns(&m_result->fieldNames);
        CUnicodeStringArray values;
        values.SetSize(static_cast<int>(m_result->fields.size()));
        m_result->rows.ForEach([&](const KeptRow& row) {
            for (std::size_t i = 0; i < row.size(); ++i)
                values.SetAt(static_cast<int>(i), ValueText(row.At(i)));
            table->AddRow(&values);
        });
        m_result->position = -1;
        return true;
    });
}

bool CDbRecordset::ReadCurrentRecord(CRecordTable* table) {
    return Guarded(m_errorText, false, [&]() -> bool {
        if (!table)
            return false;
        if (!IsOpen())
            return true;
        if (!Usable())
            return false;
        const int position = m_result->position;
        if (position < 0 || position >= static_cast<int>(m_result->rows.size()))
            return true;
        // The list reads every record into the same one-row table: when it has the field names
        // already, emptying it gives what setting them again would.
        if (table->Columns() == m_result->trimmedNames) {
            while (table->GetRowCount() > 0)
                table->RemoveRow(table->GetRowCount() - 1);
            table->SetShownColumns(nullptr);
        } else {
            table->SetColumns(&m_result->trimmedNames); // clears rows and shown columns
        }
        table->AddRow(RowValues(m_result->rows[static_cast<std::size_t>(position)]));
        return true;
    });
}

template <typename Row, typename Fill>
bool CDbRecordset::ReadEveryRecord(CUnicodeStringArray* columns, std::vector<Row>* rows,
                                   Fill&& fill) {
    return Guarded(m_errorText, false, [&]() -> bool {
        if (!columns || !rows)
            return false;
        rows->clear();
        if (!IsOpen())
            return true;
        if (!Usable())
            return false;
        *columns = m_result->trimmedNames;
        fill();
        m_result->position = -1;
        return true;
    });
}

bool CDbRecordset::ReadRecords(CUnicodeStringArray* columns,
                               std::vector<CUnicodeStringArray>* rows) {
    return ReadEveryRecord(columns, rows, [&] {
        std::vector<const KeptRow*> kept;
        kept.reserve(m_result->rows.size());
        m_result->rows.ForEach([&](const KeptRow& row) { kept.push_back(&row); });
        rows->resize(kept.size());
        // A large result is turned into texts by a few threads, each on its own share of the
        // rows: nothing else touches the kept rows meanwhile, and each writes its own places.
        const std::size_t perThread = 1024;
        const std::size_t threads =
            std::min<std::size_t>({(kept.size() + perThread - 1) / perThread, 8,
                                   std::max(1u, std::thread::hardware_concurrency())});
        const auto convert = [&](std::size_t part, std::size_t parts) {
            const std::size_t first = kept.size() * part / parts;
            const std::size_t last = kept.size() * (part + 1) / parts;
            for (std::size_t i = first; i < last; ++i) {
                (*rows)[i] = RowValues(*kept[i]);
                (*rows)[i].Compact(); // rows of a list are read, not changed
            }
        };
        if (threads <= 1) {
            convert(0, 1);
        } else {
            std::vector<std::exception_ptr> failures(threads);
            std::vector<std::thread> workers;
            for (std::size_t t = 1; t < threads; ++t) {
                workers.emplace_back([&, t] {
                    try {
                        convert(t, threads);
                    } catch (...) {
                        failures[t] = std::current_exception();
                    }
                });
            }
            try {
                convert(0, threads);
            } catch (...) {
                failures[0] = std::current_exception();
            }
            for (std::thread& worker : workers)
                worker.join();
            for (const std::exception_ptr& failure : failures) {
                if (failure) {
                    rows->clear();
                    std::rethrow_exception(failure);
                }
            }
        }
    });
}

bool CDbRecordset::ReadRecords(CUnicodeStringArray* columns, std::vector<CRecordRow>* rows) {
    return ReadEveryRecord(columns, rows, [&] {
        rows->reserve(m_result->rows.size());
        m_result->rows.ForEach([&](const KeptRow& row) { rows->emplace_back(row); });
    });
}

bool CDbRecordset::MoveTo(int position) {
    return Guarded(m_errorText, false, [&]() -> bool {
        if (!Usable())
            return false;
        if (position < 0)
            return false;
        if (position >= static_cast<int>(m_result->rows.size())) {
            m_result->position = -1;
            return false;
        }
        m_result->position = position;
        return true;
    });
}

bool CDbRecordset::ReadRecordAt(int position, CRecordTable* table) {
    return Guarded(m_errorText, false, [&]() -> bool {
        if (!table)
            return false;
        if (IsOpen() && !Usable())
            return false;
        if (MoveTo(position))
            return ReadCurrentRecord(table);
        return true;
    });
}

bool CDbRecordset::Find(const char* criteria) {
    return Guarded(m_errorText, false,
                   [&]() -> bool { return criteria ? Find(CUnicodeString(criteria)) : false; });
}

bool CDbRecordset::Find(const CUnicodeString& criteria) {
    return Guarded(m_errorText, false, [&]() -> bool {
        if (criteria.IsEmpty() || !IsOpen())
            return false;
        if (!Usable())
            return false;
        SqlComparison comparison;
        if (!ParseComparison(ToDbText(criteria), &comparison)) {
            CUnicodeString text = CUnicodeString::FromUtf8(dbmsg::BadCriteria);
            text.ConcatenateString(criteria);
            return Fail(text);
        }
        const int field = m_result->FieldOf(Utf8ToWide(comparison.column));
        if (field < 0) {
            CUnicodeString text = CUnicodeString::FromUtf8(dbmsg::UnknownField);
            text.ConcatenateString(CUnicodeString::FromUtf8(comparison.column));
            return Fail(text);
        }
        // The auto-numbered key holds the row id: equal to a whole number, one row at most.
        if (field == m_result->idField && comparison.valueIsNumber &&
            comparison.op == SqlComparison::Op::Equal) {
            const double wanted = comparison.number;
            const bool whole = wanted >= -9.2e18 && wanted <= 9.2e18 &&
                               static_cast<double>(static_cast<std::int64_t>(wanted)) == wanted;
            m_result->position =
                whole ? m_result->rows.PositionOf(static_cast<std::int64_t>(wanted)) : -1;
            return m_result->position >= 0;
        }
        const std::u16string wanted = FromDbText(comparison.text);
        for (std::size_t i = 0; i < m_result->rows.size(); ++i) {
            if (Matches(m_result->rows[i].At(static_cast<std::size_t>(field)), comparison,
                        comparison.number, comparison.valueIsNumber, wanted)) {
                m_result->position = static_cast<int>(i);
                return true;
            }
        }
        m_result->position = -1;
        return false;
    });
}

bool CDbRecordset::WriteRow(const CRecordTable* table, bool append, std::int64_t* rowid) {
    DbRecordsetResult& r = *m_result;
    const CUnicodeStringArray* row = table->RowAt(0);
    if (!row)
        return Fail(dbmsg::NoRowToWrite);
    const DbRecordsetResult::WriteMap& map = r.WriteMapFor(table->Columns());
    for (int i = 0; i < map.unnumbered; ++i)
        DebugLine(dbmsg::NoAutoIncrement);
    std::vector<const KeptField*> written;
    std::vector<DbValue> values;
    written.reserve(map.written.size());
    values.reserve(map.written.size());
    for (const int f : map.written) {
        const KeptField& field = r.fields[static_cast<std::size_t>(f)];
        const CUnicodeString* text = row->ElementAt(map.columnOfField[static_cast<std::size_t>(f)]);
        DbValue value;
        if (!text || !TextToValue(text, field.type, &value)) {
            CUnicodeString message = CUnicodeString::FromUtf8(dbmsg::UnsupportedType);
            message.ConcatenateString(field.trimmedName);
            return Fail(message); // nothing has been written: the edit is cancelled whole
        }
        if (value.type == vt::Bstr && field.definedSize > 0 &&
            value.text.size() > static_cast<std::size_t>(field.definedSize))
            value.text.resize(static_cast<std::size_t>(field.definedSize));
        written.push_back(&field);
        values.push_back(std::move(value));
    }
    if (!append && written.empty())
        return true; // nothing of the row belongs to the table
    const std::string& sql = append ? map.insertSql : map.updateSql;
    SqlStatement* statement = m_connection->Statement(sql);
    if (!statement)
        return FailFromDatabase();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!Bind(statement, static_cast<int>(i + 1), values[i])) {
            CUnicodeString message = CUnicodeString::FromUtf8(dbmsg::UnsupportedType);
            message.ConcatenateString(written[i]->trimmedName);
            statement->Reset();
            return Fail(message);
        }
    }
    if (!append)
        statement->BindInt64(static_cast<int>(values.size() + 1), *rowid);
    const SqlStatus status = statement->Step();
    statement->Reset();
    if (status != SqlStatus::Done)
        return FailFromDatabase();
    if (append)
        *rowid = m_connection->db.LastInsertRowId();
    return true;
}

bool CDbRecordset::ReadBack(std::int64_t rowid, CRecordTable* table) {
    DbRecordsetResult& r = *m_result;
    // The statement's own select list for that row gives every field, expressions too; when
    // that list takes parameters, the table's columns are read instead.
    int first = 1;
    std::string sql = r.readSql;
    if (sql.empty()) {
        first = 0;
        sql = "SELECT ";
        for (std::size_t i = 0; i < r.fields.size(); ++i) {
            sql += i ? ", " : "";
            sql += r.fields[i].column.empty() ? "NULL" : QuoteIdentifier(r.fields[i].column);
        }
        sql += " FROM " + QuoteIdentifier(r.table) + " WHERE " + kRowidColumn + " = ?";
    }
    SqlStatement* statement = m_connection->Statement(sql);
    if (!statement)
        return FailFromDatabase();
    statement->BindInt64(1, rowid);
    const SqlStatus status = statement->Step();
    if (status != SqlStatus::Row) {
        statement->Reset();
        return FailFromDatabase();
    }
    KeptRow::Builder builder;
    for (std::size_t i = 0; i < r.fields.size(); ++i)
        AppendValue(*statement, static_cast<int>(i) + first, r.fields[i].type, builder);
    KeptRow stored = builder.Finish(rowid);
    std::vector<CUnicodeString> read;
    read.reserve(r.fields.size());
    for (std::size_t i = 0; i < r.fields.size(); ++i)
        read.push_back(ValueText(stored.At(i)));
    statement->Reset();
    if (first == 1)
        r.readBack = std::move(stored); // what the statement gives for that row, if it has it

    // Row 0 gets the stored values when the lists agree in length; each column takes the
    // field of its own name (the field at its place when there is none).
    const int columns = table->GetColumnCount();
    if (static_cast<int>(read.size()) != columns || table->GetRowCount() == 0)
        return true;
    const DbRecordsetResult::WriteMap& map = r.WriteMapFor(table->Columns());
    CUnicodeStringArray values;
    values.Reserve(columns);
    std::vector<bool> taken(read.size(), false);
    for (int c = 0; c < columns; ++c) {
        const int field = map.fieldOfColumn[static_cast<std::size_t>(c)];
        const std::size_t from = static_cast<std::size_t>(field >= 0 ? field : c);
        if (taken[from]) {
            values.Add(read[from]); // a second column of the same field
        } else {
            taken[from] = true;
            values.Add(std::move(read[from]));
        }
    }
    table->SetRow(0, std::move(values));
    return true;
}

void CDbRecordset::RemoveKept(std::int64_t rowid) {
    const int position = m_result->rows.PositionOf(rowid);
    if (position >= 0)
        m_result->EraseRow(static_cast<std::size_t>(position));
}

bool CDbRecordset::Refetch(std::int64_t rowid) {
    DbRecordsetResult& r = *m_result;
    std::optional<KeptRow> known = std::move(r.readBack); // good for this call only
    r.readBack.reset();
    if (!r.incremental || r.stale || r.generation != m_connection->generation) {
        r.stale = true;
        return true;
    }
    SqlStatement* statement = m_connection->Statement(r.rowSql);
    if (!statement) {
        r.stale = true;
        return true;
    }
    for (std::size_t i = 0; i < r.parameters.size(); ++i)
        Bind(statement, static_cast<int>(i + 1), r.parameters[i]);
    statement->BindInt64(statement->ParameterCount(), rowid); // the row id's "?" comes last
    const SqlStatus status = statement->Step();
    RemoveKept(rowid);
    if (status == SqlStatus::Row) {
        if (known && known->rowid == rowid) {
            r.InsertRow(std::move(*known)); // just read by the same select list
        } else {
            KeptRow::Builder row;
            for (std::size_t c = 0; c < r.fields.size(); ++c)
                AppendValue(*statement, static_cast<int>(c + 1), r.fields[c].type, row);
            r.InsertRow(row.Finish(rowid));
        }
    } else if (status != SqlStatus::Done) {
        r.stale = true; // the full statement runs again at the next access
    }
    statement->Reset();
    r.position = r.FirstPosition();
    return true;
}

bool CDbRecordset::Writable() {
    if (!IsOpen() || !Usable())
        return false;
    if (!m_result->updatable)
        return Fail(dbmsg::NotUpdatable);
    return true;
}

bool CDbRecordset::UpdateRecord(const CRecordTable* table) {
    return Guarded(m_errorText, false, [&]() -> bool {
        if (!table || !Writable())
            return false;
        const int position = m_result->position;
        if (position < 0 || position >= static_cast<int>(m_result->rows.size()))
            return Fail(dbmsg::NoCurrentRecord);
        std::int64_t rowid = m_result->rows[static_cast<std::size_t>(position)].rowid;
        if (!WriteRow(table, /*append=*/false, &rowid))
            return false;
        return Refetch(rowid);
    });
}

bool CDbRecordset::AddRecord(CRecordTable* table) {
    return Guarded(m_errorText, false, [&]() -> bool {
        if (!table || !Writable())
            return false;
        std::int64_t rowid = 0;
        if (!WriteRow(table, /*append=*/true, &rowid))
            return false;
        m_result->readBack.reset();
        if (!ReadBack(rowid, table)) {
            m_result->stale = true;
            return false;
        }
        return Refetch(rowid);
    });
}

bool CDbRecordset::DeleteCurrentRecord() {
    return Guarded(m_errorText, false, [&]() -> bool {
        if (!Writable())
            return false;
        const int position = m_result->position;
        if (position < 0 || position >= static_cast<int>(m_result->rows.size()))
            return Fail(dbmsg::NoCurrentRecord);
        const std::int64_t rowid = m_result->rows[static_cast<std::size_t>(position)].rowid;
        SqlStatement* statement = m_connection->Statement(
            "DELETE FROM " + QuoteIdentifier(m_result->table) + " WHERE " + kRowidColumn + " = ?");
        if (!statement)
            return FailFromDatabase();
        statement->BindInt64(1, rowid);
        const SqlStatus status = statement->Step();
        statement->Reset();
        if (status != SqlStatus::Done)
            return FailFromDatabase();
        // Whether a row belongs to the result depends on that row alone: removing it is what
        // running the statement again would show.
        m_result->EraseRow(static_cast<std::size_t>(position));
        m_result->position = -1;
        return true;
    });
}

bool CDbRecordset::DeleteRecordAt(int position) {
    if (!MoveTo(position))
        return false;
    return DeleteCurrentRecord();
}

bool CDbRecordset::Requery() {
    if (!IsOpen())
        return true;
    m_result->stale = true; // runs at the next access
    m_result->position = -1;
    return true;
}

bool CDbRecordset::GetMaxValue(const char* column, unsigned* value) {
    return Guarded(m_errorText, false, [&]() -> bool {
        return column ? GetMaxValue(CUnicodeString(column), value) : false;
    });
}

bool CDbRecordset::GetMaxValue(const CUnicodeString& column, unsigned* value) {
    return Guarded(m_errorText, false, [&]() -> bool {
        if (column.IsEmpty() || !value || !IsOpen())
            return false;
        if (!Usable())
            return false;
        const int field = m_result->FieldOf(column.View());
        if (field < 0)
            return false;
        *value = m_result->Largest(field);
        m_result->position = -1;
        return true;
    });
}

} // namespace velmora
