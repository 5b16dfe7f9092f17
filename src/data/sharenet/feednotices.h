#pragma once

#include <QString>

// Shows the line feed's information boxes (refused log-ins, the service's messages) one at a
// time, from the event loop rather than from inside a socket's read. A box is modal: while it
// is open the feed keeps reading its lines and answering pings, and notices that arrive
// meanwhile wait their turn instead of opening a box inside the open one. At most kMostWaiting
// notices wait; more are dropped (the log has them all). Notices outlive the feed that raised
// them.
namespace FeedNotices {

inline constexpr int kMostWaiting = 20;

void Post(const QString& text);
// Notices waiting for their box, not counting the one on screen.
int Waiting();

}  // namespace FeedNotices
