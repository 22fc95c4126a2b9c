#pragma once
// The places of a project that name an address, a message, an image or a
// screen, walked in place order. The check and the where-used search both go
// through these walks, so a user that one of them sees the other sees too.
#include <cstdint>
#include <functional>
#include <string>

#include "check/ProjectCheck.h"

namespace orx {

class CTagAddress;
struct DriverSlots;

// One device address of the project as the panel uses it.
struct AddressUse {
  ProjectPlace where;
  std::string role;               // "read address", "write address", "trigger address", ...
  const CTagAddress* address;     // its texts as the address entry shows them
  uint32_t valueSize;             // the data type the converter takes: 1 bit, 2 word, 4 double word
  bool writable;                  // the panel writes it
};

// Every address the panel reads or writes: the tags' (screens in number
// order, tags in stacking order), the function keys', the resources' and the
// settings' address items. Addresses the panel ignores (a function key
// without a device function, an "Always" trigger, a disabled axis or address
// item) are left out.
void ForEachAddressUse(const COrbisDoc& doc, const DriverSlots& drivers,
                       const std::function<void(const AddressUse&)>& fn);

// Every message ID a message tag entry names.
void ForEachMessageUse(const COrbisDoc& doc,
                       const std::function<void(const ProjectPlace&, const std::string& role, int id)>& fn);

// Every picture number shown, with the catalogue category that must hold it.
void ForEachImageUse(
    const COrbisDoc& doc,
    const std::function<void(const ProjectPlace&, const std::string& role, int category, int number)>& fn);

// Every screen number the panel may switch to: function keys set to Screen,
// Next/Prev links, the initial screen and (while on) the screen saver's.
void ForEachScreenUse(const COrbisDoc& doc,
                      const std::function<void(const ProjectPlace&, const std::string& role, int number)>& fn);

// The place of a tag.
ProjectPlace TagPlace(int screen, size_t index, int kind);
// "F1".."F4", "Up", "Down", "Left", "Right".
std::string KeyName(int key);
// "Digit", "Pie Graph", ...
std::string TagKindName(int kind);

}  // namespace orx
