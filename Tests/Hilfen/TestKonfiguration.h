/*
 * Fills a GroqKonfiguration from the caller's address, token and purpose, with fixed model names,
 * so tests differ only in what they pass.
 */
#pragma once

#include "VokamiCore/Dienste/GroqKonfiguration.h"

// A backend configuration pointing at a loopback peer.
inline GroqKonfiguration backendKonfig(const QString& basis, const QString& token,
                                       const QString& geraet,
                                       std::optional<QString> zweck = std::nullopt) {
    GroqKonfiguration k;
    k.baseURL = QUrl(basis);
    k.apiKey = token;
    // An empty device string leaves geraeteID as the default construction made it.
    if (!geraet.isEmpty()) k.geraeteID = geraet;
    k.sttModell = QStringLiteral("voxtral-mini-latest");
    k.chatModell = QStringLiteral("mistral-medium-latest");
    k.backend = QStringLiteral("mistral");
    k.zweck = std::move(zweck);
    return k;
}
