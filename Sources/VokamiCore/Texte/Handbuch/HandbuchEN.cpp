/*
 * Holds the English manual as literals, converted by HandbuchBau::baue on first use and then
 * shared by its callers. Handbuch::abschnitte picks it for exactly "en". Its twelve sections have
 * the same symbols in the same order as the German edition, and matching sections have equally
 * many entries; "Tips", for instance, has four in both. That agreement is kept by hand, since each
 * edition is a separate table and the compiler does not compare them, so a section added to one
 * has to be added to the other as well.
 */
#include "VokamiCore/Texte/Handbuch/Handbuch.h"
#include "VokamiCore/Texte/Handbuch/HandbuchBau.h"

namespace HandbuchEN {

// Takes no language argument, because the choice has already been made by the caller. It shares
// its name with the functions of the other editions, and the namespace alone tells them apart; a
// definition placed in the wrong namespace would clash with that edition's or leave this one
// undefined at link time. The return type has to remain a reference to const: callers share one
// object, so a change made through it would show up wherever the manual is read.
const QList<HandbuchAbschnitt>& abschnitte() {
    // The order written here is the order in the result: "Getting started" is element 0 and "Tips"
    // element 11. Symbols such as "globe" are identifiers, not words for the reader, and stay
    // untranslated so that an edition's sections keep the same pictogram. Titles, examples and
    // texts are what a translation changes. Dashes, arrows and curly quotes sit in the literals
    // directly and are decoded with fromUtf8, so the source has to be saved and compiled as UTF-8
    // or they would come out garbled.
    static const QList<HandbuchAbschnitt> a = HandbuchBau::baue({
        {"sparkles",
         "Getting started",
         {
             {nullptr,
              "vokami writes what you say — anywhere a cursor blinks. Two keys, two modes."},
             {"Left Ctrl", "Dictation: speak → clean text gets inserted."},
             {"Right Ctrl", "Action: apply a command to selected text / the page."},
             {"Hold", "Hold the key down = record, release = done (push-to-talk)."},
             {"Double-tap", "Hands-free: lock on without holding the key — tap again to stop."},
             {"Esc", "Cancels any recording/processing instantly — nothing gets inserted."},
         }},
        {"mic",
         "Dictation",
         {
             {nullptr, "Press the dictation key, speak naturally, release. vokami cleans up: "
                       "filler words removed, slips corrected, punctuation set."},
             {nullptr, "You choose the writing style (e.g. natural, short, formal, business) in "
                       "Settings → Writing style."},
             {nullptr, "If you correct yourself while speaking (“no, Tuesday instead”), only the "
                       "corrected version counts."},
             {nullptr,
              "Clipboard mode (Settings → Behavior): the result also stays in the clipboard."},
         }},
        {"text.alignleft",
         "Speaking formatting",
         {
             {"new paragraph", "Inserts a line break."},
             {"bullet list / bullet points", "Turns what you said into a bulleted list."},
             {"comma · period · colon · question mark",
              "Sets the respective punctuation mark instead of spelling it out."},
             {nullptr, "If you list several things, vokami recognizes it as a list and adds a "
                       "fitting heading above it (e.g. “Shopping list”)."},
         }},
        {"globe",
         "Translating while dictating",
         {
             {"translate to Spanish, …", "Name a target language at the start → the rest gets "
                                         "inserted, idiomatically translated."},
             {"in French: the appointment doesn’t work",
              "Works with any language: “in French”, “into Japanese” …"},
             {nullptr,
              "Without a language cue, it stays normal dictation — nothing gets translated."},
         }},
        {"pencil.and.outline",
         "Editing selected text",
         {
             {nullptr, "Select text → action key (right Ctrl) → say a change. vokami revises the "
                       "selection and replaces it in place."},
             {"make this more formal", "Raise the tone."},
             {"make this shorter", "Condense without losing content."},
             {"fix the grammar", "Smooth out spelling/grammar."},
             {"translate this to English", "Translate the selection."},
             {nullptr,
              "The dictation key is untouched by this — it only ever inserts your dictation."},
         }},
        {"bolt",
         "Actions",
         {
             {nullptr, "Action key (right Ctrl): apply a command to the context — selected text, "
                       "otherwise automatically the focused spot / browser page / a screenshot."},
             {"summarize this", "Short summary into the notes window."},
             {"turn this into an email", "Drafts an email from the context."},
             {"translate to English", "Translates the context."},
             {"summarize the page",
              "Reads the whole page (full text) in the browser and summarizes it."},
             {"take a screenshot and read this", "Forces screenshot + text recognition (OCR)."},
             {nullptr,
              "You set up custom commands with fixed triggers in Settings → Custom commands."},
         }},
        {"arrowshape.turn.up.left",
         "Replying",
         {
             {nullptr, "In action mode, reply to the message currently on screen — vokami takes it "
                       "as context and matches the tone."},
             {"reply: say yes, but not before Monday", "Writes a fitting reply with that intent."},
             {"politely decline", "Polite refusal in the tone of the message."},
         }},
        {"cross.case",
         "Profiles",
         {
             {nullptr, "Settings → Writing style → Profile: adapts vocabulary, style and "
                       "formatting to your domain."},
             {"Medical", "Report structure, technical terms and abbreviations are preserved."},
             {"Legal", "Formal, sections and case numbers exact."},
             {"Developer", "English technical terms and code identifiers stay untouched."},
         }},
        {"text.badge.plus",
         "Snippets",
         {
             {nullptr, "Settings → Snippets: store a trigger and a fixed text. Say the trigger and "
                       "the text gets inserted verbatim."},
             {"greeting", "→ e.g. “Dear Sir or Madam,”."},
             {nullptr, "You can keep dictating right after — the rest is appended cleanly."},
         }},
        {"slider.horizontal.3",
         "App tone (automatic)",
         {
             {nullptr, "vokami detects the app you’re writing in and adapts the tone — without any "
                       "switching."},
             {"Chat (Slack, Telegram …)", "Casual and short."},
             {"Mail (Thunderbird, Evolution …)", "Polite and complete."},
             {"Terminal / editor", "Terse and technical."},
             {nullptr, "Only applies with the “Normal” style and no profile. Can be turned off in "
                       "Settings → Behavior."},
         }},
        {"character.book.closed",
         "Vocabulary & custom commands",
         {
             {nullptr, "Settings → Vocabulary: names, technical terms, companies — vokami "
                       "recognizes and writes them more reliably."},
             {nullptr, "Settings → Custom commands: your own action triggers with a fixed prompt "
                       "(e.g. “Tweet”, “Bullet points”)."},
         }},
        {"lightbulb",
         "Tips",
         {
             {"Tray icon", "Open the history from its panel — everything you said and every "
                           "result, with insert/copy."},
             {nullptr, "The HUD color reveals the mode: blue = dictation, red = action."},
             {nullptr, "In a fullscreen game, all hotkeys are off automatically (Game Mode)."},
             {nullptr, "If you say nothing, nothing gets inserted — no random text on silence."},
         }},
    });
    // The static list outlives the call, which is what makes returning a reference valid; without
    // `static` it would refer to a destroyed local. Its contents do not change after the first
    // call, so several threads may read it at the same time without a lock. A changed interface
    // language does not alter this list either: the caller has to ask Handbuch::abschnitte again
    // with the new code and will then get a reference to a different edition's list.
    return a;
}

} // namespace HandbuchEN
