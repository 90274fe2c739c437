/*
 * Turns SQLite failures into messages that name the database file and say what is wrong with it.
 * RaiseSqliteError asks DatabaseProblem first. That function reads the primary result code, checks
 * the file's state and permissions for read-only failures, and matches the engine's missing table
 * or column messages. When it finds nothing, the engine's own message is quoted instead.
 * QuotedStatement shortens the statement text for display.
 */
#include "classlib/data/DatabaseError.h"

#include "classlib/SysUtils.h"
#include "platform/Exception.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {
// The engine's "no such table: X" and the like, as what the file lacks.
std::string MissingName(std::string_view message) {
    // Example: "no such table: Items" gives "non ha la tabella Items".
    for (auto [prefix, kind] : {std::pair<std::string_view, std::string_view>{"no such table: ", "la tabella"},
                                {"no such column: ", "la colonna"}}) {
        if (message.starts_with(prefix))
            return "non ha " + std::string(kind) + " " + std::string(message.substr(prefix.size()));
    }
    constexpr std::string_view table = "table ", column = " has no column named ";
    // Example: "table T has no column named C" gives "non ha la colonna C nella tabella T".
    if (size_t at = message.find(column); at != std::string_view::npos && message.starts_with(table))
        return "non ha la colonna " + std::string(message.substr(at + column.size())) + " nella tabella " +
               std::string(message.substr(table.size(), at - table.size()));
    return {};
}

std::string FileOf(sqlite3* db) {
    const char* name = db ? sqlite3_db_filename(db, "main") : nullptr;
    return name ? name : "";
}

// Whether the file the connection opened was deleted, or another file renamed over its name: the engine then
// refuses to write, as it would to a read-only file.
bool FileHasMoved(sqlite3* db) {
    if (!db) return false;
    if (sqlite3_extended_errcode(db) == SQLITE_READONLY_DBMOVED) return true;
    int moved = 0;
    // A failed file-control call counts as not moved.
    return sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved;
}
} // namespace

bool CanWritePath(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    // Both are needed: a write permission bit must be set, and the current user must also be
    // allowed to write.
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && access(path.c_str(), W_OK) == 0;
}

std::string DatabaseProblem(sqlite3* db, int code) {
    // The low byte of an extended code is its primary code, so every SQLITE_READONLY variant lands
    // in the same case.
    switch (code & 0xFF) {
    case SQLITE_READONLY: {
        if (FileHasMoved(db)) return "non c'è più (cancellato o sostituito da un altro file)";
        std::string file = FileOf(db);
        // A writable file in a folder that cannot be written gets its own message, which names the
        // folder as the cause.
        if (!file.empty() && CanWritePath(file) &&
            !CanWritePath(std::filesystem::path(file).parent_path().string()))
            return "è in sola lettura: la sua cartella non si può scrivere";
        return "è in sola lettura";
    }
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "è bloccato da un altro programma";
    case SQLITE_CORRUPT: return "è rovinato";
    case SQLITE_NOTADB: return "non è un file di database";
    case SQLITE_FULL: return "non può crescere: il disco è pieno";
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN: return "non si è potuto leggere o scrivere";
    case SQLITE_ERROR: return db ? MissingName(sqlite3_errmsg(db)) : std::string();
    default: return {};
    }
}

std::string QuotedStatement(std::string_view sql) {
    std::string text;
    for (char c : sql)
        text += c == '\0' ? std::string("\u2400") : std::string(1, c);
    // Lengths count UTF-8 characters, not bytes; a longer text keeps QuotedStatementLength − 1
    // characters and ends with an ellipsis.
    if (Utf8Length(text) > QuotedStatementLength) text = Utf8Copy(text, 1, QuotedStatementLength - 1) + "\u2026";
    return "\"" + text + "\"";
}

void RaiseSqliteError(sqlite3* db, int code, std::string_view sql) {
    std::string database = "Il database \"" + FileOf(db) + "\" ";
    std::string problem = DatabaseProblem(db, code);
    if (!problem.empty())
        throw EDatabaseError(database + problem + ": " + QuotedStatement(sql) + " non è stato eseguito");
    throw EDatabaseError(database + "ha rifiutato " + QuotedStatement(sql) + ": " + sqlite3_errmsg(db));
}
