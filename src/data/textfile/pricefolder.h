#pragma once

#include <QString>

#include <vector>

#include "data/interfacedata.h"

// One price file found in a folder, as the symbol index lists it.
struct TQVListedFile {
    // Folder: the subfolder's name, empty for the folder itself; Symbol: the file's name
    // without its extension (with it where two files of a folder would share a symbol); Name:
    // the file's name, followed by why it cannot be charted once that is known.
    TQVSymbolEntry entry;
    QString path;
};

// Whether a path is a folder whose files can be listed and read.
bool IsReadableFolder(const QString& path);

// The price files (".csv", ".txt", ".tsv" and ".prn") of a folder and of its subfolders one
// level down, hidden ones aside, by folder and then by name. Only names are read: no file is
// opened, so long folders list quickly; a file without read permission says so in its Name.
std::vector<TQVListedFile> ListPriceFiles(const QString& folder);

// A file's Name in the index when it cannot be charted.
QString ProblemName(const QString& fileName, const QString& problem);
