#pragma once

#include <functional>

struct _XDisplay;

// The program's end when its X server goes away (a logout, an X crash). Xlib's own answer
// calls exit() from whichever thread noticed, from several at once and under threads that
// still use their displays; Qt's answer is exit(1) on the main thread. Here the first thread
// that notices asks the main thread to end; the main thread runs the program's orderly end
// where it stands (no destructor runs under a thread that is parked in Xlib), writes the
// settings and the log to disk and leaves with status 0. Every other thread that meets the
// dead connection parks until the process is gone; should the main thread not come to it,
// the first of them ends the process itself after a grace time, with the same flush. The
// log line names who met the loss first (Qt, or Xlib and the thread's name).
namespace XVerbindungsverlust {

// Main thread, after the application object (Qt installs its own handler there), before
// any other thread opens a display.
void installiere();
// The program's orderly end without its event loop; called once, on the main thread. An
// empty one leaves only the flush.
void setzeEnde(std::function<void()> ende);
// Whether an end is set (tests check that none is left behind).
bool hatEnde();
// For Xlib's exit handler of a display of ours (reached only should an I/O handler return).
void behuete(_XDisplay* display);
// True once any thread saw the connection gone: a thread in Xlib may be parked for good.
bool verloren();

} // namespace XVerbindungsverlust
