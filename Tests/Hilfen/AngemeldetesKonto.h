#pragma once

#include "Fakes/FakeGeheimnisSpeicher.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"

#include <memory>

// An account that holds a token, i.e. signed in, with no backend behind it: for views that
// show what only a signed-in user sees.
inline std::unique_ptr<Konto> angemeldetesKonto() {
    auto token = std::make_unique<FakeGeheimnisSpeicher>();
    token->legeAb(QString::fromLatin1(TokenSpeicher::dienst),
                  QString::fromLatin1(TokenSpeicher::konto), "tok");
    return std::make_unique<Konto>(
        Konto::Dienste{std::make_shared<TokenSpeicher>(std::move(token)),
                       [] { return QUrl(QStringLiteral("http://127.0.0.1:9")); },
                       nullptr,
                       {}});
}
