#include "search/Pinyin.h"

#include "search/PinyinTable.h"

#include <algorithm>

QByteArrayList pinyinReadings(char32_t character) {
    const PinyinTableEntry* end = PinyinTable + PinyinTableSize;
    const PinyinTableEntry* found = std::lower_bound(
        PinyinTable, end, character,
        [](const PinyinTableEntry& entry, char32_t c) { return entry.codePoint < c; });
    if (found == end || found->codePoint != character)
        return {};
    return QByteArray(found->readings).split(' ');
}
