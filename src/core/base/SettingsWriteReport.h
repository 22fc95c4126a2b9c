#pragma once
// Settings that could not be written, told to the user once per file. The
// program goes on with the new values in effect; a second failure of the
// same file (every later grid or colour change, say) is not told again, but
// each one is still a failed write that the caller sees.
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace orx {

class SettingsWriteReport {
 public:
  // Receives the text to show (see text::kSettingsNotSaved); called on the
  // thread that wrote, without the report's lock held.
  using Listener = std::function<void(const std::string& text)>;

  // Records a failed write of `path`; `error` names the file and the reason.
  // The first failure of a file goes to the listener, or waits for one.
  void NoteFailure(const std::string& path, const std::string& error);
  // Sets (or with an empty one, drops) the listener; a failure noted while
  // there was none is told now.
  void SetListener(Listener listener);
  // The texts not told yet (for a caller without a listener, such as the
  // command line); they count as told afterwards.
  std::vector<std::string> TakePending();
  // Every file that failed at least once, in the order of first failure.
  std::vector<std::string> FailedFiles() const;

  // The full text shown for one failure.
  static std::string MessageFor(const std::string& error);

 private:
  mutable std::mutex m_mutex;
  Listener m_listener;
  std::set<std::string> m_known;
  std::vector<std::string> m_order;
  std::vector<std::string> m_pending;
};

}  // namespace orx
