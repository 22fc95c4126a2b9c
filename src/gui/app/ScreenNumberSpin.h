#pragma once
// A screen-number field with a spin control. The arrows stay within 0 to
// 999, but the field itself accepts larger numbers so that the dialog that
// owns it can refuse them with its own message or restore the old value.
#include <QSpinBox>

namespace orx {

class ScreenNumberSpin : public QSpinBox {
  Q_OBJECT

 public:
  explicit ScreenNumberSpin(QWidget* parent = nullptr);
  void stepBy(int steps) override;

 signals:
  // The arrows (or the arrow keys) changed the value.
  void stepped(int value);

 protected:
  StepEnabled stepEnabled() const override;
};

}  // namespace orx
