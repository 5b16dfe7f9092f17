#pragma once

#include <QString>

#include "marketmodel.h"

namespace qvsim {

// Writes "SNIndex.xml" into folder: a Securities element with one Security element (Folder,
// Symbol, Name) per instrument, grouped by folder (the market). The file is replaced whole.
bool WriteSymbolIndex(const market::MarketModel& model, const QString& folder, QString& error);

}  // namespace qvsim
