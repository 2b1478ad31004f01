// What the fuzz targets share: a scratch file for readers that take a path,
// in memory where the machine has it, writing and reading it back, and a
// check that aborts with its words.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kelvo::fuzz {

// A file of this process's own.
inline std::string ScratchPath(const char* name) {
    const char* dir = std::getenv("TMPDIR");
    const std::string folder = dir && *dir ? dir : access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return folder + "/kelvo-fuzz-" + std::to_string(getpid()) + "-" + name;
}

inline void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz: %s\n", what);
        std::abort();
    }
}

// Writes the input to path, replacing what it held.
inline void WriteInput(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    Check(f != nullptr, "cannot write the input file");
    Check(size == 0 || std::fwrite(data, 1, size, f) == size, "cannot write the input file");
    Check(std::fclose(f) == 0, "cannot write the input file");
}

// The whole of the file at path, as a reader under test wrote it.
inline std::string ReadBack(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    Check(f != nullptr, "cannot read the saved file");
    std::string bytes;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

// A scratch file (or folder) that goes when the fuzzer ends.
class Scratch {
public:
    explicit Scratch(const char* name) : path_(ScratchPath(name)) {}
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace kelvo::fuzz
