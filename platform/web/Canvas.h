// The canvas the page shows the picture on, the target of the mouse's
// events and of the pointer lock.
#pragma once

namespace kelvo::web {

constexpr const char* kCanvas = "#canvas";

}  // namespace kelvo::web
