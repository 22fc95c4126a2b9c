// Projects as text. Invariants:
// - import(export(P)) saves the very file that opening P and saving gives,
//   for every fixture, the sample and mutants of them that still open;
//   exporting the imported project gives the same text again;
// - a text with any error imports nothing: the document stays as it was,
//   and each error names the JSON path of the member at fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "ProjectTestWorld.h"
#include "project/ProjectFile.h"
#include "project/ProjectText.h"
#include "project/ProjectTextSchema.h"
#include "resources/CMessageTable.h"

namespace orx::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector, not an
// error.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Encodes the document's areas into its buffers before building the file bytes, so each call shows
// what a save would write at that moment.
std::vector<uint8_t> Saved(COrbisDoc& doc) {
  doc.EncodeAreas();
  return BuildProjectBytes(doc.Buffers());
}

// Takes every .oep file in the three fixture folders, every regular file in the fuzz regression
// folder whatever its extension, and the sample. Directory iteration order is unspecified, so
// sorting gives a fixed order, and with it a fixed pairing of files to the seeded random numbers
// in the mutation test.
std::vector<fs::path> ProjectFiles() {
  std::vector<fs::path> files;
  for (const char* dir : {"projects", "normalise", "damaged"})
    for (const auto& e : fs::directory_iterator(fs::path(ORX_FIXTURE_DIR) / dir))
      if (e.path().extension() == ".oep") files.push_back(e.path());
  // Inputs that once broke the project file fuzz target.
  for (const auto& e : fs::directory_iterator(fs::path(ORX_FIXTURE_DIR) / "fuzz-regressions/project_file"))
    if (e.is_regular_file()) files.push_back(e.path());
  files.push_back(fs::path(ORX_SOURCE_DIR) / "assets/samples/Sample.OEP");
  std::sort(files.begin(), files.end());
  return files;
}

// One error per line, so a failing assertion shows every error the import reported.
std::string Joined(const std::vector<TextError>& errors) {
  std::string s;
  for (const auto& e : errors) s += e.Text() + "\n";
  return s;
}

class ProjectTextTest : public ::testing::Test {
 protected:
  // Each test gets a new fixture, so each runs on its own temporary installation with a started
  // application and an empty document.
  void SetUp() override { world.Start(); }

  // Opens `file`; false when the editor refuses it.
  bool Open(std::span<const uint8_t> file) { return world.doc->OpenBytes(file, "p.oep").ok(); }

  // Exports, imports the text into the same document and checks that the
  // saved file and the text come back unchanged.
  void ExpectRoundTrip(const std::string& what) {
    // Taken before the export and import, so the comparison below checks that the import rebuilt
    // the same file.
    const std::vector<uint8_t> saved = Saved(*world.doc);
    const std::string text = ExportProjectText(*world.doc);
    std::vector<TextError> errors;
    // An ASSERT here returns only from this helper, not from the test; callers that loop must
    // check HasFailure themselves.
    ASSERT_TRUE(ImportProjectText(text, *world.doc, &errors)) << what << "\n" << Joined(errors);
    // The imported project belongs to no file, so it has no path and counts as modified.
    EXPECT_TRUE(world.doc->PathName().empty()) << what;
    EXPECT_TRUE(world.doc->IsModified()) << what;  // no file holds it yet
    EXPECT_EQ(Saved(*world.doc), saved) << what;
    // Exporting the imported project must give the same text again, not just an equivalent one.
    EXPECT_EQ(ExportProjectText(*world.doc), text) << what;
  }

  ProjectWorld world;
};

TEST_F(ProjectTextTest, EveryFixtureAndTheSampleRoundTripByteForByte) {
  int opened = 0;
  for (const fs::path& file : ProjectFiles()) {
    // Files the editor refuses, such as some damaged fixtures, are skipped rather than counted as
    // failures.
    if (!Open(ReadBytes(file))) continue;
    ++opened;
    ExpectRoundTrip(file.filename().string());
  }
  // Stops the test from passing when almost nothing opens.
  EXPECT_GT(opened, 20);
}

TEST_F(ProjectTextTest, MutatedProjectsThatOpenRoundTripByteForByte) {
  // Mutants of every fixture: bytes inside the areas changed at random, as
  // the project file fuzz target changes them; the ones that still open hold
  // values the editor never writes itself.
  std::mt19937 random(1234);
  int opened = 0;
  for (const fs::path& file : ProjectFiles()) {
    const std::vector<uint8_t> original = ReadBytes(file);
    // Ensures the mutation range below is at least 13 bytes wide, so the modulo never divides by
    // zero.
    if (original.size() <= kHeaderSize + 16) continue;
    for (int round = 0; round < 12; ++round) {
      std::vector<uint8_t> mutant = original;
      // Between 1 and 24 byte changes per mutant.
      const int changes = 1 + static_cast<int>(random() % 24);
      for (int c = 0; c < changes; ++c) {
        // Leave each area's length word alone so the mutant stays a file.
        const size_t at = kHeaderSize + 4 + random() % (mutant.size() - kHeaderSize - 4);
        mutant[at] = static_cast<uint8_t>(random());
      }
      // Most mutants are refused on opening; only those that open are round-tripped.
      if (!Open(mutant)) continue;
      ++opened;
      ExpectRoundTrip(file.filename().string() + " mutant " + std::to_string(round));
      // Ends the test at the first failing mutant: ExpectRoundTrip's ASSERT does not stop the
      // loop, and up to twelve rounds per file could otherwise repeat the same fault.
      if (HasFailure()) return;
    }
  }
  // At least 51 of the mutants must open, so the round trip is really exercised on unusual values.
  EXPECT_GT(opened, 50);
}

TEST_F(ProjectTextTest, TheTextIsReadable) {
  ASSERT_TRUE(Open(ReadBytes(fs::path(ORX_SOURCE_DIR) / "assets/samples/Sample.OEP")));
  const Json j = Json::parse(ExportProjectText(*world.doc));
  EXPECT_EQ(j.at("format"), "orx-project-text");
  EXPECT_EQ(j.at("format_version"), 1);
  // Screens in number order; tags name their kind; addresses their text.
  int last = -1;
  bool sawAddress = false;
  for (const Json& s : j.at("screens")) {
    EXPECT_GT(s.at("number").get<int>(), last);
    last = s.at("number").get<int>();
    for (const Json& t : s.at("tags")) {
      EXPECT_TRUE(t.at("kind").is_string());
      if (t.contains("address")) {
        EXPECT_FALSE(t.at("address").at("text").get<std::string>().empty());
        sawAddress = true;
      }
    }
  }
  // The sample must contain at least one tag with an address, or the address check above proved
  // nothing.
  EXPECT_TRUE(sawAddress);
  for (const Json& image : j.at("images"))
    for (const Json& row : image.at("rows"))
      EXPECT_EQ(row.get<std::string>().find_first_not_of("#."), std::string::npos);
}

TEST_F(ProjectTextTest, AnEditedTextImportsAsEdited) {
  world.NewProject();
  Json j = Json::parse(ExportProjectText(*world.doc));
  // Replaces the whole message list with one entry whose id is 7.
  j["messages"] = Json::array({{{"id", 7}, {"text", "Pump"}}});
  Json text = {{"kind", "text"}, {"x", 3}, {"y", 4}, {"text", "Hello"}, {"font", 0}, {"outline", 0}, {"reverse", 0}};
  // Screen 0 is left with just this one text tag.
  j["screens"][0]["tags"] = Json::array({text});
  // A 3-by-2 image: each string is one row, three characters wide.
  j["images"] = Json::array({{{"id", 3}, {"width", 3}, {"height", 2}, {"rows", {"#.#", ".#."}}}});
  std::vector<TextError> errors;
  ASSERT_TRUE(ImportProjectText(j.dump(), *world.doc, &errors)) << Joined(errors);
  // Imported messages land in the application's message table, not in the document.
  ASSERT_NE(world.app.Messages().Find(7), nullptr);
  EXPECT_EQ(world.app.Messages().Find(7)->text, "Pump");
  CScreenData* screen = world.doc->FindScreen(0);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->TagCount(), 1u);
  EXPECT_EQ(screen->TagAt(0)->Kind(), kTagText);
  EXPECT_EQ(screen->TagAt(0)->X(), 3);
  const Json back = Json::parse(ExportProjectText(*world.doc));
  // The re-export gives back the rows exactly as they were written.
  EXPECT_EQ(back["images"][0]["rows"], Json::array({"#.#", ".#."}));
  EXPECT_EQ(back["screens"][0]["tags"][0]["text"], "Hello");
}

TEST_F(ProjectTextTest, AnEditedAddressGoesThroughTheChannelsDriver) {
  // Channel 1 of a new project is an NX Series PLC, whose driver speaks
  // "area + number".
  world.NewProject();
  CScreenData* screen = world.doc->FindScreen(0);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->AddTag(kTagDigit, false), 0);
  Json j = Json::parse(ExportProjectText(*world.doc));
  // A reference into j, so the edits below change the text that is imported, and the loop further
  // down reuses it.
  Json& address = j["screens"][0]["tags"][0]["address"];
  address["channel"] = 1;
  address["text"] = "D100";
  std::vector<TextError> errors;
  ASSERT_TRUE(ImportProjectText(j.dump(), *world.doc, &errors)) << Joined(errors);
  const Json back = Json::parse(ExportProjectText(*world.doc));
  const Json& stored = back["screens"][0]["tags"][0]["address"];
  EXPECT_EQ(stored["text"], "D100");
  EXPECT_EQ(stored["channel"], 1);
  // The stored form was recomputed from the new text through the driver, so it no longer matches
  // the exported one.
  EXPECT_NE(stored["stored"], address["stored"]);

  // A number past the area and an area the PLC lacks are refused by name.
  for (const char* text : {"D99999", "Q5"}) {
    address["text"] = text;
    // The document already holds D100 from the import above, so each refused text must be rejected
    // on its own.
    EXPECT_FALSE(ImportProjectText(j.dump(), *world.doc, &errors)) << text;
    // Exactly one error each time, at the address text rather than somewhere else.
    ASSERT_EQ(errors.size(), 1u) << Joined(errors);
    EXPECT_EQ(errors[0].path, "screens[0].tags[0].address.text");
  }
}

// A broken text: the change made to an exported project, the path the error
// must name and a word of its message.
struct BrokenCase {
  // Also becomes the generated test name.
  const char* name;
  // Applied to the export of the project built in NamesThePathAndImportsNothing: tags[0] is text,
  // tags[1] a digit and tags[2] a message tag.
  void (*edit)(Json& j);
  // Matched as a prefix of an error's path.
  const char* path;
  // Matched as a substring of that same error's message.
  const char* message;
};

// operator[] on a non-const json inserts any member that is missing instead of throwing.
Json& FirstTag(Json& j) { return j["screens"][0]["tags"][0]; }

const BrokenCase kBroken[] = {
    {"unknown top-level key", [](Json& j) { j["colour"] = 1; }, "colour", "unknown key"},
    {"wrong format", [](Json& j) { j["format"] = "other"; }, "format", "expects"},
    {"newer format version", [](Json& j) { j["format_version"] = 2; }, "format_version", "out of range"},
    {"settings value of the wrong type", [](Json& j) { j["settings"]["initial_screen"] = "0"; },
     "settings.initial_screen", "whole number"},
    {"settings value out of range", [](Json& j) { j["settings"]["backlight_wait"] = 70000; },
     "settings.backlight_wait", "out of range"},
    {"channel value missing", [](Json& j) { j["settings"]["channel_2"].erase("timeout"); },
     "settings.channel_2.timeout", "missing"},
    {"hex of the wrong length", [](Json& j) { j["settings"]["leading_word"] = "f5"; }, "settings.leading_word",
     "hex digits"},
    {"unknown tag key", [](Json& j) { FirstTag(j)["colour"] = 1; }, "screens[0].tags[0].colour", "unknown key"},
    {"unknown tag kind", [](Json& j) { FirstTag(j)["kind"] = "gauge"; }, "screens[0].tags[0].kind", "unknown"},
    {"tag text the code page cannot hold", [](Json& j) { FirstTag(j)["text"] = "\xF0\x9F\x98\x80"; },
     "screens[0].tags[0].text", "code page"},
    {"tag text too long", [](Json& j) { FirstTag(j)["text"] = std::string(25, 'A'); }, "screens[0].tags[0].text",
     "too long"},
    {"address the panel refuses", [](Json& j) { j["screens"][0]["tags"][1]["address"]["text"] = "ZZ9"; },
     "screens[0].tags[1].address.text", "refused"},
    {"address value of the wrong type", [](Json& j) { j["screens"][0]["tags"][1]["address"]["station"] = true; },
     "screens[0].tags[1].address.station", "whole number"},
    {"message entries past the table", [](Json& j) {
       // 51 entries, one more than the 50 the message expects.
       Json entries = Json::array();
       for (int i = 0; i < 51; ++i) entries.push_back({{"value", i}, {"message", 1}});
       j["screens"][0]["tags"][2]["entries"] = entries;
     }, "screens[0].tags[2].entries", "at most 50"},
    {"function keys not eight", [](Json& j) { j["screens"][0]["function_keys"].erase(0); },
     "screens[0].function_keys", "8 objects"},
    {"screen listed twice", [](Json& j) { j["screens"].push_back(j["screens"][0]); }, "screens[1].number",
     "twice"},
    {"message listed twice", [](Json& j) {
       // Both entries use id 1, so the error is reported at the second one.
       j["messages"] = Json::array({{{"id", 1}, {"text", "A"}}, {{"id", 1}, {"text", "B"}}});
     }, "messages[1].id", "twice"},
    {"message too long", [](Json& j) { j["messages"] = Json::array({{{"id", 1}, {"text", std::string(100, 'x')}}}); },
     "messages[0].text", "too long"},
    {"image row of the wrong width", [](Json& j) {
       // The width says 2, but the second row has only one character.
       j["images"] = Json::array({{{"id", 1}, {"width", 2}, {"height", 2}, {"rows", {"##", "#"}}}});
     }, "images[0].rows[1]", "width"},
    {"image too large", [](Json& j) {
       // The row matches the width, so only the width itself is at fault.
       j["images"] = Json::array({{{"id", 1}, {"width", 193}, {"height", 1}, {"rows", {std::string(193, '.')}}}});
     }, "images[0].width", "out of range"},
    {"too many digit tags on a screen", [](Json& j) {
       // 51 copies of the digit tag give 52 on the screen; the path is only the prefix
       // "screens[0].tags[", so any tag index matches.
       Json digit = j["screens"][0]["tags"][1];
       for (int i = 0; i < 51; ++i) j["screens"][0]["tags"].push_back(digit);
     }, "screens[0].tags[", "at most"},
    {"screen area overflow", [](Json& j) {
       // Copies of screen 0 without tags, numbered 1 to 99, give 100 screens in all, which must
       // overflow the screen area.
       Json s = j["screens"][0];
       s["tags"] = Json::array();
       for (int n = 1; n < 100; ++n) {
         s["number"] = n;
         j["screens"].push_back(s);
       }
     }, "screens", "screen area"},
    {"alarm message the code page cannot hold", [](Json& j) {
       // Only this case uses the template set aside by the test; it must also remove the template
       // itself, or it would be reported as an unknown key.
       j["alarms"] = Json::array({j["alarms_template"]});
       j.erase("alarms_template");
       j["alarms"][0]["message"] = "\xF0\x9F\x98\x80";
     }, "alarms[0].message", "code page"},
};

// The same world and helpers as ProjectTextTest, run once for each entry of kBroken.
class BrokenTextTest : public ProjectTextTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenTextTest, NamesThePathAndImportsNothing) {
  // A project with a text, a digit and a message tag on screen 0, a message
  // and an alarm to copy.
  world.NewProject();
  // Screen 0 needs the three tags that kBroken's paths refer to by index.
  CScreenData* screen = world.doc->FindScreen(0);
  ASSERT_NE(screen, nullptr);
  for (int kind : {kTagText, kTagDigit, kTagMessage}) ASSERT_EQ(screen->AddTag(kind, false), 0);
  // A message that must survive a refused import; it is checked at the end.
  ASSERT_EQ(world.app.Messages().Add(5, "Keep"), 0);
  // Gives the export an alarms[0] to copy into alarms_template.
  world.doc->Resources().alarms.push_back(AlarmRecord::MakeDefault());
  Json j = Json::parse(ExportProjectText(*world.doc));
  // Kept outside "alarms" so the alarm list stays as exported unless a case uses it.
  j["alarms_template"] = j["alarms"][0];
  GetParam().edit(j);
  // Removed again so the template itself is not flagged as an unknown top-level key.
  j.erase("alarms_template");

  // The file bytes before the import; a refused import must leave them unchanged.
  const std::vector<uint8_t> before = Saved(*world.doc);
  std::vector<TextError> errors;
  // error_handler_t::replace lets dump write strings that are not valid UTF-8 instead of throwing,
  // so such text reaches the importer.
  EXPECT_FALSE(ImportProjectText(j.dump(-1, ' ', false, Json::error_handler_t::replace), *world.doc, &errors));
  bool named = false;
  // rfind(prefix, 0) == 0 is a starts-with test; one matching error is enough, whatever other
  // errors come with it.
  for (const TextError& e : errors)
    named = named || (e.path.rfind(GetParam().path, 0) == 0 && e.message.find(GetParam().message) != std::string::npos);
  EXPECT_TRUE(named) << GetParam().name << ":\n" << Joined(errors);
  EXPECT_EQ(Saved(*world.doc), before) << GetParam().name;
  ASSERT_NE(world.app.Messages().Find(5), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenTextTest, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) {
                           // gtest names allow only letters, digits and '_', so "unknown top-level
                           // key" becomes "unknown_top_level_key".
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(ProjectTextSchemaTest, TheWrittenDownSchemaIsTheOneTheCodeFollows) {
  // Regenerate with: orx-cli export --schema > docs/project-text.schema.json
  std::ifstream in(fs::path(ORX_SOURCE_DIR) / "docs/project-text.schema.json");
  const std::string written((std::istreambuf_iterator<char>(in)), {});
  // A missing schema file reads as an empty string and fails here.
  EXPECT_EQ(written, ProjectTextSchema());
}

TEST_F(ProjectTextTest, EveryKeyTheExportWritesIsInTheSchema) {
  ASSERT_TRUE(Open(ReadBytes(fs::path(ORX_SOURCE_DIR) / "assets/samples/Sample.OEP")));
  const Json schema = Json::parse(ProjectTextSchema());
  const Json text = Json::parse(ExportProjectText(*world.doc));
  // Walks the text beside the schema: every member has a property.
  std::function<void(const Json&, const Json&, const std::string&)> walk = [&](const Json& value, const Json& s,
                                                                               const std::string& path) {
    // A "$ref" is resolved by its last path segment in "$defs"; for example "#/$defs/tag" looks up
    // "tag".
    if (s.contains("$ref")) {
      const std::string ref = s.at("$ref").get<std::string>();
      return walk(value, schema.at("$defs").at(ref.substr(ref.rfind('/') + 1)), path);
    }
    // For a union, the branch chosen is the one whose "kind" constant equals the value's kind.
    if (s.contains("oneOf")) {
      for (const Json& option : s.at("oneOf"))
        if (option.at("properties").at("kind").at("const") == value.at("kind")) return walk(value, option, path);
      ADD_FAILURE() << path << ": no schema for kind " << value.at("kind");
      return;
    }
    if (value.is_object()) {
      for (auto it = value.begin(); it != value.end(); ++it) {
        // This ASSERT leaves only the current call of the lambda, so the walk goes on with the
        // rest of the text.
        ASSERT_TRUE(s.contains("properties") && s.at("properties").contains(it.key())) << path << "." << it.key();
        walk(it.value(), s.at("properties").at(it.key()), path + "." + it.key());
      }
    } else if (value.is_array() && s.contains("items")) {
      for (size_t i = 0; i < value.size(); ++i) walk(value[i], s.at("items"), path + "[" + std::to_string(i) + "]");
    }
  };
  walk(text, schema, "");
}

TEST_F(ProjectTextTest, MalformedJsonIsAnErrorNotACrash) {
  world.NewProject();
  // Empty, truncated, an array, a missing value, null, and a member of the wrong type.
  for (const char* text : {"", "{", "[]", "{\"format\": }", "null", "{\"screens\": 5}"}) {
    std::vector<TextError> errors;
    EXPECT_FALSE(ImportProjectText(text, *world.doc, &errors)) << text;
    EXPECT_FALSE(errors.empty()) << text;
  }
  // After all six refusals the new project still has its screen 0.
  EXPECT_NE(world.doc->FindScreen(0), nullptr);
}

}  // namespace
}  // namespace orx::test
