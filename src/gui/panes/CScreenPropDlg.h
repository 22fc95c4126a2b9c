#pragma once
// The screen's property pane: number, name, the screens the panel's Left and
// Right arrow keys lead to, and the background image. Each field is checked
// as it is left (number, name) or as it changes (arrows, image); a value the
// screen cannot take restores the previous one.
#include <QWidget>
#include <cstdint>

#include "dialogs/ScreenPaneModel.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace orx {

class AppContext;
class COrbisDoc;
class CScreenData;
class GuiPrompt;
class ScreenNumberSpin;

class CScreenPropDlg : public QWidget {
  Q_OBJECT

 public:
  CScreenPropDlg(COrbisDoc& doc, GuiPrompt& prompt, CScreenData& screen, QWidget* parent = nullptr);

  CScreenData& Screen() const { return m_screen; }
  ScreenPaneModel& Model() { return m_model; }
  // After the image list changed.
  void ReloadImages();
  // The view is closing the pane: from now on nothing the fields do reaches
  // the screen, which may be on its way out.
  void Detach() { m_detached = true; }

  // The fields, for the view and for tests.
  QLineEdit* NumberField() const { return m_number; }
  QLineEdit* NameField() const { return m_name; }
  ScreenNumberSpin* PreviousField() const { return m_previous; }
  ScreenNumberSpin* NextField() const { return m_next; }
  QCheckBox* BackgroundCheck() const { return m_useBackground; }
  QListWidget* ImageList() const { return m_images; }
  QString ImageIdText() const;
  QString ImageSizeText() const;

 public slots:
  // "On leaving the field" of the number and the name.
  void CommitNumber();
  void CommitName();

 signals:
  // The screen took another number; the list is refreshed with it as target.
  void screenRenumbered(int number);
  // The list item's name column follows.
  void screenRenamed(int number);
  // The canvas rebuilds its background.
  void backgroundChanged();
  // Any change of the screen: the project is modified.
  void screenChanged();

 private:
  void ChooseImage(QListWidgetItem* item);
  void ArrowChanged(ScreenNumberSpin* field, bool next);
  QString ShownName() const;

  COrbisDoc& m_doc;
  AppContext& m_app;
  GuiPrompt& m_prompt;
  CScreenData& m_screen;
  QLineEdit* m_number = nullptr;
  QLineEdit* m_name = nullptr;
  ScreenNumberSpin* m_previous = nullptr;
  ScreenNumberSpin* m_next = nullptr;
  QCheckBox* m_useBackground = nullptr;
  QGroupBox* m_imageGroup = nullptr;
  QListWidget* m_images = nullptr;
  QLabel* m_imageId = nullptr;
  QLabel* m_imageSize = nullptr;
  ScreenPaneModel m_model;
  bool m_committing = false;
  bool m_detached = false;
};

}  // namespace orx
