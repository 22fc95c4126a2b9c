#pragma once
// The commands' toolbar pictures, decoded on a thread of their own while the
// main window builds the rest of itself (decoding them was a tenth of the
// window's start-up). They are given to the commands before the window is
// first shown, so the window never shows without them.
#include <QImage>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/BesideThread.h"

class QAction;

namespace orx {

class CommandIconReader {
 public:
  // Starts reading the picture of every command that has one, from `dir`
  // (ending with a separator).
  explicit CommandIconReader(const std::string& dir);
  // Waits for the thread when the pictures were never taken.
  ~CommandIconReader() = default;

  // Waits for the pictures and gives each command in `actions` its own. A
  // picture that cannot be read only means no icon. Once only.
  void GiveTo(const std::map<int, QAction*>& actions);

 private:
  BesideTask<std::vector<std::pair<int, QImage>>> m_pictures;
};

}  // namespace orx
