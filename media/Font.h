// A font description as the game sets it: face name, size in points, bold
// and underline. Faces are resolved to installed fonts by name.
#pragma once

#include <string>

namespace kelvo {

struct FontDesc {
    std::string face = "Arial";
    int size = 8;
    bool bold = false;
    bool underline = false;

    bool operator==(const FontDesc&) const = default;
};

}  // namespace kelvo
