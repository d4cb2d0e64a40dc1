// Feeds files to a fuzz target without libFuzzer, so the ordinary build and test run replay the
// seeds and every input a fuzzer once found. Usage: replay_<target> PATH...; a PATH is a file,
// a folder (each file in it, in name order) or a folder followed by "/*.ext" (its files with
// that extension). A missing folder fails the run: a replay that reads nothing proves nothing.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

bool Collect(const std::string& argument, std::vector<fs::path>& files) {
    std::string folder = argument;
    std::string extension;
    const std::size_t star = argument.rfind("/*.");
    if (star != std::string::npos && star + 3 < argument.size()) {
        folder = argument.substr(0, star);
        extension = argument.substr(star + 2);
    }
    std::error_code error;
    if (extension.empty() && fs::is_regular_file(argument, error)) {
        files.emplace_back(argument);
        return true;
    }
    if (!fs::is_directory(folder, error)) {
        std::fprintf(stderr, "replay: no such file or folder: %s\n", argument.c_str());
        return false;
    }
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension)) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize != nullptr) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    std::vector<fs::path> files;
    bool complete = true;
    for (int i = 1; i < argc; ++i) {
        complete = Collect(argv[i], files) && complete;
    }
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Printed first, so a crash names the input that caused it.
        std::fprintf(stderr, "replay: %s\n", file.c_str());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("replay: %zu inputs\n", files.size());
    return complete && !files.empty() ? 0 : 1;
}
