#pragma once
// The address block of every data-bound page: the channel buttons "S", "Ch1"
// and "Ch2", the station list, the address display with the button that
// opens "Input Address", and (where the page has them) "Word"/"Long",
// "DEC"/"HEX"/"BCD", "Signed", "Min:" and "Max:". What each control may do
// is the model's; this widget only shows the block's fields and hands the
// user's edits to it.
#include <QGroupBox>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dialogs/FormModel.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orx {

class AddressBlockPart;

class CAddressBlockWidget : public QGroupBox {
  Q_OBJECT

 public:
  // `fields` are the block's fields as the model lists them.
  CAddressBlockWidget(AddressBlockPart& part, const std::vector<FormField>& fields, QWidget* parent = nullptr);

  const AddressBlockPart& Part() const { return m_part; }
  // Shows the fields' values and states again.
  void Refresh(const std::vector<FormField>& fields);
  // The address display's context menu offers "Find Usages" (the editor's
  // tag panes; a dialog in front of the window leaves it out).
  void OfferFindUsages();

  // The controls, for tests.
  QButtonGroup* Channels() const { return m_channels; }
  QComboBox* Station() const { return m_station; }
  QLineEdit* AddressDisplay() const { return m_display; }
  QPushButton* AddressButton() const { return m_addressButton; }
  // The line for a value typed in place of the address (a constant).
  QLineEdit* TypedValue() const { return m_typed; }
  QButtonGroup* Sizes() const { return m_sizes; }
  QButtonGroup* Formats() const { return m_formats; }
  QCheckBox* Signed() const { return m_signed; }
  QLineEdit* Minimum() const { return m_min; }
  QLineEdit* Maximum() const { return m_max; }

 signals:
  // An edit of one of the block's fields: FIELD key and the value.
  void edited(const std::string& key, const std::string& value);
  // The address button: the page runs "Input Address".
  void addressRequested();
  // "Find Usages" of the address display's context menu.
  void usagesRequested();

 private:
  std::string Key(const char* name) const;

  AddressBlockPart& m_part;
  QButtonGroup* m_channels = nullptr;
  QComboBox* m_station = nullptr;
  QLineEdit* m_display = nullptr;
  QLineEdit* m_typed = nullptr;
  std::map<std::string, QCheckBox*> m_checks;
  std::map<std::string, QLabel*> m_labels;
  QPushButton* m_addressButton = nullptr;
  QButtonGroup* m_sizes = nullptr;
  QButtonGroup* m_formats = nullptr;
  QCheckBox* m_signed = nullptr;
  QLineEdit* m_min = nullptr;
  QLineEdit* m_max = nullptr;
  std::string m_maxKey;
};

}  // namespace orx
