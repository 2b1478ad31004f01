// Placeholder until the SDL back end lands.
#include "platform/sdl/SdlPlatform.h"

#include "platform/Failure.h"

namespace kelvo::sdl {

struct SdlPlatform::Impl {};

SdlPlatform::SdlPlatform(SdlOptions) : impl_(std::make_unique<Impl>()) {}
SdlPlatform::~SdlPlatform() = default;
Platform& SdlPlatform::Get() { throw GameFailure("the SDL back end is not built yet"); }

}  // namespace kelvo::sdl
