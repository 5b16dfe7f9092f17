// qvanalyze: command-line front end of the analysis library (see --help).
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <QCoreApplication>

#include "analysisreport.h"
#include "commandline.h"
#include "csvbars.h"
#include "scancommand.h"
#include "scorereport.h"

// Returns 0 on success and for --help or --version. A bad command line, or a UsageError while
// building a file report, returns 2 with a hint to --help. A file that cannot be opened or parsed
// returns 1, as does a scan UsageError, which gets no --help hint.
int main(int argc, char** argv) {
    using namespace qv::tools;
    Options options;
    try {
        options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::cerr << "qvanalyze: " << error.what() << "\nTry 'qvanalyze --help'.\n";
        return 2;
    }
    if (options.help) {
        std::cout << HelpText;
        return 0;
    }
    if (options.version) {
        std::cout << "qvanalyze " << QV_VERSION_TEXT << "\n";
        return 0;
    }
    if (options.function == "scan") {
        // Only the scan needs a Qt application object, so it is constructed only on this branch.
        QCoreApplication application(argc, argv);
        try {
            std::cout << ScanReport(options);
        } catch (const UsageError& error) {
            std::cerr << "qvanalyze: " << error.what() << "\n";
            return 1;
        }
        return 0;
    }
    std::error_code ignored;
    // A directory gets its own message here, before the stream is opened; the error code is
    // discarded, so a failed check just falls through to the open.
    if (std::filesystem::is_directory(options.file, ignored)) {
        std::cerr << "qvanalyze: cannot read '" << options.file << "': it is a directory\n";
        return 1;
    }
    std::ifstream file(options.file, std::ios::binary);
    if (!file) {
        std::cerr << "qvanalyze: cannot open '" << options.file << "': " << std::strerror(errno)
                  << "\n";
        return 1;
    }
    std::ostringstream text;
    // Reads the whole file into memory before parsing.
    text << file.rdbuf();
    try {
        const CsvBars bars = ParseCsvBars(text.str());
        // Any function other than score gets the analysis report.
        std::cout << (options.function == "score" ? ScoreReport(options, bars)
                                                  : AnalysisReport(options, bars));
    } catch (const CsvError& error) {
        std::cerr << "qvanalyze: " << options.file << ": " << error.what() << "\n";
        return 1;
    } catch (const MissingColumnError& error) {
        std::cerr << "qvanalyze: " << options.file << ": " << error.what() << "\n";
        return 1;
    } catch (const UsageError& error) {
        std::cerr << "qvanalyze: " << error.what() << "\nTry 'qvanalyze --help'.\n";
        return 2;
    }
    return 0;
}
