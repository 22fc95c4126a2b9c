#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace orx {
class COrbisDoc;
class CScreenData;
class CTag;
namespace cli {

// One tag and one screen (with its tags) exactly as the project's JSON holds
// them, compact, for the script's `props`.
std::string TagJsonText(const CTag& tag, const COrbisDoc& doc);
std::string ScreenJsonText(const CScreenData& screen, const COrbisDoc& doc);

// The whole project as one JSON object: areas as read, settings, the four
// resource lists, messages, user images and screens (indented by `indent`
// spaces a level, compact when it is negative).
std::string ProjectJsonText(const COrbisDoc& doc, int indent = -1);

// The JSON as text (indented when `indent` is 0 or more); a string that is
// not valid UTF-8 is written with replacement characters, never thrown on.
std::string DumpJson(const nlohmann::ordered_json& j, int indent = -1);

}  // namespace cli
}  // namespace orx
