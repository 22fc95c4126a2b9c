#include "app/RecentFileList.h"

#include <QFileInfo>
#include <QSettings>
#include <future>
#include <mutex>
#include <utility>
#include <vector>

namespace orx {

namespace {
constexpr char kOrganization[] = "Local AppWizard-Generated Applications";
constexpr char kApplication[] = "ORX-Editor";
constexpr char kGroup[] = "Recent File List";

QString Key(int index) { return QStringLiteral("File%1").arg(index + 1); }

// The write in progress, shared by every list of the program (they all keep
// one settings file).
std::mutex& WriteMutex() {
  static std::mutex mutex;
  return mutex;
}
std::future<void>& PendingWrite() {
  static std::future<void> pending;
  return pending;
}

void WriteList(const QStringList& files, int size) {
  QSettings settings(kOrganization, kApplication);
  settings.beginGroup(kGroup);
  for (int i = 0; i < size; ++i) {
    if (i < files.size())
      settings.setValue(Key(i), files[i]);
    else
      settings.remove(Key(i));
  }
}

// Two spellings of one file are one entry.
QString Canonical(const QString& path) {
  const QFileInfo info(path);
  return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}
}  // namespace

RecentFileList::RecentFileList(int size) : m_size(size < 1 ? 1 : size) { Load(); }

RecentFileList::~RecentFileList() { WaitForWrites(); }

void RecentFileList::WaitForWrites() {
  const std::lock_guard<std::mutex> lock(WriteMutex());
  if (PendingWrite().valid()) PendingWrite().get();
}

void RecentFileList::Load() {
  WaitForWrites();
  QSettings settings(kOrganization, kApplication);
  settings.beginGroup(kGroup);
  m_files.clear();
  for (int i = 0; i < m_size; ++i) {
    const QString path = settings.value(Key(i)).toString();
    if (!path.isEmpty() && !m_files.contains(path)) m_files.append(path);
  }
}

void RecentFileList::Add(const QString& path) {
  if (path.isEmpty()) return;
  const QString entry = Canonical(path);
  m_files.removeAll(entry);
  m_files.prepend(entry);
  while (m_files.size() > m_size) m_files.removeLast();
  Store();
}

void RecentFileList::Remove(const QString& path) {
  const qsizetype before = m_files.size();
  m_files.removeAll(path);
  m_files.removeAll(Canonical(path));
  if (m_files.size() != before) Store();
}

void RecentFileList::Store() const {
  const std::lock_guard<std::mutex> lock(WriteMutex());
  std::future<void>& pending = PendingWrite();
  if (pending.valid()) pending.get();
  pending = std::async(std::launch::async, [files = m_files, size = m_size] { WriteList(files, size); });
}

}  // namespace orx
