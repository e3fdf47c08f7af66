#pragma once

#include <functional>

// Runs one frame's painting on a thread of Qt's global thread pool and waits for it.
// Qt's raster engine hands every fill of more than about a hundred spans to that pool,
// unless the painting thread is one of the pool's own; for a frame's small images the
// hand-over and its futex waits cost several times the fill itself. Painting a whole frame
// on one pool thread keeps every fill there: the same pixels, one hand-over per frame.
// The caller's painters and images are used only while the caller waits.
namespace Malfaden {

// Runs malen on a reserved pool thread (or directly when already on one) and returns when
// it is done; an exception thrown by malen reaches the caller.
void male(const std::function<void()>& malen);

} // namespace Malfaden
