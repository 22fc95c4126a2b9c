#include "tags/TagFactory.h"

#include "tags/CRawTag.h"

namespace orx {

std::unique_ptr<CTag> CreateTag(int kind) {
  if (!IsValidTagKind(kind)) return nullptr;
  switch (kind) {
    default:
      return std::make_unique<CRawTag>(static_cast<TagKind>(kind));
  }
}

}  // namespace orx
