/*
 * Gives each test a folder of its own under the system's temporary one and clears it away
 * afterwards. The constructor makes the folder and may fill it through CopyAssets; the destructor
 * removes it with everything inside. ReadFile and WriteFile work on whole files as raw bytes, so
 * line ends stay as they are.
 */
#include "tests/support/TestFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kelvo::test {

TestFolder::TestFolder(bool withAssets) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kelvo-test-XXXXXX").string();
    // mkdtemp replaces the X letters in place, so tmpl then holds the real name.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = tmpl;
    if (withAssets) CopyAssets(path_);
}

void CopyAssets(const std::string& to) {
    for (const auto& entry : std::filesystem::directory_iterator(KELVO_SOURCE_DIR "/assets")) {
        std::filesystem::copy_file(entry.path(), std::filesystem::path(to) / entry.path().filename());
    }
}

TestFolder::~TestFolder() {
    std::error_code ec;
    // A test may have taken away the owner's rights, which would stop the removal. Errors go to ec
    // because a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

}  // namespace kelvo::test
