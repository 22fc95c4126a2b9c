/*
 * Builds one group box for an address block from the fields a model lists, choosing each control
 * by the field's name after the part's prefix: radio rows for channel, size and format, a list for
 * station, a read-only display with an address button plus a hidden typed-value line for text,
 * check boxes, and line edits for min and max. Each control reports a user edit through the edited
 * signal, as the field key with the choice's value or the text. Refresh writes values and states
 * back from the fields with signals blocked, so showing a value is never reported as an edit.
 */
#include "panes/CAddressBlockWidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/AddressBlockPart.h"

namespace orx {

namespace {

// The part of a key after "PREFIX.", or the whole key.
std::string NameOf(const std::string& key, const std::string& prefix) {
  // Only a key longer than the prefix and its dot matches; with prefix "src", "src.size" gives
  // "size", while "src" and "srcx.size" come back whole.
  if (key.size() > prefix.size() + 1 && key.compare(0, prefix.size(), prefix) == 0 && key[prefix.size()] == '.')
    return key.substr(prefix.size() + 1);
  return key;
}

QButtonGroup* RadioRow(const FormField& field, QWidget* parent, QHBoxLayout* row) {
  auto* group = new QButtonGroup(parent);
  for (size_t i = 0; i < field.choices.size(); ++i) {
    auto* radio = new QRadioButton(QString::fromStdString(field.choices[i].label), parent);
    // Each radio's id is its choice's index, which the idClicked handlers use to look up the
    // value.
    group->addButton(radio, static_cast<int>(i));
    row->addWidget(radio);
  }
  row->addStretch();
  return group;
}

void ShowRadio(QButtonGroup* group, const FormField& field) {
  const QSignalBlocker block(group);
  // Exclusivity is off while the buttons are set, so all of them can be unchecked when the value
  // matches no choice; it is turned back on afterwards.
  group->setExclusive(false);
  for (size_t i = 0; i < field.choices.size(); ++i) {
    QAbstractButton* b = group->button(static_cast<int>(i));
    if (!b) continue;
    b->setChecked(field.choices[i].value == field.value);
    b->setEnabled(field.enabled && field.choices[i].enabled);
    b->setVisible(field.visible);
  }
  group->setExclusive(true);
}

}  // namespace

CAddressBlockWidget::CAddressBlockWidget(AddressBlockPart& part, const std::vector<FormField>& fields,
                                         QWidget* parent)
    : QGroupBox(parent), m_part(part) {
  // The title is the first field's group, or "Address" when there are no fields or that group is
  // empty.
  setTitle(fields.empty() || fields.front().group.empty() ? QStringLiteral("Address")
                                                          : QString::fromStdString(fields.front().group));
  auto* grid = new QGridLayout(this);
  int row = 0;
  for (const FormField& f : fields) {
    const std::string name = NameOf(f.key, part.Prefix());
    auto* line = new QHBoxLayout;
    if (name == "channel") {
      m_channels = RadioRow(f, this, line);
      m_station = nullptr;
      // The field is captured by value, so a clicked index is mapped against the choices as they
      // were when the widget was built.
      connect(m_channels, &QButtonGroup::idClicked, this, [this, f](int id) {
        if (id >= 0 && static_cast<size_t>(id) < f.choices.size()) emit edited(f.key, f.choices[id].value);
      });
    } else if (name == "station") {
      m_station = new QComboBox(this);
      for (const FieldChoice& c : f.choices) m_station->addItem(QString::fromStdString(c.label));
      line->addWidget(m_station);
      line->addStretch();
      connect(m_station, &QComboBox::activated, this, [this, f](int index) {
        if (index >= 0 && static_cast<size_t>(index) < f.choices.size()) emit edited(f.key, f.choices[index].value);
      });
    } else if (name == "text") {
      m_display = new QLineEdit(this);
      m_display->setReadOnly(true);
      m_addressButton = new QPushButton(QStringLiteral("..."), this);
      // The button is as wide as four dots plus 16 pixels.
      m_addressButton->setFixedWidth(m_addressButton->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
      m_addressButton->setToolTip(QStringLiteral("Input Address"));
      line->addWidget(m_display, 1);
      line->addWidget(m_addressButton);
      connect(m_addressButton, &QPushButton::clicked, this, &CAddressBlockWidget::addressRequested);
      connect(m_display, &QLineEdit::returnPressed, this, &CAddressBlockWidget::addressRequested);
      // A value typed in place of an address (a constant operand) has its
      // own line, shown instead of the address while the model says so.
      m_typed = new QLineEdit(this);
      m_typed->setObjectName(QString::fromStdString(f.key));
      m_typed->setVisible(false);
      line->addWidget(m_typed, 1);
      connect(m_typed, &QLineEdit::editingFinished, this, [this, key = f.key] {
        // Only the typed line that is shown reports, so leaving it while it is hidden edits
        // nothing.
        if (!m_typed->isHidden()) emit edited(key, m_typed->text().toStdString());
      });
    } else if (name == "size") {
      m_sizes = RadioRow(f, this, line);
      connect(m_sizes, &QButtonGroup::idClicked, this, [this, f](int id) {
        if (id >= 0 && static_cast<size_t>(id) < f.choices.size()) emit edited(f.key, f.choices[id].value);
      });
    } else if (name == "format") {
      m_formats = RadioRow(f, this, line);
      connect(m_formats, &QButtonGroup::idClicked, this, [this, f](int id) {
        if (id >= 0 && static_cast<size_t>(id) < f.choices.size()) emit edited(f.key, f.choices[id].value);
      });
    } else if (name == "signed") {
      m_signed = new QCheckBox(QString::fromStdString(f.caption), this);
      line->addWidget(m_signed);
      line->addStretch();
      // Signed is sent as the string "true" or "false", which Refresh compares against when it
      // reads the value back.
      connect(m_signed, &QCheckBox::clicked, this, [this, f](bool on) { emit edited(f.key, on ? "true" : "false"); });
    } else if (name == "min" || name == "max" || f.key == part.Options().maxKey) {
      auto* edit = new QLineEdit(this);
      // Without a limit from the field, the edit takes up to 32767 characters.
      edit->setMaxLength(f.maxLength > 0 ? f.maxLength : 32767);
      line->addWidget(edit);
      line->addStretch();
      if (name == "min") {
        m_min = edit;
      } else {
        m_max = edit;
        m_maxKey = f.key;
      }
      connect(edit, &QLineEdit::editingFinished, this, [this, edit, key = f.key] {
        emit edited(key, edit->text().toStdString());
      });
    } else if (f.kind == FieldKind::kCheck) {
      // A box of the block's own (a calculation's "Const", a parameter
      // item's switch), with its caption beside it.
      auto* check = new QCheckBox(QString::fromStdString(f.caption), this);
      check->setObjectName(QString::fromStdString(f.key));
      line->addWidget(check);
      line->addStretch();
      m_checks[f.key] = check;
      connect(check, &QCheckBox::clicked, this, [this, f](bool on) {
        // Such a box needs exactly two choices: unchecked sends the first value and checked the
        // second; a field with any other count sends nothing.
        if (f.choices.size() == 2) emit edited(f.key, f.choices[on ? 1 : 0].value);
      });
    } else {
      // A field matching none of the cases gets no row: its unused line layout is freed and the
      // row counter does not advance.
      delete line;
      continue;
    }
    // A check box carries its own caption.
    if (name != "signed" && f.kind != FieldKind::kCheck) {
      auto* label = new QLabel(QString::fromStdString(f.caption), this);
      // Labels are kept by name so Refresh can hide them and change their captions along with
      // their fields.
      m_labels[name] = label;
      grid->addWidget(label, row, 0);
    }
    grid->addLayout(line, row, 1);
    ++row;
  }
  Refresh(fields);
}

std::string CAddressBlockWidget::Key(const char* name) const { return m_part.Prefix() + "." + name; }

void CAddressBlockWidget::Refresh(const std::vector<FormField>& fields) {
  for (const FormField& f : fields) {
    const std::string name = NameOf(f.key, m_part.Prefix());
    if (auto label = m_labels.find(name); label != m_labels.end()) {
      label->second->setVisible(f.visible);
      label->second->setText(QString::fromStdString(f.caption));
    }
    if (name == "channel" && m_channels) {
      ShowRadio(m_channels, f);
    } else if (name == "station" && m_station) {
      const QSignalBlocker block(m_station);
      // The list shows the last choice whose value equals the field's; when none matches, index -1
      // leaves no item selected.
      int index = -1;
      for (size_t i = 0; i < f.choices.size(); ++i)
        if (f.choices[i].value == f.value) index = static_cast<int>(i);
      m_station->setCurrentIndex(index);
      m_station->setEnabled(f.enabled);
      m_station->setVisible(f.visible);
    } else if (name == "text" && m_display) {
      // The display shows the name a special buffer goes by.
      m_display->setText(QString::fromStdString(m_part.DisplayText()));
      m_display->setEnabled(f.enabled);
      m_addressButton->setEnabled(f.enabled);
      // viaAddressDialog chooses between the display with its button and the typed-value line;
      // only one of the two is shown.
      m_display->setVisible(f.viaAddressDialog);
      m_addressButton->setVisible(f.viaAddressDialog);
      m_typed->setVisible(!f.viaAddressDialog);
      if (!f.viaAddressDialog) {
        const QSignalBlocker block(m_typed);
        m_typed->setEnabled(f.enabled);
        if (f.maxLength > 0) m_typed->setMaxLength(f.maxLength);
        // The text is set only when it differs, so a refresh that changes nothing leaves the line
        // as the user has it.
        if (m_typed->text() != QString::fromStdString(f.value)) m_typed->setText(QString::fromStdString(f.value));
      }
    } else if (auto check = m_checks.find(f.key); check != m_checks.end()) {
      const QSignalBlocker block(check->second);
      check->second->setChecked(f.choices.size() == 2 && f.value == f.choices[1].value);
      check->second->setEnabled(f.enabled);
      check->second->setVisible(f.visible);
    } else if (name == "size" && m_sizes) {
      ShowRadio(m_sizes, f);
    } else if (name == "format" && m_formats) {
      ShowRadio(m_formats, f);
    } else if (name == "signed" && m_signed) {
      const QSignalBlocker block(m_signed);
      m_signed->setChecked(f.value == "true");
      m_signed->setEnabled(f.enabled);
    } else if (name == "min" && m_min) {
      const QSignalBlocker block(m_min);
      m_min->setText(QString::fromStdString(f.value));
      m_min->setEnabled(f.enabled);
    } else if ((name == "max" || f.key == m_maxKey) && m_max) {
      const QSignalBlocker block(m_max);
      m_max->setText(QString::fromStdString(f.value));
      m_max->setEnabled(f.enabled);
    }
  }
}

void CAddressBlockWidget::OfferFindUsages() {
  // Connects once: a display that already has the custom menu policy is left as it is, so the
  // handler is not connected twice.
  if (!m_display || m_display->contextMenuPolicy() == Qt::CustomContextMenu) return;
  m_display->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_display, &QLineEdit::customContextMenuRequested, this, [this](const QPoint& pos) {
    QMenu* menu = m_display->createStandardContextMenu();
    // A new menu is made for every request and deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    QAction* find = menu->addAction(QStringLiteral("Find &Usages"));
    connect(find, &QAction::triggered, this, &CAddressBlockWidget::usagesRequested);
    menu->popup(m_display->mapToGlobal(pos));
  });
}

}  // namespace orx
