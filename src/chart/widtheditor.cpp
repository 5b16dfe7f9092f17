/*
 * Wires a range spin box to an owner as a width editor: arrow steps apply at once, typed values
 * must pass the box's range check, and leaving the box shows the width in use again.
 */
#include "chart/widtheditor.h"

#include "widgets/rangespinbox.h"

void ConnectWidthEditor(QObject* owner, TQVRangeSpinBox* spin, const std::function<int()>& width,
                        const std::function<void(int)>& apply) {
    QObject::connect(spin, &TQVRangeSpinBox::Stepped, owner, apply);
    QObject::connect(spin, &TQVRangeSpinBox::Typed, owner, [spin, apply](int value) {
        if (spin->InRange(value)) {
            apply(value);
        }
    });
    QObject::connect(spin, &TQVRangeSpinBox::Left, owner,
                     [spin, width] { spin->ShowValue(width()); });
}
