/*
 * Builds a pane from a form model's fields once and then mirrors the model. Each plain field gets
 * a widget in the main form or in a framed form for its group, while the fields an address block
 * part owns are gathered and given to one CAddressBlockWidget per part. User edits from both kinds
 * go through Edit, which hands them to the model, shows every field again with Refresh and emits
 * changed only when the model applied the edit. The detached and applying flags keep widget
 * signals from reaching the model while the pane closes or while the model is still answering.
 */
#include "panes/CFormPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "common/GuiPrompt.h"
#include "dialogs/CAddressDlg.h"
#include "dialogs/TagPaneModel.h"
#include "panes/CAddressBlockWidget.h"
#include "check/AddressQuery.h"
#include "dialogs/AddressBlockPart.h"

namespace orx {

namespace {

// Returns the index of the first choice whose value equals the field's, or -1 when none does,
// which leaves the combo box with no current item.
int ChoiceIndex(const FormField& f) {
  for (size_t i = 0; i < f.choices.size(); ++i)
    if (f.choices[i].value == f.value) return static_cast<int>(i);
  return -1;
}

// Only labels are compared, so a list whose values change while its labels stay the same is not
// filled again.
bool SameChoices(const QComboBox* box, const FormField& f) {
  if (box->count() != static_cast<int>(f.choices.size())) return false;
  for (int i = 0; i < box->count(); ++i)
    if (box->itemText(i).toStdString() != f.choices[static_cast<size_t>(i)].label) return false;
  return true;
}

}  // namespace

CFormPane::CFormPane(std::unique_ptr<FormModel> model, GuiPrompt& prompt, QWidget* parent)
    : CFormPane(*model, prompt, parent) {
  // The delegated constructor has already built the pane on this model; here the pane only takes
  // ownership of it.
  m_owned = std::move(model);
}

CFormPane::CFormPane(FormModel& model, GuiPrompt& prompt, QWidget* parent)
    : QWidget(parent), m_model(&model), m_prompt(prompt) {
  // Tag() has a tag only when the model is a tag pane model; for any other model it returns null.
  m_tagModel = dynamic_cast<TagPaneModel*>(m_model);
  m_model->SetPrompt(m_prompt);
  Build();
  Refresh();
}

CFormPane::~CFormPane() = default;

CTag* CFormPane::Tag() const { return m_tagModel ? &m_tagModel->Tag() : nullptr; }

void CFormPane::Build() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  auto* page = new QGroupBox(QString::fromStdString(m_model->Title()), this);
  outer->addWidget(page);
  auto* columns = new QHBoxLayout(page);
  auto* mainForm = new QFormLayout;
  columns->addLayout(mainForm);
  // Address blocks stand side by side (the move tag has two).
  auto* addressColumn = new QHBoxLayout;
  auto* groupColumn = new QVBoxLayout;
  columns->addLayout(addressColumn);
  columns->addLayout(groupColumn);
  columns->addStretch();

  const std::vector<FormField> fields = m_model->Fields();
  std::map<std::string, QFormLayout*> groups;
  std::map<const AddressBlockPart*, std::vector<FormField>> partFields;
  std::vector<const AddressBlockPart*> partOrder;

  for (const FormField& f : fields) {
    {
      const AddressBlockPart* owner = nullptr;
      // When several parts own a key, the last part listed gets the field.
      for (const AddressBlockPart* part : m_model->AddressBlocks())
        if (part->Owns(f.key)) owner = part;
      if (owner) {
        // partOrder keeps the blocks in the order their first fields appear, because the map
        // orders them by pointer.
        if (!partFields.count(owner)) partOrder.push_back(owner);
        partFields[owner].push_back(f);
        continue;
      }
    }
    QFormLayout* form = mainForm;
    if (!f.group.empty()) {
      auto it = groups.find(f.group);
      if (it == groups.end()) {
        auto* box = new QGroupBox(QString::fromStdString(f.group), page);
        auto* groupForm = new QFormLayout(box);
        groupColumn->addWidget(box);
        it = groups.emplace(f.group, groupForm).first;
      }
      form = it->second;
    }
    // Widgets are created in the widget of the form they join, which is the group frame or the
    // page.
    QWidget* parentWidget = form->parentWidget() ? form->parentWidget() : page;
    QWidget* widget = nullptr;
    const std::string key = f.key;
    // A field that is the whole of its frame (a one-of choice such as "Alarm
    // Trigger") needs no label repeating the frame's title.
    const QString caption = f.caption == f.group ? QString() : QString::fromStdString(f.caption);
    switch (f.kind) {
      case FieldKind::kText: {
        auto* edit = new QLineEdit(parentWidget);
        if (f.maxLength > 0) edit->setMaxLength(f.maxLength);
        edit->setMaximumWidth(220);
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, key] {
          if (!m_detached) Edit(key, edit->text().toStdString());
        });
        form->addRow(caption, edit);
        widget = edit;
        break;
      }
      case FieldKind::kCheck: {
        auto* check = new QCheckBox(QString::fromStdString(f.caption), parentWidget);
        connect(check, &QCheckBox::clicked, this, [this, key](bool on) {
          // The field is read again at click time, so its two choices are the model's current
          // ones, not those it had when the pane was built.
          const std::optional<FormField> now = m_model->Field(key);
          if (now && now->choices.size() == 2) Edit(key, now->choices[on ? 1 : 0].value);
        });
        form->addRow(check);
        widget = check;
        break;
      }
      case FieldKind::kChoice: {
        auto* box = new QComboBox(parentWidget);
        connect(box, &QComboBox::activated, this, [this, key](int index) {
          const std::optional<FormField> now = m_model->Field(key);
          if (now && index >= 0 && static_cast<size_t>(index) < now->choices.size())
            Edit(key, now->choices[static_cast<size_t>(index)].value);
        });
        form->addRow(caption, box);
        widget = box;
        break;
      }
      case FieldKind::kButton: {
        auto* button = new QPushButton(QString::fromStdString(f.caption), parentWidget);
        connect(button, &QPushButton::clicked, this, [this, key] {
          if (!m_detached) emit buttonPressed(key);
        });
        form->addRow(button);
        widget = button;
        break;
      }
    }
    // Object names are the field keys, so each widget can be found by its key.
    widget->setObjectName(QString::fromStdString(key));
    m_widgets[key] = widget;
    // The form is kept for each key so ShowField can hide the caption together with the field.
    m_rows[key] = form;
    m_order.push_back(widget);
  }

  for (const AddressBlockPart* owner : partOrder) {
    auto* part = const_cast<AddressBlockPart*>(owner);
    auto* widget = new CAddressBlockWidget(*part, partFields[owner], page);
    widget->setObjectName(QString::fromStdString(owner->Prefix()));
    connect(widget, &CAddressBlockWidget::edited, this,
            [this](const std::string& key, const std::string& value) { Edit(key, value); });
    connect(widget, &CAddressBlockWidget::addressRequested, this, [this, widget] { RunAddressDialog(widget); });
    addressColumn->addWidget(widget, 0, Qt::AlignTop);
    m_addressWidgets.push_back(widget);
  }
  groupColumn->addStretch();
}

void CFormPane::Refresh() {
  const std::vector<FormField> fields = m_model->Fields();
  std::map<const AddressBlockPart*, std::vector<FormField>> partFields;
  for (const FormField& f : fields) {
    // Plain fields are shown directly; the rest go to the address widgets whose parts own them,
    // and each block is then refreshed with its whole list.
    if (auto it = m_widgets.find(f.key); it != m_widgets.end()) {
      ShowField(f);
      continue;
    }
    for (CAddressBlockWidget* w : m_addressWidgets)
      if (w->Part().Owns(f.key)) partFields[&w->Part()].push_back(f);
  }
  for (CAddressBlockWidget* w : m_addressWidgets) w->Refresh(partFields[&w->Part()]);
}

void CFormPane::ShowField(const FormField& f) {
  QWidget* widget = m_widgets[f.key];
  // Blocking the widget's signals keeps setText, setChecked and setCurrentIndex from coming back
  // as edits.
  const QSignalBlocker block(widget);
  widget->setEnabled(f.enabled);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    const QString text = QString::fromStdString(f.value);
    if (edit->text() != text) edit->setText(text);
  } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
    check->setChecked(f.choices.size() == 2 && f.value == f.choices[1].value);
  } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
    // The list is rebuilt only when its labels changed, so a refresh does not empty a list the
    // user is working with.
    if (!SameChoices(box, f)) {
      box->clear();
      const auto icon = m_icons.find(f.key);
      for (const FieldChoice& c : f.choices) {
        if (icon != m_icons.end())
          box->addItem(icon->second(c.value), QString::fromStdString(c.label));
        else
          box->addItem(QString::fromStdString(c.label));
      }
    }
    // Choices the model disables become disabled items, which works only with the standard item
    // model a combo box uses by default.
    if (auto* items = qobject_cast<QStandardItemModel*>(box->model())) {
      for (size_t i = 0; i < f.choices.size(); ++i)
        if (QStandardItem* item = items->item(static_cast<int>(i))) item->setEnabled(f.choices[i].enabled);
    }
    box->setCurrentIndex(ChoiceIndex(f));
  }
  // The row's caption goes and comes with its field.
  if (auto it = m_rows.find(f.key); it != m_rows.end()) it->second->setRowVisible(widget, f.visible);
}

EditAnswer CFormPane::Edit(const std::string& key, const std::string& value) {
  // While the pane is detached or an edit is still being applied, nothing reaches the model and
  // the answer is Same.
  if (m_detached || m_applying) return EditAnswer::Same();
  // A message box of the model takes the focus, which ends a line edit's
  // editing once more: that second report must not edit again.
  m_applying = true;
  const EditAnswer answer = m_model->Set(key, value);
  m_applying = false;
  // Refresh runs whatever the answer, so a refused value is shown again as the model holds it.
  Refresh();
  if (answer.Applied()) emit changed();
  return answer;
}

void CFormPane::RunAddressDialog(CAddressBlockWidget* widget) {
  if (m_detached) return;
  AddressBlockPart& part = const_cast<AddressBlockPart&>(widget->Part());
  CAddressDlg dialog(part.Context().drivers, part.EntryInput(), m_prompt, this);
  // Nothing is taken when the dialog is cancelled or the pane was detached while the dialog was
  // open.
  if (RunDialog(m_runner, dialog) != QDialog::Accepted || m_detached) return;
  // Area, address text and display name are joined before and after the entry is taken, so changed
  // is emitted only when the address actually differs.
  const std::string before = part.Address().AreaName() + "\n" + part.Address().AddressText() + "\n" +
                             part.Address().DisplayName();
  part.TakeEntry(dialog.Result());
  Refresh();
  const std::string after = part.Address().AreaName() + "\n" + part.Address().AddressText() + "\n" +
                            part.Address().DisplayName();
  if (before != after) emit changed();
}

void CFormPane::SetChoiceIcons(const std::string& key, std::function<QIcon(const std::string&)> icon) {
  m_icons[key] = std::move(icon);
  // The list is filled again, now with its pictures.
  if (auto* box = qobject_cast<QComboBox*>(FieldWidget(key))) {
    const QSignalBlocker block(box);
    // Emptying the list makes SameChoices fail, so the following Refresh fills the list again, now
    // with icons.
    box->clear();
  }
  Refresh();
}

void CFormPane::FocusFirstField() {
  for (QWidget* widget : m_order) {
    // Fields are tried in page order, and address block controls are not among them.
    if (widget->isEnabled() && widget->isVisible() && widget->focusPolicy() != Qt::NoFocus) {
      widget->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

QWidget* CFormPane::FieldWidget(const std::string& key) const {
  auto it = m_widgets.find(key);
  return it == m_widgets.end() ? nullptr : it->second;
}

CAddressBlockWidget* CFormPane::AddressWidget(const std::string& prefix) const {
  for (CAddressBlockWidget* w : m_addressWidgets)
    if (w->Part().Prefix() == prefix) return w;
  return nullptr;
}

void CFormPane::OfferFindUsages() {
  // Only the first call connects the address widgets; a second call would connect usagesRequested
  // twice.
  if (m_offersUsages) return;
  m_offersUsages = true;
  for (CAddressBlockWidget* widget : m_addressWidgets) {
    widget->OfferFindUsages();
    connect(widget, &CAddressBlockWidget::usagesRequested, this, [this, widget] {
      emit usagesRequested(AddressQueryOf(widget->Part().Address()));
    });
  }
}

}  // namespace orx
