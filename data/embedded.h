#pragma once
// The pictures built into the program, drawn by the data generator and compiled in as Qt
// resources. Linking vostrel_data links them in.

namespace embedded {

// The application icon: 32 x 32, 16 colours, transparent around the character's head.
inline constexpr char Icon[] = ":/embedded/icon.png";
// The picture area's own picture before the first frame is loaded: 250 x 315, 256 colours.
inline constexpr char Picture[] = ":/embedded/picture.png";
// The validate button's own glyph before the first game: 100 x 100, 24-bit colour.
inline constexpr char Glyph[] = ":/embedded/glyph.png";
// The reward window's own picture before the reward file is loaded: 262 x 229.
inline constexpr char Reward[] = ":/embedded/reward.png";
// The makers' logo in the about box: 57 x 57.
inline constexpr char Logo[] = ":/embedded/logo.png";

// Each picture above also has a twin drawn at twice its width and height, with the same colour
// depth and palette, for high-density screens. Qt finds it by itself when a QIcon is given the
// ordinary name.
inline constexpr char IconAt2x[] = ":/embedded/icon@2x.png";
inline constexpr char PictureAt2x[] = ":/embedded/picture@2x.png";
inline constexpr char GlyphAt2x[] = ":/embedded/glyph@2x.png";
inline constexpr char RewardAt2x[] = ":/embedded/reward@2x.png";
inline constexpr char LogoAt2x[] = ":/embedded/logo@2x.png";

// The window icon at 16, 24, 32, 48, 64, 128 and 256 pixels, so that a QIcon made of them all
// is sharp wherever the desktop shows it. All are in full colour with transparency but the 32,
// which is Icon.
inline constexpr const char* WindowIcons[] = {
    ":/embedded/icon-16.png",  ":/embedded/icon-24.png",  Icon, ":/embedded/icon-48.png", ":/embedded/icon-64.png",
    ":/embedded/icon-128.png", ":/embedded/icon-256.png",
};

}  // namespace embedded
