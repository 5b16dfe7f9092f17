/*
 * Lets the spin box hold any number from 0 to kTypingLimit while the arrows keep to the owner's
 * minimum and maximum. Value changes are split into Typed and Stepped by a flag that stepBy sets
 * around its own setValue.
 */
#include "widgets/rangespinbox.h"

#include <QSignalBlocker>

namespace {
// The widest number a user can type; the box's own range is checked by its owner.
constexpr int kTypingLimit = 999999;
}  // namespace

TQVRangeSpinBox::TQVRangeSpinBox(int minimum, int maximum, int step, QWidget* parent)
    : QSpinBox(parent), minimum_(minimum), maximum_(maximum) {
    setRange(0, kTypingLimit);
    setSingleStep(step);
    setKeyboardTracking(true);
    connect(this, &QSpinBox::valueChanged, this, [this](int value) {
        if (stepping_) {
            emit Stepped(value);
        } else {
            emit Typed(value);
        }
    });
}

void TQVRangeSpinBox::ShowValue(int value) {
    const QSignalBlocker blocker(this);
    setValue(value);
}

void TQVRangeSpinBox::stepBy(int steps) {
    // Clamps to the box's own range: at 95 in 0..100 with step 10, one step up gives 100, not 105.
    const int target = qBound(minimum_, value() + steps * singleStep(), maximum_);
    stepping_ = true;
    setValue(target);
    stepping_ = false;
    selectAll();
}

QAbstractSpinBox::StepEnabled TQVRangeSpinBox::stepEnabled() const {
    StepEnabled enabled = StepNone;
    if (value() < maximum_) {
        enabled |= StepUpEnabled;
    }
    if (value() > minimum_) {
        enabled |= StepDownEnabled;
    }
    return enabled;
}

void TQVRangeSpinBox::focusOutEvent(QFocusEvent* event) {
    QSpinBox::focusOutEvent(event);  // takes a typed value first
    emit Left();
}
