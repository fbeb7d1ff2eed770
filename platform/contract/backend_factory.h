// The backend of the real program; each backend library defines it and the build links one.
#pragma once

#include <memory>

#include "platform/framework/backend/backend.h"

namespace platform {

std::unique_ptr<TBackend> CreateBackend();

}  // namespace platform
