#include "data/textfile/pricefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

const QStringList kPriceFilePatterns = {QStringLiteral("*.csv"), QStringLiteral("*.txt"),
                                        QStringLiteral("*.tsv"), QStringLiteral("*.prn")};

void ListFolder(const QDir& dir, const QString& folder, std::vector<TQVListedFile>& listed) {
    // Broken links are listed (as files that cannot be read); pipes and devices are not, as
    // reading one could wait for ever.
    QFileInfoList files;
    for (const QFileInfo& file : dir.entryInfoList(kPriceFilePatterns, QDir::Files | QDir::System,
                                                   QDir::Name | QDir::IgnoreCase)) {
        if (file.isFile() || (file.isSymLink() && !file.exists())) {
            files.append(file);
        }
    }
    // Two files of one folder may differ only in their extension.
    QHash<QString, int> symbols;
    for (const QFileInfo& file : files) {
        ++symbols[file.completeBaseName()];
    }
    for (const QFileInfo& file : files) {
        const QString base = file.completeBaseName();
        TQVListedFile entry;
        entry.entry.Folder = folder;
        entry.entry.Symbol = symbols.value(base) > 1 ? file.fileName() : base;
        entry.entry.Name = file.exists() && file.isReadable()
                               ? file.fileName()
                               : ProblemName(file.fileName(), QStringLiteral("it cannot be read"));
        entry.path = file.absoluteFilePath();
        listed.push_back(std::move(entry));
    }
}

}  // namespace

bool IsReadableFolder(const QString& path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.isDir() && info.isReadable() && info.isExecutable();
}

QString ProblemName(const QString& fileName, const QString& problem) {
    return fileName + QStringLiteral(": ") + problem;
}

std::vector<TQVListedFile> ListPriceFiles(const QString& folder) {
    std::vector<TQVListedFile> listed;
    if (!IsReadableFolder(folder)) {
        return listed;
    }
    const QDir root(folder);
    ListFolder(root, QString(), listed);
    const QStringList subfolders =
        root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& subfolder : subfolders) {
        const QString path = root.filePath(subfolder);
        if (IsReadableFolder(path)) {
            ListFolder(QDir(path), subfolder, listed);
        }
    }
    return listed;
}
