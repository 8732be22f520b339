/*
 * Holds fixed tables of content codes, put together from literals and numbered ranges. Each table
 * is a function-local static, built on the first call and handed out by const reference, so
 * callers may keep that reference for the rest of the run.
 */
#include "tools/contentgen/Codes.h"

namespace valdoria::contentgen {

// Both ends are included: codeRange("n", 10, 23) gives the 14 codes n10 to n23. If first is above
// last, the list is empty.
std::vector<std::string> codeRange(const std::string& prefix, int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

namespace {

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

const std::vector<ThemeCodes>& placeThemes() {
    // Joining keeps the parts in order. A theme's letter and its code prefix can differ: 'r' lists
    // q codes, and leaves out q15 between its two ranges.
    static const std::vector<ThemeCodes> themes = {
        {'n', join({codeRange("n", 10, 23), {"n25", "n26", "n28"}}), 420},
        {'v', join({codeRange("v", 10, 20), {"v99"}}), 420},
        {'a', join({codeRange("a", 10, 22), {"a98"}}), 330},
        {'r', join({codeRange("q", 10, 14), codeRange("q", 16, 26), {"q30", "q37", "q38", "q39", "q98"}}), 640},
        {'h', join({codeRange("h", 10, 18), {"h98"}}), 470},
        {'m', {"m17", "m18", "m98"}, 230},
        {'z', {"z10", "z11", "z12", "z14"}, 260},
        {'s', codeRange("s", 10, 14), 180},
    };
    return themes;
}

const std::vector<std::string>& eventCodes() {
    static const std::vector<std::string> codes = codeRange("k", 10, 24);
    return codes;
}

const std::vector<std::string>& memberCodes() {
    static const std::vector<std::string> codes = {"x99", "v99", "a98", "h98"};
    return codes;
}

// Themes 'n', 'z' and 's' reach the default and have no tile code. q98 and m98 are given here but
// are not in memberCodes().
std::string memberTileCode(char theme) {
    switch (theme) {
        case 'a': return "a98";
        case 'h': return "h98";
        case 'r': return "q98";
        case 'm': return "m98";
        case 'v': return "v99";
        default: return "";
    }
}

const LabelCodes& labelCodes() {
    static const LabelCodes codes = {
        join({codeRange("e", 10, 34), codeRange("h", 10, 20), codeRange("sn", 10, 18), codeRange("i", 10, 16),
              codeRange("o", 10, 15), codeRange("a", 10, 13), codeRange("a", 15, 18)}),
        codeRange("h", 10, 12),
        codeRange("l", 10, 25),
        codeRange("r", 10, 18),
        codeRange("p", 10, 15),
        codeRange("s", 10, 86),
        codeRange("u", 10, 23),
        {"p10,", "p11,", "p12,", "p13,", "p14,", "p10,p11,", "p10,p11,p12,", "p10,p11,p12,p13,", "p11,p12,",
         "p11,p12,p13,", "p11,p12,p13,p14,", "p11,p13,", "p12,p13,", "p12,p13,p14,", "p13,p14,"},
        {"1", "2", "3", "4"},
    };
    return codes;
}

}  // namespace valdoria::contentgen
