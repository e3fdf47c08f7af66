/*
 * Delivers the French manual text from a list that is filled once and then read through a const
 * reference. Each section groups an icon key and a heading with entries, and an entry explains a
 * key, a spoken phrase or, where it has no label, a general point. The four language tables match
 * in section order, icon keys and number of entries per section, but nothing in the code enforces
 * that; an addition made here alone would leave the French manual out of step without a compile
 * error. Text and structure sit together in the initialiser, so changing a sentence requires a
 * rebuild and not an updated translation file.
 */
#include "VokamiCore/Handbuch/Handbuch.h"

namespace HandbuchFR {

// Returns the French sections; the work happens in the initialiser of the static list, which runs
// on the first call and is skipped afterwards. That first call allocates memory for the outer list
// and the nested entry lists, but the characters themselves are already in the binary thanks to
// QStringLiteral, so the cost stays small. Elements of a braced initialiser are const and are
// therefore copied into the list and not moved; for these strings a copy passes on a pointer to
// the compiled-in data and does not duplicate the text.
const QList<HandbuchAbschnitt>& abschnitte() {
    // Two forms of address are mixed on purpose of meaning: explanations speak to the reader as
    // "vous", while sample commands such as "résume la page" or "traduis en anglais" are what the
    // user says to the program and use the familiar imperative. Keep the two apart when adding
    // entries. French also puts a space inside guillemets, and one literal breaks at that spot:
    // "non, plutôt mardi " plus "»)" yields "mardi »)", so trimming the trailing blank would
    // change the typography. The translation examples name Spanish, English and Japanese, leaving
    // out French as a target.
    static const QList<HandbuchAbschnitt> a{
        {QStringLiteral("sparkles"),
         QStringLiteral("Premiers pas"),
         {
             {std::nullopt, QStringLiteral("vokami écrit ce que vous dites – partout où clignote "
                                           "un curseur. Deux touches, deux modes.")},
             {QStringLiteral("Ctrl gauche"),
              QStringLiteral("Dictée : vous parlez → un texte propre est inséré.")},
             {QStringLiteral("Ctrl droite"),
              QStringLiteral("Action : appliquer une commande au texte sélectionné / à la page.")},
             {QStringLiteral("Maintenir"),
              QStringLiteral(
                  "Touche enfoncée = enregistrement, relâchée = terminé (push-to-talk).")},
             {QStringLiteral("Double appui"),
              QStringLiteral("Mains libres : l’enregistrement continue sans tenir la touche – un "
                             "nouvel appui l’arrête.")},
             {QStringLiteral("Échap"),
              QStringLiteral(
                  "Annule aussitôt tout enregistrement ou traitement – rien n’est inséré.")},
         }},
        {QStringLiteral("mic"),
         QStringLiteral("Dictée"),
         {
             {std::nullopt,
              QStringLiteral(
                  "Appuyez sur la touche de dictée, parlez naturellement, relâchez. vokami fait le "
                  "ménage : mots de remplissage supprimés, lapsus corrigés, ponctuation ajoutée.")},
             {std::nullopt,
              QStringLiteral("Vous choisissez le style d’écriture (p. ex. naturel, court, soutenu, "
                             "professionnel) dans Réglages → Style d’écriture.")},
             {std::nullopt, QStringLiteral("Si vous vous reprenez en parlant (« non, plutôt mardi "
                                           "»), seule la version corrigée compte.")},
             {std::nullopt, QStringLiteral("Mode presse-papiers (Réglages → Comportement) : le "
                                           "résultat reste aussi dans le presse-papiers.")},
         }},
        {QStringLiteral("text.alignleft"),
         QStringLiteral("Dicter la mise en forme"),
         {
             {QStringLiteral("nouveau paragraphe"), QStringLiteral("Insère un saut de ligne.")},
             {QStringLiteral("liste à puces / puces"),
              QStringLiteral("Transforme ce que vous avez dit en liste à puces.")},
             {QStringLiteral("virgule · point · deux-points · point d’interrogation"),
              QStringLiteral(
                  "Place le signe de ponctuation au lieu de l’écrire en toutes lettres.")},
             {std::nullopt,
              QStringLiteral("Si vous énumérez plusieurs choses, vokami reconnaît une liste et "
                             "ajoute un titre adapté au-dessus (p. ex. « Liste de courses »).")},
         }},
        {QStringLiteral("globe"),
         QStringLiteral("Traduire pendant la dictée"),
         {
             {QStringLiteral("traduis en espagnol, …"),
              QStringLiteral("Indiquez une langue cible au début → la suite est insérée, traduite "
                             "de façon idiomatique.")},
             {QStringLiteral("en anglais : le rendez-vous ne me convient pas"),
              QStringLiteral(
                  "Fonctionne avec toutes les langues : « en anglais », « en japonais »…")},
             {std::nullopt, QStringLiteral("Sans indication de langue, cela reste une dictée "
                                           "normale – rien n’est traduit.")},
         }},
        {QStringLiteral("pencil.and.outline"),
         QStringLiteral("Modifier le texte sélectionné"),
         {
             {std::nullopt,
              QStringLiteral(
                  "Sélectionnez du texte → touche d’action (Ctrl droite) → dites la modification. "
                  "vokami retravaille la sélection et la remplace sur place.")},
             {QStringLiteral("rends ça plus formel"), QStringLiteral("Élève le ton.")},
             {QStringLiteral("rends ça plus court"),
              QStringLiteral("Condense sans perdre de contenu.")},
             {QStringLiteral("corrige la grammaire"),
              QStringLiteral("Corrige l’orthographe et la grammaire.")},
             {QStringLiteral("traduis ça en anglais"), QStringLiteral("Traduit la sélection.")},
             {std::nullopt, QStringLiteral("La touche de dictée n’est pas concernée – elle insère "
                                           "toujours uniquement votre dictée.")},
         }},
        {QStringLiteral("bolt"),
         QStringLiteral("Actions"),
         {
             {std::nullopt,
              QStringLiteral("Touche d’action (Ctrl droite) : appliquer une commande au contexte – "
                             "le texte sélectionné, sinon automatiquement l’endroit actif / la "
                             "page du navigateur / une capture d’écran.")},
             {QStringLiteral("résume ça"), QStringLiteral("Bref résumé dans la fenêtre de notes.")},
             {QStringLiteral("fais-en un e-mail"),
              QStringLiteral("Rédige un e-mail à partir du contexte.")},
             {QStringLiteral("traduis en anglais"), QStringLiteral("Traduit le contexte.")},
             {QStringLiteral("résume la page"),
              QStringLiteral(
                  "Lit toute la page (texte intégral) dans le navigateur et la résume.")},
             {QStringLiteral("fais une capture d’écran et lis ça"),
              QStringLiteral("Force capture d’écran + reconnaissance de texte (OCR).")},
             {std::nullopt, QStringLiteral("Vos commandes perso avec des déclencheurs fixes se "
                                           "créent dans Réglages → Commandes perso.")},
         }},
        {QStringLiteral("arrowshape.turn.up.left"),
         QStringLiteral("Répondre"),
         {
             {std::nullopt,
              QStringLiteral("En mode action, répondez au message affiché à l’écran – vokami le "
                             "prend comme contexte et en reprend le ton.")},
             {QStringLiteral("réponds : dis oui, mais pas avant lundi"),
              QStringLiteral("Rédige une réponse adaptée avec cette intention.")},
             {QStringLiteral("décline poliment"),
              QStringLiteral("Refus poli dans le ton du message.")},
         }},
        {QStringLiteral("cross.case"),
         QStringLiteral("Profils"),
         {
             {std::nullopt, QStringLiteral("Réglages → Style d’écriture → Profil : adapte "
                                           "vocabulaire, style et mise en forme à votre domaine.")},
             {QStringLiteral("Médical"),
              QStringLiteral(
                  "Structure du compte rendu, termes techniques et abréviations sont conservés.")},
             {QStringLiteral("Juridique"),
              QStringLiteral("Formel ; articles et numéros de dossier exacts.")},
             {QStringLiteral("Développeur"),
              QStringLiteral(
                  "Les termes techniques anglais et les identifiants de code restent intacts.")},
         }},
        {QStringLiteral("text.badge.plus"),
         QStringLiteral("Blocs de texte"),
         {
             {std::nullopt,
              QStringLiteral("Réglages → Blocs de texte : enregistrez un déclencheur et un texte "
                             "fixe. Dites le déclencheur et le texte est inséré tel quel.")},
             {QStringLiteral("salutation"), QStringLiteral("→ p. ex. « Madame, Monsieur, ».")},
             {std::nullopt,
              QStringLiteral(
                  "Vous pouvez continuer à dicter juste après – la suite est ajoutée proprement.")},
         }},
        {QStringLiteral("slider.horizontal.3"),
         QStringLiteral("Ton selon l’app (automatique)"),
         {
             {std::nullopt, QStringLiteral("vokami détecte l’app dans laquelle vous écrivez et "
                                           "adapte le ton – sans rien avoir à changer.")},
             {QStringLiteral("Chat (Slack, Telegram…)"), QStringLiteral("Décontracté et court.")},
             {QStringLiteral("Mail (Thunderbird, Evolution…)"), QStringLiteral("Poli et complet.")},
             {QStringLiteral("Terminal / éditeur"), QStringLiteral("Concis et technique.")},
             {std::nullopt, QStringLiteral("Ne s’applique qu’avec le style « Normal » et sans "
                                           "profil. Désactivable dans Réglages → Comportement.")},
         }},
        {QStringLiteral("character.book.closed"),
         QStringLiteral("Vocabulaire & commandes perso"),
         {
             {std::nullopt,
              QStringLiteral("Réglages → Vocabulaire : noms, termes techniques, entreprises – "
                             "vokami les reconnaît et les écrit de façon plus fiable.")},
             {std::nullopt,
              QStringLiteral("Réglages → Commandes perso : vos propres déclencheurs d’action avec "
                             "un prompt fixe (p. ex. « Tweet », « Puces »).")},
         }},
        {QStringLiteral("lightbulb"),
         QStringLiteral("Astuces"),
         {
             {QStringLiteral("Icône de la barre d’état"),
              QStringLiteral("Ouvrez l’historique depuis son panneau – tout ce que vous avez dit "
                             "et chaque résultat, avec insérer/copier.")},
             {std::nullopt,
              QStringLiteral("La couleur du HUD indique le mode : bleu = dictée, rouge = action.")},
             {std::nullopt, QStringLiteral("Dans un jeu en plein écran, tous les raccourcis sont "
                                           "désactivés automatiquement (mode jeu).")},
             {std::nullopt, QStringLiteral("Si vous ne dites rien, rien n’est inséré – pas de "
                                           "texte au hasard sur un silence.")},
         }},
    };
    // The object returned here is the same on each call, so two references obtained at different
    // times compare equal by address. Its twelve sections run from "Premiers pas" to "Astuces",
    // and a valid index is 0 to 11; taking the bound from size() keeps a reader correct when
    // sections are added. An index remembered from one language points to the same topic in the
    // other three as long as their order agrees: index 3, for instance, is the section with the
    // "globe" key in each of them.
    return a;
}

} // namespace HandbuchFR
