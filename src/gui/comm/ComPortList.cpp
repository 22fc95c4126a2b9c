/*
 * Refreshes a COM port combo box from the current port texts. When the count differs, the list is
 * rebuilt and the old position is restored if it is still in range. Otherwise only the item texts
 * are replaced, so the selection is left alone.
 */
#include "comm/ComPortList.h"

#include <QComboBox>

#include "app/AppSettings.h"

namespace orx {

void FillComPortList(QComboBox& list, const IniProfile& appIni) {
  const std::vector<std::string> texts = ComPortItemTexts(appIni);
  const int current = list.currentIndex();
  if (list.count() != static_cast<int>(texts.size())) {
    list.clear();
    for (const std::string& t : texts) list.addItem(QString::fromStdString(t));
    list.setCurrentIndex(current >= 0 && current < list.count() ? current : 0);
    return;
  }
  for (int i = 0; i < list.count(); ++i) list.setItemText(i, QString::fromStdString(texts[static_cast<size_t>(i)]));
}

}  // namespace orx
