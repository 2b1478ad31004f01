// A scratch file: a file without a name in the temporary folder, for data a
// program keeps while it runs and wants back (the recording of the game being
// played). Having no name, it goes with the program however that ends.
#pragma once

#include <string>

namespace kelvo {

// A descriptor opened for reading and writing, or -1 with why set. $TMPDIR,
// else /tmp.
int OpenScratchFile(std::string& why);

}  // namespace kelvo
