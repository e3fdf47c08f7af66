#pragma once

// The kind of recording as the transcript router sees it.
enum class ModusKern { diktat, aktion };
