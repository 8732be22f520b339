// Runs a fuzz target without libFuzzer: over every corpus file given (files or folders),
// and over fixed cuts and byte flips of each, so that a plain build checks the target's
// properties on a few thousand damaged inputs.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size);

namespace fs = std::filesystem;

namespace {

constexpr int kCutsPerFile = 16;
constexpr int kFlipsPerFile = 200;
constexpr std::uint32_t kSeed = 0x5eed;

void run(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

int replay(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(in)), {});
    int inputs = 0;
    run(original), ++inputs;
    for (int i = 1; i < kCutsPerFile; ++i) run(original.substr(0, original.size() * i / kCutsPerFile)), ++inputs;
    std::uint32_t state = kSeed;
    for (int i = 0; i < kFlipsPerFile && !original.empty(); ++i) {
        std::string mutated = original;
        for (int flips = 1 + i % 3; flips > 0; --flips) {
            state = state * 1664525u + 1013904223u;
            mutated[state % mutated.size()] ^= static_cast<char>(1u << (state >> 29));
        }
        run(mutated), ++inputs;
    }
    return inputs;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        if (fs::is_directory(argv[i])) {
            for (const auto& e : fs::directory_iterator(argv[i])) files.push_back(e.path());
        } else {
            files.emplace_back(argv[i]);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: %s corpus-file-or-folder...\n", argv[0]);
        return 2;
    }
    int inputs = 0;
    for (const auto& f : files) inputs += replay(f);
    // Any broken property aborts inside the target, so reaching here means every input passed.
    std::printf("%s: %zu corpus files, %d inputs\n", fs::path(argv[0]).filename().c_str(), files.size(), inputs);
    return 0;
}
