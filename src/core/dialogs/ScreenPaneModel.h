#pragma once
// The screen's property pane ("Screen Property"): number, name, the screens
// the panel's Left and Right arrow keys lead to, and the background image.
// The number and the name are taken when their field is left; the arrows,
// the check box and the image as they change. A value the screen cannot
// take leaves the field showing the old one.
#include "dialogs/FormModel.h"
#include "dialogs/PaneContext.h"

namespace orx {

class COrbisDoc;
class CScreenData;

class ScreenPaneModel : public FormModel {
 public:
  static constexpr size_t kMaxNameBytes = 23;  // a 24-byte field with its terminator

  ScreenPaneModel(COrbisDoc& doc, CScreenData& screen, const PaneContext& ctx, Prompt& prompt);

  CScreenData& Screen() const { return m_screen; }
  std::string Title() const override { return "Screen Property"; }
  std::vector<FormField> Fields() const override;

  // "ID :" and "size(w x h) :" of the chosen picture: "( %d x %d )" in dots,
  // "( 0 x 0 )" until a picture is chosen in this pane.
  std::string ImageIdText() const;
  std::string ImageSizeText() const;

 protected:
  EditAnswer Apply(const FormField& field, const std::string& value) override;

 private:
  COrbisDoc& m_doc;
  CScreenData& m_screen;
  PaneContext m_ctx;
  bool m_imageChosen = false;
};

}  // namespace orx
