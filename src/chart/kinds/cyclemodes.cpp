/*
 * Converts the stored byte of a cycle mode into the analysis enum, into its display name, and into
 * the entries and index of the mode list. A byte above qvcCustom falls back to qvcAll, and the
 * custom mode has a name but no entry in the list.
 */
#include "chart/kinds/cyclemodes.h"

namespace {

QString Text(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

namespace CycleModes {

qv::TQVCycles Of(std::uint8_t mode) {
    // Every value up to and including qvcCustom maps to its enum value; any higher byte maps to
    // qvcAll.
    return mode <= qv::qvcCustom ? static_cast<qv::TQVCycles>(mode) : qv::qvcAll;
}

QString Name(std::uint8_t mode) {
    return Text(qv::CyclesName(Of(mode)));
}

QStringList Entries() {
    QStringList entries;
    // Stops before qvcCustom, so the custom mode is not listed.
    for (int mode = qv::qvcAll; mode < qv::qvcCustom; ++mode) {
        entries.append(Text(qv::CyclesName(static_cast<qv::TQVCycles>(mode))));
    }
    return entries;
}

int Entry(std::uint8_t mode) {
    // The custom mode and any higher byte give -1, which leaves the mode list with no current
    // entry.
    return mode < qv::qvcCustom ? mode : -1;
}

}  // namespace CycleModes
