#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

#include "analysis/qvfunctioncycles.h"

// The cycle modes as the two cycle kinds show and take them.
namespace CycleModes {

// A mode beyond the table, as a damaged file may hold, is taken as All Cycles.
qv::TQVCycles Of(std::uint8_t mode);
// "All Cycles", "Mini Cycles", ..., "Custom".
QString Name(std::uint8_t mode);
// The modes a user can choose, in their order; the custom mode has no entry.
QStringList Entries();
// The entry of a mode; -1 for the custom mode, which has none.
int Entry(std::uint8_t mode);

}  // namespace CycleModes
