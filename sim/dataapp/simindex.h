#pragma once

#include <QString>

// Writes the symbol index of the stand-in data application as "ESIndex.xml" into folder
// (made when missing): every instrument of the synthetic market, grouped by its market as
// the folder. Returns false with error set when the file cannot be written.
bool WriteSimESignalIndex(const QString& folder, QString* error = nullptr);
