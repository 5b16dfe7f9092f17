/*
 * Keeps notice texts in one process-wide queue and shows them as information boxes from a
 * zero-delay timer. One loop drains the queue while the showing flag is set.
 */
#include "data/sharenet/feednotices.h"

#include <QCoreApplication>
#include <QTimer>

#include <deque>

#include "base/platform/platform.h"

namespace {

struct Queue {
    std::deque<QString> waiting;
    bool showing = false;
    bool scheduled = false;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

void ShowWaiting() {
    Queue& queue = TheQueue();
    queue.scheduled = false;
    if (queue.showing) {
        return;  // the box on screen shows the rest when it closes
    }
    queue.showing = true;
    // Texts posted while a box is open join the back of the queue and are shown by this same loop.
    // That is why Post schedules nothing while the showing flag is set.
    while (!queue.waiting.empty()) {
        const QString text = std::move(queue.waiting.front());
        queue.waiting.pop_front();
        Platform::Boxes().Show(MessageKind::Information, text);
    }
    queue.showing = false;
}

}  // namespace

namespace FeedNotices {

void Post(const QString& text) {
    Queue& queue = TheQueue();
    // At the cap the new text is dropped, not an old one.
    if (static_cast<int>(queue.waiting.size()) >= kMostWaiting) {
        return;
    }
    queue.waiting.push_back(text);
    if (!queue.showing && !queue.scheduled) {
        queue.scheduled = true;
        QTimer::singleShot(0, QCoreApplication::instance(), ShowWaiting);
    }
}

int Waiting() {
    return static_cast<int>(TheQueue().waiting.size());
}

}  // namespace FeedNotices
