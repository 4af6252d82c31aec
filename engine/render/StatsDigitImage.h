#pragma once
// The digit strip of the director's statistics labels ("fps_images"): a
// 256 × 32 RGBA picture with one 12-pixel cell per character from "." (46)
// upwards, drawn here so the program carries no image file for it. The
// glyphs are white on transparent; the cells from ";" on stay empty.

namespace engine {

class Image;

inline constexpr int statsDigitImageWidth = 256;
inline constexpr int statsDigitImageHeight = 32;
inline constexpr int statsDigitCellWidth = 12;
inline constexpr char statsDigitFirstChar = '.';

// A new image (autoreleased), or null when it could not be made.
Image* createStatsDigitImage();

}  // namespace engine
