#pragma once

// The language-model tasks that get their own service configuration.
enum class Aufgabe {
    cleanup, // clean-up of a dictation, also the voice edit of a selection
    aktion,  // an action run by the agent
    vision,  // a question about a screenshot
};
