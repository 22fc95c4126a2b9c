#pragma once
// "Image Management": adds and removes the user images (category 6 of the
// image catalogue) that image tags and screen backgrounds show.
#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>

#include "base/MonoBitmap.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QSpinBox;

namespace orx {

class CImageCatalogue;
class GuiPrompt;

class CImageDlg : public QDialog {
  Q_OBJECT

 public:
  // The largest picture the panel display can show, in dots.
  static constexpr int kMaxWidth = 192;
  static constexpr int kMaxHeight = 64;
  // User image IDs stop here: the image area reads back only IDs below it.
  static constexpr int kFirstReservedId = 1000;

  CImageDlg(CImageCatalogue& catalogue, const std::string& programDir, GuiPrompt& prompt,
            QWidget* parent = nullptr);

  bool Changed() const { return m_changed; }

  // The folder "Browse..." starts in; the caller keeps it between openings.
  void SetLastFolder(const QString& folder) { m_lastFolder = folder; }
  QString LastFolder() const { return m_lastFolder; }

  void SetIdField(int id);
  int IdField() const;
  void SetFileName(const QString& path);
  QString FileName() const;
  // The "size(w x h) : " value, e.g. "( 8 x 9 )", empty when nothing shows.
  QString SizeText() const;
  // The picture in the preview frame (empty when none).
  const MonoBitmap& PreviewPicture() const { return m_preview; }
  bool SelectRow(uint16_t id);
  std::vector<uint16_t> RowIds() const;

 public slots:
  void OnBrowse();
  void OnPreview();
  void OnAdd();
  void OnDelete();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void OnRowChanged();

 private:
  std::optional<MonoBitmap> LoadFile(int bigMessageId);
  void ShowPicture(const MonoBitmap* picture);
  void AddRow(uint16_t id, const MonoBitmap& picture);
  void SetNextId();

  CImageCatalogue& m_catalogue;
  std::string m_programDir;
  GuiPrompt& m_prompt;
  QString m_lastFolder;
  bool m_changed = false;
  MonoBitmap m_preview;
  QSpinBox* m_id = nullptr;
  QLineEdit* m_file = nullptr;
  QLabel* m_size = nullptr;
  QLabel* m_picture = nullptr;
  QListWidget* m_list = nullptr;
};

}  // namespace orx
