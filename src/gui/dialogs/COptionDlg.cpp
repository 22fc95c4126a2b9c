/*
 * Shows the "Option" dialog: a spin box for the autosave minutes and one colour button per kRows
 * entry. Colours are held in three places. m_fields is what the buttons show, indexed by
 * EditorColor. m_colors receives those fields only at OK. m_initialColors is kept for
 * ColorsChanged(). accept() hands the colours to the scheme at once, and Apply(), called after an
 * accepted exec(), stores the interval in the document and writes the colours to APP.INI.
 */
#include "dialogs/COptionDlg.h"

#include <QColorDialog>
#include <algorithm>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/AppContext.h"
#include "common/GuiPrompt.h"
#include "project/COrbisDoc.h"

namespace orx {

namespace {

// Pairs a colour with the label shown beside its button, in the order given by kRows.
struct ColorRow {
  EditorColor which;
  const char* label;
};

// The order of the buttons under "Change Color".
constexpr ColorRow kRows[] = {
    {EditorColor::kBack, "Background:"},
    {EditorColor::kFill, "Fill:"},
    {EditorColor::kGrid, "Grid:"},
    {EditorColor::kSelect, "Activated outline:"},
    {EditorColor::kOutline, "Deactivated outline:"},
    {EditorColor::kFocus, "Function key focus:"},
};

// Maps a colour to its member of ColorSettings by reference, so the same function serves for
// reading and, in accept(), for writing.
uint32_t& Slot(ColorSettings& c, EditorColor which) {
  switch (which) {
    case EditorColor::kGrid: return c.grid;
    case EditorColor::kBack: return c.back;
    case EditorColor::kFill: return c.fill;
    case EditorColor::kSelect: return c.select;
    case EditorColor::kOutline: return c.outline;
    case EditorColor::kFocus: return c.focus;
  }
  // This is reached only for a value outside the listed enumerators.
  return c.grid;
}

// Removing const is harmless here because the reference is only read.
uint32_t Get(const ColorSettings& c, EditorColor which) { return Slot(const_cast<ColorSettings&>(c), which); }

// Colours are kept as 0x00BBGGRR, as APP.INI stores them.
QColor ToQColor(uint32_t bgr) {
  // For example, 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

// The inverse of ToQColor; the top byte is always zero and alpha is dropped.
uint32_t FromQColor(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
         (static_cast<uint32_t>(c.blue()) << 16);
}

}  // namespace

COptionDlg::COptionDlg(int autosaveMinutes, CRCManager& scheme, GuiPrompt& prompt, QWidget* parent)
    : QDialog(parent),
      m_scheme(scheme),
      m_prompt(prompt),
      m_initialInterval(std::clamp(autosaveMinutes, 0, kMaxAutosaveMinutes)),
      m_interval(m_initialInterval),
      m_initialColors(scheme.Colors()),
      m_colors(scheme.Colors()) {
  setWindowTitle(QStringLiteral("Option"));

  auto* top = new QVBoxLayout(this);
  auto* intervalRow = new QHBoxLayout;
  auto* intervalLabel = new QLabel(QStringLiteral("AutoSave Interval(&S):"), this);
  m_intervalSpin = new QSpinBox(this);
  m_intervalSpin->setRange(0, kMaxAutosaveMinutes);
  m_intervalSpin->setValue(m_initialInterval);
  intervalLabel->setBuddy(m_intervalSpin);
  auto* minutes = new QLabel(QStringLiteral("Minutes(&M)"), this);
  minutes->setBuddy(m_intervalSpin);
  intervalRow->addWidget(intervalLabel);
  intervalRow->addWidget(m_intervalSpin);
  intervalRow->addWidget(minutes);
  intervalRow->addStretch();
  top->addLayout(intervalRow);

  auto* group = new QGroupBox(QStringLiteral("Change Color"), this);
  auto* grid = new QGridLayout(group);
  int row = 0;
  for (const ColorRow& r : kRows) {
    const int which = static_cast<int>(r.which);
    // m_fields and m_buttons are indexed by the enum's value, so each value must be below 6, the
    // size of those arrays.
    m_fields[which] = Get(m_colors, r.which);
    auto* label = new QLabel(QString::fromLatin1(r.label), group);
    auto* button = new QPushButton(group);
    button->setFixedSize(48, 20);
    button->setAccessibleName(QString::fromLatin1(r.label));
    m_buttons[which] = button;
    connect(button, &QPushButton::clicked, this, [this, which] { OnPickColor(which); });
    grid->addWidget(label, row, 0);
    grid->addWidget(button, row, 1);
    ++row;
    // This must come after m_buttons[which] is set, because PaintButton returns early on a null
    // button.
    PaintButton(which);
  }
  top->addWidget(group);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &COptionDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &COptionDlg::reject);
  top->addWidget(buttons);
}

// This compares m_colors, which changes only in accept(), so it stays false before OK even if a
// button's colour was changed.
bool COptionDlg::ColorsChanged() const {
  for (const ColorRow& r : kRows)
    if (Get(m_colors, r.which) != Get(m_initialColors, r.which)) return true;
  return false;
}

void COptionDlg::SetIntervalField(int minutes) { m_intervalSpin->setValue(minutes); }
int COptionDlg::IntervalField() const { return m_intervalSpin->value(); }

void COptionDlg::SetColorField(EditorColor which, uint32_t bgr) {
  const int i = static_cast<int>(which);
  // Only the low 24 bits are kept: 0xFF123456 becomes 0x123456.
  m_fields[i] = bgr & 0xFFFFFFu;
  PaintButton(i);
}

uint32_t COptionDlg::ColorField(EditorColor which) const { return m_fields[static_cast<int>(which)]; }

void COptionDlg::PaintButton(int which) {
  QPushButton* button = m_buttons[which];
  if (!button) return;
  button->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;")
                            .arg(ToQColor(m_fields[which]).name()));
}

void COptionDlg::OnPickColor(int which) {
  const QColor chosen = QColorDialog::getColor(ToQColor(m_fields[which]), this);
  // A cancelled colour picker returns an invalid colour, which leaves the field unchanged.
  if (chosen.isValid()) SetColorField(static_cast<EditorColor>(which), FromQColor(chosen));
}

void COptionDlg::accept() {
  m_interval = m_intervalSpin->value();
  // The fields become results only on OK; after Cancel, Interval() and Colors() still hold the
  // initial values.
  for (const ColorRow& r : kRows) Slot(m_colors, r.which) = m_fields[static_cast<int>(r.which)];
  // The scheme takes the colours at once so the editor's next paint uses
  // them; writing them to APP.INI is the caller's (Apply).
  m_scheme.SetColors(m_colors);
  QDialog::accept();
}

bool COptionDlg::Apply(COrbisDoc& doc, AppContext& app) const {
  bool ok = doc.SetAutosaveInterval(m_interval);
  app.Colors().SetColors(m_colors);
  app.ApplyColors();
  // Writing the colours comes before "&& ok", so it still runs when the interval could not be
  // stored.
  ok = app.Colors().WriteColors(app.AppIni()) && ok;
  return ok;
}

}  // namespace orx
