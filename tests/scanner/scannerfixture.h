#pragma once

#include <QDate>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include "data/feedtable.h"
#include "scanner/cyclescan.h"
#include "tempdatahome.h"

// A feed table of one data interface that the test owns, switched off (and freed, as the
// engine does) with SetActive(false).
class SwitchableFeeds : public TQVFeedTable {
  public:
    explicit SwitchableFeeds(TQVInterfaceData* data) : data_(data), feeds_{data->Traits()} {}
    ~SwitchableFeeds() override { delete data_.data(); }

    const std::vector<TQVFeedTraits>& Feeds() const override { return feeds_; }
    TQVInterfaceData* Interface(TQVDataSource source) const override {
        return Active(source) ? data_.data() : nullptr;
    }
    bool Active(TQVDataSource source) const override { return data_ && source == feeds_[0].source; }
    void SetActive(TQVDataSource source, bool on) override {
        if (!on && Active(source)) {
            delete data_.data();
        }
    }
    QString DataFolder(TQVDataSource) const override { return {}; }
    bool SetDataFolder(TQVDataSource, const QString&) override { return false; }

  private:
    QPointer<TQVInterfaceData> data_;
    std::vector<TQVFeedTraits> feeds_;
};

// Writes daily bars with the given closes on weekdays from the first Monday of 2020.
inline void WriteDailyCloses(const QString& path, const std::vector<double>& closes) {
    QByteArray text = "Date,Open,High,Low,Close,Volume\n";
    QDate day(2020, 1, 6);
    for (const double close : closes) {
        while (day.dayOfWeek() > 5) {
            day = day.addDays(1);
        }
        const QByteArray price = QByteArray::number(close, 'f', 4);
        text += day.toString(Qt::ISODate).toLatin1() + ',' + price + ',' + price + ',' + price +
                ',' + price + ",1000\n";
        day = day.addDays(1);
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    WriteFileBytes(path, text);
}

// Runs a scan to its end (real time: the workers are real threads).
inline bool AwaitScan(TQVCycleScan& scan, int timeoutMs = 120000) {
    return QTest::qWaitFor([&scan] { return !scan.Running(); }, timeoutMs);
}
