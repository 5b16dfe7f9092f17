#pragma once

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <map>
#include <vector>

#include "data/interfacedata.h"

// One price file found in a folder, as the symbol index lists it.
struct TQVListedFile {
    // Folder: the subfolder's name, empty for the folder itself; Symbol: the file's name
    // without its extension (with it where two files of a folder would share a symbol); Name:
    // the file's name; Problem: why it cannot be charted, once that is known.
    TQVSymbolEntry entry;
    QString path;
};

// Whether a path is a folder whose files can be listed and read.
bool IsReadableFolder(const QString& path);

// The price files (".csv", ".txt", ".tsv" and ".prn") of a folder and of its subfolders one
// level down, hidden ones aside, by folder and then by name. Only names are read: no file is
// opened, so long folders list quickly; a link to no file says so in its Problem.
std::vector<TQVListedFile> ListPriceFiles(const QString& folder);

// A folder of price files as the index shows it, kept up to date: files that come and go are
// listed again (the folder and its subfolders are watched), and the start of each file is
// looked at a few at a time while the program is idle, so that files that cannot be charted
// (empty, unreadable, without a header) are marked before anyone picks them. What reading a
// file in whole finds is marked too.
class TQVPriceFolder : public QObject {
    Q_OBJECT
  public:
    explicit TQVPriceFolder(QObject* parent = nullptr);

    // Lists a folder, and from now on follows it.
    void SetFolder(const QString& folder);
    const QString& Folder() const { return folder_; }
    // Lists the folder again now.
    void List();
    const std::vector<TQVListedFile>& Files() const { return files_; }

    // Marks why a file cannot be charted (empty when it can), as reading it found.
    void SetProblem(const QString& path, const QString& problem);
    // The file as the user knows it: its path below the folder.
    QString Shown(const QString& path) const;
    // Looks at the start of every file not looked at yet, at once.
    void CheckAll();

  signals:
    // The files, or what is known of them, changed.
    void Changed();

  private:
    // What is known of a file while it stays unchanged.
    struct Known {
        qint64 size = -1;
        QDateTime modified;
        QString problem;
    };

    void Relist();
    void WatchFolders();
    // Looks at the start of files until the time slice is used.
    void CheckSome();
    bool CheckNext();
    // Sets a listed file's problem sentence; true when it changed.
    bool MarkListed(size_t position, const QString& problem);
    bool IsKnown(const QString& path, const QDateTime& modified, qint64 size) const;

    QString folder_;
    std::vector<TQVListedFile> files_;
    std::map<QString, Known> known_;  // by path
    size_t nextCheck_ = 0;
    QFileSystemWatcher watcher_;
    QTimer relistTimer_;
    QTimer checkTimer_;
};
