#pragma once

#include <QSpinBox>

// A spin box that accepts any typed number but reports whether it lies within its own range.
// Its arrow buttons step within the range. A typed number is taken when the user presses Enter
// or leaves the box; leaving also lets the owner put its stored value back, which undoes an
// entry outside the range.
class TQVRangeSpinBox : public QSpinBox {
    Q_OBJECT
  public:
    TQVRangeSpinBox(int minimum, int maximum, int step, QWidget* parent);

    bool InRange(int value) const { return value >= minimum_ && value <= maximum_; }
    // Shows value without reporting it as a change.
    void ShowValue(int value);

    void stepBy(int steps) override;

  signals:
    // A typed value was taken.
    void Typed(int value);
    // The arrow buttons (or arrow keys) moved the value.
    void Stepped(int value);
    void Left();

  protected:
    void focusOutEvent(QFocusEvent* event) override;
    StepEnabled stepEnabled() const override;

  private:
    int minimum_;
    int maximum_;
    bool stepping_ = false;
};
