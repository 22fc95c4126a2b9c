/*
 * Holds the fixed table of problem codes, each with its severity and a meaning sentence, and
 * answers lookups into it. ProblemCodes hands out the whole table as a span. FindProblemCode scans
 * it linearly, compares code strings by content, and returns a pointer into the static array,
 * which stays valid for the program's life, or null for an unknown code.
 */
#include "check/ProblemCodes.h"

#include <array>

namespace orx {

namespace {

// Short aliases keep each table row below on one line.
constexpr ProblemSeverity E = ProblemSeverity::kError;
constexpr ProblemSeverity W = ProblemSeverity::kWarning;

// Nineteen rows fill the array's nineteen slots, so a new code needs both its row and a raised
// count. Rows stay in code order, E codes before W codes, since ProblemCodes promises that order.
constexpr std::array<ProblemCode, 19> kCodes{{
    {code::kBadAddress, E, "an address that the channel's PLC driver, or the panel memory rules, refuse for its data size"},
    {code::kNoPlc, E, "an address on a channel that has no PLC (\"Not used\") or that the panel does not have"},
    {code::kDriverNotLoaded, E, "an address on a channel whose PLC driver library is not loaded, so it cannot be checked"},
    {code::kReadOnlyWrite, E, "an address the panel writes that is read-only (a special buffer above 899, a read-only PLC area)"},
    {code::kBadStation, E, "an address whose station number is not 0 to 31"},
    {code::kMissingMessage, E, "a message tag entry that names a message ID the message table does not hold"},
    {code::kMissingImage, E, "a picture number that its catalogue category (lamp, button, image, rotate, move) does not hold"},
    {code::kKeyScreenMissing, E, "a function key set to Screen that names a screen the project does not have"},
    {code::kLinkScreenMissing, E, "a Next or Prev link, changed from its default, that names a screen the project does not have"},
    {code::kInitialScreenMissing, E, "an initial screen the project does not have"},
    {code::kSaverScreenMissing, E, "a screen saver (switched on) whose screen the project does not have"},
    {code::kTagOutside, E, "a tag whose position lies outside the 192 x 64 dot display"},
    {code::kTagRunsPast, E, "a tag that starts on the display but whose drawn size runs past its right or bottom edge"},
    {code::kAreaFull, E, "a memory area (screen, string, image or global) that needs more bytes than it holds"},
    {code::kUnreachable, W, "a screen that no link, key or setting leads to from the initial screen"},
    {code::kOverlap, W, "two data-bound tags on one screen whose rectangles overlap"},
    {code::kEmptyScreen, W, "a screen without tags and without a background image"},
    {code::kAreaNearlyFull, W, "a memory area more than 90 % full"},
    {code::kLinkNowhere, W, "a Next or Prev link left at its default that names a screen the project does not have"},
}};

}  // namespace

std::span<const ProblemCode> ProblemCodes() { return kCodes; }

const ProblemCode* FindProblemCode(std::string_view code) {
  // The comparison is by text, not by pointer, so any string spelling the code finds its entry.
  for (const ProblemCode& entry : kCodes)
    if (code == entry.code) return &entry;
  return nullptr;
}

}  // namespace orx
