#pragma once

#include <QString>

#include <functional>
#include <utility>
#include <vector>

#include "data/interfacedata.h"

// A series data source as a data interface sees it: records the notifications it receives and
// runs the test's reaction to them.
class RecordingListener : public TQVBarListener {
  public:
    explicit RecordingListener(QString symbol = QStringLiteral("EURUSD"))
        : symbol_(std::move(symbol)) {}

    void BarsReceived(int handle) override {
        received.push_back(handle);
        if (onReceived) {
            onReceived(handle);
        }
    }
    void BarsChanged(int handle) override {
        changed.push_back(handle);
        if (onChanged) {
            onChanged(handle);
        }
    }
    QString Symbol() const override { return symbol_; }

    std::vector<int> received;
    std::vector<int> changed;
    std::function<void(int)> onReceived;
    std::function<void(int)> onChanged;

  private:
    QString symbol_;
};
