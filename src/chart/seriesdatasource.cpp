#include "chart/seriesdatasource.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QTimer>

#include "base/platform/platform.h"
#include "data/bardatetext.h"

namespace {

const QString kFill = QStringLiteral("Fill History");
constexpr int kError = 1;
constexpr int kDetail = 4;
constexpr int kTrace = 5;

QString Number(int value) {
    return QString::number(value);
}

// A price as the log shows it: up to fifteen significant digits, no trailing zeros.
QString Price(double value) {
    return QString::number(value, 'g', 15);
}

// Whether the open, high, low or close of two bars differ.
bool ValuesDiffer(const PriceBar& a, const PriceBar& b) {
    return a.Open != b.Open || a.High != b.High || a.Low != b.Low || a.Close != b.Close;
}

}  // namespace

TQVSeriesDataSource::TQVSeriesDataSource(int bars, LogSink log, QObject* owner)
    : QObject(owner), log_(std::move(log)), bars_(bars) {}

TQVSeriesDataSource::~TQVSeriesDataSource() {
    CloseSource();
}

void TQVSeriesDataSource::Log(const QString& title, const QString& text, int level) const {
    if (log_) {
        log_(title, text, level);
    }
}

void TQVSeriesDataSource::SetDataInterface(TQVInterfaceData* data) {
    if (data == interface_) {
        return;
    }
    CloseSource();
    interface_ = data;
    dataSourceType_ = data ? data->DataSourceKind() : qvdsNone;
    EndBackTest();
}

void TQVSeriesDataSource::SetSymbol(const QString& symbol) {
    if (symbol == symbol_) {
        return;
    }
    CloseSource();
    symbol_ = symbol;
    EndBackTest();
}

void TQVSeriesDataSource::SetInterval(TQVInterval interval) {
    if (interval == interval_) {
        return;
    }
    CloseSource();
    interval_ = interval;
    EndBackTest();
}

void TQVSeriesDataSource::SetBackTestPos(int position) {
    if (position == backTestPos_) {
        return;
    }
    const bool wasTesting = backTestPos_ > 0;
    backTestPos_ = position;
    // A position beyond the history ends the back test in the fill, which tells so.
    FillHistory();
    if (wasTesting && position <= 0) {
        emit BackTestEnded();
    }
}

void TQVSeriesDataSource::EndBackTest() {
    const bool wasTesting = backTestPos_ > 0;
    backTestPos_ = 0;
    if (wasTesting) {
        emit BackTestEnded();
    }
}

int TQVSeriesDataSource::NumBars() const {
    return interface_ ? interface_->GetNumBars(feedHandle_) : 0;
}

PriceBar TQVSeriesDataSource::ReadBar(int index) const {
    PriceBar bar;
    if (interface_) {
        interface_->GetBar(feedHandle_, index, bar);
    }
    return bar;
}

void TQVSeriesDataSource::EndUpdates() {
    store_.EndUpdate();
    store_.Repaint();
}

void TQVSeriesDataSource::OpenSource() {
    const bool activate = interface_ != nullptr;
    if (activate == active_) {
        return;
    }
    if (activate) {
        active_ = true;
        LoadSource();
    } else {
        CloseSource();
    }
}

void TQVSeriesDataSource::LoadSource() {
    if (symbol_.isEmpty()) {
        return;
    }
    busy_ = true;
    missed_ = false;
    lastHistory_ = 0;
    feedHandle_ = 0;
    // A history download may process events for a while: the interface or this source can
    // be gone when it returns.
    const QPointer<TQVSeriesDataSource> self(this);
    if (interface_) {
        // Every service is asked alike: one that needs no market or folder passes it by.
        const int handle = interface_->RequestHistory(securitySource_, symbol_, interval_, bars_);
        if (!self) {
            return;
        }
        feedHandle_ = interface_ ? handle : 0;
    }
    if (feedHandle_ == 0) {
        // The service's reason, when it gives one, follows the message.
        const QString reason = interface_ ? interface_->HistoryRefusal() : QString();
        Platform::Boxes().Show(
            MessageKind::Error,
            QStringLiteral("No data history available!") +
                (reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason));
        return;
    }
    interface_->AttachDataSource(feedHandle_, this);
    if (interface_->IsHistoryReady(feedHandle_)) {
        FillHistory();
        if (!self) {
            return;  // closed and destroyed while a message was on screen
        }
    }
    // Also after a history reported ready without bars, so that its next notification fills.
    Done();
}

void TQVSeriesDataSource::CloseSource() {
    if (active_ && feedHandle_ != 0) {
        busy_ = true;
        Log(QStringLiteral("DataSource Close"),
            QStringLiteral("Closing feed #") + Number(feedHandle_), kError);
        if (interface_) {
            interface_->ReleaseFeed(feedHandle_);
        }
        feedHandle_ = 0;
        lastHistory_ = 0;
        store_.BeginUpdate();
        store_.Clear();
        EndUpdates();
    }
    if (active_) {
        active_ = false;
        if (store_.Count() > 0) {
            store_.Clear();
        }
    }
}

void TQVSeriesDataSource::Done() {
    busy_ = false;
    if (missed_) {
        // From the event loop: the work that just ended may be deep in a caller's stack.
        QTimer::singleShot(0, this, &TQVSeriesDataSource::Recheck);
    }
}

void TQVSeriesDataSource::Recheck() {
    if (missed_ && !busy_ && feedHandle_ != 0) {
        missed_ = false;
        FollowChanges();
    }
}

void TQVSeriesDataSource::BarsReceived(int handle) {
    if (handle != feedHandle_) {
        return;
    }
    if (busy_) {
        missed_ = true;
        return;
    }
    if (lastHistory_ <= 0) {
        FillHistory();
    } else if (backTestPos_ <= 0) {
        AddNewBars();
    }
}

void TQVSeriesDataSource::BarsChanged(int handle) {
    if (handle != feedHandle_) {
        return;
    }
    if (busy_) {
        missed_ = true;
        return;
    }
    FollowChanges();
}

void TQVSeriesDataSource::FollowChanges() {
    if (lastHistory_ <= 0) {
        FillHistory();
    } else if (backTestPos_ <= 0) {
        UpdateLastBar();
    }
}

void TQVSeriesDataSource::FillHistory() {
    int numBars = 0;
    bool ended = false;
    try {
        Log(kFill, QStringLiteral("Start"), kTrace);
        numBars = NumBars();
        Log(kFill, QStringLiteral("History ID=") + Number(feedHandle_), kTrace);
        Log(kFill, QStringLiteral("Bars Available=") + Number(numBars), kTrace);
        if (numBars < 1) {
            return;
        }
        busy_ = true;
        maxPos_ = numBars - 1;
        // The store starts empty: a refill (a back-test position) cuts every column alike.
        store_.Clear();
        emit OnBeforeAddBars(this);
        store_.BeginUpdate();
        const QPointer<TQVSeriesDataSource> self(this);
        try {
            int lastBar = 0;
            if (backTestPos_ > 0) {
                if (backTestPos_ + 1 < numBars) {
                    lastBar = backTestPos_ - numBars + 1;
                } else {
                    backTestPos_ = 0;
                    ended = true;
                }
            }
            Log(kFill, QStringLiteral("BackTestPos=") + Number(backTestPos_), kTrace);
            Log(kFill, QStringLiteral("Bars=") + Number(bars_), kTrace);
            const int count = std::min(bars_, numBars + lastBar);
            Log(kFill, QStringLiteral("Bars=") + Number(count), kDetail);
            Log(kFill, QStringLiteral("Last Bar=") + Number(lastBar), kTrace);
            Log(kFill, QStringLiteral("First Bar=") + Number(lastBar - count + 1), kTrace);
            FillBars(count, lastBar, numBars);
            if (!self) {
                return;  // closed and destroyed while a message was on screen
            }
            lastHistory_ = numBars;
            Log(kFill, QStringLiteral("Last History=") + Number(numBars), kDetail);
        } catch (...) {
            Log(kFill, QStringLiteral("ERROR!"), kError);
        }
        // Every before event gets its after event: handlers pair them (to suspend drawing).
        emit OnAfterAddBars(this);
        EndUpdates();
        Done();
    } catch (...) {
        const int lastX =
            store_.Count() > 0 ? static_cast<int>(store_.Positions()[store_.Count() - 1]) : 0;
        Log(QStringLiteral("Fill History ERROR"),
            QStringLiteral("NumBars=%1, Last Bar=%2").arg(numBars).arg(lastX), kError);
        Done();
    }
    if (ended) {
        emit BackTestEnded();
    }
}

void TQVSeriesDataSource::FillBars(int count, int lastBar, int numBars) {
    for (int q = lastBar - count + 1; q <= lastBar; ++q) {
        try {
            Log(kFill, QStringLiteral("Current Bar=") + Number(q), kTrace);
            const int x = numBars + q - 1;
            Log(kFill, QStringLiteral("X=") + Number(x), kTrace);
            const PriceBar bar = ReadBar(q);
            if (bar.DateTime <= 0) {
                Log(kFill, QStringLiteral("Bar ERROR!"), kError);
                return;
            }
            const std::optional<QString> label = BarDateTimeText(bar.DateTime);
            if (!label) {
                Platform::Boxes().Show(MessageKind::Plain, QStringLiteral("Bar Date Error!"));
                return;
            }
            Log(kFill, QStringLiteral("Bar Time=") + *label, kTrace);
            try {
                store_.Append(x, bar);
            } catch (...) {
                Log(kFill,
                    QStringLiteral("Bar %1 Exception - O:%2,H:%3,L:%4,C:%5")
                        .arg(Number(x), Price(bar.Open), Price(bar.High), Price(bar.Low),
                             Price(bar.Close)),
                    kError);
                return;
            }
        } catch (...) {
            Log(kFill, QStringLiteral("Bar %1 ERROR!").arg(q), kError);
            return;
        }
    }
}

void TQVSeriesDataSource::AddNewBars() {
    const int numBars = NumBars();
    if (numBars <= 0 || lastHistory_ >= numBars) {
        return;
    }
    busy_ = true;
    maxPos_ = numBars - 1;
    emit OnBeforeAddBar(this);
    store_.BeginUpdate();
    int added = 0;
    bool failed = false;
    try {
        // The bar that was the newest may have changed since the source last read it: one
        // notification tells of every change since the one before.
        const PriceBar previous = ReadBar(lastHistory_ - numBars);
        if (previous.DateTime > 0) {
            RewriteBar(lastHistory_ - 1, previous);
        }
        for (int j = lastHistory_ - numBars + 1; j <= 0; ++j) {
            const int x = numBars + j - 1;
            const PriceBar bar = ReadBar(j);
            // A bar that could not be read comes all zero; one without a date-time text is
            // refused as well.
            if (bar.DateTime <= 0 || !BarDateTimeText(bar.DateTime)) {
                failed = true;
                break;
            }
            store_.Append(x, bar);
            ++added;
        }
    } catch (...) {
        failed = true;
    }
    try {
        // The window keeps its length: as many points go at the left as came at the right.
        if (added > 0) {
            store_.DeleteFirst(added);
        }
    } catch (...) {
        failed = true;
    }
    emit OnAfterAddBar(this);
    // After a failure the bars appended so far stay, and the next notification asks for the
    // rest again.
    lastHistory_ += added;
    if (failed) {
        Log(QStringLiteral("Add Bar Error"), QStringLiteral("Bar ") + Number(numBars), kError);
    }
    EndUpdates();
    Done();
}

void TQVSeriesDataSource::UpdateLastBar() {
    if (busy_) {
        return;
    }
    const int numBars = NumBars();
    if (numBars <= 0) {
        return;
    }
    if (numBars != lastHistory_) {
        if (lastHistory_ < numBars) {
            AddNewBars();
        }
        return;
    }
    busy_ = true;
    const PriceBar bar = ReadBar(0);
    const int index = store_.Locate(numBars - 1);
    // A change of volume alone does not count; a bar that could not be read (all zero) is no
    // change either.
    if (index >= 0 && bar.DateTime > 0 && ValuesDiffer(store_.Bar(index), bar)) {
        WriteLastBar(index, numBars - 1, bar);
    }
    Done();
}

void TQVSeriesDataSource::WriteLastBar(int index, int x, const PriceBar& bar) {
    emit OnBeforeChangeBar(this);
    store_.BeginUpdate();
    try {
        RewriteBar(x, bar);
    } catch (...) {
        Log(QStringLiteral("Bar Update Error"), QStringLiteral("Bar ") + Number(index), kError);
    }
    emit OnAfterChangeBar(this);
    EndUpdates();
}

void TQVSeriesDataSource::RewriteBar(int x, const PriceBar& bar) {
    store_.Rewrite(store_.Locate(x), bar);
}
