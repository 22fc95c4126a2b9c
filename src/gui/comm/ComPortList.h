#pragma once
// The COM port lists of the item-selection, Change COM Port and new-project
// dialogs: "COM1 (/dev/ttyS0)" to "COM8 (...)", position n - 1 for COMn.
class QComboBox;

namespace orx {

class IniProfile;

// Fills or refreshes the list with the devices the ports map to now; the
// chosen position stays as it was.
void FillComPortList(QComboBox& list, const IniProfile& appIni);

}  // namespace orx
