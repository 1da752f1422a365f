#pragma once

#include <span>

// The Mandarin readings of the Han characters, made at build time from the Unicode Han
// database (tools/make-pinyin-table.cpp): sorted by code point, each character's readings
// without tones, ü as v, separated by spaces.
struct PinyinTableEntry {
    char32_t codePoint;
    const char* readings;
};
std::span<const PinyinTableEntry> pinyinTable();
