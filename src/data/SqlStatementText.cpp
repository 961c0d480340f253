/*
 * Takes SQL text apart without running it. TokenizeSql splits the text into tokens that remember
 * their byte offsets, and the two parsers above it work on those tokens alone. AnalyzeSelect finds
 * the table, condition and order of a SELECT and cuts the parts out of the original text by
 * offset, so their spelling is kept. It also decides whether the statement is simple: one table, a
 * plain column list and an order by plain columns. ParseComparison reads a single "column operator
 * value" and rejects everything else.
 */
#include "SqlStatementText.h"

#include "support/UnicodeString.h"

#include <charconv>

namespace velmora {
namespace {

bool IsNameStart(unsigned char c) {
    // Bytes from 0x80 up count as letters, so a UTF-8 name with accented characters stays one
    // word.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}
bool IsNameChar(unsigned char c) {
    // A dollar sign may continue a name but not start one; at the start TokenizeSql reads it as a
    // parameter.
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '$';
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Reads a quoted run starting at `i` (the opening quote); a doubled closing quote stands for
// itself. False when it never closes.
bool ReadQuoted(std::string_view sql, std::size_t& i, char close, std::string* text) {
    // Leaves `i` just past the closing quote. 'it''s' gives it's, while a square bracket has no
    // doubled form and ends at the first ].
    ++i;
    while (i < sql.size()) {
        if (sql[i] == close) {
            if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
                text->push_back(close);
                i += 2;
                continue;
            }
            ++i;
            return true;
        }
        text->push_back(sql[i++]);
    }
    return false;
}

bool IsWord(const SqlToken& token, const char* word) {
    // Only unquoted words qualify, so a column written as "Order" in double quotes is never
    // mistaken for the keyword.
    return token.kind == SqlToken::Kind::Word &&
           CompareNoCaseAZ(std::string_view(token.text), std::string_view(word)) == 0;
}

bool IsSymbol(const SqlToken& token, const char* symbol) {
    return token.kind == SqlToken::Kind::Symbol && token.text == symbol;
}

bool IsNameToken(const SqlToken& token) {
    return token.kind == SqlToken::Kind::Word || token.kind == SqlToken::Kind::Name;
}

// Words after which a row's place in the result no longer depends on that row alone.
bool BreaksSimplicity(const SqlToken& token) {
    static const char* const words[] = {"SELECT", "JOIN",     "GROUP",     "HAVING", "LIMIT",
                                        "OFFSET", "UNION",    "INTERSECT", "EXCEPT", "WINDOW",
                                        "OVER",   "DISTINCT", "VALUES",    "WITH",   "NATURAL"};
    for (const char* word : words) {
        if (IsWord(token, word))
            return true;
    }
    return false;
}

bool IsClauseWord(const SqlToken& token) {
    // Words that may follow a table name directly. Without this list, FROM Werknemer WHERE would
    // read WHERE as the table's alias.
    return IsWord(token, "WHERE") || IsWord(token, "ORDER") || IsWord(token, "GROUP") ||
           IsWord(token, "LIMIT") || IsWord(token, "HAVING") || IsWord(token, "UNION") ||
           IsWord(token, "INTERSECT") || IsWord(token, "EXCEPT") || IsWord(token, "WINDOW") ||
           IsWord(token, "JOIN") || IsWord(token, "INNER") || IsWord(token, "LEFT") ||
           IsWord(token, "RIGHT") || IsWord(token, "FULL") || IsWord(token, "CROSS") ||
           IsWord(token, "NATURAL") || IsWord(token, "ON") || IsWord(token, "USING");
}

// The number of tokens of "NOT INDEXED" or "INDEXED BY name" at `i`; 0 for none.
std::size_t IndexHintLength(const std::vector<SqlToken>& t, std::size_t i, std::size_t end) {
    // Both forms are tested against `end` before any token is read, so a hint cut short counts as
    // none.
    if (i + 1 < end && IsWord(t[i], "NOT") && IsWord(t[i + 1], "INDEXED"))
        return 2;
    if (i + 2 < end && IsWord(t[i], "INDEXED") && IsWord(t[i + 1], "BY") && IsNameToken(t[i + 2]))
        return 3;
    return 0;
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    }
    return out;
}

// ORDER BY terms of plain columns: [qualifier "."] column [COLLATE name] [ASC|DESC]
// [NULLS FIRST|LAST], separated by commas, up to `end`.
bool ParseOrderTerms(const std::vector<SqlToken>& t, std::size_t i, std::size_t end,
                     std::vector<SqlOrderTerm>* terms) {
    // Each pass reads one term and the comma after it. An expression fails: in lower(Naam) the
    // word lower passes as a column, but the parenthesis after it is neither an option nor a
    // comma. Terms read before a failure stay in `terms`.
    while (i < end) {
        SqlOrderTerm term;
        if (!IsNameToken(t[i]))
            return false;
        term.column = t[i].text;
        ++i;
        // Only the last part of a qualified name is kept, so w.Naam gives Naam. A second qualifier
        // fails at the comma test below.
        if (i + 1 < end && IsSymbol(t[i], ".") && IsNameToken(t[i + 1])) {
            term.column = t[i + 1].text;
            i += 2;
        }
        if (i + 1 < end && IsWord(t[i], "COLLATE") && IsNameToken(t[i + 1])) {
            term.collation = Upper(t[i + 1].text);
            i += 2;
        }
        if (i < end && (IsWord(t[i], "ASC") || IsWord(t[i], "DESC"))) {
            term.descending = IsWord(t[i], "DESC");
            ++i;
        }
        // The default without NULLS FIRST or LAST, as SQLite sorts: NULL counts as the smallest
        // value. "Naam DESC, ID" therefore puts NULLs last for Naam and first for ID.
        term.nullsFirst = !term.descending;
        if (i + 1 < end && IsWord(t[i], "NULLS") &&
            (IsWord(t[i + 1], "FIRST") || IsWord(t[i + 1], "LAST"))) {
            term.nullsFirst = IsWord(t[i + 1], "FIRST");
            i += 2;
        }
        terms->push_back(term);
        if (i == end)
            return true;
        if (!IsSymbol(t[i], ","))
            return false;
        ++i;
    }
    return false; // a trailing comma or no term
}

} // namespace

bool TokenizeSql(std::string_view sql, std::vector<SqlToken>* tokens) {
    // On a false return the list may hold the tokens read so far, so callers must look at the
    // result before using it.
    tokens->clear();
    std::size_t i = 0;
    while (i < sql.size()) {
        const auto c = static_cast<unsigned char>(sql[i]);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            ++i;
            continue;
        }
        // Comments are tested before symbols, or two minus signs would become operators. This kind
        // ends at the line break or at the end of the text; a block comment has to be closed.
        if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            while (i < sql.size() && sql[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const std::size_t close = sql.find("*/", i + 2);
            if (close == std::string_view::npos)
                return false;
            i = close + 2;
            continue;
        }
        // `begin` and `end` mark the token in the source, quotes included, while `text` holds a
        // quoted token's content without its quotes.
        SqlToken token{SqlToken::Kind::Symbol, {}, i, i};
        if (IsNameStart(c)) {
            token.kind = SqlToken::Kind::Word;
            while (i < sql.size() && IsNameChar(static_cast<unsigned char>(sql[i])))
                ++i;
            token.text.assign(sql.substr(token.begin, i - token.begin));
        } else if (c == '"' || c == '`' || c == '[') {
            token.kind = SqlToken::Kind::Name;
            if (!ReadQuoted(sql, i, c == '[' ? ']' : static_cast<char>(c), &token.text))
                return false;
        } else if (c == '\'') {
            token.kind = SqlToken::Kind::String;
            if (!ReadQuoted(sql, i, '\'', &token.text))
                return false;
        } else if (IsDigit(c) || (c == '.' && i + 1 < sql.size() &&
                                  IsDigit(static_cast<unsigned char>(sql[i + 1])))) {
            token.kind = SqlToken::Kind::Number;
            // A sign belongs to the number only right after e or E, so 1e-5 is one token and 1-5
            // is three. Looking back at i - 1 stays inside the token, because its first character
            // is a digit or a point.
            while (i < sql.size() &&
                   (IsNameChar(static_cast<unsigned char>(sql[i])) || sql[i] == '.' ||
                    ((sql[i] == '+' || sql[i] == '-') && (sql[i - 1] == 'e' || sql[i - 1] == 'E'))))
                ++i;
            token.text.assign(sql.substr(token.begin, i - token.begin));
        } else if (c == '?' || c == ':' || c == '@' || c == '$') {
            // The marker stays in the text, and a bare ? is a complete parameter.
            token.kind = SqlToken::Kind::Parameter;
            ++i;
            while (i < sql.size() && IsNameChar(static_cast<unsigned char>(sql[i])))
                ++i;
            token.text.assign(sql.substr(token.begin, i - token.begin));
        } else {
            // Two-character operators are taken whole; otherwise <= would arrive as two symbols
            // and ParseComparison would not know it. Any other character becomes a symbol of its
            // own.
            static const char* const pairs[] = {"<=", ">=", "<>", "!=", "==", "||", "<<", ">>"};
            std::size_t length = 1;
            for (const char* pair : pairs) {
                if (sql.substr(i, 2) == pair)
                    length = 2;
            }
            token.text.assign(sql.substr(i, length));
            i += length;
        }
        token.end = i;
        tokens->push_back(std::move(token));
    }
    return true;
}

SqlSelectText AnalyzeSelect(std::string_view sql) {
    SqlSelectText result;
    std::vector<SqlToken> t;
    if (!TokenizeSql(sql, &t) || t.empty() || !IsWord(t[0], "SELECT"))
        return result;
    result.isSelect = true;
    std::size_t end = t.size();
    // Semicolons at the end are left out of everything that follows; one in the middle makes the
    // statement not simple.
    while (end > 0 && IsSymbol(t[end - 1], ";"))
        --end;

    // FROM at parenthesis depth 0.
    std::size_t from = end;
    // The depth keeps a FROM inside a subquery from being taken for the statement's own. Any
    // parenthesis in the column list, as in COUNT(*), also rules out a simple statement.
    int depth = 0;
    bool plainList = true;
    for (std::size_t i = 1; i < end; ++i) {
        if (IsSymbol(t[i], "("))
            ++depth, plainList = false;
        else if (IsSymbol(t[i], ")"))
            --depth;
        else if (depth == 0 && IsWord(t[i], "FROM")) {
            from = i;
            break;
        }
    }
    // Without FROM, or with a subquery in place of the table, the caller gets isSelect alone: no
    // table, and not simple.
    if (from + 1 >= end || !IsNameToken(t[from + 1]))
        return result;
    result.table = t[from + 1].text;
    result.qualifier = result.table;
    std::size_t i = from + 2;
    if (i + 1 < end && IsWord(t[i], "AS") && IsNameToken(t[i + 1])) {
        result.qualifier = t[i + 1].text;
        // An alias without AS has to be told apart from a clause word and from an index hint, both
        // of which can stand in the same place.
        i += 2;
    } else if (i < end && IsNameToken(t[i]) && !IsClauseWord(t[i]) &&
               IndexHintLength(t, i, end) == 0) {
        result.qualifier = t[i].text;
        ++i;
    }
    // The table's index hint belongs to the table: it changes how rows are found, not which.
    i += IndexHintLength(t, i, end);
    const std::size_t fromEnd = i;

    bool simple = plainList;
    // Starts at 1 to pass over the statement's own SELECT. The search covers all depths, so a
    // subquery in the condition counts as well.
    for (std::size_t k = 1; k < end && simple; ++k) {
        if (BreaksSimplicity(t[k]) || IsSymbol(t[k], ";"))
            simple = false;
    }
    if (t.size() > 1 && (IsWord(t[1], "DISTINCT") || IsWord(t[1], "ALL")))
        simple = false;

    // WHERE ... [ORDER BY ...] at depth 0 after the table.
    std::size_t where = end, order = end;
    depth = 0;
    for (std::size_t k = fromEnd; k < end; ++k) {
        if (IsSymbol(t[k], "("))
            ++depth;
        else if (IsSymbol(t[k], ")"))
            --depth;
        else if (depth == 0 && IsWord(t[k], "ORDER") && k + 1 < end && IsWord(t[k + 1], "BY")) {
            order = k;
            break;
        } else if (depth == 0 && k == fromEnd && IsWord(t[k], "WHERE"))
            where = k;
    }
    if (fromEnd < end && where == end && order != fromEnd)
        simple = false; // something else follows the table (a join, a comma, ...)
    // Covers WHERE directly before ORDER BY as well as WHERE as the last word, since `order`
    // equals `end` when there is no order.
    if (where != end && where + 1 >= order)
        simple = false; // WHERE without a condition

    // Cut from the source rather than joined from tokens, which would lose quotes and spacing. It
    // begins right after SELECT, so the blank that follows is part of it.
    result.selectList.assign(sql.substr(t[0].end, t[from].begin - t[0].end));
    for (std::size_t k = 1; k < from; ++k) {
        if (t[k].kind == SqlToken::Kind::Parameter)
            result.selectListHasParameters = true;
    }
    // The table part runs up to WHERE, else up to ORDER BY, else to the last token before the
    // closing semicolons. It includes an alias and an index hint.
    const std::size_t fromPartEnd =
        where != end ? t[where].begin : (order != end ? t[order].begin : t[end - 1].end);
    result.fromPart.assign(sql.substr(t[from].begin, fromPartEnd - t[from].begin));
    if (where != end && where + 1 < order)
        result.condition.assign(
            sql.substr(t[where + 1].begin, t[order - 1].end - t[where + 1].begin));
    if (order != end) {
        // ORDER BY without a term, or with one that is not a plain column, makes the statement not
        // simple and leaves orderText empty.
        if (order + 2 >= end || !ParseOrderTerms(t, order + 2, end, &result.order))
            simple = false;
        else
            result.orderText.assign(
                sql.substr(t[order + 2].begin, t[end - 1].end - t[order + 2].begin));
    }
    for (const SqlOrderTerm& term : result.order) {
        // The parser has already put the names in capitals, so an exact comparison is enough. An
        // order by any other collation, such as RTRIM, is not simple.
        if (!term.collation.empty() && term.collation != "BINARY" && term.collation != "NOCASE")
            simple = false;
    }
    result.simple = simple;
    return result;
}

bool ParseComparison(std::string_view criteria, SqlComparison* comparison) {
    std::vector<SqlToken> t;
    // Three tokens are the least a comparison can have, which makes t[0] to t[2] safe to read
    // below.
    if (!comparison || !TokenizeSql(criteria, &t) || t.size() < 3 || !IsNameToken(t[0]))
        return false;
    SqlComparison c;
    c.column = t[0].text;
    const std::string& op = t[1].text;
    // Word operators such as LIKE end here. A qualified column ends a little further down, because
    // its point is a symbol but no comparison operator.
    if (t[1].kind != SqlToken::Kind::Symbol)
        return false;
    if (op == "=" || op == "==")
        c.op = SqlComparison::Op::Equal;
    else if (op == "<>" || op == "!=")
        c.op = SqlComparison::Op::NotEqual;
    else if (op == "<")
        c.op = SqlComparison::Op::Less;
    else if (op == ">")
        c.op = SqlComparison::Op::Greater;
    else if (op == "<=")
        c.op = SqlComparison::Op::LessEqual;
    else if (op == ">=")
        c.op = SqlComparison::Op::GreaterEqual;
    else
        return false;

    std::size_t i = 2;
    bool negative = false;
    // The tokenizer gives a sign as a symbol of its own, so ID = -5 arrives as four tokens. A sign
    // is accepted only before a number.
    if (IsSymbol(t[i], "-") || IsSymbol(t[i], "+")) {
        negative = IsSymbol(t[i], "-");
        ++i;
        if (i >= t.size() || t[i].kind != SqlToken::Kind::Number)
            return false;
    }
    if (i + 1 != t.size())
        return false; // exactly one value and nothing after it
    const SqlToken& value = t[i];
    if (value.kind == SqlToken::Kind::Number) {
        // from_chars reads the C form whatever the locale says about decimal points.
        double number = 0.0;
        const char* first = value.text.data();
        const char* last = first + value.text.size();
        const auto [stop, error] = std::from_chars(first, last, number);
        // The whole token has to be a number in range: 0x10 stops at the x and 1e999 overflows,
        // and both are refused.
        if (error != std::errc() || stop != last)
            return false;
        c.valueIsNumber = true;
        c.number = negative ? -number : number;
        // The text keeps the number as written apart from a plus sign: -5 gives "-5", +5 gives "5"
        // and 1e3 stays "1e3".
        c.text = (negative ? "-" : "") + value.text;
    } else if (value.kind == SqlToken::Kind::String ||
               (value.kind == SqlToken::Kind::Name && criteria[value.begin] == '"')) {
        // Double quotes are accepted as a text here, although the tokenizer calls them a name.
        // Names in backticks or brackets are refused as values.
        c.text = value.text;
    } else {
        return false;
    }
    *comparison = std::move(c);
    // The caller's object is written only once everything has been read, so a refused criterion
    // leaves it unchanged.
    return true;
}

} // namespace velmora
