#pragma once

#include <QByteArrayList>

// The Mandarin readings of `character` without tones (长: "chang", "zhang"; 绿: "lu", "lv"),
// in a-z; none for a character that is no Han character or has no modern reading.
QByteArrayList pinyinReadings(char32_t character);
