// Reading SQL texts without running them: the recordset needs to know the table a SELECT
// reads, whether its result can be kept up to date row by row, and its ordering; Find reads
// one comparison. Internal to the database layer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct SqlToken {
    enum class Kind { Word, Name, String, Number, Parameter, Symbol };
    Kind kind;
    std::string text;  // words as written; names and strings without quotes; symbols as is
    std::size_t begin; // byte offsets into the statement
    std::size_t end;
};

// False when the text cannot be split (an unterminated quote or comment).
bool TokenizeSql(std::string_view sql, std::vector<SqlToken>* tokens);

struct SqlOrderTerm {
    std::string column;    // the column named (without a table qualifier)
    std::string collation; // as written after COLLATE, upper case; empty when none
    bool descending = false;
    bool nullsFirst = true; // SQLite's default: NULL first ascending, last descending
};

struct SqlSelectText {
    bool isSelect = false;
    std::string table;     // the table after FROM, without quotes; empty when none
    std::string qualifier; // the alias, or the table when there is none
    // A single table, a plain select list and WHERE, no grouping, joins, subqueries or
    // limits, an ORDER BY of plain columns: each row's place in the result depends only on
    // that row, so the result can be brought up to date one row at a time.
    bool simple = false;
    std::string selectList; // between SELECT and FROM
    bool selectListHasParameters = false;
    std::string fromPart;  // from FROM up to WHERE, ORDER BY or the end
    std::string condition; // the WHERE condition, empty when none
    std::vector<SqlOrderTerm> order;
    std::string orderText; // the terms after ORDER BY, as written
};

SqlSelectText AnalyzeSelect(std::string_view sql);

// One comparison "Column op value" for Find.
struct SqlComparison {
    enum class Op { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };
    std::string column;
    Op op = Op::Equal;
    bool valueIsNumber = false;
    double number = 0.0;
    std::string text; // the value's text (for a number: as written)
};

bool ParseComparison(std::string_view criteria, SqlComparison* comparison);

} // namespace velmora
