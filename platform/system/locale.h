// The C library's locale for text: character classification (LC_CTYPE) and collation (LC_COLLATE).
// Numbers are never touched: LC_NUMERIC stays "C", so the point stays the decimal separator.
#pragma once

#include <string>

// Sets LC_CTYPE and LC_COLLATE to the named locale ("ru_RU.UTF-8"); false, with both left as they were,
// when the system does not have it.
bool SetTextLocale(const std::string& name);
// The current LC_CTYPE, LC_COLLATE and LC_NUMERIC names.
std::string GetCharacterLocale();
std::string GetCollationLocale();
std::string GetNumericLocale();
