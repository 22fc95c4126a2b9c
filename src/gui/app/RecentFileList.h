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

  const QStringList& Files() const { return m_files; }
  // Moves (or puts) `path` at the top and writes the list back.
  void Add(const QString& path);
  // Drops a path that could not be opened.
  void Remove(const QString& path);
  void Load();

 private:
  void Store() const;

  int m_size;
  QStringList m_files;
};

}  // namespace orx
