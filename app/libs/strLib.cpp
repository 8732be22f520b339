#include "app/libs/strLib.h"

#include <vector>

#include "platform/display/Text.h"

namespace valdoria {

namespace {

// The byte length a first byte announces, or 0 for a byte that cannot start a character.
// Byte 0 starts a one-byte character for the walks, though charbytes does not report it.
int announcedLength(unsigned char b) {
    if (b <= 127) return 1;
    if (b >= 194 && b <= 223) return 2;
    if (b >= 224 && b <= 239) return 3;
    if (b >= 240 && b <= 244) return 4;
    return 0;
}

bool isContinuation(unsigned char b) { return b >= 128 && b <= 191; }

// One step of the character walk from byte i: where the character ends, and whether the byte
// at i could start one at all. A character takes the continuation bytes that really follow
// its first byte, up to the announced length, so a cut sequence never swallows the next letter.
struct Step {
    std::size_t end;
    bool valid;
};

Step stepAt(std::string_view text, std::size_t i) {
    int n = announcedLength(static_cast<unsigned char>(text[i]));
    if (n == 0) return {i + 1, false};
    std::size_t j = i + 1;
    while (j < i + n && j < text.size() && isContinuation(static_cast<unsigned char>(text[j]))) ++j;
    return {j, true};
}

// Copies text character by character, replacing those the table holds and dropping bytes that
// neither start nor continue a character. ASCII letters go through asciiMap first.
template <typename AsciiMap>
std::string mapCharacters(std::string_view text, const std::map<std::string, std::string>& table, AsciiMap asciiMap) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        Step s = stepAt(text, i);
        if (s.valid) {
            std::string_view ch = text.substr(i, s.end - i);
            if (ch.size() == 1) {
                out += asciiMap(ch[0]);
            } else if (auto it = table.find(std::string(ch)); it != table.end()) {
                out += it->second;
            } else {
                out += ch;
            }
        }
        i = s.end;
    }
    return out;
}

char keepAscii(char c) { return c; }
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Both case tables, read from one list of pairs so they can never disagree.
const std::vector<std::pair<std::string, std::string>>& casePairs() {
    static const std::vector<std::pair<std::string, std::string>> pairs = {
        {"à", "À"}, {"á", "Á"}, {"â", "Â"}, {"ã", "Ã"}, {"ä", "Ä"}, {"ç", "Ç"}, {"è", "È"}, {"é", "É"},
        {"ê", "Ê"}, {"ë", "Ë"}, {"ì", "Ì"}, {"í", "Í"}, {"î", "Î"}, {"ï", "Ï"}, {"ò", "Ò"}, {"ó", "Ó"},
        {"ô", "Ô"}, {"ö", "Ö"}, {"ù", "Ù"}, {"ú", "Ú"}, {"û", "Û"}, {"ü", "Ü"},
    };
    return pairs;
}

}  // namespace

const std::map<std::string, std::string>& StrLib::stripAccentTable() {
    static const std::map<std::string, std::string> table = [] {
        const std::pair<const char*, std::vector<const char*>> rows[] = {
            {"a", {"à", "á", "â", "ã", "ä"}}, {"c", {"ç"}}, {"e", {"è", "é", "ê", "ë"}},
            {"i", {"ì", "í", "î", "ï"}},      {"n", {"ñ"}}, {"o", {"ò", "ó", "ô", "õ", "ö"}},
            {"u", {"ù", "ú", "û", "ü"}},      {"y", {"ý", "ÿ"}},
            {"A", {"À", "Á", "Â", "Ã", "Ä"}}, {"C", {"Ç"}}, {"E", {"È", "É", "Ê", "Ë"}},
            {"I", {"Ì", "Í", "Î", "Ï"}},      {"N", {"Ñ"}}, {"O", {"Ò", "Ó", "Ô", "Õ", "Ö"}},
            {"U", {"Ù", "Ú", "Û", "Ü"}},      {"Y", {"Ý"}},
        };
        std::map<std::string, std::string> t;
        for (const auto& [base, letters] : rows)
            for (const char* letter : letters) t.emplace(letter, base);
        return t;
    }();
    return table;
}

const std::map<std::string, std::string>& StrLib::tableStrUpper() {
    static const std::map<std::string, std::string> table(casePairs().begin(), casePairs().end());
    return table;
}

const std::map<std::string, std::string>& StrLib::tableStrLower() {
    static const std::map<std::string, std::string> table = [] {
        std::map<std::string, std::string> t;
        for (const auto& [small, capital] : casePairs()) t.emplace(capital, small);
        return t;
    }();
    return table;
}

std::size_t StrLib::len(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i = stepAt(text, i).end) ++count;
    return count;
}

std::string StrLib::sub(std::string_view text, std::optional<long> first, long last) {
    if (!first) return {};
    long length = static_cast<long>(len(text));
    long from = *first < 0 ? length + *first + 1 : *first;
    long to = last < 0 ? length + last + 1 : last;
    if (from < 1) from = 1;
    if (to > length) to = length;
    if (to < from) return {};
    std::size_t begin = text.size(), end = text.size();
    long index = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t next = stepAt(text, i).end;
        ++index;
        if (index == from) begin = i;
        if (index == to) {
            end = next;
            break;
        }
        i = next;
    }
    return std::string(text.substr(begin, end - begin));
}

std::optional<int> StrLib::charbytes(std::string_view text, std::size_t pos) {
    if (pos < 1 || pos > text.size()) return std::nullopt;
    unsigned char b = static_cast<unsigned char>(text[pos - 1]);
    int n = announcedLength(b);
    if (b == 0 || n == 0) return std::nullopt;
    return n;
}

std::string StrLib::utf8Upper(std::string_view text) { return mapCharacters(text, tableStrUpper(), upperAscii); }

std::string StrLib::utf8Lower(std::string_view text) { return mapCharacters(text, tableStrLower(), lowerAscii); }

std::string StrLib::stripAccents(std::string_view text) { return mapCharacters(text, stripAccentTable(), keepAscii); }

std::string StrLib::rtrim(std::string_view text, std::string_view set) {
    std::size_t end = text.size();
    while (end > 0 && set.find(text[end - 1]) != std::string_view::npos) --end;
    return std::string(text.substr(0, end));
}

std::string StrLib::trimSpace(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

void StrLib::formatTextEllipsis(platform::Text& textObject, double maxWidth) {
    if (textObject.measured().width <= maxWidth) return;
    const std::string original = textObject.text();
    // The first cut takes one character, every later one two more.
    long keep = static_cast<long>(len(original)) - 1;
    while (textObject.measured().width > maxWidth) {
        // Nothing left to cut: the empty text is the end even when no width is small enough
        // for it (a zero or negative width), so the loop always stops.
        if (keep < 1) {
            textObject.setText("");
            break;
        }
        textObject.setText(sub(original, 1, keep));
        keep -= 2;
    }
    textObject.setText(textObject.text() + std::string(kEllipsis));
}

}  // namespace valdoria
