#pragma once

// Qt's X connection sends its queued requests only when it reads an event or a window
// paints. A request on its own (a window's opacity during a fade, say) would wait there,
// and the compositor would see the whole fade at once. Main thread.
namespace Anzeigepuffer {

// Hands the requests queued on the application's X connection to the server now. Without
// an X connection it does nothing.
void leere();

} // namespace Anzeigepuffer
