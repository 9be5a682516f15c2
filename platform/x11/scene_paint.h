// Painting what Form1 draws on itself (labels and lines) and the text helpers every widget shares.
#pragma once

#include <string>
#include <vector>

#include "scene/scene.h"

namespace zelkoria::x11 {

// A stored colour as the platform shows it.
scene::Rgb SceneColor(scene::OleColor value);
void SetDrawColor(scene::Rgb color);

// Lines of text in the scene font at `pixels`, one every `pixels` rows from (x, top); each line
// is placed by centreWidth: 0 draws it left-aligned at x, otherwise centred in
// [x, x + centreWidth).
void DrawTextLines(const std::vector<std::string>& lines, int x, int top, int pixels,
                   int centreWidth = 0);

enum class SurfaceParts { All, ColoursOnly };

// The form's background, then its labels and lines in creation order, at the scale; with
// ColoursOnly, every fill but no text.
void PaintFormSurface(int scale, SurfaceParts parts = SurfaceParts::All);

}  // namespace zelkoria::x11
