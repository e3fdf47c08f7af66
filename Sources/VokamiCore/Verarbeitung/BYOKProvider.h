#pragma once

#include "VokamiCore/Verarbeitung/ThinkingProtokoll.h"

#include <QString>

// A chat-model provider the user reaches with an own key (or on the own machine).
struct BYOKProvider {
    QString id; // also the keychain account of its key
    QString name;
    QString baseURL;
    bool brauchtKey = true;
    bool openaiKompatibel = true; // false: the Anthropic Messages interface
    ThinkingProtokoll thinkingProtokoll = ThinkingProtokoll::keins;
    bool temperaturWeglassen = false;

    friend bool operator==(const BYOKProvider&, const BYOKProvider&) = default;
};
