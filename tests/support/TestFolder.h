// A temporary program folder holding a copy of the game's assets, removed
// when the test ends.
#pragma once

#include <filesystem>
#include <string>

namespace kelvo::test {

class TestFolder {
public:
    // With withAssets the bitmaps, waves and hscores.dat are copied in.
    explicit TestFolder(bool withAssets = true);
    ~TestFolder();
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The shipped assets copied into the folder `to`.
void CopyAssets(const std::string& to);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& contents);

}  // namespace kelvo::test
