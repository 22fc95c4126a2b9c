#pragma once
// Makes a tag of a kind with the kind's defaults (not yet on a screen).
#include <memory>

#include "tags/CTag.h"

namespace orx {

std::unique_ptr<CTag> CreateTag(int kind);

}  // namespace orx
