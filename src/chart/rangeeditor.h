#pragma once

#include <functional>

class QObject;
class TQVRangeSpinBox;

// Makes spin an editor of a whole number (a width, a period): its arrows apply the new value at
// once, a typed value is applied only within the editor's limits, and leaving it shows the value
// in use (inUse()) again; a value in use of 0 or less means none, and the editor keeps its text.
void ConnectRangeEditor(QObject* owner, TQVRangeSpinBox* spin, const std::function<int()>& inUse,
                        const std::function<void(int)>& apply);
