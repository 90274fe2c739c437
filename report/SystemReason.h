#pragma once
#include <string>

// Why a file operation failed, in the user's words: the system error number in Italian.
std::string SystemReason(int error);

// Why a file could not be made or written. A folder that is missing, or that is there but takes no file, is
// named as such: the system can say "no such file" for a file a read-only place will not create.
std::string WriteFailureReason(const std::string& fileName, int error);
