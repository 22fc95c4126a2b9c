#pragma once
// The File menu's list of the last projects opened or saved, newest first,
// kept in the user's settings so it survives the program.
#include <QString>
#include <QStringList>

namespace orx {

class RecentFileList {
 public:
  // `size` entries at most; read from the settings at once.
  explicit RecentFileList(int size = 4);
  // Waits for the list's last write.
  ~RecentFileList();
  RecentFileList(const RecentFileList&) = delete;
  RecentFileList& operator=(const RecentFileList&) = delete;

  const QStringList& Files() const { return m_files; }
  // Moves (or puts) `path` at the top and writes the list back. The settings
  // file is written (and flushed to the disk) beside the window, so opening
  // a project never waits for the disk; writes keep their order, and a
  // Load or the end of the list waits for the last one.
  void Add(const QString& path);
  // Drops a path that could not be opened.
  void Remove(const QString& path);
  void Load();
  // Waits until every write made so far is done.
  static void WaitForWrites();

 private:
  void Store() const;

  int m_size;
  QStringList m_files;
};

}  // namespace orx
