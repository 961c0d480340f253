#include "Schema.h"

#include "support/UnicodeString.h"

#include <cstring>

namespace velmora {

std::string QuoteIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"')
            quoted.push_back('"');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

std::string ColumnDeclaration(const ColumnDef& column) {
    if (CompareNoCaseAZ(std::string_view(column.name), std::string_view(col::ID)) == 0)
        return "INTEGER PRIMARY KEY AUTOINCREMENT";
    if (CompareNoCaseAZ(std::string_view(column.name), std::string_view(col::IdAangever)) == 0)
        return "INTEGER NOT NULL";
    if (column.kind == ColumnKind::YesNo)
        return "BOOLEAN";
    if (column.limit > 0)
        return "VARCHAR(" + std::to_string(column.limit) + ")";
    return "MEMO";
}

std::string CreateTableStatement(const char* table, std::span<const ColumnDef> columns) {
    std::string sql = "CREATE TABLE " + QuoteIdentifier(table) + " (";
    bool first = true;
    for (const ColumnDef& column : columns) {
        if (!first)
            sql += ", ";
        first = false;
        const std::string declaration = ColumnDeclaration(column);
        sql += QuoteIdentifier(column.name) + " " + declaration;
        // Texts compare and sort without regard to case, so that the list ordered by Naam
        // puts "de Vries" among the D's and not after every capital.
        if (declaration == "MEMO" || declaration.rfind("VARCHAR", 0) == 0)
            sql += " COLLATE NOCASE";
    }
    sql += ")";
    return sql;
}

std::vector<std::string> SchemaStatements() {
    const std::string werknemer = QuoteIdentifier(kWerknemerTable);
    const std::string kinderen = QuoteIdentifier(kKinderenTable);
    return {
        CreateTableStatement(kWerknemerTable, WerknemerColumns()),
        CreateTableStatement(kKinderenTable, KinderenColumns()),
        // The current-employee query selects on Historie and orders by Naam; the history,
        // the delete and the import select the versions of one employee number; the children
        // of a version are selected by the version's ID.
        "CREATE INDEX \"Werknemer_Historie_Naam\" ON " + werknemer + " (" +
            QuoteIdentifier(col::Historie) + ", " + QuoteIdentifier(col::Naam) + ")",
        "CREATE INDEX \"Werknemer_ID_Aangever\" ON " + werknemer + " (" +
            QuoteIdentifier(col::IdAangever) + ")",
        "CREATE INDEX \"Kinderen_ID_Aangever\" ON " + kinderen + " (" +
            QuoteIdentifier(col::IdAangever) + ")",
    };
}

} // namespace velmora
