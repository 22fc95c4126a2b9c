#pragma once
// "Input Address": the area list, the address input field and the "Special
// buffer" list. AddressEntry decides what the lists hold and whether OK takes
// the text; the dialog only shows its state and reports its refusals.
#include <QDialog>

#include "plc/AddressEntry.h"

class QComboBox;
class QLineEdit;
class QListWidget;

namespace orx {

class GuiPrompt;

class CAddressDlg : public QDialog {
  Q_OBJECT

 public:
  CAddressDlg(const DriverSlots& drivers, const AddressEntryInput& input, GuiPrompt& prompt,
              QWidget* parent = nullptr);

  // Valid after accept(): the display text, address text, area name and
  // writable flag to hand back to the caller.
  const AddressEntryResult& Result() const { return m_result; }

  // The controls, for tests and callers without a mouse.
  QComboBox* AreaList() const { return m_areas; }
  QLineEdit* InputField() const { return m_input; }
  QListWidget* SpecialList() const { return m_special; }

 public slots:
  // A special buffer chosen from the list: its name goes into the field.
  void OnSpecialChosen(int row);
  // OK: a refused address shows its message and the dialog stays open with
  // the input as typed.
  void accept() override;

 private:
  AddressEntry m_entry;
  GuiPrompt& m_prompt;
  AddressEntryResult m_result;
  QComboBox* m_areas = nullptr;
  QLineEdit* m_input = nullptr;
  QListWidget* m_special = nullptr;
};

}  // namespace orx
