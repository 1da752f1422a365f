// Finding a name by what the user types: Latin text whatever its case, Chinese by its readings.
#include "search/NameMatch.h"
#include "search/Pinyin.h"

#include <gtest/gtest.h>

namespace {
TEST(Pinyin, ACharacterHasEveryModernReadingWithoutTones) {
    EXPECT_EQ(pinyinReadings(U'你'), QByteArrayList{"ni"});
    EXPECT_EQ(pinyinReadings(U'长'), (QByteArrayList{"chang", "zhang"}));
    EXPECT_EQ(pinyinReadings(U'行'), (QByteArrayList{"hang", "heng", "xing"}));
    EXPECT_EQ(pinyinReadings(U'绿'), (QByteArrayList{"lu", "lv"})) << "ü is written v";
    EXPECT_TRUE(pinyinReadings(U'a').isEmpty());
    EXPECT_TRUE(pinyinReadings(U'😀').isEmpty());
}

TEST(NameMatch, WhatFindsAName) {
    const struct {
        const char* name;
        const char* query;
        bool found;
    } cases[] = {
        {"你好", "nihao", true},   // the readings in full
        {"你好", "nh", true},      // their initials
        {"你好", "nhao", true},    // initials and full readings mixed
        {"你好", "niha", true},    // the last reading still being typed
        {"你好", "ni好", true},    // Chinese beside pinyin
        {"你好", "你好", true},    // the characters themselves
        {"你好", " NiHao ", true}, // case and spaces around do not count
        {"你好啊", "hao", true},   // a run inside the name
        {"你好", "nhh", false},    // more than the name has
        {"你好", "hn", false},     // out of order
        {"你好", "nb", false},     // no match
        {"行李", "xingli", true},  // a character with several readings, each of them
        {"行李", "hangli", true},
        {"银行", "yinhang", true},
        {"长城", "cc", true},   // ch as c
        {"长城", "chch", true}, // ch as the initial
        {"长城", "zhangcheng", true},
        {"绿茶", "lvcha", true},
        {"绿茶", "lucha", true},
        {"Smile01.gif", "smile", true}, // Latin text whatever its case
        {"Smile01.gif", "SMILE0", true},
        {"Smile01.gif", "ile01", true},
        {"Smile01.gif", "smiel", false},
        {"狗狗dog", "ggdog", true}, // Latin and Chinese in one name
        {"狗狗dog", "dg", false},
        {"笑", "", false}, // nothing typed finds nothing
    };
    for (const auto& c : cases) {
        const MatchableName name(QString::fromUtf8(c.name));
        EXPECT_EQ(name.match(QString::fromUtf8(c.query)).has_value(), c.found)
            << c.name << " / " << c.query;
    }
}

TEST(NameMatch, BetterMatchesScoreHigher) {
    const auto score = [](const char* name, const char* query) {
        return MatchableName(QString::fromUtf8(name))
            .match(QString::fromUtf8(query))
            .value_or(-1000);
    };
    EXPECT_GT(score("你好", "nihao"), score("你好", "nh")) << "whole readings before initials";
    EXPECT_GT(score("好人", "hao"), score("你好", "hao")) << "from the start before inside";
    EXPECT_GT(score("好", "hao"), score("好人", "hao")) << "the shorter name first";
}
} // namespace
