/*
 * Checks that the handbook has the same structure in all six languages and that the right edition
 * is chosen for a language code. Expected titles are listed per language, while symbols, the
 * pattern of examples and the number of entries are shared, so an entry added to one edition alone
 * fails. A last pass searches all texts for words that do not belong in the Linux edition.
 */
#include "VokamiCore/Texte/Handbuch/Handbuch.h"

#include <gtest/gtest.h>

namespace {

// In section order and shared by all editions; a section that moves has to move here, in the
// example pattern and in each title list.
const QStringList symbole{"sparkles",
                          "mic",
                          "text.alignleft",
                          "globe",
                          "pencil.and.outline",
                          "bolt",
                          "arrowshape.turn.up.left",
                          "cross.case",
                          "text.badge.plus",
                          "slider.horizontal.3",
                          "character.book.closed",
                          "lightbulb"};

// Per section of the English edition: true where an entry has an example.
const QList<QList<bool>> beispieleEN{
    {false, true, true, true, true, true},
    {false, false, false, false},
    {true, true, true, false},
    {true, true, false},
    {false, true, true, true, true, false},
    {false, true, true, true, true, true, false},
    {false, true, true},
    {false, true, true, true},
    {false, true, false},
    {false, true, true, true, false},
    {false, false},
    {true, false, false, false},
};

// Every edition describes the same program: the same sections with the same entries.
struct Ausgabe {
    // The code passed to Handbuch::abschnitte. It must be one with an edition of its own, since
    // unknown codes yield the German text.
    const char* code;
    QStringList titel;
};

const Ausgabe ausgaben[] = {
    {"en",
     {"Getting started", "Dictation", "Speaking formatting", "Translating while dictating",
      "Editing selected text", "Actions", "Replying", "Profiles", "Snippets",
      "App tone (automatic)", "Vocabulary & custom commands", "Tips"}},
    {"de",
     {"Erste Schritte", "Diktat", "Formatierung sprechen", "Übersetzen im Diktat",
      "Markierten Text ändern", "Aktionen", "Antworten", "Profile", "Textbausteine",
      "App-Ton (automatisch)", "Vokabular & eigene Befehle", "Tipps"}},
    {"es",
     {"Primeros pasos", "Dictado", "Dictar formato", "Traducir al dictar",
      "Cambiar texto seleccionado", "Acciones", "Responder", "Perfiles", "Bloques de texto",
      "Tono según la app (automático)", "Vocabulario y comandos propios", "Consejos"}},
    {"fr",
     {"Premiers pas", "Dictée", "Dicter la mise en forme", "Traduire pendant la dictée",
      "Modifier le texte sélectionné", "Actions", "Répondre", "Profils", "Blocs de texte",
      "Ton selon l’app (automatique)", "Vocabulaire & commandes perso", "Astuces"}},
    {"ja",
     {"はじめに", "音声入力", "書式を話す", "音声入力での翻訳", "選択したテキストを変更",
      "アクション", "返信", "プロファイル", "定型文", "アプリに応じた口調（自動）",
      "用語とカスタムコマンド", "ヒント"}},
    {"zh",
     {"快速上手", "听写", "用语音控制排版", "听写中翻译", "修改选中的文本", "操作", "回复",
      "听写配置", "文本块", "按应用自动语气", "词汇与自定义命令", "小贴士"}},
};

} // namespace

TEST(Handbuch, AufbauAllerAusgaben) {
    for (const auto& a : ausgaben) {
        SCOPED_TRACE(a.code);
        const auto& abschnitte = Handbuch::abschnitte(a.code);
        QStringList titel, syms;
        QList<QList<bool>> beispiele;
        int eintraege = 0;
        for (const auto& s : abschnitte) {
            titel << s.titel;
            syms << s.symbol;
            QList<bool> b;
            for (const auto& e : s.eintraege) {
                // Records only whether an example exists, which gives a pattern comparable across
                // languages whatever the wording.
                b << e.beispiel.has_value();
                EXPECT_FALSE(e.text.trimmed().isEmpty());
                // A missing example is fine, but one that is present must not be blank.
                EXPECT_FALSE(e.beispiel && e.beispiel->trimmed().isEmpty());
            }
            beispiele << b;
            eintraege += s.eintraege.size();
        }
        EXPECT_EQ(titel, a.titel);
        EXPECT_EQ(syms, symbole);
        EXPECT_EQ(beispiele, beispieleEN);
        // The sum of the rows above: 6+4+4+3+6+7+3+4+3+5+2+4. It has to change together with the
        // pattern table when an entry is added or removed.
        EXPECT_EQ(eintraege, 51);
    }
}

TEST(Handbuch, WahlDerAusgabe) {
    // Compares addresses, not contents: the selection has to hand out the edition's own list by
    // reference, without a copy.
    EXPECT_EQ(&Handbuch::abschnitte("en"), &HandbuchEN::abschnitte());
    EXPECT_EQ(&Handbuch::abschnitte("fr"), &HandbuchFR::abschnitte());
    EXPECT_EQ(&Handbuch::abschnitte("es"), &HandbuchES::abschnitte());
    EXPECT_EQ(&Handbuch::abschnitte("ja"), &HandbuchJA::abschnitte());
    EXPECT_EQ(&Handbuch::abschnitte("zh"), &HandbuchZH::abschnitte());
    // Everything but the five exact codes above leads to German, also "EN" and "en-US", as neither
    // case nor region is normalised. The interface texts differ here: they fall back to English.
    for (const char* code : {"de", "pt", "", "EN", "en-US"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(&Handbuch::abschnitte(code), &HandbuchDE::abschnitte());
        EXPECT_EQ(Handbuch::abschnitte(code).front().titel, "Erste Schritte");
    }
}

// The product is "vokami" in every edition, and nothing names macOS-only keys or apps.
TEST(Handbuch, TexteFuerLinux) {
    for (const auto& a : ausgaben) {
        SCOPED_TRACE(a.code);
        bool nenntVokami = false;
        for (const auto& s : Handbuch::abschnitte(a.code))
            for (const auto& e : s.eintraege)
                for (const QString& t : {e.text, e.beispiel.value_or(QString())}) {
                    // Collected over the whole edition, so the name has to appear at least once
                    // per language and not in each text.
                    nenntVokami |= t.contains(QStringLiteral("vokami"));
                    // The search is case-sensitive, which lets "vokami" pass and "Vokami" fail.
                    // The blank in "Mac " keeps words such as "Machen" from matching. A missing
                    // example is searched as an empty string and matches nothing.
                    for (const char* fremd : {"Vokami", "Cmd", "⌘", "Apple", "macOS", "Mac "})
                        EXPECT_FALSE(t.contains(QString::fromUtf8(fremd))) << t.toStdString();
                }
        EXPECT_TRUE(nenntVokami);
    }
}
