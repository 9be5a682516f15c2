// The layout table, row for row in the order the objects are created.
#include "scene/scene.h"

namespace zelkoria::scene {
namespace {

// OLE colours: a plain colour is 0x00BBGGRR, so kCyan sets full blue and green. A value with the
// high bit set names a system colour by its index instead.
constexpr OleColor kBlack = 0x00000000;
constexpr OleColor kWhite = 0x00FFFFFF;
constexpr OleColor kCyan = 0x00FFFF00;
constexpr OleColor kDarkGrey = 0x00404040;
constexpr OleColor kMenuText = 0x80000007;
constexpr OleColor kActiveCaption = 0x80000002;

// A label fills only its box, back and fore colours, caption and tab index. Its line and border
// stay empty.
constexpr SceneObject Label(ObjectName id, TwipBox box, OleColor back, OleColor fore,
                            std::string_view caption, int tabIndex) {
  return {.id = id,
          .kind = ObjectKind::Label,
          .box = box,
          .line = {},
          .back = back,
          .fore = fore,
          .border = {},
          .caption = caption,
          .tabIndex = tabIndex};
}

// A line carries only its end points and border colour. It has no tab index, so it never becomes a
// focus stop.
constexpr SceneObject Line(ObjectName id, TwipLine line, OleColor border) {
  return {.id = id,
          .kind = ObjectKind::Line,
          .box = {},
          .line = line,
          .back = {},
          .fore = {},
          .border = border,
          .caption = {},
          .tabIndex = {}};
}

// A cage bar: vertical, from the top of the client area down to the top of Picture1.
constexpr SceneObject Bar(ObjectName id, int x) { return Line(id, {x, 0, x, 2640}, kWhite); }

}  // namespace

// Table order matters in three places: HitTest picks the first match within a layer, the surface
// paints lines and labels in this order, and Find scans it.
const std::array<SceneObject, kObjectCount> kScene{{
    {.id = ObjectName::Command1,
     .kind = ObjectKind::CommandButton,
     .box = {5520, 4560, 1575, 1455},
     .line = {},
     .back = {},
     .fore = {},
     .border = {},
     .caption = "なるべくここは　　押さないでね（^^;;;押すと緊急離脱　できます",
     .tabIndex = 2},
    {.id = ObjectName::Picture1,
     .kind = ObjectKind::PictureBox,
     .box = {120, 2640, 2340, 3570},
     .line = {},
     .back = kBlack,
     .fore = {},
     .border = {},
     .caption = {},
     .tabIndex = 0},
    Label(ObjectName::Label5, {5400, 3600, 1815, 735}, kMenuText, kCyan,
          "ディスプレイを綺麗に　しておきましょう（笑）", 6),
    Label(ObjectName::Label4, {5400, 2760, 1815, 735}, kMenuText, kCyan,
          "妖しい部分はどんどん左クリックしてみましょう何かあるかもね・・・", 5),
    Label(ObjectName::Label3, {5400, 1320, 1815, 1095}, kMenuText, kCyan,
          "ドラゴンの口から　　　　血のようなものが　　　滴り落ちていますが･･　"
          "はたして貴方の運命はどうなるのでしょうか･･",
          4),
    Label(ObjectName::Label2, {5400, 120, 1815, 1095}, kMenuText, kCyan,
          "貴方は　　　　　　　　　　人身バイヤーに捕まり　ここに幽閉されました　"
          "青いラインより右側は　使用しないでください",
          3),
    Line(ObjectName::Line16, {5280, 6240, 5280, 0}, kActiveCaption),
    Label(ObjectName::Label1, {120, 2400, 135, 255}, kBlack, kDarkGrey, ",", 1),
    Bar(ObjectName::Line15, 5040),
    Bar(ObjectName::Line14, 4680),
    Bar(ObjectName::Line13, 4320),
    Bar(ObjectName::Line12, 0),
    Bar(ObjectName::Line11, 3960),
    Bar(ObjectName::Line10, 3600),
    Bar(ObjectName::Line9, 3240),
    Bar(ObjectName::Line8, 2880),
    Bar(ObjectName::Line7, 2520),
    Bar(ObjectName::Line6, 2160),
    Bar(ObjectName::Line5, 1800),
    Bar(ObjectName::Line4, 1440),
    Bar(ObjectName::Line3, 1080),
    Bar(ObjectName::Line2, 720),
    Bar(ObjectName::Line1, 360),
}};

// A linear scan over 23 rows; each name appears once.
const SceneObject& Find(ObjectName id) {
  for (const SceneObject& object : kScene) {
    if (object.id == id) return object;
  }
  return kScene.front();  // unreachable: every name has a row
}

}  // namespace zelkoria::scene
