/*
 * Reads and changes the C library's global locale through setlocale. A null name only queries,
 * which is how the getters work and how SetTextLocale remembers what to restore.
 */
#include "platform/system/locale.h"

#include <clocale>

namespace {

std::string LocaleName(int category) {
    const char* name = std::setlocale(category, nullptr);
    return name ? name : "";
}

} // namespace

bool SetTextLocale(const std::string& name) {
    // Kept as a copy, since later setlocale calls may overwrite the returned text.
    const std::string previous = LocaleName(LC_CTYPE);
    if (!std::setlocale(LC_CTYPE, name.c_str()))
        return false;
    if (!std::setlocale(LC_COLLATE, name.c_str())) {
        std::setlocale(LC_CTYPE, previous.c_str());
        return false;
    }
    return true;
}

std::string GetCharacterLocale() {
    return LocaleName(LC_CTYPE);
}
std::string GetCollationLocale() {
    return LocaleName(LC_COLLATE);
}
std::string GetNumericLocale() {
    return LocaleName(LC_NUMERIC);
}
