#pragma once

#include <QString>

#include <vector>

// A security the stand-in data application knows, with the price level its synthetic market
// starts from.
struct TQVSimSecurity {
    QString Folder;
    QString Symbol;
    QString Name;
    double BasePrice;
};

// The stand-in's securities, grouped by folder.
const std::vector<TQVSimSecurity>& SimSecurities();
// The security of a symbol, or nullptr for a symbol the stand-in does not list.
const TQVSimSecurity* FindSimSecurity(const QString& symbol);

// Writes the symbol index of the stand-in's securities as "ESIndex.xml" into folder, which
// must exist. Returns false with error set when the file cannot be written.
bool WriteSimESignalIndex(const QString& folder, QString* error = nullptr);
