#pragma once

// The end of a process whose own objects are all closed and saved: the log's queued
// lines are written (2 s at the most), standard output and error are flushed and the
// process ends with `code`, without running the libraries' teardown (static destructors,
// atexit handlers). Qt Multimedia's sound-server engine disconnects at that point without
// holding its main loop's lock while the loop's thread still runs, and that race aborts
// inside libpulse now and then; nothing of ours is left for the teardown to do.
namespace Prozessende {

[[noreturn]] void ohneBibliotheksabbau(int code);

} // namespace Prozessende
