/*
 * Turns errno values into Italian messages for the user. SystemReason maps common file errors to
 * fixed phrases and otherwise wraps the system's own text. WriteFailureReason, used for failures
 * to create or write, looks at the target's folder, so a folder that is missing, is not a folder,
 * or refuses files is named as the cause.
 */
#include "report/SystemReason.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

std::string SystemReason(int error) {
    switch (error) {
    case ENOENT: return "la cartella o il file non esiste";
    case ENOTDIR: return "una parte del percorso non è una cartella";
    case EACCES:
    case EPERM: return "non si hanno i permessi per farlo";
    case EROFS: return "il disco è in sola lettura";
    case ENOSPC: return "il disco è pieno";
    case EDQUOT: return "lo spazio concesso sul disco è esaurito";
    case EISDIR: return "è una cartella";
    case ENAMETOOLONG: return "il nome è troppo lungo";
    case EEXIST: return "esiste già";
    case EIO: return "errore di lettura o scrittura sul disco";
    default: return std::string("errore del sistema (") + std::strerror(error) + ")";
    }
}

std::string WriteFailureReason(const std::string& fileName, int error) {
    namespace fs = std::filesystem;
    // Only not-found and permission errors can point to a folder problem, and every other error
    // goes straight to SystemReason.
    if (error != ENOENT && error != ENOTDIR && error != EACCES && error != EPERM) return SystemReason(error);
    std::error_code failed;
    // Making the path absolute gives a bare file name a parent folder. For example, "report.dat"
    // resolves to the current folder.
    fs::path folder = fs::absolute(fileName, failed).parent_path();
    if (failed || folder.empty()) return SystemReason(error);
    const std::string named = "\"" + folder.string() + "\"";
    const fs::file_status status = fs::status(folder, failed);
    // A folder that cannot be looked into is neither there nor missing to us.
    if (failed && status.type() != fs::file_type::not_found) return SystemReason(error);
    if (status.type() == fs::file_type::not_found) return "la cartella " + named + " non esiste";
    if (status.type() != fs::file_type::directory) return named + " non è una cartella";
    // When the file already exists and access was refused, the file itself is blamed rather than
    // the folder.
    if (fs::exists(fileName, failed) && (error == EACCES || error == EPERM)) return "il file è in sola lettura";
    return "nella cartella " + named + " non si può scrivere";
}
