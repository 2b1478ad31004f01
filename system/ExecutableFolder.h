// Where the running program lies, the folder its data is found from.
#pragma once

#include <string>

namespace kelvo {

// The folder of the running executable, from /proc/self/exe.
std::string ExecutableFolder();

}  // namespace kelvo
