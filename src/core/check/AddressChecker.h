#pragma once
// Checks one address of the project the way the Input Address dialog would
// take it on OK: the channel's PLC driver (or the panel memory rules) must
// accept it for its data size, and an address the panel writes must be one
// the panel may write. The dialog's own model does the work, so the check
// never disagrees with what the user could type.
#include <string>
#include <vector>

#include "check/ProjectCheck.h"
#include "tags/DriverSlots.h"

namespace orx {

struct AddressUse;

class AddressChecker {
 public:
  explicit AddressChecker(const DriverSlots& drivers) : m_drivers(drivers) {}

  // Appends what is wrong with the address, if anything. A channel without a
  // PLC or without its driver is told once per place, however many of the
  // place's addresses are on it.
  void Check(const AddressUse& use, std::vector<ProjectProblem>& out);

 private:
  DriverSlots m_drivers;
  // The walk hands over a place's addresses one after another, so only the
  // codes told for the current place need remembering.
  ProjectPlace m_place;
  std::vector<std::string> m_told;
};

}  // namespace orx
