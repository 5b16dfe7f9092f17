#pragma once

#include <QDialog>

#include <deque>

#include "base/logfile.h"

class QTreeWidget;

// "Support Log": a read-only list of the log entries recorded up to the moment it was built.
class TfrmLog : public QDialog {
    Q_OBJECT
  public:
    TfrmLog(const std::deque<TQVLogEntry>& entries, QWidget* parent);

    QTreeWidget* List() const { return lvLog_; }

  private:
    QTreeWidget* lvLog_;
};
