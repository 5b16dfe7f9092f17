#pragma once

#include <functional>

class QObject;
class TQVRangeSpinBox;

// Makes spin a width editor: its arrows apply the new width at once, a typed width is applied
// only within the editor's limits, and leaving it shows the width in use (width()) again.
void ConnectWidthEditor(QObject* owner, TQVRangeSpinBox* spin, const std::function<int()>& width,
                        const std::function<void(int)>& apply);
