#pragma once
// The pages of "Espace parents", each a unit of its own that shows what the window gives it and
// asks the window (its composition root, window.h) for every change through its signals:
//
//   PlayersPanel (players.h)   the players of this account, beside every page, and the commands
//                              on one player;
//   ReportPage (reportpage.h)  what the chosen player practised, operation by operation;
//   SettingsPage (settingspage.h) the chosen player's settings for the next game;
//   ClassPage (classpage.h)    every player's week at a glance (a class's, on a school's server).
//
// The window names its tabs by Page, never by their place.

namespace parents {

enum class Page { Report, Settings, Class };

}  // namespace parents
