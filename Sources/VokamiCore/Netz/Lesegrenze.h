#pragma once

#include <QtGlobal>

class QNetworkReply;

// Limits how much of a reply's body Qt's network thread reads ahead of us. Qt passes the
// limit to that thread only once the request has started there, and a request with a body
// (a POST) starts from the event loop, after the reply is returned: a limit set at once
// would be lost. Without it the network thread reads a fast endless body for good and never
// gets to an abort or to later requests. So the limit is set at once and again just after
// that start. Main thread only.
namespace Lesegrenze {
// How much of a body Qt may read ahead of us, and the step the readers take from it.
inline constexpr qint64 pufferBytes = 256 * 1024;

void setze(QNetworkReply* reply, qint64 bytes);
} // namespace Lesegrenze
