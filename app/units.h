#pragma once
// What the program sets up before its first window, as the game's units initialise in their
// order: Qt's settings kept nowhere, then the picture formats it reads.

namespace app {

// Neither reads nor writes any setting of Qt's (platform::KeepNoSettings), then registers the
// picture formats: "wmf" ("MétaFichiers") and "emf" ("MétaFichiers évolués"), "ico" ("Icônes")
// and "bmp" ("Bitmaps"), in this order, then "jpeg" and "jpg" ("Fichier image JPEG"). The tests
// that make the windows or load pictures as the game does call it too; later calls do nothing.
void InitializeUnits();

}  // namespace app
