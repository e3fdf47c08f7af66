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
void setze(QNetworkReply* reply, qint64 bytes);
} // namespace Lesegrenze
