#pragma once

#include <QList>
#include <memory>

#include "plot/qvfunctionseries.h"

namespace qv {
class IndicatorCalculator;
}

// Binds a standard indicator's calculator to a line. On every change of the source the
// calculator follows the source's bars (worked out afresh when the lines start empty), and the
// line and its companions follow the calculator's lines by the points that changed: the line
// its first one, the companions the next ones in the order given.
void BindCalculator(TQVFunctionSeries& line, std::unique_ptr<qv::IndicatorCalculator> calculator,
                    const QList<TQVCompanion>& companions = {});
