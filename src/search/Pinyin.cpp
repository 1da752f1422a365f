/*
 * Finds a character's readings by binary search in the table sorted by code point, then splits its
 * space-separated string; an unlisted character gets none.
 */
#include "search/Pinyin.h"

#include "search/PinyinTable.h"

#include <algorithm>

QByteArrayList pinyinReadings(char32_t character) {
    const std::span<const PinyinTableEntry> table = pinyinTable();
    const auto found = std::lower_bound(
        table.begin(), table.end(), character,
        [](const PinyinTableEntry& entry, char32_t c) { return entry.codePoint < c; });
    if (found == table.end() || found->codePoint != character)
        return {};
    return QByteArray(found->readings).split(' ');
}
