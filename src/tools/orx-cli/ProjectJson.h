#pragma once
#include <nlohmann/json.hpp>

namespace orx {
class COrbisDoc;
namespace cli {

// The whole project as one JSON object: areas as read, settings, the four
// resource lists, messages, user images and screens.
nlohmann::ordered_json ProjectToJson(const COrbisDoc& doc);

}  // namespace cli
}  // namespace orx
