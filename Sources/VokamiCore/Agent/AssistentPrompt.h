#pragma once

#include "VokamiCore/Agent/Aktionskontext.h"

#include <QString>
#include <QStringList>

// The texts that instruct the chat model for actions: the agent's system prompt with the
// user's name and profile, the context line heading every action request, and the system
// prompt of a question about a screenshot. The system prompts are English whatever the
// user's language. Pure; any thread.
namespace AssistentPrompt {

QString system(const QString& nutzerName, const QString& profil);
// "KONTEXT [Date: … · App: … · Selected text: yes|no]" (with nothing selected, whether the
// field's text is TEXT), plus a note naming the switched-off capabilities when there are any.
QString kontextZeile(const QString& datum, const QString& appName,
                     Aktionskontext::Herkunft herkunft, const QStringList& gesperrt);
extern const QString visionSystem;

} // namespace AssistentPrompt
