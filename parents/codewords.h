/*
 * Gives each text as a small inline function that returns a French QString and keeps no state.
 * Texts with a changing part take it as a parameter and put it in place of %1 or %2, and those
 * with a count choose between singular and plural. In labels and buttons an & marks the letter of
 * the keyboard shortcut; the names given to edits carry none, as they are not drawn with a
 * mnemonic.
 */
#pragma once
// Every word the parents' code shows or tells, in its window and on its command lines, in one
// place. The lines of the command line start in lower case and end without a full stop, after
// "vostrel-parents : "; the window's are sentences.

#include <QString>

namespace parents::codewords {

// ---- The question at opening --------------------------------------------------------------

inline QString AskCaption() {
    return QStringLiteral("Espace parents");
}
inline QString AskIntro() {
    return QStringLiteral("Un code parents protège Espace parents. Tapez-le pour entrer.");
}
inline QString AskLabel() {
    return QStringLiteral("&Code parents :");
}
inline QString AskEditName() {
    return QStringLiteral("Code parents");
}
inline QString AskOpen() {
    return QStringLiteral("&Entrer");
}
inline QString AskForgotten() {
    return QStringLiteral("Code oublié ? L'aide du jeu dit comment l'enlever (sujet « Le code parents »).");
}
inline QString MessageName() {
    return QStringLiteral("Message");
}
// The plural starts at 2: Wrong(3) says « Encore 3 essais », Wrong(1) the singular. A count of at
// least 1 is expected, since the singular has its 1 written in.
inline QString Wrong(int triesLeft) {
    return triesLeft > 1 ? QStringLiteral("Code incorrect. Encore %1 essais.").arg(triesLeft)
                         : QStringLiteral("Code incorrect. Encore 1 essai.");
}
inline QString Waiting(int seconds) {
    return seconds > 1 ? QStringLiteral("Trop d'essais : attendez encore %1 secondes.").arg(seconds)
                       : QStringLiteral("Trop d'essais : attendez encore 1 seconde.");
}
inline QString WaitOver() {
    return QStringLiteral("Vous pouvez essayer à nouveau.");
}
// The detail ends the sentence and nothing follows it, so it must bring its own full stop. NotKept
// works the same way.
inline QString Unreadable(const QString& detail) {
    return QStringLiteral("Le code parents ne peut pas être lu dans le bilan : %1").arg(detail);
}

// ---- Choosing, changing and removing it in "Réglages" -------------------------------------

inline QString SettingsTitle() {
    return QStringLiteral("Code parents");
}
inline QString StateNone() {
    return QStringLiteral("Aucun code parents : Espace parents s'ouvre sans code.");
}
inline QString StateSet() {
    return QStringLiteral("Un code parents protège Espace parents : il est demandé à chaque ouverture.");
}
inline QString StateServer() {
    return QStringLiteral(
        "Sur le serveur de l'école, Espace parents n'a pas de code parents : le mot de passe de l'enseignant le "
        "protège.");
}
inline QString WhatItIs() {
    return QStringLiteral(
        "Le code tient un enfant à l'écart d'Espace parents ; ce n'est pas un mot de passe du bilan, que toute "
        "personne ayant accès aux fichiers de ce compte peut lire.");
}
inline QString ChooseButton() {
    return QStringLiteral("C&hoisir un code parents…");
}
// Shares the letter h with ChooseButton, so one button can switch between the two texts and keep
// its shortcut; RemoveButton uses l to stay apart from both.
inline QString ChangeButton() {
    return QStringLiteral("C&hanger le code parents…");
}
inline QString RemoveButton() {
    return QStringLiteral("En&lever le code parents…");
}
inline QString NewCaption() {
    return QStringLiteral("Code parents");
}
// The limits 4 and 8 are written into this text and into PromptNew, so a change to the allowed
// length has to reach both.
inline QString NewIntro() {
    return QStringLiteral("Choisissez un code de 4 à 8 chiffres, et tapez-le deux fois.");
}
inline QString NewLabel() {
    return QStringLiteral("&Nouveau code :");
}
inline QString NewEditName() {
    return QStringLiteral("Nouveau code");
}
// The shortcut is L, distinct from the N of NewLabel, as two labels with one letter would compete
// for it.
inline QString AgainLabel() {
    return QStringLiteral("&Le même, encore :");
}
inline QString AgainEditName() {
    return QStringLiteral("Le même code, encore");
}
inline QString NotTheSame() {
    return QStringLiteral("Les deux codes tapés ne sont pas les mêmes.");
}
inline QString RemoveQuestion() {
    return QStringLiteral("Enlever le code parents ? Espace parents s'ouvrira alors sans code.");
}
inline QString NotKept(const QString& detail) {
    return QStringLiteral("Le changement du code parents n'a pas pu être enregistré : %1").arg(detail);
}

// ---- The command lines (after "vostrel-parents : ") ---------------------------------------

inline QString PromptCurrent() {
    return QStringLiteral("Code parents : ");
}
inline QString PromptNew() {
    return QStringLiteral("Nouveau code parents (4 à 8 chiffres) : ");
}
inline QString PromptAgain() {
    return QStringLiteral("Le même code, encore : ");
}
inline QString PromptForget() {
    return QStringLiteral(
        "Oublier le code parents de ce compte ? Espace parents s'ouvrira sans code. Tapez « oui » pour "
        "confirmer : ");
}
// PromptForget and LineNotForgotten quote this word in their own text; changing it here alone
// would ask for one answer and expect another.
inline QString Yes() {
    return QStringLiteral("oui");
}
inline QString LineWrong(int triesLeft) {
    return triesLeft > 1 ? QStringLiteral("code parents incorrect (encore %1 essais)").arg(triesLeft)
                         : QStringLiteral("code parents incorrect (encore 1 essai)");
}
// Same rule as Waiting: 2 seconds or more take the plural with the number filled in, and 1 has its
// own text.
inline QString LineWaiting(int seconds) {
    return seconds > 1 ? QStringLiteral("trop d'essais du code parents : attendez encore %1 secondes").arg(seconds)
                       : QStringLiteral("trop d'essais du code parents : attendez encore 1 seconde");
}
inline QString LineNoInput() {
    return QStringLiteral("le code parents est attendu sur l'entrée standard");
}
inline QString LineNotTheSame() {
    return QStringLiteral("les deux codes parents tapés ne sont pas les mêmes");
}
inline QString LineNotForgotten() {
    return QStringLiteral("le code parents est gardé : la réponse n'était pas « oui »");
}
inline QString LineServer() {
    return QStringLiteral("sur le serveur de l'école, Espace parents n'a pas de code parents");
}
inline QString LineDamaged(const QString& file) {
    return QStringLiteral("le bilan « %1 » est endommagé").arg(file);
}
// Both values go in through one arg call, which replaces %1 and %2 in a single pass. With two
// chained calls, a file name containing %2 would have the detail put inside it.
inline QString LineUnreadable(const QString& file, const QString& detail) {
    return QStringLiteral("le bilan « %1 » ne peut pas être ouvert (%2)").arg(file, detail);
}

}  // namespace parents::codewords
