// Writes the table of Mandarin readings the search matches Chinese names by, as C++ source,
// from the Unicode Han database's readings file (Unihan_Readings.txt, on standard input).
// A character's readings are those of kMandarin, kXHC1983 (现代汉语词典) and kTGHZ2013
// (通用规范汉字字典): the modern readings, every one of a character with several (长: chang
// and zhang), without the rarer ones kHanyuPinyin adds. Tones go; ü is written v.
// Usage: make-pinyin-table < Unihan_Readings.txt > PinyinTable.cpp

#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
// The toned vowels of the readings, as UTF-8, and what they become.
const std::vector<std::pair<std::string, std::string>> kToned = {
    {"ā", "a"}, {"á", "a"}, {"ǎ", "a"}, {"à", "a"}, {"ē", "e"}, {"é", "e"}, {"ě", "e"},
    {"è", "e"}, {"ī", "i"}, {"í", "i"}, {"ǐ", "i"}, {"ì", "i"}, {"ō", "o"}, {"ó", "o"},
    {"ǒ", "o"}, {"ò", "o"}, {"ū", "u"}, {"ú", "u"}, {"ǔ", "u"}, {"ù", "u"}, {"ǖ", "v"},
    {"ǘ", "v"}, {"ǚ", "v"}, {"ǜ", "v"}, {"ü", "v"}, {"ń", "n"}, {"ň", "n"}, {"ǹ", "n"},
    {"ḿ", "m"}, {"m̀", "m"}, {"ê̄", "e"}, {"ế", "e"}, {"ê̌", "e"}, {"ề", "e"}, {"ê", "e"},
};

// The reading without tones, in a-z only; empty when something else is left.
std::string plain(std::string reading) {
    for (const auto& [toned, base] : kToned)
        for (size_t at = reading.find(toned); at != std::string::npos; at = reading.find(toned))
            reading.replace(at, toned.size(), base);
    for (char c : reading)
        if (c < 'a' || c > 'z')
            return {};
    return reading;
}
} // namespace

int main() {
    std::map<unsigned long, std::set<std::string>> readings;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.rfind("U+", 0) != 0)
            continue;
        std::istringstream fields(line);
        std::string code, field, value;
        std::getline(fields, code, '\t');
        std::getline(fields, field, '\t');
        std::getline(fields, value);
        if (field != "kMandarin" && field != "kXHC1983" && field != "kTGHZ2013")
            continue;
        const unsigned long point = std::stoul(code.substr(2), nullptr, 16);
        std::istringstream words(value);
        for (std::string word; words >> word;) {
            // kXHC1983 and kTGHZ2013 give "page.position:reading".
            const size_t colon = word.rfind(':');
            const std::string reading =
                plain(colon == std::string::npos ? word : word.substr(colon + 1));
            if (!reading.empty())
                readings[point].insert(reading);
        }
    }
    if (readings.empty()) {
        std::cerr << "make-pinyin-table: no readings in the input\n";
        return 1;
    }
    std::cout << "// Made by tools/make-pinyin-table.cpp from the Unicode Han database; do not "
                 "edit.\n#include \"search/PinyinTable.h\"\n\n"
                 "std::span<const PinyinTableEntry> pinyinTable() {\n"
                 "    static constexpr PinyinTableEntry entries[] = {\n";
    for (const auto& [point, set] : readings) {
        std::string joined;
        for (const std::string& reading : set)
            joined += (joined.empty() ? "" : " ") + reading;
        std::cout << "        {0x" << std::hex << std::uppercase << point << std::dec << ", \""
                  << joined << "\"},\n";
    }
    std::cout << "    };\n    return entries;\n}\n";
    return 0;
}
