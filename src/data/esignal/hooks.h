#pragma once

#include <QObject>
#include <QString>

#include <stdexcept>

#include "data/barmodel.h"

// A failed call of the data application's automation object.
class THooksError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The desktop data application's automation object as the program uses it. Every call may
// fail with THooksError. Events arrive on the GUI thread through the message loop.
class THooks : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // Non-zero low byte: the user is entitled to data.
    virtual int GetIsEntitled() = 0;
    // Number of bars held for a history.
    virtual int GetBarCount(int handle) = 0;
    // Fills the record with a bar of a history: index 0 is the newest, negative indices older.
    virtual void GetBar(int handle, int index, PriceBar& bar) = 0;
    // Starts loading a history and returns its handle (0: none). The program always asks for
    // kind 1 and start and end -1: the newest `bars` bars up to now.
    virtual int RequestHistory(const QString& symbol, const QString& interval, int kind, int bars,
                               int start, int end) = 0;
    virtual void ReleaseHistory(int handle) = 0;
    // Non-zero low byte: the history is complete.
    virtual int IsHistoryReady(int handle) = 0;
    // The first call: connects to the data application and registers this program.
    virtual void RegisterApplication(const QString& applicationId) = 0;
    // Describes the last connection problem.
    virtual QString GetLastError() = 0;

  signals:
    void OnBarsChanged(THooks* sender, int handle);
    void OnBarsReceived(THooks* sender, int handle);
    void OnEntitledValid(THooks* sender);
};
