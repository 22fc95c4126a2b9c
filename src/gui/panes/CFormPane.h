#pragma once
// A property pane as a thin view over its model: one widget per field (a line
// edit for a text, taken when it is left or Enter is pressed; a check box; a
// list; a button), grouped in frames as the model groups them, and the shared
// address block widget for each address of a data-bound tag. After every
// answer of the model the pane shows all fields again, so a refused value
// comes back as it was and coupled fields follow.
#include <QIcon>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/DialogRunner.h"
#include "check/ProjectCheck.h"
#include "dialogs/FormModel.h"

class QFormLayout;

namespace orx {

class CAddressBlockWidget;
class CTag;
class GuiPrompt;
class TagPaneModel;

class CFormPane : public QWidget {
  Q_OBJECT

 public:
  // Takes the model; its messages and questions go to `prompt`.
  CFormPane(std::unique_ptr<FormModel> model, GuiPrompt& prompt, QWidget* parent = nullptr);
  // Shows a model someone else owns (a list dialog's property dialog); it
  // must outlive the pane.
  CFormPane(FormModel& model, GuiPrompt& prompt, QWidget* parent = nullptr);
  ~CFormPane() override;

  FormModel& Model() const { return *m_model; }
  // Pictures beside the entries of a list (the image tag's pictures), by
  // the entry's value; shown from the next refresh on.
  void SetChoiceIcons(const std::string& key, std::function<QIcon(const std::string& value)> icon);
  // How "Input Address" is run (tests fill it in without an event loop).
  void SetDialogRunner(DialogRunner runner) { m_runner = std::move(runner); }
  // The tag the pane shows, or null for another model.
  CTag* Tag() const;

  // Reads every field from the model again (after the tag moved or was
  // resized on the canvas, or a dialog changed it).
  void Refresh();
  // The view is closing the pane: nothing the fields do from now on reaches
  // the model (leaving a field as the pane hides must not edit a tag that
  // may be on its way out).
  void Detach() { m_detached = true; }
  // The address displays offer "Find Usages" (usagesRequested).
  void OfferFindUsages();
  // Puts the keyboard focus into the first field that takes it.
  void FocusFirstField();

  // The widgets, by field key; for tests.
  QWidget* FieldWidget(const std::string& key) const;
  CAddressBlockWidget* AddressWidget(const std::string& prefix) const;

  // One edit as the user makes it: the widget shows the value, then the
  // model takes it. Returns the model's answer.
  EditAnswer Edit(const std::string& key, const std::string& value);

 signals:
  // The model took an edit: the project is modified.
  void changed();
  // A button of the page ("message_edit").
  void buttonPressed(const std::string& key);
  // "Find Usages" on one of the page's addresses.
  void usagesRequested(const orx::UsageQuery& query);

 private:
  void Build();
  void RunAddressDialog(CAddressBlockWidget* widget);
  void ShowField(const FormField& field);

  std::unique_ptr<FormModel> m_owned;
  FormModel* m_model = nullptr;
  TagPaneModel* m_tagModel = nullptr;
  GuiPrompt& m_prompt;
  DialogRunner m_runner;
  std::map<std::string, std::function<QIcon(const std::string&)>> m_icons;
  std::map<std::string, QWidget*> m_widgets;
  std::map<std::string, QFormLayout*> m_rows;
  // The field widgets in page order.
  std::vector<QWidget*> m_order;
  std::vector<CAddressBlockWidget*> m_addressWidgets;
  bool m_detached = false;
  bool m_applying = false;
  bool m_offersUsages = false;
};

}  // namespace orx
