#pragma once

// Whether a leak checker looks at this process and the programs it starts when they end:
// only the sanitizer build has one. A test whose only witness is that checker skips
// elsewhere and says why, rather than passing without having checked anything.
constexpr bool mitLeckpruefung() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

#define NUR_MIT_LECKPRUEFUNG()                                                                     \
    do {                                                                                           \
        if (!mitLeckpruefung())                                                                    \
            GTEST_SKIP() << "Ohne den Lecksucher des Sanitizer-Baus prüft dieser Test nichts";     \
    } while (false)
