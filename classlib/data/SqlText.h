#pragma once
#include <optional>
#include <string>
#include <string_view>

// Reading statement texts as SQLite would, without running them: literals, quoted names and comments are
// skipped, so words inside them never count.

// The translations the engine needs: "DELETE * FROM" (any letter case) becomes "DELETE FROM", and a literal
// holding a NUL, which would end the engine's reading there, becomes its pieces joined by char(0):
// 'a<NUL>b' becomes ('a'||char(0)||'b'), so the text is stored whole.
std::string TranslateStatement(std::string_view sql);

// True when the text holds nothing but blanks, comments and semicolons: what may follow the one statement.
bool IsEmptyStatementTail(std::string_view tail);

// A SELECT whose rows are rows of one table: one table (optionally aliased) after FROM, no DISTINCT, no
// join, grouping or compound. Its rewriting also selects the row identity as the first column.
struct TSingleTableSelect {
    std::string Rewritten;
};
std::optional<TSingleTableSelect> ReadSingleTableSelect(std::string_view sql);
