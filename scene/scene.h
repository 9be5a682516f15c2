// The scene of Form1 as data: the window's attributes and its 23 objects in creation order,
// exactly as the stored layout gives them (twips and OLE colours).
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "scene/units.h"

namespace zelkoria::scene {

inline constexpr std::string_view kApplicationTitle = "Zelkoria";

enum class ObjectName {
  Command1,
  Picture1,
  Label1,
  Label2,
  Label3,
  Label4,
  Label5,
  Line1,
  Line2,
  Line3,
  Line4,
  Line5,
  Line6,
  Line7,
  Line8,
  Line9,
  Line10,
  Line11,
  Line12,
  Line13,
  Line14,
  Line15,
  Line16,
};

enum class ObjectKind { CommandButton, PictureBox, Label, Line };

struct TwipBox {
  int left, top, width, height;
};
struct TwipLine {
  int x1, y1, x2, y2;
};

struct SceneObject {
  ObjectName id;
  ObjectKind kind;
  TwipBox box;    // button, picture box, label
  TwipLine line;  // line
  std::optional<OleColor> back, fore, border;
  std::string_view caption;  // UTF-8
  std::optional<int> tabIndex;
};

struct FormAttributes {
  std::string_view caption;
  OleColor back;
  int clientWidthTwips, clientHeightTwips;
  bool resizable, controlBox, minButton, maxButton;
  int startUpPosition;  // 3: the platform's default placement
};

inline constexpr FormAttributes kForm1{
    .caption = kApplicationTitle,
    .back = 0x00000000,
    .clientWidthTwips = 7230,
    .clientHeightTwips = 6255,
    .resizable = false,
    .controlBox = false,
    .minButton = false,
    .maxButton = false,
    .startUpPosition = 3,
};

inline constexpr int kObjectCount = 23;
// The objects in creation order.
extern const std::array<SceneObject, kObjectCount> kScene;

const SceneObject& Find(ObjectName id);

// What the picture box shows: a 160 x 240 GIF whose drawn pixels keep inside these bounds.
struct PictureFacts {
  int width, height;
  int firstDrawnColumn, lastDrawnColumn, firstDrawnRow, lastDrawnRow;
};
inline constexpr PictureFacts kDragon{160, 240, 1, 143, 11, 236};

}  // namespace zelkoria::scene
