/*
 * Keeps, under one mutex, the files whose settings write failed, their order of first failure and
 * the texts not yet told. NoteFailure and SetListener both move the pending texts out while
 * holding the lock and call the listener only after it is released; TakePending empties the same
 * queue for a caller without a listener.
 */
#include "base/SettingsWriteReport.h"

#include "base/Strings.h"

namespace orx {

std::string SettingsWriteReport::MessageFor(const std::string& error) {
  std::string text = text::kSettingsNotSaved;
  // An empty error gives just the fixed sentence, with no trailing line break.
  if (!error.empty()) text.append("\n").append(error);
  return text;
}

void SettingsWriteReport::NoteFailure(const std::string& path, const std::string& error) {
  Listener listener;
  std::vector<std::string> texts;
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    // The path is already in the set on any repeat failure, so nothing is queued or told again.
    if (!m_known.insert(path).second) return;
    m_order.push_back(path);
    m_pending.push_back(MessageFor(error));
    // Without a listener the text stays queued until SetListener or TakePending takes it.
    if (!m_listener) return;
    listener = m_listener;
    // The swap also hands over texts queued before this failure, in their order.
    texts.swap(m_pending);
  }
  // Told outside the lock: showing a message may run an event loop that
  // writes settings again.
  for (const std::string& text : texts) listener(text);
}

void SettingsWriteReport::SetListener(Listener listener) {
  std::vector<std::string> texts;
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_listener = std::move(listener);
    // Dropping the listener keeps the queue, so later failures still wait.
    if (!m_listener) return;
    texts.swap(m_pending);
    // The moved-from parameter gets a copy, so the calls below run on a local listener after
    // unlocking.
    listener = m_listener;
  }
  for (const std::string& text : texts) listener(text);
}

std::vector<std::string> SettingsWriteReport::TakePending() {
  const std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<std::string> texts;
  texts.swap(m_pending);
  return texts;
}

std::vector<std::string> SettingsWriteReport::FailedFiles() const {
  const std::lock_guard<std::mutex> lock(m_mutex);
  return m_order;
}

}  // namespace orx
