#pragma once
// The picture formats the program reads, registered at start-up before any window is created.

namespace app {

// Registers "wmf" ("MétaFichiers") and "emf" ("MétaFichiers évolués"), "ico" ("Icônes") and
// "bmp" ("Bitmaps"), in this order, then "jpeg" and "jpg" ("Fichier image JPEG"). The tests
// that load pictures as the game does call it too; later calls do nothing.
void RegisterPictureFormats();

}  // namespace app
