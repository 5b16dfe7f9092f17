#pragma once

#include <QSpinBox>

// A spin box that accepts any typed number but reports whether it lies within its own range.
// Its arrow buttons step within the range. A typed number is reported as it is typed, with
// every key that leaves a number in the box, so that a command used right after typing sees
// it; leaving lets the owner put its stored value back, which undoes an entry outside the
// range.
class TQVRangeSpinBox : public QSpinBox {
    Q_OBJECT
  public:
    TQVRangeSpinBox(int minimum, int maximum, int step, QWidget* parent);

    bool InRange(int value) const { return value >= minimum_ && value <= maximum_; }
    // Shows value without reporting it as a change.
    void ShowValue(int value);

    void stepBy(int steps) override;

  signals:
    // The typed text is now this number.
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
