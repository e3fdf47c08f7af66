/*
 * Supplies the French wording of the manual as a constant list of titled sections, from the first
 * steps through dictation, translation and actions to the closing tips. The data is written as
 * nested literals, passes once through HandbuchBau::baue and is then kept for the rest of the run.
 * There is no lookup by key here, unlike the short interface texts of Lokalisierung: a whole
 * manual is one list, and a missing French entry is not replaced by an English one. Changing a
 * text therefore means editing the literal and building again.
 */
#include "VokamiCore/Texte/Handbuch/Handbuch.h"
#include "VokamiCore/Texte/Handbuch/HandbuchBau.h"

namespace HandbuchFR {

// Examples are phrased for French speakers and are not word-for-word copies of the Spanish ones.
// The translation section shows "traduis en espagnol, …" here, while the Spanish list shows
// "traduce al alemán, …", since a sample that asks for the reader's own language would explain
// little. What has to agree between the lists is the point each entry makes and its place, not the
// sample phrase. Features described in both, such as the two Ctrl keys or the blue and red HUD
// colours, need an edit in each list when the behaviour changes.
const QList<HandbuchAbschnitt>& abschnitte() {
    // Each section is {symbol name, title, {entries}}, and the order written here is the order
    // handed to baue. Within a section the entries without an example usually frame the ones with
    // one: "Traduire pendant la dictée" gives two phrases to say and then, with nullptr, the rule
    // that a dictation without a language stays untranslated. Settings paths such as "Réglages →
    // Comportement" are typed by hand in several entries, so renaming a page means searching the
    // whole list. When a long text is split anew, the space at the break has to stay inside one of
    // the two pieces.
    static const QList<HandbuchAbschnitt> a = HandbuchBau::baue({
        {"sparkles",
         "Premiers pas",
         {
             {nullptr, "vokami écrit ce que vous dites – partout où clignote un curseur. Deux "
                       "touches, deux modes."},
             {"Ctrl gauche", "Dictée : vous parlez → un texte propre est inséré."},
             {"Ctrl droite", "Action : appliquer une commande au texte sélectionné / à la page."},
             {"Maintenir", "Touche enfoncée = enregistrement, relâchée = terminé (push-to-talk)."},
             {"Double appui", "Mains libres : l’enregistrement continue sans tenir la touche – un "
                              "nouvel appui l’arrête."},
             {"Échap", "Annule aussitôt tout enregistrement ou traitement – rien n’est inséré."},
         }},
        {"mic",
         "Dictée",
         {
             {nullptr,
              "Appuyez sur la touche de dictée, parlez naturellement, relâchez. vokami fait le "
              "ménage : mots de remplissage supprimés, lapsus corrigés, ponctuation ajoutée."},
             {nullptr, "Vous choisissez le style d’écriture (p. ex. naturel, court, soutenu, "
                       "professionnel) dans Réglages → Style d’écriture."},
             {nullptr, "Si vous vous reprenez en parlant (« non, plutôt mardi »), seule la version "
                       "corrigée compte."},
             {nullptr, "Mode presse-papiers (Réglages → Comportement) : le résultat reste aussi "
                       "dans le presse-papiers."},
         }},
        {"text.alignleft",
         "Dicter la mise en forme",
         {
             {"nouveau paragraphe", "Insère un saut de ligne."},
             {"liste à puces / puces", "Transforme ce que vous avez dit en liste à puces."},
             {"virgule · point · deux-points · point d’interrogation",
              "Place le signe de ponctuation au lieu de l’écrire en toutes lettres."},
             {nullptr, "Si vous énumérez plusieurs choses, vokami reconnaît une liste et ajoute un "
                       "titre adapté au-dessus (p. ex. « Liste de courses »)."},
         }},
        {"globe",
         "Traduire pendant la dictée",
         {
             {"traduis en espagnol, …", "Indiquez une langue cible au début → la suite est "
                                        "insérée, traduite de façon idiomatique."},
             {"en anglais : le rendez-vous ne me convient pas",
              "Fonctionne avec toutes les langues : « en anglais », « en japonais »…"},
             {nullptr,
              "Sans indication de langue, cela reste une dictée normale – rien n’est traduit."},
         }},
        {"pencil.and.outline",
         "Modifier le texte sélectionné",
         {
             {nullptr, "Sélectionnez du texte → touche d’action (Ctrl droite) → dites la "
                       "modification. vokami retravaille la sélection et la remplace sur place."},
             {"rends ça plus formel", "Élève le ton."},
             {"rends ça plus court", "Condense sans perdre de contenu."},
             {"corrige la grammaire", "Corrige l’orthographe et la grammaire."},
             {"traduis ça en anglais", "Traduit la sélection."},
             {nullptr, "La touche de dictée n’est pas concernée – elle insère toujours uniquement "
                       "votre dictée."},
         }},
        {"bolt",
         "Actions",
         {
             {nullptr, "Touche d’action (Ctrl droite) : appliquer une commande au contexte – le "
                       "texte sélectionné, sinon automatiquement l’endroit actif / la page du "
                       "navigateur / une capture d’écran."},
             {"résume ça", "Bref résumé dans la fenêtre de notes."},
             {"fais-en un e-mail", "Rédige un e-mail à partir du contexte."},
             {"traduis en anglais", "Traduit le contexte."},
             {"résume la page",
              "Lit toute la page (texte intégral) dans le navigateur et la résume."},
             {"fais une capture d’écran et lis ça",
              "Force capture d’écran + reconnaissance de texte (OCR)."},
             {nullptr, "Vos commandes perso avec des déclencheurs fixes se créent dans Réglages → "
                       "Commandes perso."},
         }},
        {"arrowshape.turn.up.left",
         "Répondre",
         {
             {nullptr, "En mode action, répondez au message affiché à l’écran – vokami le prend "
                       "comme contexte et en reprend le ton."},
             {"réponds : dis oui, mais pas avant lundi",
              "Rédige une réponse adaptée avec cette intention."},
             {"décline poliment", "Refus poli dans le ton du message."},
         }},
        {"cross.case",
         "Profils",
         {
             {nullptr, "Réglages → Style d’écriture → Profil : adapte vocabulaire, style et mise "
                       "en forme à votre domaine."},
             {"Médical",
              "Structure du compte rendu, termes techniques et abréviations sont conservés."},
             {"Juridique", "Formel ; articles et numéros de dossier exacts."},
             {"Développeur",
              "Les termes techniques anglais et les identifiants de code restent intacts."},
         }},
        {"text.badge.plus",
         "Blocs de texte",
         {
             {nullptr, "Réglages → Blocs de texte : enregistrez un déclencheur et un texte fixe. "
                       "Dites le déclencheur et le texte est inséré tel quel."},
             {"salutation", "→ p. ex. « Madame, Monsieur, »."},
             {nullptr,
              "Vous pouvez continuer à dicter juste après – la suite est ajoutée proprement."},
         }},
        {"slider.horizontal.3",
         "Ton selon l’app (automatique)",
         {
             {nullptr, "vokami détecte l’app dans laquelle vous écrivez et adapte le ton – sans "
                       "rien avoir à changer."},
             {"Chat (Slack, Telegram…)", "Décontracté et court."},
             {"Mail (Thunderbird, Evolution…)", "Poli et complet."},
             {"Terminal / éditeur", "Concis et technique."},
             {nullptr, "Ne s’applique qu’avec le style « Normal » et sans profil. Désactivable "
                       "dans Réglages → Comportement."},
         }},
        {"character.book.closed",
         "Vocabulaire & commandes perso",
         {
             {nullptr, "Réglages → Vocabulaire : noms, termes techniques, entreprises – vokami les "
                       "reconnaît et les écrit de façon plus fiable."},
             {nullptr, "Réglages → Commandes perso : vos propres déclencheurs d’action avec un "
                       "prompt fixe (p. ex. « Tweet », « Puces »)."},
         }},
        {"lightbulb",
         "Astuces",
         {
             {"Icône de la barre d’état", "Ouvrez l’historique depuis son panneau – tout ce que "
                                          "vous avez dit et chaque résultat, avec insérer/copier."},
             {nullptr, "La couleur du HUD indique le mode : bleu = dictée, rouge = action."},
             {nullptr, "Dans un jeu en plein écran, tous les raccourcis sont désactivés "
                       "automatiquement (mode jeu)."},
             {nullptr,
              "Si vous ne dites rien, rien n’est inséré – pas de texte au hasard sur un silence."},
         }},
    });
    // Returning by const reference spares a copy of the list at each call, and the const keeps
    // callers from altering what all of them share. A caller that needs a changed version, for
    // instance one filtered by a search, has to make its own QList; that copy is cheap because
    // QList shares its data until one side is written to. The list is built on the first call and
    // not at program start, so a run that never asks for the French manual does not spend time or
    // memory on building it.
    return a;
}

} // namespace HandbuchFR
