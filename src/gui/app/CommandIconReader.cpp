#include "app/CommandIconReader.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>

#include "app/MainCommands.h"
#include "common/PictureFile.h"

namespace orx {

CommandIconReader::CommandIconReader(const std::string& dir) {
  // The names are taken here: the thread touches no shared table.
  std::vector<std::pair<int, std::string>> files;
  for (const CommandInfo& info : AllCommands())
    if (!info.icon.isEmpty()) files.emplace_back(info.id, dir + info.icon.toStdString());
  // Only images off the window's thread: pixmaps and icons belong to it.
  m_pictures = BesideTask<std::vector<std::pair<int, QImage>>>([files = std::move(files)] {
    std::vector<std::pair<int, QImage>> pictures;
    pictures.reserve(files.size());
    for (const auto& [id, path] : files) pictures.emplace_back(id, LoadPictureFile(path));
    return pictures;
  });
}

void CommandIconReader::GiveTo(const std::map<int, QAction*>& actions) {
  if (!m_pictures.Valid()) return;
  for (const auto& [id, picture] : m_pictures.Get()) {
    if (picture.isNull()) continue;
    const auto it = actions.find(id);
    if (it != actions.end()) it->second->setIcon(QIcon(QPixmap::fromImage(picture)));
  }
}

}  // namespace orx
