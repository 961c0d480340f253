// The database schema, made from the column table: the tables Werknemer and Kinderen with
// their columns in order, and the indexes the queries of the program use.
#pragma once

#include "EmployeeColumns.h"

#include <span>
#include <string>
#include <vector>

namespace velmora {

// The declared type of a column: "ID" INTEGER PRIMARY KEY AUTOINCREMENT, "ID_Aangever"
// INTEGER NOT NULL, yes/no BOOLEAN, text with a limit VARCHAR(limit) (dates VARCHAR(10)),
// unlimited text MEMO.
std::string ColumnDeclaration(const ColumnDef& column);

// CREATE TABLE for one table of the column table.
std::string CreateTableStatement(const char* table, std::span<const ColumnDef> columns);

// Every statement that makes the schema, in order.
std::vector<std::string> SchemaStatements();

// A name as an SQL identifier in double quotes.
std::string QuoteIdentifier(std::string_view name);

} // namespace velmora
