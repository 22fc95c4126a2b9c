#pragma once
// The where-used query for one address block as a page shows it.
#include "check/ProjectCheck.h"

namespace orx {

class CTagAddress;

// Channel, station and the address as the user typed it (the area and the
// address joined, as the Input Address dialog takes it back).
UsageQuery AddressQueryOf(const CTagAddress& address);

}  // namespace orx
