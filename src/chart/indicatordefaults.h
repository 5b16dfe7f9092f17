#pragma once

#include "chart/qvindicator.h"

// The settings a new indicator of a kind (an IndicatorType code) starts with: what adding an
// indicator or changing a box's kind gives it. Fields of other kinds keep their values, so a
// changed definition keeps what it does not use.
void SetKindDefaults(TQVIndicator& def, int code);
