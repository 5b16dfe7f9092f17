#pragma once

#include <QString>

// The program's per-user data folder: "Quovale Software" in the user's data home, and in it a
// folder named after the application title. Folders are not made here.
QString ProgramDataPath(const QString& title);
