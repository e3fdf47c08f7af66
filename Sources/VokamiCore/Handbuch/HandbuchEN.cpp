/*
 * Supplies the English wording of the manual as a constant list of sections that is created on
 * first use and then shared by its callers. Data flows one way: literals go into labelled or
 * unlabelled entries, entries into sections, sections into the list, and the list out through a
 * const reference. The function has the same name and return type as its German, Spanish and
 * French counterparts, and the namespace alone tells them apart. Picking a language is therefore
 * the caller's task; nothing here checks a locale or falls back to another table. The texts
 * describe hotkeys and settings in prose and are not connected to the code that implements them.
 */
#include "VokamiCore/Handbuch/Handbuch.h"

namespace HandbuchEN {

// The first call pays for building the table and each later call just tests that this has been
// done. If two threads make the first call together, C++11 and later let one run the initialiser
// while the other waits, so neither sees a half-filled list. Should an allocation throw during
// that build, the table counts as not yet built and the next call tries again. No application
// object or loaded resource is needed beforehand, because the whole content is compiled in. Calls
// after a language change return the same English text.
const QList<HandbuchAbschnitt>& abschnitte() {
    // The right Ctrl key is named in three places: as a label under "Getting started" and in the
    // opening entries of "Editing selected text" and "Actions". Changing the default key means
    // editing all three, in each language table. Settings paths are repeated too: "Settings →
    // Behavior" stands in the clipboard entry and again under "App tone (automatic)". Labels are
    // optional by design of the data: under "Dictation" all four entries have std::nullopt, so
    // code that reads the table must test for a label before using it. Sections and entries keep
    // the order written here, as nothing sorts them.
    static const QList<HandbuchAbschnitt> a{
        {QStringLiteral("sparkles"),
         QStringLiteral("Getting started"),
         {
             {std::nullopt,
              QStringLiteral(
                  "vokami writes what you say — anywhere a cursor blinks. Two keys, two modes.")},
             {QStringLiteral("Left Ctrl"),
              QStringLiteral("Dictation: speak → clean text gets inserted.")},
             {QStringLiteral("Right Ctrl"),
              QStringLiteral("Action: apply a command to selected text / the page.")},
             {QStringLiteral("Hold"),
              QStringLiteral("Hold the key down = record, release = done (push-to-talk).")},
             {QStringLiteral("Double-tap"),
              QStringLiteral("Hands-free: lock on without holding the key — tap again to stop.")},
             {QStringLiteral("Esc"),
              QStringLiteral(
                  "Cancels any recording/processing instantly — nothing gets inserted.")},
         }},
        {QStringLiteral("mic"),
         QStringLiteral("Dictation"),
         {
             {std::nullopt,
              QStringLiteral("Press the dictation key, speak naturally, release. vokami cleans up: "
                             "filler words removed, slips corrected, punctuation set.")},
             {std::nullopt, QStringLiteral("You choose the writing style (e.g. natural, short, "
                                           "formal, business) in Settings → Writing style.")},
             {std::nullopt, QStringLiteral("If you correct yourself while speaking (“no, Tuesday "
                                           "instead”), only the corrected version counts.")},
             {std::nullopt,
              QStringLiteral(
                  "Clipboard mode (Settings → Behavior): the result also stays in the clipboard.")},
         }},
        {QStringLiteral("text.alignleft"),
         QStringLiteral("Speaking formatting"),
         {
             {QStringLiteral("new paragraph"), QStringLiteral("Inserts a line break.")},
             {QStringLiteral("bullet list / bullet points"),
              QStringLiteral("Turns what you said into a bulleted list.")},
             {QStringLiteral("comma · period · colon · question mark"),
              QStringLiteral("Sets the respective punctuation mark instead of spelling it out.")},
             {std::nullopt,
              QStringLiteral("If you list several things, vokami recognizes it as a list and adds "
                             "a fitting heading above it (e.g. “Shopping list”).")},
         }},
        {QStringLiteral("globe"),
         QStringLiteral("Translating while dictating"),
         {
             {QStringLiteral("translate to Spanish, …"),
              QStringLiteral("Name a target language at the start → the rest gets inserted, "
                             "idiomatically translated.")},
             {QStringLiteral("in French: the appointment doesn’t work"),
              QStringLiteral("Works with any language: “in French”, “into Japanese” …")},
             {std::nullopt,
              QStringLiteral(
                  "Without a language cue, it stays normal dictation — nothing gets translated.")},
         }},
        {QStringLiteral("pencil.and.outline"),
         QStringLiteral("Editing selected text"),
         {
             {std::nullopt,
              QStringLiteral("Select text → action key (right Ctrl) → say a change. vokami revises "
                             "the selection and replaces it in place.")},
             {QStringLiteral("make this more formal"), QStringLiteral("Raise the tone.")},
             {QStringLiteral("make this shorter"),
              QStringLiteral("Condense without losing content.")},
             {QStringLiteral("fix the grammar"), QStringLiteral("Smooth out spelling/grammar.")},
             {QStringLiteral("translate this to English"),
              QStringLiteral("Translate the selection.")},
             {std::nullopt,
              QStringLiteral(
                  "The dictation key is untouched by this — it only ever inserts your dictation.")},
         }},
        {QStringLiteral("bolt"),
         QStringLiteral("Actions"),
         {
             {std::nullopt,
              QStringLiteral(
                  "Action key (right Ctrl): apply a command to the context — selected text, "
                  "otherwise automatically the focused spot / browser page / a screenshot.")},
             {QStringLiteral("summarize this"),
              QStringLiteral("Short summary into the notes window.")},
             {QStringLiteral("turn this into an email"),
              QStringLiteral("Drafts an email from the context.")},
             {QStringLiteral("translate to English"), QStringLiteral("Translates the context.")},
             {QStringLiteral("summarize the page"),
              QStringLiteral("Reads the whole page (full text) in the browser and summarizes it.")},
             {QStringLiteral("take a screenshot and read this"),
              QStringLiteral("Forces screenshot + text recognition (OCR).")},
             {std::nullopt,
              QStringLiteral(
                  "You set up custom commands with fixed triggers in Settings → Custom commands.")},
         }},
        {QStringLiteral("arrowshape.turn.up.left"),
         QStringLiteral("Replying"),
         {
             {std::nullopt,
              QStringLiteral("In action mode, reply to the message currently on screen — vokami "
                             "takes it as context and matches the tone.")},
             {QStringLiteral("reply: say yes, but not before Monday"),
              QStringLiteral("Writes a fitting reply with that intent.")},
             {QStringLiteral("politely decline"),
              QStringLiteral("Polite refusal in the tone of the message.")},
         }},
        {QStringLiteral("cross.case"),
         QStringLiteral("Profiles"),
         {
             {std::nullopt, QStringLiteral("Settings → Writing style → Profile: adapts vocabulary, "
                                           "style and formatting to your domain.")},
             {QStringLiteral("Medical"),
              QStringLiteral("Report structure, technical terms and abbreviations are preserved.")},
             {QStringLiteral("Legal"), QStringLiteral("Formal, sections and case numbers exact.")},
             {QStringLiteral("Developer"),
              QStringLiteral("English technical terms and code identifiers stay untouched.")},
         }},
        {QStringLiteral("text.badge.plus"),
         QStringLiteral("Snippets"),
         {
             {std::nullopt, QStringLiteral("Settings → Snippets: store a trigger and a fixed text. "
                                           "Say the trigger and the text gets inserted verbatim.")},
             {QStringLiteral("greeting"), QStringLiteral("→ e.g. “Dear Sir or Madam,”.")},
             {std::nullopt,
              QStringLiteral("You can keep dictating right after — the rest is appended cleanly.")},
         }},
        {QStringLiteral("slider.horizontal.3"),
         QStringLiteral("App tone (automatic)"),
         {
             {std::nullopt, QStringLiteral("vokami detects the app you’re writing in and adapts "
                                           "the tone — without any switching.")},
             {QStringLiteral("Chat (Slack, Telegram …)"), QStringLiteral("Casual and short.")},
             {QStringLiteral("Mail (Thunderbird, Evolution …)"),
              QStringLiteral("Polite and complete.")},
             {QStringLiteral("Terminal / editor"), QStringLiteral("Terse and technical.")},
             {std::nullopt, QStringLiteral("Only applies with the “Normal” style and no profile. "
                                           "Can be turned off in Settings → Behavior.")},
         }},
        {QStringLiteral("character.book.closed"),
         QStringLiteral("Vocabulary & custom commands"),
         {
             {std::nullopt,
              QStringLiteral("Settings → Vocabulary: names, technical terms, companies — vokami "
                             "recognizes and writes them more reliably.")},
             {std::nullopt, QStringLiteral("Settings → Custom commands: your own action triggers "
                                           "with a fixed prompt (e.g. “Tweet”, “Bullet points”).")},
         }},
        {QStringLiteral("lightbulb"),
         QStringLiteral("Tips"),
         {
             {QStringLiteral("Tray icon"),
              QStringLiteral("Open the history from its panel — everything you said and every "
                             "result, with insert/copy.")},
             {std::nullopt,
              QStringLiteral("The HUD color reveals the mode: blue = dictation, red = action.")},
             {std::nullopt,
              QStringLiteral(
                  "In a fullscreen game, all hotkeys are off automatically (Game Mode).")},
             {std::nullopt,
              QStringLiteral(
                  "If you say nothing, nothing gets inserted — no random text on silence.")},
         }},
    };
    // Returning the static list itself avoids copying twelve sections and their nested entry
    // lists, and it gives callers one stable address to compare or keep. Constness matters here:
    // since the object cannot be altered after its initialiser has finished, several threads may
    // read it at once without a lock. Dropping const from the table and the return type would let
    // one caller's edit appear for everyone else and would bring back the need for locking.
    return a;
}

} // namespace HandbuchEN
