/*
 * Connects the spin box's Stepped, Typed and Left signals to the two callbacks, using owner as
 * context so the connections end when owner is destroyed.
 */
#include "chart/rangeeditor.h"

#include "widgets/rangespinbox.h"

void ConnectRangeEditor(QObject* owner, TQVRangeSpinBox* spin, const std::function<int()>& inUse,
                        const std::function<void(int)>& apply) {
    // Stepped values reach apply with no range check.
    QObject::connect(spin, &TQVRangeSpinBox::Stepped, owner, apply);
    QObject::connect(spin, &TQVRangeSpinBox::Typed, owner, [spin, apply](int value) {
        if (spin->InRange(value)) {
            apply(value);
        }
    });
    QObject::connect(spin, &TQVRangeSpinBox::Left, owner, [spin, inUse] {
        if (const int value = inUse(); value > 0) {
            spin->ShowValue(value);
        }
    });
}
