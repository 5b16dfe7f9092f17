#pragma once

#include <QCommandLineParser>
#include <QStringList>

#include <optional>

// Reads the command line of one of the programs (arguments with the program's path first): the
// parser's own options, --help, --version and at most maxPositional positional arguments.
// Returns the exit code when the program should end at once: 0 after printing the help or
// "<program> <version>" to standard output, 2 after a usage error, which goes to standard error
// as one line followed by a pointer to --help. Returns nothing when the program should run.
// Needs the application object (for the help text) with its version set.
std::optional<int> ReadCommandLine(QCommandLineParser& parser, const QStringList& arguments,
                                   qsizetype maxPositional);
