#pragma once
// The JSON Schema of the project text (docs/project-text.schema.json).
#include <string>

namespace orx {

std::string ProjectTextSchema();

}  // namespace orx
