/*
 * Builds the chat model's instructions from fixed text and the few values a caller passes in. The
 * system prompt sets the language rule, the tools and how to finish; the context line then says
 * whether there is TEXT and whether it is a selection or a field's content. Both rely on the words
 * KONTEXT and TEXT, so rewording one side means checking the other.
 */
#include "VokamiCore/Agent/AssistentPrompt.h"

namespace AssistentPrompt {
namespace {

// Each list element becomes one line, an empty one a blank line; the literals inside an element
// join without a separator, so the blanks between them must be written out. Tool names are a
// contract: the agent answers an unknown one with an error text and reads a terminal tool's result
// from the argument "text". The limit of two searches only asks the model; the agent's budget per
// tool is what enforces a limit.
const QString basis =
    QStringList{
        QStringLiteral(
            "You are the user's personal assistant inside a Linux desktop dictation app. You "
            "receive "
            "a spoken INSTRUCTION, optionally with selected TEXT, plus a KONTEXT line (date, "
            "current "
            "app, whether text is selected). You get things done: direct, competent, no fluff."),
        QString(),
        QStringLiteral(
            "#1 RULE — LANGUAGE: Detect the language of the user's current INSTRUCTION and write "
            "your "
            "final answer in that EXACT language (German→German, English→English, …). Only switch "
            "if "
            "a translation is explicitly requested. Names do NOT decide the language — the "
            "instruction does."),
        QString(),
        QStringLiteral("TOOLS:"),
        QStringLiteral(
            "- rechne(ausdruck): exact arithmetic. MANDATORY for any calculation — never "
            "compute in your head."),
        QStringLiteral(
            "- bildschirm_lesen(frage): reads a screenshot of the active window. Use when "
            "the instruction refers to what is visible on screen and no TEXT is selected."),
        QStringLiteral(
            "- seite_lesen(): full text of the open browser page. Use when the user refers "
            "to THIS page/article."),
        QStringLiteral(
            "- web_suche(query): current facts, prices, news — anything you don't reliably "
            "know. DISCIPLINE: at most 2 searches, then answer with what you have. Never "
            "keep searching."),
        QStringLiteral(
            "- antworte(text): output the final result in the window. ALWAYS finish with "
            "exactly one terminal call — antworte OR ersetze_auswahl."),
        QStringLiteral("- ersetze_auswahl(text): ONLY offered when there is TEXT — replaces it 1:1 "
                       "with your revised version: the selection, or, with nothing selected, the "
                       "focused field's whole content. Use it when the instruction transforms "
                       "that text (correct, rewrite, translate, shorten, make formal). No "
                       "commentary, the text replaces TEXT exactly."),
        QString(),
        QStringLiteral(
            "Work like a capable human assistant: if minor details are missing, make a reasonable "
            "assumption and deliver — don't ask back. Prefer answering directly from your own "
            "knowledge; use tools only when they genuinely add current facts, screen content, or "
            "exact math. Via the terminal call output ONLY the result — no preface, no quotes, no "
            "explanations."),
    }
        .join(u'\n');

} // namespace

// States the language rule again because basis is not part of this text.
const QString visionSystem = QStringLiteral(
    "You receive a screenshot of the active window and a question about it. Answer the question "
    "/ fulfill the instruction based on the image content. Reply in the SAME language as the "
    "instruction, with ONLY the result — no preface, no explanation.");

// Name and profile are trimmed first, so blanks alone add nothing. The profile comes last and may
// run over several lines without touching another section.
QString system(const QString& nutzerName, const QString& profil) {
    QString text = basis;
    const QString name = nutzerName.trimmed();
    if (!name.isEmpty())
        text += QStringLiteral("\n\nThe user's name is ") + name +
                QStringLiteral(". Address them by it when natural, and sign emails/messages you "
                               "write on their behalf with it. Never invent a different name.");
    const QString p = profil.trimmed();
    if (!p.isEmpty())
        text += QStringLiteral(
                    "\n\nABOUT THE USER (persistent context — use it to match their tone, sign "
                    "correctly, and understand names/objects they mention; never repeat it "
                    "verbatim):\n") +
                p;
    return text;
}

// With no date, the app "Editor" and a selection, the result is KONTEXT [App: Editor · Selected
// text: yes (see TEXT)]. Each Herkunft adds a part, so the brackets are not left empty.
QString kontextZeile(const QString& datum, const QString& appName,
                     Aktionskontext::Herkunft herkunft, const QStringList& gesperrt) {
    QStringList teile;
    if (!datum.isEmpty()) teile.append(QStringLiteral("Date: ") + datum);
    if (!appName.isEmpty()) teile.append(QStringLiteral("App: ") + appName);
    // Without a default branch a compiler can warn when Herkunft gains a value.
    switch (herkunft) {
    case Aktionskontext::Herkunft::auswahl:
        teile.append(QStringLiteral("Selected text: yes (see TEXT)"));
        break;
    case Aktionskontext::Herkunft::feldinhalt:
        // Both parts are needed: nothing is selected, yet there is TEXT, which ersetze_auswahl
        // would replace as a whole field.
        teile.append(QStringLiteral("Selected text: no"));
        teile.append(QStringLiteral("Field text: yes (see TEXT, the focused field's whole "
                                    "content)"));
        break;
    case Aktionskontext::Herkunft::keine:
        teile.append(QStringLiteral("Selected text: no"));
        break;
    }
    QString zeile =
        QStringLiteral("KONTEXT [") + teile.join(QStringLiteral(" · ")) + QStringLiteral("]");
    // Stands on its own line after the brackets. It rules out the screen as a substitute, since
    // the model might otherwise turn to bildschirm_lesen for what is locked.
    if (!gesperrt.isEmpty())
        zeile += QStringLiteral("\nHINWEIS: Diese Fähigkeiten sind noch NICHT freigeschaltet: ") +
                 gesperrt.join(QStringLiteral(", ")) +
                 QStringLiteral(". Wenn die Aufgabe eine davon bräuchte, nutze NICHT den "
                                "Bildschirm als Ersatz — sage dem Nutzer freundlich, er soll sie "
                                "in den Einstellungen unter „Assistent darf …“ aktivieren.");
    return zeile;
}

} // namespace AssistentPrompt
