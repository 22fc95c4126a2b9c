#include "app/RecentFileList.h"

#include <QFileInfo>
#include <QSettings>
#include <future>
#include <mutex>
#include <utility>
#include <vector>

#include "app/UserSettingsFile.h"

namespace orx {

namespace {
// Where earlier versions kept the list, under a placeholder organisation.
constexpr char kOldOrganization[] = "Local AppWizard-Generated Applications";
constexpr char kGroup[] = "Recent File List";
// Set once the old list has been looked for, so it is carried over once.
constexpr char kCarriedOverKey[] = "RecentListCarriedOver";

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

void WriteList(QSettings& settings, const QStringList& files, int size) {
  settings.beginGroup(kGroup);
  for (int i = 0; i < size; ++i) {
    if (i < files.size())
      settings.setValue(Key(i), files[i]);
    else
      settings.remove(Key(i));
  }
  settings.endGroup();
}

void WriteList(const QStringList& files, int size) { WriteList(*OpenUserSettings(), files, size); }

// Takes over the list that an earlier version left under the old
// organisation, the first time the new settings are read.
void CarryOverOldList(QSettings& settings, int size) {
  if (settings.value(kCarriedOverKey).toBool()) return;
  QSettings old(kOldOrganization, kSettingsApplication);
  old.beginGroup(kGroup);
  QStringList files;
  for (int i = 0; i < size; ++i) {
    const QString path = old.value(Key(i)).toString();
    if (!path.isEmpty() && !files.contains(path)) files.append(path);
  }
  settings.beginGroup(kGroup);
  const bool haveList = !settings.childKeys().isEmpty();
  settings.endGroup();
  if (!haveList && !files.isEmpty()) WriteList(settings, files, size);
  settings.setValue(kCarriedOverKey, true);
  settings.sync();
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
  const std::unique_ptr<QSettings> stored = OpenUserSettings();
  QSettings& settings = *stored;
  CarryOverOldList(settings, m_size);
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
