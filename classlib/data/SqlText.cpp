/*
 * Reads SQL texts as a list of tokens (words, quoted names, literals and one-character symbols)
 * while dropping blanks and comments. The public functions work on these tokens, never on raw
 * text. TranslateStatement copies the text through and swaps only the spans it rewrites.
 * IsEmptyStatementTail checks what follows a prepared statement. ReadSingleTableSelect decides
 * whether a SELECT reads one table and adds its rowid as the first column.
 */
#include "classlib/data/SqlText.h"

#include "classlib/SysUtils.h"

#include <vector>

namespace {
enum class TTokenKind { Word, Name, Literal, Symbol };

struct TToken {
    TTokenKind Kind;
    size_t Begin;
    size_t End;
};

bool IsWordChar(char c) {
    // Bytes from 0x80 up count as word characters, so UTF-8 letters in names stay inside one word.
    auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '$' || u >= 0x80;
}

// The end of a literal or quoted name opened at begin by quote and closed by close; a doubled closing quote
// stands for itself.
size_t QuotedEnd(std::string_view sql, size_t begin, char close) {
    size_t i = begin + 1;
    while (i < sql.size()) {
        if (sql[i] == close) {
            // Inside brackets a ']' always closes; with quotes, a doubled quote is an escaped
            // quote, so 'it''s' is one literal.
            if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    // An unclosed literal or name runs to the end of the text.
    return sql.size();
}

std::vector<TToken> Tokenize(std::string_view sql) {
    std::vector<TToken> tokens;
    size_t i = 0;
    while (i < sql.size()) {
        char c = sql[i];
        // Every byte up to the space, NUL included, separates tokens and is never a token itself.
        if (static_cast<unsigned char>(c) <= ' ') {
            ++i;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            size_t end = sql.find('\n', i);
            i = end == std::string_view::npos ? sql.size() : end + 1;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            size_t end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? sql.size() : end + 2;
        } else if (c == '\'') {
            size_t end = QuotedEnd(sql, i, '\'');
            tokens.push_back({TTokenKind::Literal, i, end});
            i = end;
        } else if (c == '"' || c == '`' || c == '[') {
            size_t end = QuotedEnd(sql, i, c == '[' ? ']' : c);
            tokens.push_back({TTokenKind::Name, i, end});
            i = end;
        } else if (IsWordChar(c)) {
            size_t end = i;
            while (end < sql.size() && IsWordChar(sql[end]))
                ++end;
            tokens.push_back({TTokenKind::Word, i, end});
            i = end;
        } else {
            tokens.push_back({TTokenKind::Symbol, i, i + 1});
            ++i;
        }
    }
    return tokens;
}

std::string_view TextOf(std::string_view sql, const TToken& token) {
    return sql.substr(token.Begin, token.End - token.Begin);
}

bool IsWord(std::string_view sql, const TToken& token, std::string_view word) {
    return token.Kind == TTokenKind::Word && SameText(TextOf(sql, token), word);
}

bool IsSymbol(std::string_view sql, const TToken& token, char symbol) {
    return token.Kind == TTokenKind::Symbol && sql[token.Begin] == symbol;
}

// A closed literal as an expression the engine reads whole: its pieces between NULs joined by char(0).
std::string LiteralWithNuls(std::string_view literal) {
    std::string joined = "('";
    // Doubled quotes inside are copied as they are, and they stay valid in each piece.
    for (char c : literal.substr(1, literal.size() - 2)) {
        if (c == '\0')
            joined += "'||char(0)||'";
        else
            joined += c;
    }
    return joined + "')";
}

// Whether a literal token ends with its closing quote; doubled quotes inside stand for one.
bool IsClosedLiteral(std::string_view literal) {
    // Doubled quotes are skipped in pairs. So 'it''s' ends on its own closing quote and counts as
    // closed, while 'a'' ends on an escaped quote and does not.
    for (size_t i = 1; i < literal.size(); ++i) {
        if (literal[i] != '\'') continue;
        if (i + 1 == literal.size()) return true;
        ++i;
    }
    return false;
}

bool IsAnyWord(std::string_view sql, const TToken& token, std::initializer_list<std::string_view> words) {
    for (std::string_view word : words) {
        if (IsWord(sql, token, word)) return true;
    }
    return false;
}
} // namespace

std::string TranslateStatement(std::string_view sql) {
    std::vector<TToken> tokens = Tokenize(sql);
    std::string result;
    // copied is how far into sql the result has been filled; gaps between rewrites, comments
    // included, are copied unchanged.
    size_t copied = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (i + 2 < tokens.size() && IsWord(sql, tokens[i], "DELETE") && IsSymbol(sql, tokens[i + 1], '*') &&
            IsWord(sql, tokens[i + 2], "FROM")) {
            // The text is copied up to the '*' and copying resumes at FROM, so "DELETE * FROM t"
            // becomes "DELETE FROM t" with one space kept.
            result.append(sql.substr(copied, tokens[i + 1].Begin - copied));
            copied = tokens[i + 2].Begin;
        }
        const std::string_view text = TextOf(sql, tokens[i]);
        if (tokens[i].Kind == TTokenKind::Literal && text.find('\0') != std::string_view::npos &&
            IsClosedLiteral(text)) {
            result.append(sql.substr(copied, tokens[i].Begin - copied));
            result += LiteralWithNuls(text);
            copied = tokens[i].End;
        }
    }
    result.append(sql.substr(copied));
    return result;
}

bool IsEmptyStatementTail(std::string_view tail) {
    for (const TToken& token : Tokenize(tail)) {
        // Blanks and comments are already gone from the tokens, so only semicolons may remain.
        if (!IsSymbol(tail, token, ';')) return false;
    }
    return true;
}

std::optional<TSingleTableSelect> ReadSingleTableSelect(std::string_view sql) {
    std::vector<TToken> tokens = Tokenize(sql);
    while (!tokens.empty() && IsSymbol(sql, tokens.back(), ';'))
        tokens.pop_back();
    // At least four tokens are needed, as in SELECT x FROM t. DISTINCT and ALL are refused.
    if (tokens.size() < 4 || !IsWord(sql, tokens[0], "SELECT") ||
        IsAnyWord(sql, tokens[1], {"DISTINCT", "ALL"})) {
        return std::nullopt;
    }
    // Only words outside parentheses belong to this SELECT; subqueries are left alone.
    std::vector<size_t> top;
    int depth = 0;
    for (size_t i = 1; i < tokens.size(); ++i) {
        // An opening parenthesis raises the depth before the check and a closing one lowers it
        // after, so neither parenthesis nor anything between them is kept in top.
        if (IsSymbol(sql, tokens[i], '(')) ++depth;
        if (depth == 0) top.push_back(i);
        if (IsSymbol(sql, tokens[i], ')') && --depth < 0) return std::nullopt;
    }
    size_t from = 0;
    while (from < top.size() && !IsWord(sql, tokens[top[from]], "FROM"))
        ++from;
    if (from + 1 >= top.size()) return std::nullopt;
    const TToken& table = tokens[top[from + 1]];
    if (table.Kind != TTokenKind::Word && table.Kind != TTokenKind::Name) return std::nullopt;
    size_t next = from + 2;
    const TToken* alias = nullptr;
    if (next < top.size() && IsWord(sql, tokens[top[next]], "AS")) ++next;
    // A word or name after the table, other than WHERE, ORDER or LIMIT, is taken as its alias.
    if (next < top.size() && !IsAnyWord(sql, tokens[top[next]], {"WHERE", "ORDER", "LIMIT"}) &&
        (tokens[top[next]].Kind == TTokenKind::Word || tokens[top[next]].Kind == TTokenKind::Name)) {
        alias = &tokens[top[next++]];
    }
    // Anything else right after the table, such as a comma or JOIN, means more than one table.
    if (next < top.size() && !IsAnyWord(sql, tokens[top[next]], {"WHERE", "ORDER", "LIMIT"}))
        return std::nullopt;
    for (size_t i = next; i < top.size(); ++i) {
        if (IsAnyWord(sql, tokens[top[i]],
                      {"GROUP", "HAVING", "UNION", "INTERSECT", "EXCEPT", "WINDOW", "FROM"})) {
            return std::nullopt;
        }
    }
    // Example: "SELECT * FROM Items i WHERE x=1" becomes "SELECT i.rowid AS vmr_rowid, * FROM
    // Items i WHERE x=1". Without an alias the table's text is used, quotes included.
    std::string qualifier(TextOf(sql, alias ? *alias : table));
    std::string rewritten(sql.substr(0, tokens[0].End));
    rewritten += " " + qualifier + ".rowid AS vmr_rowid,";
    rewritten += sql.substr(tokens[0].End);
    return TSingleTableSelect{std::move(rewritten)};
}
