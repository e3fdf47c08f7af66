#pragma once

// Which kind of hotkey started a recording: the dictation key (and the hands-free lock
// key) start `diktat`, the action key starts `aktion`.
enum class Aufnahmemodus { diktat, aktion };
